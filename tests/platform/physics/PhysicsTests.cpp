/*
 * Exercises the engine's physics components by building small scenes, stepping the simulation and
 * comparing the result with figures worked out by hand. Most tests share one path: create bodies
 * with the fixture's Ball and Box helpers or inside a BuildScope, change settings or apply inputs,
 * advance with Step, then read back transforms, velocities, recorded collisions or ray hits. The
 * expected numbers assume a step of 0.01 s, so Step(100) is one second, unless a test sets its own
 * fixed delta time. Table-driven tests run one scene for several rows of input. Gravity, ignored
 * layer pairs, fixed delta time and log capture are set through static calls, so they are not tied
 * to a single body.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Layers.h"

namespace physics_test {
namespace {

// ------------------------------------------------------------ forces

struct ForceCase {
    ForceMode mode;
    // Every mode is listed with masses 1 and 2, so a result that halves shows that the mode
    // divides by mass, and an unchanged one shows that it does not.
    float mass;
    float expectedDv;  // change of velocity along +X after one 0.01 s step for an input of 10
};

// Joins the physics fixture with a table row, so each row runs as a separate test.
class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// Force is scaled by time and divided by mass, 10 * 0.01 / 2 = 0.05; Acceleration only by time, 10
// * 0.01 = 0.1; Impulse only by mass, 10 / 2 = 5; VelocityChange is taken as it is, 10. The
// velocity is read twice, once after the step that consumes the input and once a step later.
TEST_P(ForceModes, LinearVelocityChangeAfterOneStep) {
    const ForceCase c = GetParam();
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setMass(c.mass);
    rb->setUseGravity(false);
    // Any damping would shrink the velocity on both later steps and hide a small error in the
    // mode's scaling. Gravity is off for the same reason, which also lets the Y velocity be
    // checked against zero.
    rb->setDrag(0);
    Step();
    rb->AddForce(Vec3(10, 0, 0), c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-6f);
    // Continuous forces last one step only.
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, 1, 0.1f}, ForceCase{ForceMode::Force, 2, 0.05f},
                                           ForceCase{ForceMode::Acceleration, 1, 0.1f},
                                           ForceCase{ForceMode::Acceleration, 2, 0.1f},
                                           ForceCase{ForceMode::Impulse, 1, 10}, ForceCase{ForceMode::Impulse, 2, 5},
                                           ForceCase{ForceMode::VelocityChange, 1, 10},
                                           ForceCase{ForceMode::VelocityChange, 2, 10}));

struct TorqueCase {
    ForceMode mode;
    float mass;
    // For mass 1 the inertia is 0.4 * 1 * 0.25 = 0.1, and for mass 2 it is 0.2.
    float expectedDw;  // about +Y, sphere of radius 0.5 (I = 0.4 m r²), input 1
};

// Gives the rotational table the same one-test-per-row arrangement as the linear one.
class TorqueModes : public PhysicsTest, public ::testing::WithParamInterface<TorqueCase> {};

// Inertia takes the part that mass plays for linear forces. With mass 1 (I = 0.1), Force gives 1 *
// 0.01 / 0.1 = 0.1 and Impulse gives 1 / 0.1 = 10. Acceleration gives 1 * 0.01 = 0.01 and
// VelocityChange gives 1, both whatever the mass.
TEST_P(TorqueModes, AngularVelocityChangeAfterOneStep) {
    const TorqueCase c = GetParam();
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setMass(c.mass);
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    // The Impulse row with mass 1 expects 10 rad/s, which the default cap of 7 would cut short, so
    // the cap is lifted out of reach.
    rb->setMaxAngularVelocity(1000);
    Step();
    rb->AddTorque(Vec3(0, 1, 0), c.mode);
    Step();
    // The tolerance grows with the expected value but does not drop below 1e-3: a result of 10 may
    // be off by 0.01, one of 0.05 by 0.001.
    EXPECT_NEAR(rb->angularVelocity().y, c.expectedDw, 1e-3f * std::max(1.0f, c.expectedDw));
}

INSTANTIATE_TEST_SUITE_P(Table, TorqueModes,
                         ::testing::Values(TorqueCase{ForceMode::Force, 1, 0.1f}, TorqueCase{ForceMode::Force, 2, 0.05f},
                                           TorqueCase{ForceMode::Acceleration, 1, 0.01f},
                                           TorqueCase{ForceMode::Acceleration, 2, 0.01f},
                                           TorqueCase{ForceMode::Impulse, 1, 10}, TorqueCase{ForceMode::Impulse, 2, 5},
                                           TorqueCase{ForceMode::VelocityChange, 1, 1},
                                           TorqueCase{ForceMode::VelocityChange, 2, 1}));

TEST_F(PhysicsTest, RelativeTorqueUsesLocalAxesAndAngularSpeedIsCapped) {
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    go->transform().setRotation(AngleAxis(90, Vec3(0, 0, 1)));  // local +Y is world -X
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setAngularDrag(0);
    Step();
    // As a VelocityChange this asks for 100 rad/s without dividing by inertia, far above the cap,
    // so the cap alone decides the final speed.
    rb->AddRelativeTorque(Vec3(0, 100, 0), ForceMode::VelocityChange);
    Step();
    Vec3 w = rb->angularVelocity();
    EXPECT_NEAR(glm::length(w), 7.0f, 1e-3f);  // default cap
    // The sign and axis prove that the torque was turned into world space. The expected spin is
    // about (-7, 0, 0); a torque taken along world +Y would leave x near zero while still passing
    // the length check.
    EXPECT_LT(w.x, -6.9f);
}

TEST_F(PhysicsTest, VelocityChangeAtPointSpinsTheBody) {
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setMaxAngularVelocity(100);
    Step();
    // The point lies one unit above the centre at (0, 5, 0), outside the ball's 0.5 radius. The
    // lever arm is measured from the centre of mass and need not end on the body.
    rb->AddForceAtPosition(Vec3(0, 0, 2), Vec3(0, 6, 0), ForceMode::VelocityChange);
    Step();
    // An off-centre push still delivers its full linear change; the spin comes on top of it and
    // takes nothing away.
    EXPECT_NEAR(rb->velocity().z, 2, 1e-4f);
    // torque (0,1,0) × (0,0,2) = (2,0,0): spins about +X.
    EXPECT_NEAR(rb->angularVelocity().x, 2, 1e-3f);
}

TEST_F(PhysicsTest, CustomGravityReplacesWorldGravity) {
    // The pattern of a per-body gravity behaviour: built-in gravity off,
    // an acceleration added every FixedUpdate.
    struct LowGravity : Behaviour {
        float scale = 0.15f;
        // Without this the body would feel both gravities and reach about -11.3 after a second
        // instead of -1.47.
        void OnEnable() override { GetComponent<Rigidbody>()->setUseGravity(false); }
        // An added acceleration acts for one step only, so it has to be applied again on each
        // fixed update to behave like gravity.
        void FixedUpdate() override {
            GetComponent<Rigidbody>()->AddForce(Vec3(0, -9.81f * scale, 0), ForceMode::Acceleration);
        }
    };
    GameObject* go = Ball("b", Vec3(0, 50, 0), 0.5f, true);
    // A mass other than 1 shows that the acceleration mode ignores it. The same input applied as a
    // Force would give a third of the speed, about -0.49.
    go->GetComponent<Rigidbody>()->setMass(3);
    go->AddComponent<LowGravity>();
    // A control body without the behaviour, which must go on falling under world gravity in the
    // same scene.
    GameObject* other = Ball("free", Vec3(5, 50, 0), 0.5f, true);
    Step(100);
    EXPECT_NEAR(go->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.15f, 0.01f);
    EXPECT_NEAR(other->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST_F(PhysicsTest, GravityScaleAndWorldGravityAreSettable) {
    GameObject* a = Ball("a", Vec3(0, 50, 0), 0.5f, true);
    GameObject* b = Ball("b", Vec3(5, 50, 0), 0.5f, true);
    b->GetComponent<Rigidbody>()->setGravityScale(0.5f);
    Physics::setGravity(Vec3(0, -20, 0));
    // Ten steps are 0.1 s, so full gravity gives -20 * 0.1 = -2 and a scale of 0.5 gives -1.
    Step(10);
    EXPECT_NEAR(a->GetComponent<Rigidbody>()->velocity().y, -2.0f, 1e-3f);
    EXPECT_NEAR(b->GetComponent<Rigidbody>()->velocity().y, -1.0f, 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    // World gravity stays on, so the frozen Y axis has to resist both a constant pull and the
    // one-off push below.
    rb->setConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce(Vec3(1, 1, 0), ForceMode::VelocityChange);
    rb->AddTorque(Vec3(3, 3, 3), ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(go->transform().position().y, 5, 1e-5f);
    // X is left free: 1 unit/s for 0.1 s is about 0.1. This shows that the constraint blocks
    // single axes and does not stop the whole body.
    EXPECT_GT(go->transform().position().x, 0.09f);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0, 1e-6f);
}

TEST_F(PhysicsTest, DragSlowsAsConfigured) {
    GameObject* go = Ball("b", Vec3(0, 5, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setDrag(2);
    rb->setVelocity(Vec3(10, 0, 0));
    Step();
    // Drag divides the velocity by 1 + dt * drag, here 10 / 1.02 = 9.804. Multiplying by 1 - dt *
    // drag would give 9.8, which falls outside the tolerance.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 0.01f * 2), 1e-3f);
}

// ------------------------------------------------------------ kinematic and transforms

TEST_F(PhysicsTest, KinematicDynamicSwitching) {
    // One body goes from kinematic to dynamic, back to kinematic, is moved by its transform and
    // becomes dynamic again. Each stage starts from the state the last one left, so the order of
    // the blocks matters.
    GameObject* go = Box("b", Vec3(0, 10, 0), Vec3(1), true, /*kinematic*/ true);
    auto* rb = go->GetComponent<Rigidbody>();
    Step(20);
    EXPECT_FLOAT_EQ(go->transform().position().y, 10) << "kinematic bodies do not fall";
    rb->setIsKinematic(false);
    Step(20);
    // Twenty steps of free fall drop the body by about 0.21 units and bring it to about -1.96
    // units/s, which leaves room in both limits.
    EXPECT_LT(go->transform().position().y, 9.9f) << "dynamic bodies fall";
    EXPECT_LT(rb->velocity().y, -1.5f);
    rb->setIsKinematic(true);
    float y = go->transform().position().y;
    Step(20);
    EXPECT_FLOAT_EQ(go->transform().position().y, y);
    // Becoming kinematic discards the speed gained in the fall, so it cannot come back at the next
    // switch to dynamic.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    // A kinematic body follows its transform (moved by code, a tween, an animator).
    go->transform().setPosition(Vec3(3, 2, 0));
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, go->GetComponent<Collider>());
    // The unit box is centred at y = 2, so its top face is at 2.5. The ray shows that the
    // collision shape moved along with the transform.
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    // Back to dynamic: it falls from where its transform is now, not from the old pose.
    rb->setIsKinematic(false);
    rb->AddForce(Vec3(0, 0, 1), ForceMode::Impulse);  // immediately after the switch
    Step();
    EXPECT_NEAR(go->transform().position().x, 3, 1e-4f);
    EXPECT_LT(go->transform().position().y, 2.0f);
    // The impulse was given before any step had run in the dynamic state and must not be lost. The
    // body has the default mass, so an impulse of 1 yields a speed of 1.
    EXPECT_NEAR(rb->velocity().z, 1, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyMovedEveryFramePushesDynamicBody) {
    GameObject* floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(40, 1, 40), false);
    (void)floor;
    GameObject* pusher = Box("pusher", Vec3(-2, 0.5f, 0), Vec3(1), true, true);
    // The crate's near face is at x = -0.5 and the pusher's front face starts at -1.5, so contact
    // comes after about 34 of the 100 moves. The remaining moves have to shove the crate along.
    GameObject* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1), true);
    Step(10);
    for (int i = 0; i < 100; ++i) {  // as a tween would: the transform moves, the body follows
        pusher->transform().setPosition(Vec3(-2 + i * 0.03f, 0.5f, 0));
        Step();
    }
    EXPECT_GT(crate->transform().position().x, 0.4f);
    // The pusher ends exactly where the last iteration put it, at x = 0.97: contact with the crate
    // does not push a kinematic body back.
    EXPECT_LT(std::abs(pusher->transform().position().x - (-2 + 99 * 0.03f)), 1e-4f);
}

TEST_F(PhysicsTest, DynamicBodyTeleportedByItsTransform) {
    GameObject* go = Ball("b", Vec3(0, 10, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    Step(10);
    // The speed is saved before the teleport, about -0.98 after ten steps, so the checks below can
    // tell a kept velocity from one that was reset.
    Vec3 v = rb->velocity();
    go->transform().setPosition(Vec3(20, 30, 0));
    Step();
    EXPECT_NEAR(go->transform().position().x, 20, 1e-4f);
    // The step first adds gravity to the velocity and then moves by the new velocity: 30 + (-0.981
    // - 0.0981) * 0.01 is about 29.989.
    EXPECT_NEAR(go->transform().position().y, 30 + (v.y - 0.0981f) * 0.01f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, v.y - 0.0981f, 1e-3f) << "a teleport keeps the velocity";
}

TEST_F(PhysicsTest, NestedDynamicBodiesWriteConsistentPoses) {
    // A dynamic parent with a dynamic child: each lands where the simulation put it.
    GameObject* parent = Ball("parent", Vec3(0, 10, 0), 0.2f, true);
    GameObject* child;
    {
        BuildScope s;
        child = GameObject::Create("child", &parent->transform());
        child->transform().setLocalPosition(Vec3(2, 0, 0));
        child->AddComponent<Rigidbody>()->setUseGravity(false);
        child->AddComponent<SphereCollider>()->setRadius(0.2f);
    }
    // Only the parent is given motion, along Z, and gravity pulls only the parent. Any Y or Z
    // movement of the child would therefore have come through the transform hierarchy.
    parent->GetComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 5));
    Step(50);
    EXPECT_NEAR(child->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(child->transform().position().y, 10, 1e-3f) << "the child has no gravity";
    EXPECT_NEAR(child->transform().position().z, 0, 1e-3f) << "the parent's motion does not drag it";
    // Half a second at 5 units/s. The child would show the same 2.5 in Z if its world pose were
    // not restored after the parent's transform is written.
    EXPECT_NEAR(parent->transform().position().z, 2.5f, 1e-2f);
}

TEST_F(PhysicsTest, MovePositionOnKinematicBody) {
    GameObject* go = Box("k", Vec3(0, 0, 0), Vec3(1), true, true);
    auto* rb = go->GetComponent<Rigidbody>();
    Step();
    rb->MovePosition(Vec3(1, 0, 0));
    EXPECT_EQ(go->transform().position(), Vec3(0)) << "takes effect at the step";
    Step();
    EXPECT_NEAR(go->transform().position().x, 1, 1e-5f);
    // The body and its transform must agree once the step has applied the move.
    EXPECT_NEAR(rb->position().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, SleepingAndWakeUp) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false);
    GameObject* go = Box("b", Vec3(0, 0.5f, 0), Vec3(1), true);
    auto* rb = go->GetComponent<Rigidbody>();
    // Three seconds of lying undisturbed on the floor are enough for the body to fall asleep.
    Step(300);
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    rb->AddForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
    Step();
    // One step at 5 units/s lifts the box by about 0.05 from its resting height of 0.5, so the
    // limit also rules out a body that is awake but ignored the push.
    EXPECT_GT(go->transform().position().y, 0.52f);
}

TEST_F(PhysicsTest, ZeroStepDoesNothing) {
    GameObject* go = Ball("b", Vec3(0, 10, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setVelocity(Vec3(1, 0, 0));
    // With a fixed step of zero no amount of frame time may lead to a physics step, and the frame
    // loop still has to return.
    Time::setFixedDeltaTime(0);
    int steps = PhysicsSystem::Get().StepCount();
    for (int i = 0; i < 10; ++i) Engine::Frame(0.01);
    PhysicsSystem::Get().PhysicsStep(0);
    // NaN compares false with everything, so a guard written as dt <= 0 would let it through. The
    // direct calls skip the frame loop and test the step's own check.
    PhysicsSystem::Get().PhysicsStep(std::nanf(""));
    EXPECT_EQ(PhysicsSystem::Get().StepCount(), steps);
    EXPECT_EQ(go->transform().position(), Vec3(0, 10, 0));
    // Gravity is on, so a single real step would have changed the Y velocity; exact equality shows
    // that nothing ran.
    EXPECT_EQ(rb->velocity(), Vec3(1, 0, 0));
}

TEST_F(PhysicsTest, OneStepPerFixedStepWithoutSubsteps) {
    GameObject* go = Ball("b", Vec3(0, 10, 0), 0.5f, true);
    Time::setFixedDeltaTime(0.02f);
    int before = PhysicsSystem::Get().StepCount();
    // The frame is as long as the fixed step, so exactly one step is due. Splitting it into two
    // 0.01 s substeps would drop the ball by 0.0029 instead of 0.0039, which the position check
    // would notice.
    Engine::Frame(0.02);
    EXPECT_EQ(PhysicsSystem::Get().StepCount(), before + 1);
    // Semi-implicit Euler over exactly one 0.02 s step.
    EXPECT_NEAR(go->transform().position().y, 10 - 9.81f * 0.02f * 0.02f, 1e-5f);
}

TEST_F(PhysicsTest, NonFiniteInputIsDroppedAndLogged) {
    Log::SetEnabled(true);
    // Capturing lets the test search the log text, since dropping bad input must leave a message
    // and not happen silently.
    Log::SetCapture(true);
    GameObject* go = Ball("b", Vec3(0, 10, 0), 0.5f, true);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->setUseGravity(false);
    const float nan = std::nanf(""), inf = INFINITY;
    rb->AddForce(Vec3(nan, 0, 0), ForceMode::Impulse);
    rb->AddForce(Vec3(0, inf, 0));
    rb->AddTorque(Vec3(0, nan, 0), ForceMode::VelocityChange);
    // The force is finite and only the point is broken. The whole call has to be dropped: applying
    // just the linear part would leave a velocity of 1 and fail the zero check below.
    rb->AddForceAtPosition(Vec3(1, 0, 0), Vec3(inf), ForceMode::Impulse);
    rb->setVelocity(Vec3(inf, 0, 0));
    rb->setPosition(Vec3(nan));
    rb->MovePosition(Vec3(0, -inf, 0));
    Step(3);
    go->transform().setPosition(Vec3(nan, 0, 0));  // a broken transform is not pushed to the body
    Step(3);
    EXPECT_TRUE(IsFinite(rb->velocity()));
    // Gravity is off and each input above was rejected in full, so the velocity is exactly zero
    // and not merely finite.
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_EQ(rb->angularVelocity(), Vec3(0));
    EXPECT_TRUE(IsFinite(rb->position()));
    EXPECT_NE(Log::Captured().find("non-finite"), std::string::npos);
    // Broken shapes and joints are not handed over either.
    GameObject* odd;
    {
        BuildScope s;
        odd = GameObject::Create("odd");
        odd->transform().setPosition(Vec3(3, 5, 0));
        odd->AddComponent<Rigidbody>();
        odd->AddComponent<CapsuleCollider>()->setHeight(nan);
        odd->AddComponent<BoxCollider>()->setCenter(Vec3(inf, 0, 0));
        auto* j = odd->AddComponent<CharacterJoint>();
        j->connectedBody = rb;
        // The connected body is valid, so the anchor alone must keep the joint from being made,
        // which IsConnected reports below.
        j->anchor = Vec3(nan);
    }
    Step(5);
    EXPECT_TRUE(IsFinite(odd->transform().position()));
    EXPECT_FALSE(odd->GetComponent<CharacterJoint>()->IsConnected());
    Log::SetCapture(false);
    Log::SetEnabled(false);
}

// ------------------------------------------------------------ collisions

TEST_F(PhysicsTest, CollisionEnterReportsOtherBodyAndRelativeSpeed) {
    GameObject* floor = Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false);
    auto* floorRec = floor->AddComponent<Recorder>();
    GameObject* ball = Ball("ball", Vec3(0, 0.6f, 0), 0.5f, true);
    auto* rec = ball->AddComponent<Recorder>();
    // The ball's lowest point starts 0.1 above the floor and moves about 0.06 per step, so contact
    // falls well inside the five steps.
    ball->GetComponent<Rigidbody>()->setVelocity(Vec3(0, -6, 0));
    Step(5);
    // Stops the test here if nothing was recorded, because the next line refers to the first
    // element. One entry also means that a single landing is reported once.
    ASSERT_EQ(rec->hits.size(), 1u);
    const Collision& c = rec->hits[0];
    EXPECT_EQ(c.collider, floor->GetComponent<Collider>());
    // The floor has no Rigidbody, so the report carries a null body while the collider and game
    // object are still filled in. Handlers must allow for this when they hit static geometry.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_NEAR(c.relativeSpeed, 6.0f, 0.2f);
    // Relative velocity is the other side's minus the receiver's: 0 - (-6) gives about +6 in Y as
    // the ball sees it.
    EXPECT_GT(c.relativeVelocity.y, 5.5f) << "the floor approaches the ball from below";
    ASSERT_EQ(floorRec->hits.size(), 1u);
    // Both sides receive a report, each describing the other one. From the floor's side the other
    // collider does have a body.
    EXPECT_EQ(floorRec->hits[0].rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_NEAR(floorRec->hits[0].relativeSpeed, 6.0f, 0.2f);
    // Resting contact does not enter again.
    Step(100);
    EXPECT_EQ(rec->hits.size(), 1u);
}

TEST_F(PhysicsTest, KinematicAgainstStaticDoesNotCollide) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false);
    // The box's bottom is at -0.1, so it overlaps the floor from the start. The empty log is thus
    // not due to the two being apart.
    GameObject* k = Box("k", Vec3(0, 0.4f, 0), Vec3(1), true, true);
    auto* rec = k->AddComponent<Recorder>();
    Step(5);
    EXPECT_TRUE(rec->log.empty());
}

TEST_F(PhysicsTest, DetectCollisionsOffFallsThroughAndIsInvisibleToRays) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false);
    GameObject* go = Box("ghost", Vec3(0, 1, 0), Vec3(1), true);
    go->GetComponent<Rigidbody>()->setDetectCollisions(false);
    Step(100);
    // A second of free fall from y = 1 ends near -3.9, far below where the floor would have held
    // the box.
    EXPECT_LT(go->transform().position().y, -1.0f);
    go->GetComponent<Rigidbody>()->setIsKinematic(true);
    // Puts the box between the ray's origin and the floor, and being kinematic it stays there. The
    // ray has to pass through it and report the floor behind.
    go->transform().setPosition(Vec3(0, 5, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->name(), "floor");
}

TEST_F(PhysicsTest, IgnoredLayerPairsPassThrough) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false, false, false, Layers::Default);
    GameObject* enemy = Box("enemy", Vec3(0, 0.6f, 0), Vec3(1), true, false, false, Layers::Enemy);
    GameObject* ball = Box("ball", Vec3(3, 0.6f, 0), Vec3(1), true, false, false, Layers::DestroyBall);
    Physics::IgnoreLayerCollision(Layers::Default, Layers::DestroyBall);
    // Asked with the layers in the reverse order, since an ignored pair has no direction.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::DestroyBall, Layers::Default));
    Step(100);
    // The enemy touches the same floor on a layer that is not ignored and has to rest at about
    // 0.5, which shows that only the chosen pair was switched off.
    EXPECT_GT(enemy->transform().position().y, 0.4f);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), false, false, false, Layers::Default);
    GameObject* ball = Box("ball", Vec3(3, 0.6f, 0), Vec3(1), true, false, false, Layers::Default);
    Physics::IgnoreLayerCollision(Layers::Default, Layers::Water);
    Step(50);
    EXPECT_GT(ball->transform().position().y, 0.4f);
    ball->setLayer(Layers::Water);
    // A sleeping body stays put even when its support stops colliding, so the test wakes the ball
    // instead of relying on it still being awake.
    ball->GetComponent<Rigidbody>()->WakeUp();
    Step(50);
    // Half a second of falling covers about 1.2 units, so a ball that was resting at 0.5 is well
    // below zero by now.
    EXPECT_LT(ball->transform().position().y, 0.0f);
}

// ------------------------------------------------------------ ray casts

TEST_F(PhysicsTest, RaycastMasksAndTriggerChoice) {
    // Along +Z: a trigger at 2, a Default wall at 4, an Enemy at 6, an Ignore Raycast box at 8.
    Box("trigger", Vec3(0, 0, 2), Vec3(1), false, false, true, Layers::Default);
    Box("wall", Vec3(0, 0, 4), Vec3(1), false, false, false, Layers::Default);
    GameObject* enemy = Box("enemy", Vec3(0, 0, 6), Vec3(1), true, true, false, Layers::Enemy);
    Box("hidden", Vec3(0, 0, 8), Vec3(1), false, false, false, Layers::IgnoreRaycast);
    Step();
    // The ray starts at the origin and each box is one unit wide, so the expected distance is the
    // box's centre minus 0.5: the wall at 4 is hit at 3.5.
    struct Case {
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* first;  // nullptr: no hit
        float distance;
    };
    const Case cases[] = {
        {LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Collide, "trigger", 1.5f},
        {LayerMask::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "wall", 3.5f},
        {LayerMask::GetMask("Enemy"), QueryTriggerInteraction::Collide, "enemy", 5.5f},
        {LayerMask::GetMask("Ignore Raycast"), QueryTriggerInteraction::Ignore, "hidden", 7.5f},
        {LayerMask::GetMask("Water", "UI"), QueryTriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, c.mask, c.triggers);
        SCOPED_TRACE(c.first ? c.first : "none");
        ASSERT_EQ(got, c.first != nullptr);
        // Without a hit there is nothing valid to read from the result.
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.first);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The normal points out of the face that was hit, back towards the ray's origin.
        EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100, LayerMask::GetMask("Enemy")));
    EXPECT_EQ(hit.rigidbody, enemy->GetComponent<Rigidbody>());
    // The enemy's near face is at 5.5, just past the limit of 5.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 5.0f, LayerMask::GetMask("Enemy")))
        << "max distance is respected";

    // The Everything mask also takes in the Ignore Raycast layer, and triggers are included by
    // default, so all four boxes are found. The results come back sorted by distance, which the
    // indexed checks depend on.
    auto all = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), Physics::Infinity, LayerMask::Everything);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].collider->name(), "trigger");
    EXPECT_EQ(all[1].collider->name(), "wall");
    EXPECT_EQ(all[2].collider->name(), "enemy");
    EXPECT_EQ(all[3].collider->name(), "hidden");
    auto solid = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100, LayerMask::Everything, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 3u);
}

TEST_F(PhysicsTest, RaycastHitsTheRightPartOfACompoundBody) {
    GameObject* root;
    GameObject* arm;
    {
        BuildScope s;
        root = GameObject::Create("root");
        // The only Rigidbody is on the root. The arm below has just a collider and becomes part of
        // this body.
        root->AddComponent<Rigidbody>()->setIsKinematic(true);
        root->AddComponent<BoxCollider>();
        arm = GameObject::Create("arm", &root->transform());
        arm->transform().setLocalPosition(Vec3(3, 0, 0));
        arm->setLayer(Layers::Enemy);
        arm->AddComponent<SphereCollider>()->setRadius(0.5f);
    }
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 5, 0), Vec3(0, -1, 0), hit));
    // The hit names the exact collider that was struck, while its rigidbody is the one shared by
    // the whole compound.
    EXPECT_EQ(hit.collider, arm->GetComponent<Collider>());
    EXPECT_EQ(hit.collider->attachedRigidbody(), root->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider, root->GetComponent<Collider>());
    // The mask is tested against the layer of each collider's own object. The arm is on Enemy, but
    // this ray meets only the root's box, so being part of the same body does not make it a match.
    EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, LayerMask::GetMask("Enemy")));
}

// A collider counts when its surface comes within reach, not only its centre: the near box and the
// enemy ball both start 0.5 from the origin, while the far box starts at 9.5.
TEST_F(PhysicsTest, OverlapSphereFindsCollidersInRange) {
    Box("near", Vec3(1, 0, 0), Vec3(1), false);
    Box("far", Vec3(10, 0, 0), Vec3(1), false);
    Ball("enemy", Vec3(-1, 0, 0), 0.5f, true, true, false, Layers::Enemy);
    Ball("zone", Vec3(0, 1, 0), 0.5f, false, false, true);
    Step();
    auto names = [](const std::vector<Collider*>& v) {
        std::vector<std::string> n;
        for (auto* c : v) n.push_back(c->name());
        // Sorting keeps the comparison independent of the order in which the query returns its
        // results.
        std::sort(n.begin(), n.end());
        return n;
    };
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.0f)), (std::vector<std::string>{"enemy", "near", "zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.0f, LayerMask::GetMask("Enemy"))),
              (std::vector<std::string>{"enemy"}));
    EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0), 1.0f, LayerMask::Everything, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"enemy", "near"}));
}

TEST_F(PhysicsTest, ColliderBoundsFollowScaleAndPose) {
    GameObject* go = Box("b", Vec3(1, 2, 3), Vec3(2, 1, 1), false);
    // The box is already 2 units wide, so a scale of 2 makes it 4 wide and its half extent 2.
    // Centred at x = 1, it reaches x = 3, where the ray below meets it.
    go->transform().setLocalScale(Vec3(2, 1, 1));
    Step();
    Bounds b = go->GetComponent<Collider>()->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-4f);
    EXPECT_NEAR(b.extents.x, 2, 1e-3f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(10, 2, 3), Vec3(-1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f) << "the scaled box reaches x = 3";
}

// ------------------------------------------------------------ layers

TEST(Layers, NamedLayersAndMasks) {
    struct Case {
        const char* name;
        int layer;
    };
    const Case cases[] = {{"Default", 0},       {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                          {"UI", 5},            {"Enemy", 9},         {"Animal", 10},        {"Player", 11},
                          {"EnemyDetector", 12}, {"DestroyBall", 13}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    // An unknown name gives -1, which must not be used as a shift count.
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Animal"), (1u << 9) | (1u << 10));
    // Unknown names add no bits, so a misspelt layer narrows the mask without any error.
    EXPECT_EQ(LayerMask::GetMask("Enemy", "Nope"), 1u << 9);
}

TEST(Layers, MainCameraMaskDrawsEveryNamedLayer) {
    const LayerMask camera(950007u);
    for (const char* n : {"Default", "TransparentFX", "Ignore Raycast", "Water", "UI", "Enemy", "Animal", "Player",
                          "EnemyDetector", "DestroyBall"})
        EXPECT_TRUE(camera.Contains(LayerMask::NameToLayer(n))) << n;
    // These layers are both missing from the mask and without a name, so the name lookup has to
    // return an empty string for them.
    for (int hidden : {3, 8, 15, 16}) {
        EXPECT_FALSE(camera.Contains(hidden));
        EXPECT_EQ(LayerMask::LayerToName(hidden), "") << "hidden layers stay unnamed";
    }
    // Rebuilds the mask from its layer numbers, so the literal above can be checked bit by bit.
    // Layers 6, 7, 14 and 17 to 19 are part of it although the list of names above does not
    // include them.
    uint32_t bits = 0;
    for (int l : {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 17, 18, 19}) bits |= 1u << l;
    EXPECT_EQ(bits, 950007u);
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, MeshColliderFloorHoldsBodiesAndAnswersRays) {
    {
        BuildScope s;
        GameObject* ground = GameObject::Create("ground");
        ground->transform().setPosition(Vec3(0, 1, 0));
        // Two triangles wound so that they face up.
        ground->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    }
    GameObject* ball = Ball("ball", Vec3(0, 3, 0), 0.5f, true);
    Step(200);
    // The mesh lies at y = 0 in its own space and the object is at y = 1, so a ball of radius 0.5
    // comes to rest at 1.5.
    EXPECT_NEAR(ball->transform().position().y, 1.5f, 0.05f);
    RaycastHit hit;
    // The point x = z = 3 lies on the diagonal shared by the two triangles, so the ray must not
    // slip through the seam. It is also well clear of the ball at the centre.
    ASSERT_TRUE(Physics::Raycast(Vec3(3, 5, 3), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.collider->name(), "ground");
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    // The absolute value accepts a normal pointing either way along Y.
    EXPECT_NEAR(std::abs(hit.normal.y), 1, 1e-3f);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirTransforms) {
    GameObject* wall = Box("wall", Vec3(0, 0, 5), Vec3(1), false);
    Step();
    wall->transform().setPosition(Vec3(0, 0, 8));
    RaycastHit hit;
    // No step runs between the move and the ray, so the query itself has to see the new pose: 8 -
    // 0.5 = 7.5. The old pose would give 4.5.
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(PhysicsTest, CompoundBodyCentreOfMassAndPartRemoval) {
    GameObject* root;
    GameObject* weight;
    {
        BuildScope s;
        root = GameObject::Create("root");
        root->transform().setPosition(Vec3(0, 10, 0));
        auto* rb = root->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        root->AddComponent<SphereCollider>()->setRadius(0.5f);
        weight = GameObject::Create("weight", &root->transform());
        weight->transform().setLocalPosition(Vec3(2, 0, 0));
        weight->AddComponent<SphereCollider>()->setRadius(0.5f);
    }
    Step();
    auto* rb = root->GetComponent<Rigidbody>();
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1, 1e-3f) << "two equal spheres: centre of mass between them";
    EXPECT_EQ(weight->GetComponent<Collider>()->attachedRigidbody(), rb);
    // A push through the centre of mass does not spin the body.
    rb->AddForceAtPosition(Vec3(0, 0, 1), rb->worldCenterOfMass(), ForceMode::Impulse);
    Step(10);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-3f);
    // The centre of mass sits one unit to the side of the root. Writing that point into the
    // transform by mistake would show here as x = 1.
    EXPECT_NEAR(root->transform().position().x, 0, 1e-3f) << "the transform keeps its own origin";
    // Disabling the part takes its mass and its shape out of the body. The centre of mass returns
    // to the root's own sphere, and the ray below finds nothing where the part used to be.
    weight->GetComponent<Collider>()->setEnabled(false);
    Step();
    EXPECT_NEAR(rb->worldCenterOfMass().x, root->transform().position().x, 1e-3f);
    // The earlier push set the body drifting along Z, so the ray uses the current Z. At a fixed Z
    // it could miss for the wrong reason.
    EXPECT_FALSE(Physics::Raycast(Vec3(2, 20, root->transform().position().z), Vec3(0, -1, 0)));
}

TEST_F(PhysicsTest, RemovingTheBodyMakesItsCollidersStatic) {
    GameObject* go = Box("crate", Vec3(0, 5, 0), Vec3(1), true);
    Step(10);
    auto* rb = go->GetComponent<Rigidbody>();
    GameObject::Destroy(rb);
    // The height is read only after this step, so that any movement from before the removal is not
    // counted.
    Step();
    float y = go->transform().position().y;
    Step(20);
    // Exact equality is intended: a static collider does not move at all, whereas a falling body
    // would have dropped by about 0.2 units or more.
    EXPECT_EQ(go->transform().position().y, y);
    EXPECT_EQ(go->GetComponent<Collider>()->attachedRigidbody(), nullptr);
    // Losing the body must not take the collider out of the world, so rays still hit the crate.
    EXPECT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0)));
}

} // namespace
} // namespace physics_test

namespace physics_test {
namespace {

struct NestCase {
    const char* name;
    bool parentKinematic;
    // Poses are set and checked in world space, so a scale of 2 must give the same results as 1.
    // It brings out mistakes in converting a simulated world pose into a local one.
    float rootScale;
};

// Runs the nested scene once per row: a dynamic or a kinematic parent, each under an unscaled and
// a scaled root.
class NestedBodies : public PhysicsTest, public ::testing::WithParamInterface<NestCase> {};

// A parent moved by the simulation leaves a dynamic child where the
// simulation put it; a parent moved by game code carries the child along (its
// transform moved, so the child's body is teleported with it).
TEST_P(NestedBodies, ChildFollowsTheSimulationOrItsMovedTransform) {
    const NestCase c = GetParam();
    GameObject* root = GameObject::Create("root");
    root->transform().setLocalScale(Vec3(c.rootScale));
    GameObject* parent;
    GameObject* child;
    {
        BuildScope s;
        parent = GameObject::Create("parent", &root->transform());
        parent->transform().setPosition(Vec3(0, 10, 0));
        auto* prb = parent->AddComponent<Rigidbody>();
        prb->setIsKinematic(c.parentKinematic);
        prb->setUseGravity(false);
        parent->AddComponent<SphereCollider>()->setRadius(0.1f);
        child = GameObject::Create("child", &parent->transform());
        child->transform().setPosition(Vec3(3, 10, 0));
        child->AddComponent<Rigidbody>()->setUseGravity(false);
        child->AddComponent<SphereCollider>()->setRadius(0.1f);
    }
    // The child gets its own motion along Z. It should reach z = 1 after a second in every row, so
    // being carried by a parent must not cancel its velocity.
    child->GetComponent<Rigidbody>()->setVelocity(Vec3(0, 0, 1));
    if (!c.parentKinematic) parent->GetComponent<Rigidbody>()->setVelocity(Vec3(0, 1, 0));
    for (int i = 0; i < 100; ++i) {
        // Using i + 1 makes the first move 0.01 and the last exactly 1, so the driven parent ends
        // at y = 11, the same height a dynamic parent reaches at 1 unit/s.
        if (c.parentKinematic) parent->transform().setPosition(Vec3(0, 10 + 0.01f * (i + 1), 0));  // driven by code
        Step();
    }
    EXPECT_NEAR(parent->transform().position().y, 11, 0.02f);
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-3f);
    // A parent moved by code takes the child up to 11, while a simulated parent at the same height
    // leaves it at 10.
    EXPECT_NEAR(p.y, c.parentKinematic ? 11.0f : 10.0f, 0.02f);
    EXPECT_NEAR(p.z, 1, 0.02f);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Table, NestedBodies,
                         ::testing::Values(NestCase{"dynamic", false, 1}, NestCase{"kinematic", true, 1},
                                           NestCase{"dynamicScaledRoot", false, 2},
                                           NestCase{"kinematicScaledRoot", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ contact pools

// More resting contacts at once than Bullet's pools hold: the ones past the
// pools come from the heap and hold their bodies up just the same.
TEST_F(PhysicsTest, MoreContactsThanThePoolsHoldStillHoldEveryBodyUp) {
    const int side = 36;  // 1296 balls, each its own contact with the floor
    // Guards the premise of the test: if the pool grew to nearly this many contacts, the scene
    // would no longer overflow it and would pass without testing anything.
    ASSERT_GT(side * side, engine::physics_detail::kContactPoolSize + 200);
    Box("floor", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), false);
    std::vector<GameObject*> balls;
    // Balls of radius 0.25 stand 1.5 apart, so they do not touch each other and each needs its own
    // contact with the floor. The grid runs from -27 to 25.5, well inside the floor's edges at
    // 100.
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            balls.push_back(Ball("b", Vec3(float(i) * 1.5f - 27, 0.6f, float(j) * 1.5f - 27), 0.25f, true));
    Step(150);
    int resting = 0;
    for (GameObject* b : balls) {
        const float y = b->transform().position().y;
        // A resting ball has its centre one radius above the floor. The band is two-sided, so a
        // ball that sank in or was thrown upwards is not counted either.
        if (std::fabs(y - 0.25f) < 0.02f) ++resting;
    }
    EXPECT_EQ(resting, side * side) << "every ball rests on the floor, none sinks through it";
}

} // namespace
} // namespace physics_test
