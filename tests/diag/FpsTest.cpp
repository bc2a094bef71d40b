#include <cmath>
#include <limits>

#include "diag/DebugControls.h"
#include "diag/FPSDisplay.h"
#include "platform/input/InputSystem.h"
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
        {{10, 20, 30}, 0, 0, 20},                    // three: still too few for the first low figure
        {{40, 10, 30, 20}, 30, 0, 25},               // four: the third-lowest
        {{60, 50, 40, 30, 20, 10}, 30, 0, 35},       // six: still too few for the second
        {{70, 60, 50, 40, 30, 20, 10}, 30, 60, 40},  // seven: the sixth-lowest
        {{1, 2}, 0, 0, 2},                           // 1.5 rounds up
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

// The sampler driven with its deltas: which frames take a sample.
std::vector<int> SampleFrames(float realDelta, float gameDelta, int frames) {
    FPSDisplay::ResetForTests();
    FPSDisplay::StartWriteFPS();
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
        const size_t before = FPSDisplay::SamplesSoFar().size();
        FPSDisplay::Sample(realDelta, gameDelta);
        if (FPSDisplay::SamplesSoFar().size() != before) at.push_back(f);
    }
    return at;
}

TEST_F(FpsTest, SamplesAtOneAndAHalfSecondsThenEveryHalfSecondOfGameTime) {
    struct Case {
        float real, game;
        std::vector<int> frames;  // frames that sample, within 3 s of game time
    };
    const Case cases[] = {
        // The frame whose first decrement reaches 0 samples: 1.51 s, then every 0.51 s.
        {0.01f, 0.01f, {151, 202, 253}},
        {0.02f, 0.02f, {76, 102, 128}},  // the same game times at 50 frames per second
        {0.01f, 0.002f, {}},                   // slow motion (0.2): 3 s real time is only 0.6 s of game time
    };
    for (const Case& c : cases) {
        const int frames = static_cast<int>(std::lround(3.0 / c.real));
        const std::vector<int> at = SampleFrames(c.real, c.game, frames);
        ASSERT_EQ(at.size(), c.frames.size()) << c.real << " " << c.game;
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.frames[i], 1) << "sample " << i;
    }
}

TEST_F(FpsTest, NoSampleWhileGameTimeStandsStill) {
    // Real frames keep coming while the game is paused; the countdown does not move.
    EXPECT_TRUE(SampleFrames(1.0f / 60, 0, 6000).empty());
    FPSDisplay::ResetForTests();
    FPSDisplay::StartWriteFPS();
    for (int i = 0; i < 120; ++i) FPSDisplay::Sample(0.01f, 0.01f);  // a second of play: no sample yet
    for (int i = 0; i < 6000; ++i) FPSDisplay::Sample(0.01f, 0);      // paused
    EXPECT_TRUE(FPSDisplay::SamplesSoFar().empty());
    for (int i = 0; i < 35; ++i) FPSDisplay::Sample(0.01f, 0.01f);   // play resumes where it stopped
    EXPECT_EQ(FPSDisplay::SamplesSoFar().size(), 1u);
}

TEST_F(FpsTest, RateOfASmoothedDelta) {
    struct Case {
        float delta;
        int rate;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {1.0f / 120, 120},
        {1.0f / 30, 30},
        {1.0f / 29.5f, 30},                    // rounded up
        {0.0333f, 31},                         // 30.03 rounds up
        {0.5f, 2},
        {0.0f, 0},                             // a clock that stood still
        {-0.01f, 0},
        {std::nanf(""), 0},
        {inf, 0},
        {1e-30f, 0},                           // far past any int
        {std::numeric_limits<float>::denorm_min(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(FPSDisplay::RateFromDelta(c.delta), c.rate) << c.delta;
}

TEST_F(FpsTest, ZeroDeltaSampleReadsZeroNotAnOverflow) {
    FPSDisplay::StartWriteFPS();
    // A real delta of 0 with game time moving (as a test clock can give): the smoothed delta stays 0.
    for (int i = 0; i < 200; ++i) FPSDisplay::Sample(0, 0.01f);
    ASSERT_FALSE(FPSDisplay::SamplesSoFar().empty());
    EXPECT_EQ(FPSDisplay::LastFPS(), 0);
    EXPECT_EQ(FPSDisplay::GetFPS().avg, 0);
}

TEST_F(FpsTest, HeadlessSamplesComeFromTheVirtualClock) {
    struct Case {
        double frame;
        int fps;
    };
    for (const Case c : {Case{1.0 / 120, 120}, Case{1.0 / 25, 25}, Case{1.0 / 60, 60}}) {
        FPSDisplay::ResetForTests();
        // The smoothed delta starts at 0 and carries over from level to level:
        // after a first level it has settled on the clock's frame time.
        FPSDisplay::StartWriteFPS();
        Step(static_cast<int>(4 / c.frame), c.frame);
        FPSDisplay::GetFPS();
        FPSDisplay::StartWriteFPS();
        Step(static_cast<int>(4 / c.frame), c.frame);
        ASSERT_FALSE(FPSDisplay::SamplesSoFar().empty());
        for (int s : FPSDisplay::SamplesSoFar()) EXPECT_EQ(s, c.fps) << "steady clock of " << c.fps;
        EXPECT_EQ(FPSDisplay::GetFPS().avg, c.fps);
    }
}

TEST_F(FpsTest, KeyISlowsTimeOnlyWithDebugControls) {
    engine::Engine::AddSystem(&engine::InputSystem::Instance());
    for (bool debug : {false, true}) {
        engine::Time::setTimeScale(1);
        DebugControls::SetEnabled(debug);
        FPSDisplay::StartWriteFPS();
        engine::ScriptedInput::Tap(engine::KeyCode::I);
        Step(2);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), debug ? 0.2f : 1.0f) << debug;
        FPSDisplay::GetFPS();
    }
}

} // namespace
