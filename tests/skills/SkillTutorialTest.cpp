// The skill tutorial: only on the demonstration level, an arrow over the skill
// button with the world slowed, ended by the skill's first use or by time.
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "flow/GameManager.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"
#include "skills/SkillTutorial.h"
#include "skills/SuperFlick.h"

using namespace combat_test;

namespace {

// Runs the tutorial in a small combat scene with one enemy and follows it by its arrow, its
// running state and the time scale. Start adds the skill panel, builds the scene, looks up the
// tutorial and only then raises the level start that may set it off.
class SkillTutorialTest : public CombatTest {
protected:
    void Start(int level) {
        GameObject* ui = GameObject::Create("Interface");
        ui->AddComponent<SkillPanel>();
        Build({{2, {{Vec3(0, 0, 9), 1, true}}}});
        tutorial = FindObjectOfType<SkillTutorial>();
        ASSERT_NE(tutorial, nullptr);
        GameManager::OnStartLevel.Invoke(level);
    }
    SkillTutorial* tutorial = nullptr;
};

TEST_F(SkillTutorialTest, OnTheDemonstrationLevelTheArrowShowsAfterASecondThenGoesAfterFiveRealSeconds) {
    Start(SkillManager::DemonstrateSkillLevel);
    EXPECT_TRUE(tutorial->IsTutorialNow());
    StepSeconds(0.9);
    EXPECT_EQ(tutorial->Arrow(), nullptr);
    StepSeconds(0.2);
    ASSERT_NE(tutorial->Arrow(), nullptr);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f) << "the world slows to point at the button";
    // The arrow came at about 1 s and stays for 5, so it is still there at 5.9 s and gone at 6.2.
    // These are real seconds: counted in game time at a scale of 0.2, it would stay for 25.
    StepSeconds(4.8);
    EXPECT_NE(tutorial->Arrow(), nullptr);
    StepSeconds(0.3);
    EXPECT_EQ(tutorial->Arrow(), nullptr);
    EXPECT_FALSE(tutorial->IsTutorialNow());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SkillTutorialTest, UsingTheSkillEndsItAndTheReleaseRestoresSpeed) {
    Start(SkillManager::DemonstrateSkillLevel);
    StepSeconds(1.2);
    ASSERT_NE(tutorial->Arrow(), nullptr);
    FindObjectOfType<SuperFlick>()->SuperDuperFlick(nullptr);
    Step(2);
    EXPECT_EQ(tutorial->Arrow(), nullptr);
    EXPECT_FALSE(tutorial->IsTutorialNow());
    // The tutorial and the wind-up both use a scale of 0.2. The ending tutorial must not set it
    // back to 1, because the flick is still winding up and restores it on release, after 1.3 s.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f) << "the wind-up's slow motion goes on";
    StepSeconds(1.4);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(SkillTutorialTest, OtherLevelsShowNothing) {
    for (int level : {0, 1, 3, 12}) {
        SetUp();
        Start(level);
        // Waits beyond the 1 s delay of the arrow, so its absence isn't just a matter of looking
        // too early.
        StepSeconds(1.5);
        EXPECT_FALSE(tutorial->IsTutorialNow()) << level;
        EXPECT_EQ(tutorial->Arrow(), nullptr) << level;
        EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << level;
        TearDown();
    }
}

} // namespace
