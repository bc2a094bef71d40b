// The built-in player at a stop while an enemy of a later zone, woken early,
// walks at the rig: it is waited for (the stop's last enemy is spared, so the
// rig stays) when the rig would pass it on the way, no further than a little
// past the next stop.
#include "combat/CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/AutoPlayer.h"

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

