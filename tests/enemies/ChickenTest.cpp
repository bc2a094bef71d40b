// The animals in the headless game: the flick (once, heavy, the mass back a
// second after death), area strikes, the leap (range, view, line of sight,
// what follows a leap, backing off), the props' rules for them (glass, fans),
// the thrower's chicken, and the heavy body among light ragdolls.
#include <cctype>
#include <cmath>
#include <string>

#include "combat/CombatFixture.h"
#include "combat/CustomGravity.h"
#include "combat/MoveToTarget.h"
#include "combat/DamageTrigger.h"
#include "combat/PlayerDamager.h"
#include "combat/PlayerKiller.h"
#include "content/AnimalPrefabs.h"
#include "diag/PlayStats.h"
#include "enemies/ChickenJump.h"
#include "enemies/ChickenPhysic.h"
#include "enemies/ThrowedChicken.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/render/Camera.h"
#include "props/FanPhysic.h"
#include "props/GlassBreak.h"

namespace combat_test {
namespace {

// Checks how the animals behave when struck, when they leap, bite or meet props, and when they are
// thrown into a zone. BuildAnimals comes first in the tests that need a world: it builds one zone,
// waits for the rig to stop and keeps the camera's transform. A test then places, aims or flicks
// an animal through the short accessors, and either steps the game or calls one method directly to
// isolate a single decision. Chickens from the helper below wait by default, so they stay where a
// test puts them. The capped-leap cases work on the velocity formula alone and need no world.
class ChickenTest : public CombatTest {
protected:
    // One zone (stop at z = 1) of animals standing at these points.
    void BuildAnimals(const std::vector<Foe>& foes) {
        Build({{1.0f, foes}});
        ASSERT_TRUE(WaitForStop());
        cam = &Camera::main()->transform();
    }
    static ChickenPhysic* Animal(EnemyBehaviour* e) { return e->gameObject().GetComponent<ChickenPhysic>(); }
    static ChickenJump* Jump(EnemyBehaviour* e) { return e->gameObject().GetComponent<ChickenJump>(); }
    static MoveToTarget* Walker(EnemyBehaviour* e) { return e->gameObject().GetComponent<MoveToTarget>(); }
    static Rigidbody* Body(EnemyBehaviour* e) { return Animal(e)->GetRb(); }
    // Hands the animal its target as its zone's activation would, without walking it.
    void Aim(EnemyBehaviour* e) { Walker(e)->Target = &mover->transform(); }
    // Sets the transform and the rigid body together, so a check made right away, without a step
    // between, finds both at the new spot.
    void Place(EnemyBehaviour* e, Vec3 at) {
        e->transform().setPosition(at);
        Body(e)->setPosition(at);
    }
    // Null until BuildAnimals has seen the rig stop. The flicks pass it as the direction in which
    // the hand points.
    Transform* cam = nullptr;
};

// With one health a single flick kills; tests that need the animal alive after a flick give it 3.
Foe Chicken(Vec3 at, int health = 1, bool waits = true) { return {at, health, waits, "Chicken"}; }

// ---- the flick and area strikes ----

TEST_F(ChickenTest, AChickenIsFlickedOnceAsOneHeavyBody) {
    // Three health, so the second flick still meets a living animal and its refusal is not due to
    // death.
    BuildAnimals({Chicken({0, 0, 4}, 3)});
    EnemyBehaviour* c = Enemies()[0];
    int impacts = 0;
    Animal(c)->OnForceImpact.Add(this, [&](ForceSource, Vec3) { ++impacts; });
    Animal(c)->ReceiveShelban(*cam);
    EXPECT_TRUE(Animal(c)->IsReceiveForce);
    EXPECT_TRUE(Animal(c)->IsRagDoll);
    EXPECT_FALSE(Body(c)->isKinematic());
    EXPECT_FLOAT_EQ(Body(c)->mass(), ChickenPhysic::flickedMass);
    EXPECT_EQ(impacts, 1);
    const Vec3 v = Body(c)->velocity();
    // The product measures only the speed along the camera's forward, so an upward kick alone
    // would not pass.
    EXPECT_GT(glm::dot(v, cam->forward()), 5.0f) << "sent off the way the hand points";
    Animal(c)->ReceiveShelban(*cam);
    EXPECT_EQ(impacts, 1) << "a second flick does nothing";
    // The refused flick is still counted as a hit, though the body gets no second push.
    EXPECT_FLOAT_EQ(Health(c)->ShelbanHitCount, 2.0f);
    // No step runs between the two flicks, so gravity cannot have changed the velocity and any
    // difference would come from the second flick.
    EXPECT_LT(glm::length(Body(c)->velocity() - v), 1e-4f);
}

TEST_F(ChickenTest, TheHeavyMassGoesBackToOneASecondAfterDeath) {
    BuildAnimals({Chicken({0, 0, 4})});
    EnemyBehaviour* c = Enemies()[0];
    Animal(c)->ReceiveShelban(*cam);
    ASSERT_TRUE(Health(c)->IsDeath());
    // The two waits bracket the second: still heavy at 0.9, back to the rest mass at 1.1.
    StepSeconds(0.9);
    EXPECT_FLOAT_EQ(Body(c)->mass(), ChickenPhysic::flickedMass);
    StepSeconds(0.2);
    EXPECT_FLOAT_EQ(Body(c)->mass(), ChickenPhysic::restMass);
    EXPECT_EQ(PlayStats::Current().kills["chicken"], 1);
}

TEST_F(ChickenTest, AnAreaStrikeLoosensTheBodyAndLeavesItsMass) {
    BuildAnimals({Chicken({-1, 0, 4}, 3), Chicken({1, 0, 4}, 3)});
    auto foes = Enemies();
    for (EnemyBehaviour* e : foes) Health(e)->forceImpact[ForceSource::ExtraKill] = 1;  // survives the strike
    // Only the first animal is flicked before both are struck, so the masses show that the weight
    // comes from the flick and that a strike neither adds nor removes it.
    Animal(foes[0])->ReceiveShelban(*cam);
    const Vec3 from = mover->transform().position();
    Animal(foes[0])->ExtraKill(from, 1);
    Animal(foes[1])->ExtraKill(from, 1);
    EXPECT_FLOAT_EQ(Body(foes[0])->mass(), ChickenPhysic::flickedMass) << "kept from the flick";
    EXPECT_FLOAT_EQ(Body(foes[1])->mass(), ChickenPhysic::restMass);
    EXPECT_TRUE(Animal(foes[1])->IsRagDoll);
    const Vec3 v = Body(foes[1])->velocity();
    const Vec3 away = SafeNormalize(foes[1]->transform().position() - from);
    // The strike gives upPower straight up plus forwardPower along the line away from the striker.
    // Taking the upward part off first leaves the forward part to be measured along that line.
    EXPECT_NEAR(glm::dot(v - Vectors::up * Animal(foes[1])->upPower, away), Animal(foes[1])->forwardPower, 0.05f);
}

// ---- the leap ----

TEST_F(ChickenTest, TheLeapRangeIsDrawnWithinItsBoundsAndIsOpenAtBothEnds) {
    // Four animals, because each one holds a range of its own, which must lie between 2.5 and 4.
    BuildAnimals({Chicken({-1.5f, 0, 5}), Chicken({-0.5f, 0, 5}), Chicken({0.5f, 0, 5}), Chicken({1.5f, 0, 5})});
    for (EnemyBehaviour* e : Enemies()) {
        EXPECT_GE(Jump(e)->maxJumpDistance, 2.5f);
        EXPECT_LE(Jump(e)->maxJumpDistance, 4.0f);
    }
    ChickenJump* j = Jump(Enemies()[0]);
    // Fixed, so the table below does not depend on the value drawn.
    j->maxJumpDistance = 3;
    // The lower limit is 1 and the upper is the animal's own maximum, and both are excluded: 1.0
    // and 3.0 fail while 1.01 and 2.99 pass.
    const std::pair<float, bool> cases[] = {{0.5f, false}, {1.0f, false}, {1.01f, true}, {2.0f, true}, {2.99f, true}, {3.0f, false}, {3.5f, false}};
    for (auto [d, in] : cases) EXPECT_EQ(j->IsDistanceForJump(d), in) << d;
}

TEST_F(ChickenTest, OnScreenMeansInsideTheViewportWithASliverAtTheSides) {
    BuildAnimals({Chicken({0, 0, 4})});
    EnemyBehaviour* c = Enemies()[0];
    const Camera* camera = Camera::main();
    struct Case { Vec3 viewport; bool visible; };
    // Viewport x and y run from 0 to 1 across the screen and z is the distance ahead. The sides
    // allow a little beyond the edge, 0.004 but not 0.006; top and bottom refuse even 0.01. The
    // last case is centred but behind the camera, so z has to be tested as well.
    const Case cases[] = {{{0.5f, 0.5f, 4}, true},    {{-0.004f, 0.5f, 4}, true}, {{-0.006f, 0.5f, 4}, false},
                          {{1.004f, 0.5f, 4}, true},  {{1.006f, 0.5f, 4}, false}, {{0.5f, -0.01f, 4}, false},
                          {{0.5f, 1.01f, 4}, false}, {{0.5f, 0.02f, 4}, true},   {{0.5f, 0.5f, -2}, false}};
    for (const Case& k : cases) {
        // Working back from the viewport keeps the cases valid wherever the camera stands and
        // whatever its field of view.
        Place(c, camera->ViewportToWorldPoint(k.viewport));
        EXPECT_EQ(Jump(c)->IsVisible(), k.visible) << k.viewport.x << " " << k.viewport.y << " " << k.viewport.z;
    }
}

TEST_F(ChickenTest, BallisticVelocityLeavesAtTheAngleAndPassesThroughTheTarget) {
    // All within the speed cap at both gravities.
    const std::pair<Vec3, Vec3> cases[] = {{{0, 0.3f, 3}, {0, 1.5f, 0}}, {{2, 0.3f, 2}, {0, 1.5f, 0}},
                                          {{0, 2, 4}, {0, 0, 0}},        {{-3, 0.3f, 0.5f}, {0, 1.5f, 0}}};
    for (float scale : {1.0f, 0.5f})
        for (auto [from, to] : cases) {
            // Past the cap the leap changes its angle, and the 30-degree check below would no
            // longer apply.
            ASSERT_LE(glm::length(ChickenJump::BallisticVelocity(from, to, 30, scale)), ChickenJump::maxLeapSpeed);
            const Vec3 v = ChickenJump::BallisticVelocity(from, to, 30, scale);
            const Vec2 flat(v.x, v.z);
            EXPECT_NEAR(std::atan2(v.y, glm::length(flat)) * Rad2Deg, 30.0f, 0.01f);
            const Vec2 gap(to.x - from.x, to.z - from.z);
            // The horizontal speed is constant, so the gap divided by it is the flight time, and
            // the height at that time must be the target's. From {0, 2, 4} to the origin at full
            // gravity this is about 4.27 across and 2.46 up, 0.94 seconds, and a drop from 2 to 0.
            const float t = glm::length(gap) / glm::length(flat);
            const float g = 9.81f * scale;
            EXPECT_NEAR(from.y + v.y * t - 0.5f * g * t * t, to.y, 1e-3f);
            EXPECT_NEAR(glm::dot(glm::normalize(flat), glm::normalize(gap)), 1.0f, 1e-5f);
        }
    // Too high for the angle: a throw at it, never NaN.
    const Vec3 steep = ChickenJump::BallisticVelocity({0, 0, 1}, {0, 5, 0}, 30, 1);
    // Over one metre a 30-degree line rises only about 0.58, so no speed reaches a height of 5 and
    // the plain formula would take the root of a negative number.
    EXPECT_TRUE(std::isfinite(steep.x) && std::isfinite(steep.y) && std::isfinite(steep.z));
}

// One throw and the arc expected of it. Rows with angle 0 are checked for direction only, so their
// reaches value is not read.
struct CappedLeapCase {
    const char* what;
    Vec3 from, to;
    float angle;   // the angle it leaves at (0: straight at the target)
    bool reaches;  // whether the arc still passes through the target
};

class CappedLeapTest : public ::testing::TestWithParam<CappedLeapCase> {};

// Near the end of the 30-degree arc's reach the speed it needs has no
// bound; the leap turns to 45 degrees and never goes faster than the cap.
TEST_P(CappedLeapTest, NeverFasterThanTheCapAndSteeperWhereTheArcRunsOut) {
    const CappedLeapCase k = GetParam();
    const Vec3 v = ChickenJump::BallisticVelocity(k.from, k.to, 30, 1);
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_LE(glm::length(v), ChickenJump::maxLeapSpeed + 1e-4f);
    const Vec3 gap = k.to - k.from;
    const Vec2 flat(v.x, v.z), flatGap(gap.x, gap.z);
    // Returns before the flat checks, because a target straight above has no horizontal gap and
    // normalising a zero vector gives NaN.
    if (k.angle == 0) {
        EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(gap)), 1.0f, 1e-5f) << "straight at it";
        return;
    }
    EXPECT_NEAR(std::atan2(v.y, glm::length(flat)) * Rad2Deg, k.angle, 0.01f);
    EXPECT_NEAR(glm::dot(glm::normalize(flat), glm::normalize(flatGap)), 1.0f, 1e-5f);
    const float t = glm::length(flatGap) / glm::length(flat);
    const float heightThere = k.from.y + v.y * t - 0.5f * 9.81f * t * t;
    // If the arc still reaches, it must pass through the target; if not, the speed must sit at the
    // cap and the arc must be below the target when it gets there.
    if (k.reaches) {
        EXPECT_NEAR(heightThere, k.to.y, 1e-3f);
    } else {
        EXPECT_NEAR(glm::length(v), ChickenJump::maxLeapSpeed, 1e-3f);
        EXPECT_LT(heightThere, k.to.y) << "out of reach: it falls short";
    }
}

// The second row needs about 21 at 30 degrees, since the target lies only 0.07 below that line,
// but about 6.9 at 45. In the third the target is exactly on the 30-degree line, where the speed
// has no bound, while the 45-degree line passes well above it.
INSTANTIATE_TEST_SUITE_P(
    Leaps, CappedLeapTest,
    ::testing::Values(CappedLeapCase{"far off to the side", {-3, 0.3f, 0.5f}, {0, 1.8f, 0}, 45, true},
                      CappedLeapCase{"just inside the 30-degree line", {0, 0.3f, 2.2f}, {0, 1.5f, 0}, 45, true},
                      CappedLeapCase{"at the 30-degree line", {0, 0, 2}, {0, 2 * 0.57735f, 0}, 45, true},
                      CappedLeapCase{"too far even at 45 degrees", {0, 0, 16}, {0, 0, 0}, 45, false},
                      CappedLeapCase{"above even the 45-degree line", {0, 0, 1}, {0, 5, 0}, 0, true},
                      CappedLeapCase{"straight above, far", {0, 0, 0}, {0, 40, 0}, 0, true}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or punctuation in a case name, so they become
        // underscores. Names must also stay unique, so two descriptions may not differ in
        // punctuation alone. The cast is needed because isalnum is undefined for negative char
        // values.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(ChickenTest, AWalkingChickenInRangeAndOnScreenLeapsAtAPointAboveTheRig) {
    BuildAnimals({Chicken({0, 0, 4.5f}, 1, false)});
    EnemyBehaviour* c = Enemies()[0];
    ChickenJump* j = Jump(c);
    ASSERT_TRUE(StepUntil([&] { return j->isJumpNow; }, 6.0));
    const float d = glm::length(mover->transform().position() - j->beforeJumpPosition);
    EXPECT_TRUE(j->IsDistanceForJump(d) || d < j->maxJumpDistance + 0.05f) << d;
    // Worked out again from the recorded take-off point: the aim is 1.5 above the rig, at 30
    // degrees and full gravity. The body may already have moved under gravity by now, so the
    // velocities are compared with a margin.
    const Vec3 expected = ChickenJump::BallisticVelocity(j->beforeJumpPosition,
                                                         mover->transform().position() + Vec3(0, 1.5f, 0), 30, 1);
    EXPECT_LT(glm::length(Body(c)->velocity() - expected), 0.15f);
    EXPECT_TRUE(c->gameObject().GetComponent<PlayerDamager>()->CanDamage) << "armed for the leap";
    EXPECT_EQ(PlayStats::Current().counts["animalLeaps"], 1);
}

struct AfterLeapCase {
    const char* what;
    float distance;  // from the rig when the leap ends (leap range 1..3)
    bool walksBack;
};

// WithParamInterface is used because TestWithParam would bring in a second Test base beside the
// fixture's.
class AfterLeapTest : public ChickenTest, public ::testing::WithParamInterface<AfterLeapCase> {};

TEST_P(AfterLeapTest, StillInRangeItMayLeapAgainElseItWalksBackToWhereTheLeapStarted) {
    const AfterLeapCase k = GetParam();
    BuildAnimals({Chicken({0, 0, 5})});
    EnemyBehaviour* c = Enemies()[0];
    ChickenJump* j = Jump(c);
    j->maxJumpDistance = 3;
    Aim(c);
    const Vec3 rig = mover->transform().position();
    Place(c, rig + Vec3(0, content::kChickenRootHeight, k.distance));
    // Kept apart from all three landing spots, so the check on needPosition cannot pass merely
    // because the animal already stands there.
    j->beforeJumpPosition = rig + Vec3(0.3f, content::kChickenRootHeight, 2.8f);
    j->isJumpNow = true;
    // Shorter than a frame, so the single Update below ends the leap and decides what follows.
    j->currentJumpTime = 0.001f;
    j->Update();
    EXPECT_EQ(j->isGoToPosition, k.walksBack) << k.what;
    // The flag stays set while the animal walks back; it is cleared at once only when the animal
    // may leap again.
    EXPECT_EQ(j->isJumpNow, k.walksBack) << k.what;
    if (k.walksBack) {
        EXPECT_TRUE(Walker(c)->_onDestination) << k.what;
        EXPECT_LT(glm::length(Walker(c)->needPosition - j->beforeJumpPosition), 1e-4f) << k.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AfterLeapTest,
                         ::testing::Values(AfterLeapCase{"in range", 2.0f, false}, AfterLeapCase{"too close", 0.6f, true},
                                           AfterLeapCase{"too far", 3.4f, true}));

TEST_F(ChickenTest, BackingOffFromTooCloseMovesTheStartSpotAlongTheTargetsForward) {
    BuildAnimals({Chicken({0, 0, 5}), Chicken({1, 0, 5})});
    auto foes = Enemies();
    const Transform& rig = mover->transform();
    // One spot on each side of the distance that counts as too close: 1.2 is moved, 2.5 is kept.
    const Vec3 near = rig.position() + rig.forward() * 1.2f, far = rig.position() + rig.forward() * 2.5f;
    Aim(foes[0]);
    Aim(foes[1]);
    Jump(foes[0])->startPosition = near;
    Jump(foes[1])->startPosition = far;
    Jump(foes[0])->GoToStartPosition();
    Jump(foes[1])->GoToStartPosition();
    // The spot is pushed 1.1 along the rig's forward, so it goes from 1.2 to 2.3 ahead of the rig.
    EXPECT_LT(glm::length(Jump(foes[0])->startPosition - (near + rig.forward() * 1.1f)), 1e-4f);
    EXPECT_LT(glm::length(Jump(foes[1])->startPosition - far), 1e-4f) << "far enough: it stays";
    EXPECT_TRUE(Jump(foes[0])->isGoToPosition);
    // The walker must be sent to the moved spot, not to the one stored before the call.
    EXPECT_LT(glm::length(Walker(foes[0])->needPosition - Jump(foes[0])->startPosition), 1e-4f);
}

TEST_F(ChickenTest, InRangeButOutOfViewItWaitsThreeSecondsThenGoesBack) {
    BuildAnimals({Chicken({0, 0, 5})});
    EnemyBehaviour* c = Enemies()[0];
    ChickenJump* j = Jump(c);
    j->maxJumpDistance = 3;
    Aim(c);
    // Beside the rig, well outside the view.
    Place(c, mover->transform().position() + Vec3(2.2f, content::kChickenRootHeight, 0));
    // At 2.2 to the side the animal is within its range of 1 to 3, so the view alone holds the
    // leap back.
    ASSERT_FALSE(j->IsVisible());
    StepSeconds(0.2);
    EXPECT_TRUE(j->waitForVisible);
    // 0.2 + 2.6 = 2.8 seconds, still waiting; the next 0.4 takes it to 3.2, past the limit.
    StepSeconds(2.6);
    EXPECT_FALSE(j->isGoToPosition);
    EXPECT_FALSE(j->isJumpNow);
    StepSeconds(0.4);
    EXPECT_TRUE(j->isGoToPosition) << "gave up waiting";
    EXPECT_FALSE(j->waitForVisible);
}

TEST_F(ChickenTest, AWallBetweenBlocksTheLeapButTheChickensOwnPartsDoNot) {
    // Inside the flick zone's volume (seen from outside, that volume counts
    // as the player's and nothing behind it blocks).
    BuildAnimals({Chicken({0, 0, 3.4f})});
    EnemyBehaviour* c = Enemies()[0];
    ChickenJump* j = Jump(c);
    j->maxJumpDistance = 1.2f;  // out of range until the wall stands
    Aim(c);
    EXPECT_FALSE(j->IsBlockSomething());
    // A part of its own in the ray's way.
    GameObject* crest = GameObject::Create("Crest", &c->transform());
    // A child with a collider on the animals' own layer, set in front of the body where the ray
    // has to pass.
    crest->setLayer(Layers::Animal);
    crest->transform().setLocalPosition(Vec3(0, 0, -0.5f));
    crest->AddComponent<BoxCollider>()->setSize(Vec3(0.3f));
    // A step after each new collider lets the physics world take it in before the ray is cast.
    Step();
    EXPECT_FALSE(j->IsBlockSomething());
    GameObject* wall = GameObject::Create("Wall");
    wall->transform().setPosition(Vec3(0, 0.5f, 2.6f));
    wall->AddComponent<BoxCollider>()->setSize(Vec3(3, 2, 0.2f));
    Step();
    EXPECT_TRUE(j->IsBlockSomething());
    // Blocked, it does not leap; once the wall is gone, it does.
    j->maxJumpDistance = 4;
    // The range no longer holds the animal back, so the wall alone must prevent the leap.
    StepSeconds(0.5);
    EXPECT_FALSE(j->isJumpNow);
    GameObject::Destroy(wall);
    EXPECT_TRUE(StepUntil([&] { return j->isJumpNow; }, 0.3));
}

TEST_F(ChickenTest, ALooseChickenIsNeverMadeKinematicOrRelaunched) {
    BuildAnimals({Chicken({0, 0, 3.5f}, 3)});
    EnemyBehaviour* c = Enemies()[0];
    // In range and aimed at the rig, it has what a leap needs except a body under its own control.
    Jump(c)->maxJumpDistance = 4;
    Aim(c);
    Animal(c)->ReceiveShelban(*cam);  // survives the flick
    ASSERT_FALSE(Health(c)->IsDeath());
    // Checked on each frame, since a body made kinematic for one frame would already lose its
    // flight and could look normal again at the end.
    for (int i = 0; i < 60; ++i) {
        Step();
        ASSERT_FALSE(Body(c)->isKinematic()) << "frame " << i;
        ASSERT_FALSE(Jump(c)->isJumpNow) << "frame " << i;
    }
}

TEST_F(ChickenTest, ALeapingChickenBitesThePlayersMeterThenCostsAHit) {
    BuildAnimals({Chicken({0, 0, 4.2f}, 1, false)});
    EXPECT_FALSE(Enemies()[0]->gameObject().GetComponent<PlayerKiller>()) << "a biter, not a killer by touch";
    // Looks the name up first, because indexing the map directly would add an empty entry to the
    // statistics.
    auto count = [](const char* n) {
        auto& c = PlayStats::Current().counts;
        return c.count(n) ? c[n] : 0;
    };
    ASSERT_TRUE(StepUntil([&] { return count("bites") >= 1; }, 8.0));
    EXPECT_EQ(count("biteHits"), 0) << "the first bite only empties the meter";
    EXPECT_EQ(PlayStats::Current().hitsTaken, 0);
    // The meter kept empty (it refills slowly): the next bite is a hit.
    DamageTrigger* meter = FindObjectOfType<DamageTrigger>();
    ASSERT_TRUE(meter);
    // Far enough below zero that the slow refill cannot absorb the next bite, which therefore has
    // to cost a hit.
    meter->health = -10;
    ASSERT_TRUE(StepUntil([&] { return count("bites") >= 2; }, 10.0));
    EXPECT_EQ(count("biteHits"), 1);
    EXPECT_EQ(PlayStats::Current().hitsTaken, 1);
}

// ---- props ----

struct ChickenGlassCase {
    const char* what;
    // Being flicked and being dead are separate states: both leave a loose body, but only the dead
    // one breaks the pane.
    enum State { Walking, Jumping, Dead, FlickedAlive } state;
    bool breaks;
};

class ChickenGlassTest : public ChickenTest, public ::testing::WithParamInterface<ChickenGlassCase> {};

TEST_P(ChickenGlassTest, AChickenBreaksGlassOnlyWhileLeapingOrDead) {
    const ChickenGlassCase k = GetParam();
    // Added before BuildAnimals, because the level is built there together with its props.
    props.push_back({{"type", "Glass"}, {"position", {0, 0, 10}}});
    BuildAnimals({Chicken({2, 0, 7}, 3)});
    EnemyBehaviour* c = Enemies()[0];
    GlassBreak* pane = FindObjectOfType<GlassBreak>();
    ASSERT_TRUE(pane);
    if (k.state == ChickenGlassCase::Jumping) Jump(c)->isJumpNow = true;
    if (k.state == ChickenGlassCase::Dead) Health(c)->Death("test");
    if (k.state == ChickenGlassCase::FlickedAlive) Animal(c)->ReceiveShelban(*cam);
    // Read before the touch, so a death caused by the pane can be told from an earlier one.
    const bool wasDead = Health(c)->IsDeath();
    // Called by hand: the chicken stands at z = 7 and the pane at z = 10, so no real contact
    // interferes.
    pane->OnTriggerEnter(*c->gameObject().GetComponent<Collider>());
    EXPECT_EQ(pane->isBroken(), k.breaks) << k.what;
    // With three health, the leaping chicken dies only because the pane kills it. The walking and
    // the flicked one stay alive.
    EXPECT_EQ(Health(c)->IsDeath(), wasDead || k.breaks) << k.what << ": the leaping chicken dies of the pane";
}

INSTANTIATE_TEST_SUITE_P(Cases, ChickenGlassTest,
                         ::testing::Values(ChickenGlassCase{"walking", ChickenGlassCase::Walking, false},
                                           ChickenGlassCase{"leaping", ChickenGlassCase::Jumping, true},
                                           ChickenGlassCase{"dead", ChickenGlassCase::Dead, true},
                                           ChickenGlassCase{"flicked, alive", ChickenGlassCase::FlickedAlive, false}));

TEST_F(ChickenTest, AChickenLiftedByAFanCannotBiteAndIsLeftToTheFan) {
    BuildAnimals({Chicken({0, 0, 3.5f})});
    EnemyBehaviour* c = Enemies()[0];
    // Range and target would allow a leap, so it is the fan that must prevent both the leap and
    // the bite.
    Jump(c)->maxJumpDistance = 4;
    Aim(c);
    c->gameObject().AddComponent<FanPhysic>();
    Step(2);
    EXPECT_TRUE(Animal(c)->IsRagDoll);
    EXPECT_FALSE(c->gameObject().GetComponent<PlayerDamager>()->CanDamage);
    const float y = c->transform().position().y;
    StepSeconds(1.0);
    EXPECT_FALSE(Body(c)->isKinematic());
    EXPECT_FALSE(Jump(c)->isJumpNow);
    EXPECT_FALSE(c->gameObject().GetComponent<PlayerDamager>()->CanDamage);
    EXPECT_GT(c->transform().position().y, y + 1.0f) << "lifted";
    // About 2.2 seconds after being caught, by which time the fan must have killed it.
    StepSeconds(1.2);
    EXPECT_TRUE(Health(c)->IsDeath()) << "dies of the fan";
}

// ---- the thrower's chicken ----

TEST_F(ChickenTest, AThrownChickenLandsBeforeItsThrowerHopsUpAndJoinsTheZone) {
    // The zone's only other member. If the thrown chicken did not count, this one's death would
    // finish the zone.
    BuildAnimals({{{0, 0, 6}, 1, true, "Stickman"}});
    EnemyZone* zone = EnemyZone::GetZones()[0];
    EnemyBehaviour* stick = Enemies()[0];
    GameObject* thrower = GameObject::Create("Thrower");
    // Turned by 180 degrees to face the rig, so in front of the thrower means a smaller z than 7.
    thrower->transform().SetPositionAndRotation(Vec3(0, 0, 7), EulerToQuat(Vec3(0, 180, 0)));
    ThrowedChicken* t = content::SpawnThrowedChicken(Vec3(0.3f, 1.6f, 7), &thrower->transform(), &mover->transform(),
                                                     &zone->transform());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->state, ThrowedChicken::ChickenState::Fly);
    // It has to count while still in the air; joining on landing would let the zone finish during
    // the throw.
    ASSERT_EQ(zone->GetEnemies().size(), 2u) << "joined the zone at the throw";
    EnemyBehaviour* chick = t->gameObject().GetComponent<EnemyBehaviour>();
    ASSERT_TRUE(StepUntil([&] { return t->isReady; }, 5.0));
    // Landing comes first and the wake-up follows, so the animal gets a short moment to become
    // active.
    EXPECT_TRUE(StepUntil([&] { return chick->IsActive; }, 0.2));
    const Vec3 at = t->transform().position();
    EXPECT_LT(at.z, 7.0f - 0.8f) << "in front of the thrower";
    EXPECT_GT(at.z, 7.0f - 5.0f) << "not at the player";
    EXPECT_LT(std::abs(at.x), 2.8f) << "up to a metre aside, and a roll";
    EXPECT_FALSE(Health(chick)->IsDeath()) << "the fall of the throw is no deadly drop";
    Health(stick)->Death("test");
    EXPECT_FALSE(zone->isDone) << "the zone waits for the thrown chicken";
    Health(chick)->Death("test");
    EXPECT_TRUE(zone->isDone);
}

TEST_F(ChickenTest, AThrownChickenThatComesToRestAboveItsThrowersFeetStillWakes) {
    BuildAnimals({{{0, 0, 6}, 1, true, "Stickman"}});
    // A crate where it lands: it never gets down to the thrower's height.
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().setPosition(Vec3(0, 0.4f, 4.6f));
    // The top is at 0.4 + 0.4 = 0.8 and the box runs from z = 1.85 to 7.35. The aim at z = 4.8 is
    // thus well over it, while the thrower at 8.5 stands on the floor behind.
    crate->AddComponent<BoxCollider>()->setSize(Vec3(6, 0.8f, 5.5f));
    Step();
    GameObject* thrower = GameObject::Create("Thrower");
    thrower->transform().SetPositionAndRotation(Vec3(0, 0, 8.5f), EulerToQuat(Vec3(0, 180, 0)));
    ThrowedChicken* t = content::SpawnThrowedChicken(Vec3(0, 1.6f, 8.5f), Vec3(0, 1.3f, 4.8f), 35, &thrower->transform(),
                                                     &mover->transform(), &EnemyZone::GetZones()[0]->transform());
    // Readiness must not depend on getting down to the thrower's height, or the chicken would lie
    // on the crate for good and the zone could not be finished.
    ASSERT_TRUE(StepUntil([&] { return t->isReady; }, 6.0));
    EXPECT_GT(t->transform().position().y, 0.6f) << "on the crate";
    EXPECT_TRUE(StepUntil([&] { return t->gameObject().GetComponent<EnemyBehaviour>()->IsActive; }, 0.2));
}

// ---- the heavy body in the physics ----

TEST_F(ChickenTest, AThousandfoldHeavyChickenAmongLightRagdollsStaysStable) {
    // The chicken stands nearest the rig, with the three stickmen behind it in the direction of
    // the flick.
    BuildAnimals({Chicken({0, 0, 2.6f}, 3), {{0, 0, 4}, 5, true, "Stickman"}, {{0.4f, 0, 4.6f}, 5, true, "Stickman"},
                  {{-0.4f, 0, 5.2f}, 5, true, "Stickman"}});
    auto foes = Enemies();
    // Starts at 1 because the chicken comes first and has no ragdoll of many parts; it is loosened
    // by the flick instead.
    for (size_t i = 1; i < foes.size(); ++i) Physic(foes[i])->EnableRagDoll();
    Animal(foes[0])->ReceiveShelban(*cam);
    float fastest = 0, lowest = 1e9f, pushed = 0;
    for (int i = 0; i < 360; ++i) {
        // The chicken survives (three hits), so it stays heavy all along.
        ASSERT_FLOAT_EQ(Body(foes[0])->mass(), ChickenPhysic::flickedMass);
        Step();
        for (EnemyBehaviour* e : foes) {
            // A stickman has a set of bodies, one for each ragdoll part. For the chicken Physic
            // gives null, and its single body is used.
            std::vector<Rigidbody*> bodies = Physic(e) ? Physic(e)->GetRbs() : std::vector<Rigidbody*>{Body(e)};
            for (Rigidbody* rb : bodies) {
                if (rb->isKinematic()) continue;  // animated or frozen: moved by the game, not the solver
                const Vec3 v = rb->velocity(), p = rb->position();
                // One sum is enough, since a NaN or an infinity in one component makes the whole
                // sum not finite.
                ASSERT_TRUE(std::isfinite(v.x + v.y + v.z + p.x + p.y + p.z)) << "frame " << i;
                fastest = std::max(fastest, glm::length(v));
                if (e != foes[0]) pushed = std::max(pushed, glm::length(v));
                lowest = std::min(lowest, p.y);
            }
        }
    }
    // Proves that they collided; without contact the two limits below would say nothing about the
    // mass ratio.
    EXPECT_GT(pushed, 2.0f) << "the chicken ploughed into the bodies";
    EXPECT_LT(fastest, 25.0f) << "no body is shot off by the mass ratio";
    // The floor is at height 0, and the margin lets a body sink in slightly during a hard contact.
    EXPECT_GT(lowest, -0.3f) << "nothing tunnels through the floor";
}

} // namespace
} // namespace combat_test
