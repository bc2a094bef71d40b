// The super flick in a small level: its real-time wind-up in slow motion, the
// strike on every enemy of the zone, the tier the upgrade picks.
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "skills/PlayerUpgrades.h"
#include "skills/SkillManager.h"
#include "skills/SuperFlick.h"

using namespace combat_test;

namespace {

TEST(SuperFlickTiers, TheHighestTierNotAboveTheUpgradeWins) {
    const struct {
        std::vector<int> levels;
        int power;
        int chosen;
    } table[] = {
        {{1, 5, 10}, 1, 0}, {{1, 5, 10}, 7, 1}, {{1, 5, 10}, 30, 2},
        {{5, 5}, 5, 1},      // equal levels: the later child
        {{5, 10}, 1, 0},     // none low enough: the first
        {{}, 3, -1},         // no tiers at all
    };
    for (const auto& row : table) EXPECT_EQ(SuperFlick::ChooseTier(row.levels, row.power), row.chosen) << row.power;
}

class SuperFlickTest : public CombatTest {};

TEST_F(SuperFlickTest, TiersAreSortedStablyByLevelOnCreation) {
    GameObject* rig = GameObject::Create("Rig");
    GameObject* holder = GameObject::Create("Views", &rig->transform());
    const int levels[] = {10, 1, 5, 5};
    std::vector<SuperFlickView*> made;
    for (int l : levels) {
        auto* v = GameObject::Create("View", &holder->transform())->AddComponent<SuperFlickView>();
        v->Level = l;
        made.push_back(v);
    }
    SuperFlick* s;
    {
        BuildScope scope;
        s = rig->AddComponent<SuperFlick>();
        s->superFlickViewsParent = &holder->transform();
    }
    ASSERT_EQ(s->superFlickViews.size(), 4u);
    EXPECT_EQ(s->superFlickViews[0].Get(), made[1]);
    EXPECT_EQ(s->superFlickViews[1].Get(), made[2]);
    EXPECT_EQ(s->superFlickViews[2].Get(), made[3]);
    EXPECT_EQ(s->superFlickViews[3].Get(), made[0]);
    PlayerUpgrades::SetLevelForTests(UpgradeType::SuperFlickPower, 7);
    EXPECT_EQ(s->GetCurrentSuperFlickView(), made[3]) << "of the two level-5 tiers, the later child";
}

TEST_F(SuperFlickTest, WindsUpForOnePointThreeRealSecondsThenStrikesTheWholeZone) {
    // One near enemy, one far back in the zone.
    Build({{2, {{Vec3(-0.5f, 0, 5), 1, true}, {Vec3(1, 0, 16), 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    SuperFlick* s = FindObjectOfType<SuperFlick>();
    ASSERT_NE(s, nullptr);
    int released = 0;
    s->OnSuperFlick.Add(this, [&] { ++released; });
    bool done = false;
    s->SuperDuperFlick([&] { done = true; });
    EXPECT_TRUE(s->IsSuperFlickNow);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    // 1.25 real seconds: still winding up, the world at a fifth of its speed.
    const double gameStart = Time::time();
    StepSeconds(1.25);
    EXPECT_TRUE(s->IsSuperFlickNow);
    EXPECT_EQ(released, 0);
    EXPECT_NEAR(Time::time() - gameStart, 0.25, 0.02);
    StepSeconds(0.1);
    EXPECT_FALSE(s->IsSuperFlickNow);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.5);
    for (EnemyBehaviour* e : Enemies()) EXPECT_TRUE(Health(e)->IsDeath()) << "near and far alike";
}

// A death during the wind-up freezes the game; the release must not end that freeze.
TEST_F(SuperFlickTest, TheReleaseKeepsAFreezeThatCameDuringTheWindUp) {
    Build({{2, {{Vec3(0, 0, 9), 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    SuperFlick* s = FindObjectOfType<SuperFlick>();
    s->SuperDuperFlick(nullptr);
    StepSeconds(0.5);
    SlowMotion::StartSlowMotion(true);  // what the player's death does
    StepSeconds(1.0);
    EXPECT_FALSE(s->IsSuperFlickNow) << "the release ran on real time";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f) << "and left the freeze alone";
}

TEST_F(SuperFlickTest, TheChargedSkillFiresFromTheCatalogue) {
    Build({{2, {{Vec3(-1, 0, 8), 1, true}, {Vec3(0, 0, 9), 1, true}, {Vec3(1, 0, 10), 1, true}}}});
    SkillManager::Initialization();
    GameManager::OnStartLevel.Invoke(SkillManager::DemonstrateSkillLevel);
    ASSERT_TRUE(WaitForStop());
    ASSERT_TRUE(SkillManager::ActionSkill());
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    StepSeconds(2.0);
    for (EnemyBehaviour* e : Enemies()) EXPECT_TRUE(Health(e)->IsDeath());
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0) << "its own kills give no charge";
}

} // namespace
