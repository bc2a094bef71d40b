// The flawless built-in player keeps the groups of later zones asleep: it
// aims a flick so that the body flies clear of a standing later group, and
// while a flung body still flies at one it spares the zone's last enemy (the
// rig stays, so whatever is knocked over is met here).
#include <optional>

#include "combat/CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/AutoPlayer.h"
#include "platform/physics/Rigidbody.h"

namespace combat_test {
namespace {

// A point `metres` from `from` at a rig-local bearing (degrees; the rig faces +Z).
Vec3 AtBearing(const Vec3& from, float bearing, float metres) {
    return from + Vec3(std::sin(bearing * Deg2Rad), 0, std::cos(bearing * Deg2Rad)) * metres;
}

TEST_F(CombatTest, TheFlawlessPlayerAimsAFlickClearOfALaterGroup) {
    static_assert(AutoPlayer::clearLeeway == 22.0f && AutoPlayer::clearAngle == 45.0f &&
                  AutoPlayer::laterGroupRange == 20.0f);
    struct Case {
        const char* what;
        float targetYaw;              // the target's own bearing from the view
        float foeBearing;             // the later foe's bearing from the target
        float foeMetres;              // and its distance from it
        int foeZone;                  // the zone it belongs to (0: the one being fought)
        bool awake;                   // woken early and walking at the rig
        std::optional<float> aimed;   // the bearing flicked along (nullopt: the target's own)
    };
    const Case cases[] = {
        {"a later group straight down the line: turned the whole leeway", 0, 0, 5, 1, false, -22.0f},
        {"a later group a little to the right: turned left", 0, 20, 6, 1, false, -22.0f},
        {"a later group a little to the left: turned right", 0, -20, 6, 1, false, 22.0f},
        {"a later group already well off the line", 0, 60, 6, 1, false, std::nullopt},
        {"a later group out of range", 0, 0, 21, 1, false, std::nullopt},
        {"the group after next counts as well", 0, 10, 8, 2, false, -22.0f},
        {"the zone's own enemy on the line", 0, 0, 5, 0, false, std::nullopt},
        {"a later one already woken is fought, not avoided", 0, 0, 5, 1, true, std::nullopt},
        {"near the view's limit: turned inwards only", 35, 45, 6, 1, false, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        stops = 0;
        // The rig stops at z 6 facing +Z; the zone's own enemy waits out of reach,
        // the later zones' far ahead.
        const Vec3 target(0, 0, 9);
        std::vector<ZoneLayout> zones = {{6.0f, {{{-3, 0, 12}, 1, true}}}, {20.0f, {{{6, 0, 40}, 1, true}}},
                                         {40.0f, {{{6, 0, 60}, 1, true}}}};
        zones[size_t(c.foeZone)].foes.push_back({AtBearing(target, c.foeBearing, c.foeMetres), 1, !c.awake});
        Build(zones);
        AutoPlayer* autoPlayer = AutoPlayer::Install();
        ASSERT_TRUE(WaitForStop());
        ASSERT_EQ(EnemyZone::GetCurrentZone(), EnemyZone::GetZones()[0]);
        if (c.awake) {
            EnemyBehaviour* early = Enemies(c.foeZone).back();
            early->SetDelay(0);
            early->Activate();
            ASSERT_TRUE(StepUntil([&] { return early->MoveToTarget && early->MoveToTarget->IsHasTarget(); }, 2.0));
        }
        const std::optional<float> aimed =
            autoPlayer->ClearOfLaterGroupsYaw(mover->transform().rotation(), target, c.targetYaw);
        ASSERT_EQ(aimed.has_value(), c.aimed.has_value());
        if (aimed) {
            EXPECT_NEAR(*aimed, *c.aimed, 0.01f);
        }
        TearDown();
    }
    SetUp();  // for the fixture's own TearDown
}

TEST_F(CombatTest, TheFlawlessPlayerSeesABodyStillFlyingAtALaterGroup) {
    struct Case {
        const char* what;
        Vec3 velocity;    // of the flung body (it lies at z 9; the later foe stands at foeZ)
        float foeZ;
        bool flung;       // a ragdoll still flying (false: it stands)
        bool foeAwake;    // the later foe already woken, walking at the rig
        bool seen;
    };
    const Case cases[] = {
        {"flying at the later group", {0, 1, 6}, 15, true, false, true},
        {"flying its way, off to the side", {4, 0, 6}, 15, true, false, true},
        {"flying past it to the side", {6, 0, 1}, 15, true, false, false},
        {"flying straight up", {0, 6, 0}, 15, true, false, false},
        {"flying back at the rig", {0, 1, -6}, 15, true, false, false},
        {"too slow to knock anyone over", {0, 0, 0.5f}, 15, true, false, false},
        {"the later group beyond its range", {0, 1, 6}, 30, true, false, false},
        {"the later foe already woken", {0, 1, 6}, 15, true, true, false},
        {"standing, not flung", {0, 0, 0}, 15, false, false, false},
        {"tumbling away right beside the later foe", {0, 0, -3}, 10, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        stops = 0;
        std::vector<ZoneLayout> zones = {{6.0f, {{{0, 0, 9}, 1, true}, {{-3, 0, 12}, 1, true}}},
                                         {20.0f, {{{0, 0, c.foeZ}, 1, !c.foeAwake}}}};
        Build(zones);
        AutoPlayer* autoPlayer = AutoPlayer::Install();
        ASSERT_TRUE(WaitForStop());
        EnemyZone* here = EnemyZone::GetCurrentZone();
        ASSERT_EQ(here, EnemyZone::GetZones()[0]);
        if (c.foeAwake) {
            EnemyBehaviour* early = Enemies(1).back();
            early->SetDelay(0);
            early->Activate();
            ASSERT_TRUE(StepUntil([&] { return early->MoveToTarget && early->MoveToTarget->IsHasTarget(); }, 2.0));
        }
        EXPECT_FALSE(autoPlayer->BodyFlyingAtLaterGroup(here)) << "nothing flies yet";
        EnemyPhysic* body = Physic(Enemies(0).front());
        if (c.flung) {
            body->EnableRagDoll();
            body->parent->setVelocity(c.velocity);
        }
        EXPECT_EQ(autoPlayer->BodyFlyingAtLaterGroup(here), c.seen);
        if (c.flung && !c.seen) {
            // The pelvis at rest and a limb moving the same way: the limb is what meets a foe.
            body->parent->setVelocity(Vec3(0));
            body->head->setVelocity(c.velocity);
            EXPECT_FALSE(autoPlayer->BodyFlyingAtLaterGroup(here)) << "a limb moving the same way";
        }
        if (c.flung && c.seen) {
            body->parent->setVelocity(Vec3(0));
            body->head->setVelocity(c.velocity);
            EXPECT_TRUE(autoPlayer->BodyFlyingAtLaterGroup(here)) << "a limb moving the same way";
        }
        TearDown();
    }
    SetUp();
}

} // namespace
} // namespace combat_test
