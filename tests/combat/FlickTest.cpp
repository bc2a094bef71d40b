// The flick end to end: press, wind-up, release, impact, flight, zone
// completion; misses; the flick zone's rules on what it may strike.
#include "combat/ComboManager.h"
#include "combat/CombatFixture.h"
#include "platform/anim/Animator.h"

namespace combat_test {
namespace {

TEST_F(CombatTest, OneFlickKillsBothStickmenInTheZoneAndTheRigMovesOnASecondAfterTheLastDeath) {
    // They wake when the rig stops and walk into reach.
    Build({{1.0f, {{{-0.45f, 0, 5.0f}}, {{0.45f, 0, 5.3f}}}}, {20.0f, {{{0, 0, 40}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    ASSERT_EQ(foes.size(), 2u);
    ASSERT_TRUE(StepUntil([&] { return flick->targets.size() == 2; }, 3.0));
    std::vector<Vec3> start;
    for (auto* e : foes) start.push_back(e->transform().position());
    double lastDeath = -1;
    EnemyHealth::OnSomeDeath.Add(this, [&] { lastDeath = Time::time(); });
    const double moveBefore = lastStartMove;

    Flick();
    ASSERT_TRUE(StepUntil([&] { return Health(foes[0])->IsDeath() && Health(foes[1])->IsDeath(); }, 0.5))
        << "both fall to the one flick";
    // They fly along the camera's forward with an arc: up first, then far.
    float peak[2] = {0, 0};
    for (int f = 0; f < 120; ++f) {
        Step();
        for (int i = 0; i < 2; ++i) peak[i] = std::max(peak[i], foes[size_t(i)]->transform().position().y - start[size_t(i)].y);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(Physic(foes[size_t(i)])->IsRagDoll);
        EXPECT_GT(peak[i], 0.25f) << "the body rises";
        EXPECT_GT(foes[size_t(i)]->transform().position().z - start[size_t(i)].z, 3.0f) << "and flies well away";
    }
    ASSERT_TRUE(StepUntil([&] { return lastStartMove > moveBefore; }, 2.0));
    EXPECT_NEAR(lastStartMove - lastDeath, 1.0, 0.03) << "the rig moves on one second after the last death";
    EXPECT_TRUE(EnemyZone::GetZones()[0]->isDone);
}

TEST_F(CombatTest, AStrikeWithNothingInTheZonePlaysMissHit) {
    Build({{1.0f, {{{0, 0, 12}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    Flick();
    ASSERT_TRUE(StepUntil([] { return Hand::Animator()->GetCurrentState() == "ShelbanHit"; }, 0.1));
    ASSERT_TRUE(StepUntil([] { return Playing("MissHit"); }, 0.3)) << "the swing lands on nothing";
    EXPECT_FALSE(Playing("Hit2"));
    EXPECT_FALSE(Physic(Enemies()[0])->IsRagDoll);
}

TEST_F(CombatTest, AStrikeThatLandsPlaysHit2) {
    Build({{1.0f, {{{0, 0, 5}}}}});
    ASSERT_TRUE(WaitForStop());
    ASSERT_TRUE(StepUntil([&] { return !flick->targets.empty(); }, 3.0));
    Flick();
    ASSERT_TRUE(StepUntil([] { return Playing("Hit2"); }, 0.3));
    EXPECT_FALSE(Playing("MissHit"));
}

TEST_F(CombatTest, AnEnemyThatEnteredTheZoneWhileTheRigMovedIsNotStruck) {
    // The rig runs from z 0 to 6; the waiting enemy at 7.5 comes inside the
    // flick zone during the run, before the strikes are allowed.
    Build({{6.0f, {{{0, 0, 7.5f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto* foe = Enemies()[0];
    EXPECT_TRUE(flick->targets.empty());
    Flick();
    StepSeconds(0.5);
    EXPECT_FALSE(Health(foe)->IsDeath());
    EXPECT_FALSE(Physic(foe)->IsRagDoll);
}

TEST_F(CombatTest, ATwoHitEnemySurvivesAFlickRestsStandsUpWalksOnAndDiesToTheSecond) {
    Build({{1.0f, {{{0, 0, 5.0f}, 2}}}});
    ASSERT_TRUE(WaitForStop());
    auto* foe = Enemies()[0];
    ASSERT_TRUE(StepUntil([&] { return !flick->targets.empty(); }, 3.0));
    EnemyPhysic* physic = Physic(foe);
    Rigidbody* root = physic->parent.Get();
    Flick();
    ASSERT_TRUE(StepUntil([&] { return physic->IsRagDoll; }, 0.5));
    EXPECT_FALSE(Health(foe)->IsDeath());
    EXPECT_FLOAT_EQ(Health(foe)->ShelbanHitCount, 1);
    // The rest: once the root has been slower than 0.3 for 0.2 s the body
    // stops flying and asks to stand up; 0.5 s later it starts lifting itself.
    ASSERT_TRUE(physic->IsFlyNow());
    ASSERT_TRUE(StepUntil([&] { return !physic->IsFlyNow(); }, 8.0));
    const double askedAt = Time::time();
    EXPECT_LT(glm::length(root->velocity()), 0.3f);
    EXPECT_FALSE(physic->isStandUpMode);
    ASSERT_TRUE(StepUntil([&] { return physic->isStandUpMode; }, 1.0)) << "it stands up";
    EXPECT_NEAR(Time::time() - askedAt, 0.5, 0.02);
    ASSERT_TRUE(StepUntil([&] { return !physic->IsRagDoll; }, 2.0)) << "back on its feet";
    EXPECT_TRUE(physic->animator->isActiveAndEnabled());
    EXPECT_TRUE(physic->animator->GetBool("Move")) << "walking towards the player again";
    const Vec3 up = foe->transform().up();
    EXPECT_GT(up.y, 0.99f) << "upright";
    // It walks back into reach and the second flick kills it.
    ASSERT_TRUE(StepUntil([&] { return !flick->targets.empty(); }, 12.0));
    Flick();
    ASSERT_TRUE(StepUntil([&] { return Health(foe)->IsDeath(); }, 0.5));
}

} // namespace
} // namespace combat_test
