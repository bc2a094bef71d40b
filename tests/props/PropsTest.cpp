// Level props in the headless game: the fan's start rule and lift, the glass
// decision table, the extinguisher's blast, the electric box's shocks and
// sparks, pick-ups and the energy detector.
#include "combat/CombatFixture.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/audio/Vibrator.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/render/ParticleSystem.h"
#include "props/ElectricBox.h"
#include "props/Fan.h"
#include "props/FanPhysic.h"
#include "props/FireExtinguisher.h"
#include "props/GlassBreak.h"
#include "props/PickUp.h"
#include "skills/SkillManager.h"

namespace combat_test {
namespace {

// Uses find, so a cause that has killed no one reads as 0 and the stats are left unchanged by the
// lookup.
int Kills(const char* cause) {
    const auto& k = PlayStats::Current().kills;
    auto it = k.find(cause);
    return it == k.end() ? 0 : it->second;
}
int Counted(const char* name) {
    const auto& c = PlayStats::Current().counts;
    auto it = c.find(name);
    return it == c.end() ? 0 : it->second;
}

// Tests queue their props with Prop, then call Build for the level. After that they either move
// bodies and step the game, or hand a collider straight to a prop's OnTriggerEnter, which tests
// the decision without depending on a physics contact.
class PropsTest : public CombatTest {
protected:
    // The extra fields are merged last, so they add to the entry (a pane's size, say) and would
    // replace a type or position of the same name. Call it before Build, as it only fills the
    // list.
    void Prop(const char* type, Vec3 at, json extra = json::object()) {
        json p = {{"type", type}, {"position", {at.x, at.y, at.z}}};
        p.update(extra);
        props.push_back(p);
    }
    // The collider of the ragdoll's body (the pelvis's shape) and of a limb.
    static Collider& BodyShape(EnemyBehaviour* e) {
        return *e->transform().Find("PelvisShape")->gameObject().GetComponent<Collider>();
    }
    // Takes the first joint found under the enemy and the collider on that joint's own object, so
    // the enemy needs at least one jointed body.
    static Collider& Limb(EnemyBehaviour* e) {
        return *e->gameObject().GetComponentsInChildren<CharacterJoint>()[0]->gameObject().GetComponent<Collider>();
    }
    static void Fly(EnemyBehaviour* e) { Physic(e)->EnableRagDoll(); }
    // Moves every body of the enemy by `by` (a ragdoll's bodies, or the walking figure).
    static void Shift(EnemyBehaviour* e, Vec3 by) {
        // A ragdoll is moved body by body, with the same offset for each so that its pose and
        // joints keep their shape. A walking enemy is moved by its root instead.
        EnemyPhysic* p = Physic(e);
        if (!p->IsRagDoll) {
            e->transform().setPosition(e->transform().position() + by);
            return;
        }
        for (Rigidbody* rb : p->GetRbs()) rb->setPosition(rb->position() + by);
    }
    // Counts the sources that hold the clip, whether or not they are playing at the moment.
    static int Sources(const std::string& sound) {
        int n = 0;
        for (AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->clip() && s->clip()->name() == sound) ++n;
        return n;
    }
};

// ---- Fans ----

struct FanCase {
    const char* what;
    bool ragdoll;
    bool ignoreTriggers;
    bool starts;
};

class FanStartTest : public PropsTest, public ::testing::WithParamInterface<FanCase> {};

// Only the first enemy is carried to the fan. The second stays away from it, so a FanPhysic on him
// shows that the fan caught the zone and not just the body that touched it.
TEST_P(FanStartTest, OnlyAFlyingRagdollThatHeedsTriggersStartsTheFan) {
    const FanCase c = GetParam();
    Prop("Fan", {4, 0, 6});
    Build({{1.0f, {{{0, 0, 6}, 3, true}, {{-3, 0, 8}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    // Set before the ragdoll is enabled and moved, so the flag already holds at the first contact
    // with the fan.
    Physic(foes[0])->IgnoreTriggers = c.ignoreTriggers;
    if (c.ragdoll) Fly(foes[0]);
    // The 4 units in x are the gap between the enemy's spawn at x 0 and the fan at x 4. A ragdoll
    // is also raised 0.8 off the floor.
    Shift(foes[0], {4, c.ragdoll ? 0.8f : 0.0f, 0});
    Step(6);
    Fan* fan = FindObjectOfType<Fan>();
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->isActivated, c.starts) << c.what;
    EXPECT_EQ(foes[1]->gameObject().GetComponent<FanPhysic>() != nullptr, c.starts) << "the whole zone is caught";
}

INSTANTIATE_TEST_SUITE_P(Cases, FanStartTest,
                         ::testing::Values(FanCase{"walking", false, false, false},
                                           FanCase{"ragdoll ignoring triggers", true, true, false},
                                           FanCase{"flying ragdoll", true, false, true}));

// Follows one live and one dead enemy of the same zone through a whole run of the fan: start,
// lift, kill.
TEST_F(PropsTest, TheFanLiftsEachLiveEnemyAtFifteenOverGravityThenKillsItAndLeavesTheDeadStill) {
    Prop("Fan", {4, 0, 6});
    Build({{1.0f, {{{-3, 0, 7}, 3, true}, {{3, 0, 12}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    Health(foes[1])->Death("other");
    StepSeconds(3.0);  // killed standing, the body collapses first; then it lies still
    const Vec3 deadAt = foes[1]->transform().position();
    Fan* fan = FindObjectOfType<Fan>();
    fan->FanWhuwhuwhuwhu();
    fan->FanWhuwhuwhuwhu();  // a second start changes nothing
    Step(1);
    EXPECT_EQ(Sources("Fan"), 1);
    EnemyPhysic* p = Physic(foes[0]);
    // Without drag the speed gained depends only on the push and gravity, which the expected value
    // below assumes.
    for (Rigidbody* rb : p->GetRbs()) rb->setDrag(0);
    StepSeconds(0.4);  // off the floor
    // Mass-weighted mean, because joints pass speed between the bodies but leave their total
    // momentum alone. Masses 3 and 1 rising at 2 and 6 give (6 + 6) / 4 = 3.
    auto meanVy = [&] {
        float m = 0, v = 0;
        for (Rigidbody* rb : p->GetRbs()) m += rb->mass(), v += rb->mass() * rb->velocity().y;
        return v / m;
    };
    const float v0 = meanVy();
    StepSeconds(0.5);
    // With a lift of 15 this is (15 - 9.81) * 0.5, about 2.6 units a second gained in half a
    // second.
    const float expected = (FanPhysic::lift - 9.81f) * 0.5f;
    EXPECT_NEAR(meanVy() - v0, expected, 0.08f) << "the push adds 15 dt a frame on top of gravity";
    EXPECT_FALSE(Health(foes[0])->IsDeath());
    // The enemy was still alive about 0.9 s after the start, and this brings the total to about
    // 2.1 s, so the kill has to fall between the two.
    StepSeconds(1.2);
    EXPECT_TRUE(Health(foes[0])->IsDeath());
    EXPECT_EQ(Kills("fan"), 1) << "the dead one is not killed again";
    EXPECT_LT(glm::length(foes[1]->transform().position() - deadAt), 0.05f) << "a dead enemy stays where it lies";
    // The dead enemy does get the component as part of the zone, but it must stay switched off.
    EXPECT_FALSE(foes[1]->gameObject().GetComponent<FanPhysic>()->isWork);
}

// ---- Glass ----

struct GlassCase {
    const char* what;
    // LimbOfWalker hands over the same collider as Limb, but the enemy is not made a ragdoll
    // first. The pair shows that the enemy's state decides, not the shape that touches.
    enum Who { Walking, Body, Limb, LimbOfWalker, Ball } who;
    bool breaks;
    bool kills;
};

class GlassTableTest : public PropsTest, public ::testing::WithParamInterface<GlassCase> {};

TEST_P(GlassTableTest, WhatBreaksAPaneAndWhoDies) {
    const GlassCase c = GetParam();
    Prop("Glass", {0, 0, 10});
    Build({{1.0f, {{{2, 0, 7}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyBehaviour* foe = Enemies()[0];
    GlassBreak* pane = FindObjectOfType<GlassBreak>();
    ASSERT_TRUE(pane);
    if (c.who == GlassCase::Body || c.who == GlassCase::Limb) Fly(foe);
    // The ball is a bare object with the DestroyBall layer and a sphere collider, so these have to
    // be enough for the pane to break. The enemy is not involved and must survive.
    if (c.who == GlassCase::Ball) {
        GameObject* ball = GameObject::Create("DestroyBall");
        ball->setLayer(Layers::DestroyBall);
        pane->OnTriggerEnter(*ball->AddComponent<SphereCollider>());
    } else {
        Collider& other = c.who == GlassCase::Walking ? *Physic(foe)->hull.Get()
                          : c.who == GlassCase::Body  ? BodyShape(foe)
                                                      : Limb(foe);
        pane->OnTriggerEnter(other);
    }
    EXPECT_EQ(pane->isBroken(), c.breaks) << c.what;
    EXPECT_EQ(Health(foe)->IsDeath(), c.kills) << c.what;
    EXPECT_EQ(Kills("glass"), c.kills ? 1 : 0);
    EXPECT_EQ(Counted("panesBroken"), c.breaks ? 1 : 0);
    EXPECT_EQ(pane->obstacle->enabled(), !c.breaks) << "a broken pane lets walkers through";
    if (c.breaks) {
        // Breaking swaps the two models: glass1 is hidden and glass2 is shown in its place.
        EXPECT_FALSE(pane->glass1->activeSelf());
        EXPECT_TRUE(pane->glass2->activeSelf());
        // Holds the pane through a Ref, which reads as null once the object is destroyed. The
        // plain pointer must not be used after the wait.
        Ref<GlassBreak> ref(pane);
        StepSeconds(2.1);
        EXPECT_FALSE(ref.Get()) << "a broken pane goes after two seconds";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GlassTableTest,
                         ::testing::Values(GlassCase{"walking enemy", GlassCase::Walking, false, false},
                                           GlassCase{"ragdoll body", GlassCase::Body, true, true},
                                           GlassCase{"ragdoll limb through its joint", GlassCase::Limb, true, true},
                                           GlassCase{"limb of a walking enemy", GlassCase::LimbOfWalker, false, false},
                                           GlassCase{"wrecking ball", GlassCase::Ball, true, false}));

// Unlike the table above, this goes through the real flick and physics, so it also covers the
// contact between a fast body and a thin pane.
TEST_F(PropsTest, AFlickedEnemyFlyingThroughAPaneShattersItAndDiesOfTheGlass) {
    Prop("Glass", {0, 0, 7}, {{"size", {8, 5, 0.06}}});
    Build({{1.0f, {{{0, 0, 5}, 3}}}});
    ASSERT_TRUE(WaitForStop());
    auto* foe = Enemies()[0];
    // The flick needs a target, so the test waits until the enemy is the one in reach.
    ASSERT_TRUE(StepUntil([&] { return flick->targets.size() == 1; }, 3.0));
    Flick();
    GlassBreak* pane = FindObjectOfType<GlassBreak>();
    ASSERT_TRUE(StepUntil([&] { return pane->isBroken(); }, 1.5));
    EXPECT_TRUE(Health(foe)->IsDeath());
    EXPECT_EQ(Kills("glass"), 1);
}

// The ball comes first, while the wall is whole, because a wall already broken by the enemy could
// not show that the ball leaves it alone.
TEST_F(PropsTest, AWallBreaksForAFlyingEnemyNotForAWreckingBallAndStays) {
    Prop("Wall", {0, 0, 10});
    Build({{1.0f, {{{2, 0, 7}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto* wall = FindObjectOfType<WallBreak>();
    GameObject* ball = GameObject::Create("DestroyBall");
    ball->setLayer(Layers::DestroyBall);
    wall->OnTriggerEnter(*ball->AddComponent<SphereCollider>());
    EXPECT_FALSE(wall->isBroken()) << "wrecking balls break glass only";
    auto* foe = Enemies()[0];
    Fly(foe);
    // Remembers how many requests there were, so that only the vibration caused by this break is
    // checked.
    const size_t before = Vibrator::Requests().size();
    wall->OnTriggerEnter(Limb(foe));
    EXPECT_TRUE(wall->isBroken());
    EXPECT_TRUE(Health(foe)->IsDeath());
    ASSERT_EQ(Vibrator::Requests().size(), before + 1);
    EXPECT_EQ(Vibrator::Requests().back(), 30);
    Ref<WallBreak> ref(wall);
    // Longer than the two seconds after which a broken pane is gone, so a wall with the same
    // clean-up would fail here.
    StepSeconds(2.5);
    EXPECT_TRUE(ref.Get()) << "a broken wall stays";
}

// Two panes are placed so that a key that breaks only the first one found would fail.
TEST_F(PropsTest, TheDebugKeysBreakEveryPaneAndSparkTheBoxes) {
    Prop("Glass", {-3, 0, 10});
    Prop("Glass", {3, 0, 10});
    Prop("ElectricBox", {5, 0, 10});
    Build({{1.0f, {{{0, 0, 7}, 1, true}}}});
    Step();
    DebugControls::BreakGlassKey.Invoke();
    for (GlassBreak* g : FindObjectsOfType<GlassBreak>()) EXPECT_TRUE(g->isBroken());
    EXPECT_EQ(Counted("panesBroken"), 2);
    DebugControls::ElectricSparksKey.Invoke();
    EXPECT_TRUE(FindObjectOfType<ElectricBox>()->particle->isEmitting());
}

// ---- Extinguishers ----

struct PaneDistance {
    float distance;
    bool shatters;
};

class BlastReachTest : public PropsTest, public ::testing::WithParamInterface<PaneDistance> {};

TEST_P(BlastReachTest, PanesWithinThreeAndAHalfUnitsOfTheBlastShatter) {
    const PaneDistance c = GetParam();
    // The blast volume's centre stands 0.6 above the extinguisher's foot.
    Prop("Extinguisher", {5, 0, 10});
    // The pane is raised by the same 0.6 as the blast's centre, so the distance runs along x
    // alone. For 3.5 the pane stands at x 8.5 and still shatters, so the limit itself counts as
    // inside; 3.6 does not.
    Prop("Glass", {5 + c.distance, 0.6f, 10});
    Build({{1.0f, {{{-3, 0, 8}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    FindObjectOfType<FireExtinguisher>()->ExplosiveBoooom();
    EXPECT_EQ(FindObjectOfType<GlassBreak>()->isBroken(), c.shatters) << c.distance;
}

INSTANTIATE_TEST_SUITE_P(Edge, BlastReachTest, ::testing::Values(PaneDistance{3.5f, true}, PaneDistance{3.6f, false}));

// The third enemy stands almost 10 units from the extinguisher, well past the 3.5 that breaks
// panes, so his death shows that the zone decides who is struck and not the distance.
TEST_F(PropsTest, TwoRagdollsInOneStepGiveOneBlastThatKillsTheWholeZone) {
    Prop("Extinguisher", {5, 0, 10});
    Build({{1.0f, {{{4, 0, 8}, 3, true}, {{5, 0, 12}, 3, true}, {{-4, 0, 14}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    auto* ext = FindObjectOfType<FireExtinguisher>();
    // The whole prop is the parent of the object that carries the component, so the parent is what
    // must be gone at the end.
    Ref<GameObject> prop(&ext->transform().parent()->gameObject());
    Fly(foes[0]);
    Fly(foes[1]);
    ext->OnTriggerEnter(BodyShape(foes[0]));
    // No step runs between the two calls, so the first blast has to block the second at once, not
    // from the next frame on.
    ext->OnTriggerEnter(BodyShape(foes[1]));
    EXPECT_EQ(Sources("Explosion3"), 1) << "one blast";
    EXPECT_FLOAT_EQ(Time::timeScale(), SlowMotion::slowScale);
    for (auto* f : foes) EXPECT_TRUE(Health(f)->IsDeath()) << "the blast strikes the whole zone";
    EXPECT_EQ(Kills("extinguisher"), 3);
    EXPECT_TRUE(ext->explosiveEffect->activeInHierarchy());
    StepSeconds(0.7);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "half a second of slow motion";
    StepSeconds(1.6);
    EXPECT_FALSE(prop.Get()) << "the prop goes after its blast";
}

TEST_F(PropsTest, ABonusLevelBlastDoesNotSlowTheGame) {
    Prop("Extinguisher", {5, 0, 10});
    Build({{1.0f, {{{4, 0, 8}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    // This is global state, so it is put back at the end for the tests that follow. The check
    // between uses EXPECT, which carries on after a failure and lets the reset run.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    FindObjectOfType<FireExtinguisher>()->ExplosiveBoooom();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    GameManager::BonusLevelType = BonusLevelType::None;
}

// A body exactly at the centre has no direction away from it, and normalising a zero vector gives
// values that are not finite. The test asks for a finite velocity that points up.
TEST_F(PropsTest, ABodyAtTheVerySourceIsThrownStraightUp) {
    Prop("Extinguisher", {5, 0, 10});
    Build({{1.0f, {{{-4, 0, 8}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto* zone = FindObjectOfType<FireExtinguisherZone>();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform().setPosition(Vec3(20, 3, 20));
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    // With gravity off, any vertical speed can only come from the blast.
    rb->setUseGravity(false);
    Step();
    // The crate is far from the extinguisher, so it is put on the zone's list by hand, and Boom is
    // given the crate's own position as the centre.
    zone->rbs.emplace_back(rb);
    zone->Boom(rb->position());
    Step();
    const Vec3 v = rb->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_GT(v.y, 0.1f);
}

// ---- Electric boxes ----

TEST_F(PropsTest, AWalkingEnemyIsNotShockedAFlyingOneHangsThreeSecondsThenDies) {
    Prop("ElectricBox", {5, 0, 10});
    Build({{1.0f, {{{4, 0, 8}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto* foe = Enemies()[0];
    auto* box = FindObjectOfType<ElectricBox>();
    // The walking enemy is offered first, so the same enemy then shows that only becoming a
    // ragdoll makes the difference.
    box->OnTriggerEnter(*Physic(foe)->hull.Get());
    EXPECT_FALSE(foe->gameObject().GetComponent<ElectricShock>()->IsShocked());
    Fly(foe);
    // Lifted clear of the floor, so that hanging still and falling later can be told apart from
    // lying on the ground.
    Shift(foe, {0, 1.5f, 0});
    Step();
    box->OnTriggerEnter(BodyShape(foe));
    ASSERT_TRUE(foe->gameObject().GetComponent<ElectricShock>()->IsShocked());
    const Vec3 at = Physic(foe)->pelvis->position();
    StepSeconds(2.9);
    EXPECT_LT(glm::length(Physic(foe)->pelvis->position() - at), 0.02f) << "hangs where it was hit";
    EXPECT_FALSE(Health(foe)->IsDeath());
    // Now 3.1 s after the shock, where the check above was at 2.9 s, which puts the death at three
    // seconds.
    StepSeconds(0.2);
    EXPECT_TRUE(Health(foe)->IsDeath());
    EXPECT_EQ(Kills("electric"), 1);
    StepSeconds(0.5);
    EXPECT_LT(Physic(foe)->pelvis->position().y, at.y - 0.05f) << "then falls";
}

// Counted from the first shock, the second comes at 2 s, the sparks must still run at 4.9 s and be
// off at 5.1 s. A timer that kept to the first shock would stop them at 3 s.
TEST_F(PropsTest, TwoShocksTwoSecondsApartKeepTheSparksGoingUntilThreeSecondsAfterTheSecond) {
    Prop("ElectricBox", {5, 0, 10});
    Build({{1.0f, {{{4, 0, 8}, 3, true}, {{6, 0, 8}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    auto* box = FindObjectOfType<ElectricBox>();
    Fly(foes[0]);
    box->OnTriggerEnter(BodyShape(foes[0]));
    ASSERT_TRUE(box->particle->isEmitting());
    StepSeconds(2);
    Fly(foes[1]);
    box->OnTriggerEnter(BodyShape(foes[1]));
    StepSeconds(2.9);
    EXPECT_TRUE(box->particle->isEmitting()) << "4.9 s after the first shock";
    StepSeconds(0.2);
    EXPECT_FALSE(box->particle->isEmitting());
}

// ---- Pick-ups and energy detectors ----

TEST_F(PropsTest, APickUpIsTakenOnceAndHides) {
    Prop("Pickup", {0, 0, 0.5f});
    Build({{6.0f, {{{0, 0, 12}, 1, true}}}});
    auto* pick = FindObjectOfType<PickUp>();
    ASSERT_TRUE(pick);
    ASSERT_TRUE(StepUntil([&] { return pick->IsTaken(); }, 5.0)) << "the rig runs through it";
    // Runs on for a while after the pick-up, so that taking it a second time would show in the
    // count below.
    Step(30);
    EXPECT_FALSE(pick->viewGo->activeSelf());
    EXPECT_FALSE(pick->collider->enabled());
    EXPECT_EQ(Counted("pickUps"), 1);
}

struct DetectorCase {
    bool charged;
};

class EnergyDetectorTest : public PropsTest, public ::testing::WithParamInterface<DetectorCase> {};

TEST_P(EnergyDetectorTest, TheRigPassingDrainsTheChargeAndOnlyAChargedPassSounds) {
    Prop("EnergyDetector", {0, 0, 3});
    Build({{8.0f, {{{0, 0, 14}, 1, true}}}});
    if (GetParam().charged) SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    SkillManager::SetCurrentChargeToZero(false);
    if (GetParam().charged) SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    // Checks the starting point: without it, the uncharged case could begin with charge, or the
    // charged one without, and the results would mean nothing.
    ASSERT_EQ(SkillManager::GetSkillCharge() > 0, GetParam().charged);
    const size_t before = Vibrator::Requests().size();
    int sounded = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Looked up on each step, because the source may be gone by the time the rig stops. The
        // same source is counted again on later steps, so the sum only tells whether the sound
        // occurred.
        sounded += Sources("PowerDown");
        return stops >= 1;
    }, 20.0));
    // Counts only the requests of strength 100 made since the start of the run, so other
    // vibrations on the way don't matter.
    int hard = 0;
    for (size_t i = before; i < Vibrator::Requests().size(); ++i) hard += Vibrator::Requests()[i] == 100;
    EXPECT_GE(hard, 1) << "the pass vibrates";
    EXPECT_EQ(sounded > 0, GetParam().charged);
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
}

INSTANTIATE_TEST_SUITE_P(Charge, EnergyDetectorTest, ::testing::Values(DetectorCase{false}, DetectorCase{true}));

} // namespace
} // namespace combat_test
