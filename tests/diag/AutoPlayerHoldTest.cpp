// The built-in player at a stop while an enemy of a later zone, woken early,
// walks at the rig: it is waited for (the stop's last enemy is spared, so the
// rig stays) when the rig would pass it on the way, no further than a little
// past the next stop; and on the way to a stop it looks away from one coming.
#include "combat/CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/AutoPlayer.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"

namespace combat_test {
namespace {

TEST_F(CombatTest, TheBuiltInPlayerWaitsForAnEarlyWokenEnemyTheRigWouldPassOnTheWay) {
    struct Case {
        const char* what;
        int zone;     // the zone the early one belongs to
        Vec3 at;      // where it stands when it wakes (the rig stops at z 6)
        bool waited;
    };
    // The next stop is at z 12: the way reaches 12 - 6 + 6 = 12 m from the rig, to z 18.
    static_assert(AutoPlayer::wayMargin == 6.0f);
    const Case cases[] = {
        {"the next stop's own, on the way", 1, {0, 0, 16}, true},
        {"the next stop's own, off to the side", 1, {3, 0, 15}, true},
        {"a later stop's, just past the next stop", 2, {0, 0, 16}, true},
        {"the next stop's own, beyond the way: met face to face at its stop", 1, {0, 0, 24}, false},
        {"a later stop's, beyond the way", 2, {0, 0, 24}, false},
        {"the next stop's own, asleep", 1, {0, 0, 16}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        stops = 0;
        // Every enemy waits where it stands; the stop's own stays out of reach.
        std::vector<ZoneLayout> zones = {{6.0f, {{{0, 0, 11}, 1, true}}}, {12.0f, {{{4, 0, 40}, 1, true}}},
                                         {30.0f, {{{4, 0, 60}, 1, true}}}};
        zones[size_t(c.zone)].foes.push_back({c.at});
        Build(zones);
        AutoPlayer* autoPlayer = AutoPlayer::Install();
        ASSERT_TRUE(WaitForStop());
        EnemyZone* here = EnemyZone::GetCurrentZone();
        ASSERT_EQ(here, EnemyZone::GetZones()[0]);
        EXPECT_FALSE(autoPlayer->EarlyFoeOnTheWay(here)) << "nothing is awake yet";
        EnemyBehaviour* early = Enemies(c.zone).back();
        const bool awake = std::string(c.what).find("asleep") == std::string::npos;
        if (awake) {
            early->SetDelay(0);
            early->Activate();  // as if knocked awake by a body flung from this stop: it walks at the rig
            ASSERT_TRUE(StepUntil([&] { return early->MoveToTarget && early->MoveToTarget->IsHasTarget(); }, 2.0));
        }
        StepSeconds(0.5);
        EXPECT_EQ(autoPlayer->EarlyFoeOnTheWay(here), c.waited);
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

} // namespace
} // namespace combat_test

namespace combat_test {
namespace {

// One walking at the rig while it drives up to its stop comes into the flick
// zone before strikes count and would be struck by no flick after the stop;
// the built-in player looks away from it on the way, so it comes into the
// zone once the rig stands, and flicks it down.
TEST_F(CombatTest, TheBuiltInPlayerLooksAwayFromOneComingWhileTheRigDrivesUpAndFlicksItAtTheStop) {
    for (const float from : {10.5f, 11.5f, 12.5f}) {
        SCOPED_TRACE(from);
        SetUp();
        stops = 0;
        Build({{6.0f, {{{0.4f, 0, from}}}}, {30.0f, {{{4, 0, 60}, 1, true}}}});
        GameManager::IsGameStarted = true;
        AutoPlayer* autoPlayer = AutoPlayer::Install();
        EnemyBehaviour* foe = Enemies(0)[0];
        foe->SetDelay(0);
        foe->Activate();  // woken early: it walks at the rig as the rig sets off
        ASSERT_TRUE(WaitForStop());
        const int hitsBefore = player->health;
        ASSERT_TRUE(StepUntil([&] { return Health(foe)->IsDeath(); }, 3.0)) << "struck at the stop";
        EXPECT_GE(player->health, hitsBefore - 1) << "before it had punched more than once";
        EXPECT_GE(autoPlayer->flicks, 1);
        EXPECT_EQ(PlayStats::Current().counts["lookAways"], 1) << "counted once, on the way in";
        GameManager::IsGameStarted = false;
        TearDown();
    }
    SetUp();
}

} // namespace
} // namespace combat_test
