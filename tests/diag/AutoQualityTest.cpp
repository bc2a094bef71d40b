/*
 * Plays out the automatic drop to low quality on a made-up level: frame-rate samples are put in by
 * hand, frames are stepped at 120 to the second, and the outcome is read from the quality
 * settings, the camera, the analytics log and the play counts. Samples, settings and the
 * low-quality choice are static and outlive a scene, so what one level leaves behind reaches the
 * next unless it is reset.
 */
#include <algorithm>
#include <vector>

#include "diag/AutoQuality.h"
#include "diag/FPSDisplay.h"
#include "diag/PlayStats.h"
#include "platform/core/World.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AutoQualityTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Low quality sets this to 0, so it must start above 0 for the drop to show.
        QualitySettings::antiAliasing = 4;  // a normal quality with multisampling
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The setting is static, so a 4 left here would carry over into later tests.
        QualitySettings::antiAliasing = 0;
    }
    // A level scene's camera and quality behaviour, with these samples so far.
    Camera* NewLevel(const std::vector<int>& samples) {
        FPSDisplay::ResetForTests();
        for (int s : samples) FPSDisplay::AddSampleForTests(s);
        Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        GameObject::Create("AutoQuality")->AddComponent<AutoQuality>();
        return cam;
    }
    static bool Sent(const char* event) {
        const auto& w = kit::AnalyticsLog::Written();
        return std::find(w.begin(), w.end(), event) != w.end();
    }
    static int LowQualityCount() {
        const auto& c = PlayStats::Current().counts;
        auto it = c.find("lowQuality");
        return it == c.end() ? 0 : it->second;
    }
};

TEST_F(AutoQualityTest, AnAverageOfTwentyEightOrLessFiveSecondsInLowersTheQuality) {
    struct Case {
        std::vector<int> samples;
        bool low;
    };
    const Case cases[] = {
        {{28, 28, 28}, true},
        {{29, 29, 29}, false},
        {{27, 28, 28}, true},   // 83 / 3 rounds up to 28
        {{28, 28, 29}, false},  // 85 / 3 rounds up to 29
        {{10}, true},
        {{}, false},            // no samples yet: nothing to judge by
    };
    for (const Case& c : cases) {
        // The first case lowers the quality; without a full reset its level, its analytics event
        // and its count would spoil the second, which expects none of them.
        testing_support::ResetAllServices();
        Engine::ResetForTests();
        QualitySettings::antiAliasing = 4;
        Camera* cam = NewLevel(c.samples);
        // 588 frames here and 24 more below make 5.1 s, so the two checks stand on either side of
        // the five-second mark.
        Step(int(4.9 * 120));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), QualityLevel::Normal) << "not before five seconds";
        Step(int(0.2 * 120));
        const bool low = QualitySettings::GetQualityLevel() == QualityLevel::Low;
        EXPECT_EQ(low, c.low) << ::testing::PrintToString(c.samples);
        EXPECT_EQ(AutoQuality::needLowQuality, c.low);
        EXPECT_EQ(QualitySettings::shadows, !c.low);
        EXPECT_EQ(QualitySettings::antiAliasing, c.low ? 0 : 4);
        EXPECT_EQ(cam->renderShadows, !c.low);
        EXPECT_EQ(Sent("quality_lowered"), c.low) << "the analytics say when quality was lowered";
        EXPECT_EQ(LowQualityCount(), c.low ? 1 : 0);
    }
}

TEST_F(AutoQualityTest, LowQualityStaysForEveryLaterLevelOfTheRun) {
    NewLevel({20, 20, 20});
    Step(6 * 120);
    ASSERT_TRUE(AutoQuality::needLowQuality);
    // The next level scene: fast now, but the choice holds and is applied at once.
    World::Reset();
    Camera* cam = NewLevel({120, 120, 120});
    // A new camera starts with shadows; an average of 120 would not take them away, so the change
    // one frame later comes from the kept choice.
    EXPECT_TRUE(cam->renderShadows);
    Step(1);
    EXPECT_FALSE(cam->renderShadows);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualityLevel::Low);
    EXPECT_FALSE(QualitySettings::shadows);
    // Normal quality brings the project's settings back.
    QualitySettings::SetQualityLevel(QualityLevel::Normal);
    EXPECT_TRUE(QualitySettings::shadows);
    EXPECT_EQ(QualitySettings::antiAliasing, 4);
}

TEST_F(AutoQualityTest, TheCheckWaitsForGameTime) {
    NewLevel({20, 20, 20});
    Time::setTimeScale(0);
    Step(20 * 120);  // twenty real seconds, paused
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualityLevel::Normal);
    Time::setTimeScale(1);
    // 602 frames are five game seconds and two frames to spare; the 2400 paused frames before them
    // count for nothing.
    Step(5 * 120 + 2);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualityLevel::Low);
}

} // namespace
