// The idle meter: game seconds stood at an awake stop with no enemy on its
// feet within flick reach, counted into the level's play record; never while
// the rig travels, and a stop with an enemy in reach is not idle.
#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/MoveToTarget.h"
#include "diag/IdleMeter.h"
#include "diag/PlayStats.h"
#include "diag/RunReport.h"
#include "flow/GameManager.h"
#include "platform/nav/NavMeshAgent.h"

namespace {

using namespace combat_test;

class IdleMeterTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        RunReport::Begin();  // the meter comes with the report
        GameManager::IsGameStarted = true;
    }
    static double Idle() { return PlayStats::Current().idleSeconds; }
};

TEST_F(IdleMeterTest, CountsOnlyStandingAtAnAwakeStopWithNothingInReach) {
    struct Case {
        const char* what;
        float ahead;     // metres from the stop to the enemy, which stands where it is
        bool idle;       // the stop is idle
    };
    const Case cases[] = {
        {"an enemy far off", 9.0f, true},
        {"an enemy just out of reach", IdleMeter::flickReach + 1.6f, true},  // the eye is level with the stop
        {"an enemy within reach", 3.5f, false},
        {"an enemy in the flick zone", 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        stops = 0;
        Foe foe{Vec3(0, 0, 4 + c.ahead)};
        foe.waits = true;
        Build({{4, {foe}}});
        // On the way to the stop nothing counts (the stop's first frames may).
        ASSERT_TRUE(WaitForStop());
        EXPECT_LT(Idle(), 0.05);
        ASSERT_TRUE(StepUntil([] { return EnemyZone::GetCurrentZone()->IsActivated(); }, 3));
        const double before = Idle();
        StepSeconds(2.0);
        if (c.idle)
            EXPECT_NEAR(Idle() - before, 2.0, 0.05);
        else
            EXPECT_DOUBLE_EQ(Idle(), before);
    }
}

// An enemy on the floor (a ragdoll) is nothing to flick; once dead, the zone is
// cleared and the stop is over.
TEST_F(IdleMeterTest, ABodyOnTheFloorIsNothingToFlickAndAClearedStopIsNotIdle) {
    Foe near{Vec3(0, 0, 7)};
    near.waits = true;
    near.health = 3;
    Foe far{Vec3(2, 0, 14)};
    far.waits = true;
    Build({{4, {near, far}}});
    ASSERT_TRUE(WaitForStop());
    ASSERT_TRUE(StepUntil([] { return EnemyZone::GetCurrentZone()->IsActivated(); }, 3));
    StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(Idle(), 0.0) << "the near one stands within reach";
    // Knocked down where it stands: a ragdoll.
    Physic(Enemies()[0])->ReceiveShelban(mover->transform());
    ASSERT_TRUE(Physic(Enemies()[0])->IsRagDoll);
    StepSeconds(0.5);
    EXPECT_GT(Idle(), 0.4);
    for (EnemyBehaviour* e : Enemies()) Health(e)->Death();
    ASSERT_TRUE(EnemyZone::GetCurrentZone()->isDone);
    const double cleared = Idle();
    StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(Idle(), cleared);
}

} // namespace
