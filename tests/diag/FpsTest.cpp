#include "diag/FPSDisplay.h"
#include "support/EngineFixture.h"

namespace {

class FpsTest : public testing_support::EngineFixture {};

TEST_F(FpsTest, ShortLevelHasNoSamples) {
    FPSDisplay::StartWriteFPS();
    Step(170);  // about 1.42 s
    auto s = FPSDisplay::GetFPS();
    EXPECT_EQ(s.perc1, 0);
    EXPECT_EQ(s.perc5, 0);
    EXPECT_EQ(s.avg, 0);
    EXPECT_EQ(FPSDisplay::GetCurrentAverageFPS(), -1);
}

TEST_F(FpsTest, FirstSampleAfterAboutOneAndAHalfSecondsThenEveryHalfSecond) {
    FPSDisplay::StartWriteFPS();
    Step(185);
    EXPECT_EQ(FPSDisplay::SamplesSoFar().size(), 1u);
    Step(60);
    EXPECT_EQ(FPSDisplay::SamplesSoFar().size(), 2u);
    EXPECT_NEAR(FPSDisplay::LastFPS(), 120, 1) << "1 / smoothed delta, rounded up";
}

TEST_F(FpsTest, SampleSetFigures) {
    struct Case {
        std::vector<int> samples;
        int perc1, perc5, avg;
    };
    const Case cases[] = {
        {{30, 60, 61}, 0, 0, 51},                    // 151 / 3 rounded up; too few for the low figures
        {{50, 40, 30, 20, 10}, 30, 0, 30},           // five: third-lowest, no sixth
        {{9, 8, 7, 6, 5, 4, 3, 2, 1}, 3, 6, 5},      // sorted before picking
        {{120, 120, 120, 120, 120, 120, 119}, 120, 120, 120},
    };
    for (const auto& c : cases) {
        FPSDisplay::ResetForTests();
        FPSDisplay::StartWriteFPS();
        for (int v : c.samples) FPSDisplay::AddSampleForTests(v);
        EXPECT_EQ(FPSDisplay::GetCurrentAverageFPS(), c.avg);
        auto s = FPSDisplay::GetFPS();
        EXPECT_EQ(s.perc1, c.perc1);
        EXPECT_EQ(s.perc5, c.perc5);
        EXPECT_EQ(s.avg, c.avg);
    }
}

TEST_F(FpsTest, NoSamplesWhilePaused) {
    FPSDisplay::StartWriteFPS();
    engine::Time::setTimeScale(0);
    Step(600);
    EXPECT_TRUE(FPSDisplay::SamplesSoFar().empty());
}

} // namespace
