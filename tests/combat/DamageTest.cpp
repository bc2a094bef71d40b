// Knock-overs, falling deaths, the player's hits and death, the idle timer,
// aiming limits and presses on the interface.
#include <functional>

#include "combat/CameraShake.h"
#include "combat/ComboManager.h"
#include "combat/EnemyPunchDistance.h"
#include "combat/MoveToTarget.h"
#include "combat/CombatFixture.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "platform/tween/Tween.h"
#include "ui/HitsLeftIndicator.h"

namespace combat_test {
namespace {

// Throws every body of a ragdoll at a point (the dead body is thrown again).
void Throw(EnemyPhysic& body, const Vec3& at, float speed) {
    const Vec3 v = SafeNormalize(at - body.transform().position()) * speed;
    for (Rigidbody* rb : body.GetRbs()) {
        rb->setIsKinematic(false);
        rb->setVelocity(v);
    }
}

struct KnockCase {
    double afterDeath;  // when the dead body is thrown at the standing enemy
    bool knocks;
};

class KnockOverTest : public CombatTest, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(KnockOverTest, AFlyingDeadEnemyKnocksOverAStandingOneOnlyWithinASecondOfItsDeath) {
    const KnockCase c = GetParam();
    // The victim waits off to the side, out of the flight's way.
    Build({{1.0f, {{{0, 0, 5.0f}}, {{2.5f, 0, 7.0f}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    ASSERT_TRUE(StepUntil([&] { return flick->targets.size() == 1; }, 3.0));
    Flick();
    ASSERT_TRUE(StepUntil([&] { return Health(foes[0])->IsDeath(); }, 0.5));
    StepSeconds(c.afterDeath);
    Throw(*Physic(foes[0]), foes[1]->transform().position(), 14.0f);
    StepUntil([&] { return Physic(foes[1])->IsRagDoll; }, 0.5);
    EXPECT_EQ(Physic(foes[1])->IsRagDoll, c.knocks);
    EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, c.knocks ? 1 : 0);
    EXPECT_FLOAT_EQ(Health(foes[1])->ShelbanHitCount, c.knocks ? 2.0f : 3.0f) << "a knock-over costs one hit";
}

INSTANTIATE_TEST_SUITE_P(Window, KnockOverTest, ::testing::Values(KnockCase{0.2, true}, KnockCase{1.2, false}));

TEST_F(CombatTest, AFlickedBodyKnocksOverTheEnemyBehindIt) {
    Build({{1.0f, {{{0, 0, 5.0f}}, {{0, 0, 9.0f}, 3, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    ASSERT_TRUE(StepUntil([&] { return flick->targets.size() == 1; }, 3.0));
    Flick();
    ASSERT_TRUE(StepUntil([&] { return Physic(foes[1])->IsRagDoll; }, 1.5)) << "struck by the flying body";
    EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, 1);
}

// However an enemy dies, its body ends on the floor: one killed where it
// stands (a cleared zone) collapses, one flicked into a wall slides down it.
class DeadBodyTest : public CombatTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeadBodyTest, ADeadBodysPelvisSettlesBelowStandingHeight) {
    const std::string how = GetParam();
    Build({{1.0f, {{{0, 0, 5.0f}}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyBehaviour* foe = Enemies().front();
    Rigidbody* pelvis = Physic(foe)->parent.Get();
    ASSERT_NE(pelvis, nullptr);
    const float standing = pelvis->transform().position().y;
    if (how == "killed standing") {
        Health(foe)->Death();
    } else {
        ASSERT_TRUE(StepUntil([&] { return !flick->targets.empty(); }, 5.0)) << "walks into reach";
        Flick();
    }
    ASSERT_TRUE(StepUntil([&] { return Health(foe)->IsDeath(); }, 0.5));
    StepSeconds(4.0);
    EXPECT_TRUE(Physic(foe)->IsRagDoll) << how;
    EXPECT_LT(pelvis->transform().position().y, standing - 0.3f) << how << ": the body lies down";
}

INSTANTIATE_TEST_SUITE_P(Ways, DeadBodyTest, ::testing::Values("killed standing", "flicked"));

struct FallCase {
    float drop;
    bool ignoreHeight;
    bool dies;
};

class FallTest : public CombatTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, AnEnemyFarBelowItsStartDies) {
    const FallCase c = GetParam();
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    auto* foe = Enemies()[0];
    Health(foe)->ignoreHeight = c.ignoreHeight;
    foe->transform().setPosition(foe->transform().position() - Vec3(0, c.drop, 0));
    Step(2);
    EXPECT_EQ(Health(foe)->IsDeath(), c.dies);
}

INSTANTIATE_TEST_SUITE_P(Drops, FallTest,
                         ::testing::Values(FallCase{1.4f, false, false}, FallCase{1.6f, false, true},
                                           FallCase{1.6f, true, false}));

TEST_F(CombatTest, FourPunchesKillANewZoneRestoresTheHitsAndDeathFailsTheLevel) {
    GameManager::OnTap();  // the level is being played
    Build({{1.0f, {{{0, 0, 4.0f}}}}, {10.0f, {{{0.3f, 0, 13.0f}}, {{-2, 0, 30.0f}, 1, true}}}});
    std::optional<LevelResult> result;
    GameManager::OnLevelResultReady.Add(this, [&](const LevelResult& r) { result = r; });
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(player->health, 4);
    HitsLeftIndicator* hearts = FindObjectOfType<HitsLeftIndicator>();
    ASSERT_NE(hearts, nullptr);
    Step();
    EXPECT_TRUE(hearts->Visible());
    EXPECT_EQ(hearts->Shown(), 4);
    ASSERT_TRUE(StepUntil([&] { return player->health == 2; }, 10.0)) << "the stickman walks up and punches";
    Step();
    EXPECT_EQ(hearts->Shown(), 2) << "the HUD shows the hits left";
    EnemyZone::GetZones()[0]->KillAll();
    ASSERT_TRUE(WaitForStop(2));
    EXPECT_EQ(player->health, 4) << "a new zone gives four hits again";
    Step();
    EXPECT_EQ(hearts->Shown(), 4);
    std::vector<int> seen{player->health};
    ASSERT_TRUE(StepUntil([&] {
        if (player->health != seen.back()) seen.push_back(player->health);
        return player->isDead;
    }, 15.0));
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game freezes";
    Step();
    EXPECT_EQ(hearts->Shown(), 0);
    // The camera turns to the killer in real time while the game stands still.
    const Vec3 before = view->transform().forward();
    Step(30);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_GT(glm::length(view->transform().forward() - before), 0.01f);
    // The turn (0.5 s) and a rest on the killer come before the end.
    EXPECT_FALSE(StepUntil([&] { return result.has_value(); }, 0.25 + PlayerDeath::deathHoldSeconds - 0.1));
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); }, 0.3));
    EXPECT_FALSE(result->IsComplete);
    EXPECT_EQ(result->KilledByEnemyType, EnemyType::Enemy);
    EXPECT_EQ(result->KilledByEnemyId, 0) << "the killer's child index in its zone";
    EXPECT_EQ(result->KilledInZoneId, 1);
}

// An enemy right under (or over) the player, a storey away, cannot punch it:
// the reach over the floor is not enough without the height.
TEST_F(CombatTest, AnEnemyAStoreyBelowThePlayerCannotPunchIt) {
    GameManager::OnTap();
    Build({{1.0f, {{{0, 0, 4.0f}}}}});
    ASSERT_TRUE(WaitForStop());
    EXPECT_EQ(player->health, 4);
    Transform& rig = mover->transform();
    const Vec3 floor = rig.position();
    rig.setPosition(floor + Vec3(0, 3.0f, 0));  // as if on a gallery over the enemy's floor
    StepSeconds(6.0);
    EXPECT_EQ(player->health, 4) << "no punch reaches up a storey";
    rig.setPosition(floor);
    EXPECT_TRUE(StepUntil([&] { return player->health < 4; }, 4.0)) << "back on its floor it is punched";
}

// The death sequence waits for the camera's turn to the killer with the game
// frozen; a turn cut short (its tween killed, or replaced by another turn)
// lets the sequence go on as if it had completed: the level still ends, once.
TEST_F(CombatTest, DeathSequenceGoesOnWhenTheCameraTurnIsCutShort) {
    struct Case {
        const char* what;
        std::function<void(HandControllerNew&)> cut;
    };
    const Case cases[] = {
        {"turn completes", [](HandControllerNew&) {}},
        {"turn tween killed", [](HandControllerNew& v) { Tween::Kill(&v.transform()); }},
        {"another turn replaces it", [](HandControllerNew& v) { v.LooKAtPosition(Vec3(5, 0, 5), [] {}); }},
        {"view reset", [](HandControllerNew& v) { v.ResetRotation(); }},
    };
    for (const Case& c : cases) {
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        Engine::AddSystem(&InputSystem::Instance());
        PhysicsSystem::Get();
        Time::setFixedDeltaTime(0.01f);
        GameManager::OnTap();
        Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
        int results = 0;
        GameManager::OnLevelResultReady.Add(this, [&](const LevelResult&) { ++results; });
        player->health = 1;
        player->OnDeath(Vec3(3, 0, 6), EnemyType::Enemy, 0);
        ASSERT_TRUE(player->isDead) << c.what;
        Step(5);
        EXPECT_EQ(Time::timeScale(), 0.0f) << c.what << ": frozen during the turn";
        c.cut(*view);
        // The turn (at most 0.5 s) and the rest on the killer, then the end.
        ASSERT_TRUE(StepUntil([&] { return results > 0; }, 0.5 + PlayerDeath::deathHoldSeconds + 0.3))
            << c.what << ": the sequence froze";
        Step(120);
        EXPECT_EQ(results, 1) << c.what;
        ASSERT_NE(GameManager::GetLevelResult(), nullptr);
        EXPECT_FALSE(GameManager::GetLevelResult()->IsComplete) << c.what;
    }
}

// A punch reaches the player only from the rig's own floor: a step up or down
// is within reach, the floor under or over the rig is not.
TEST_F(CombatTest, APunchReachesOnlyFromTheRigsFloor) {
    struct Case {
        float height;  // of the enemy's feet over the rig's
        bool hits;
    };
    const Case cases[] = {{0.0f, true}, {0.6f, true}, {-0.9f, true}, {-3.0f, false}, {3.0f, false}, {1.3f, false}};
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyBehaviour* foe = Enemies()[0];
    auto* punch = foe->gameObject().GetComponent<EnemyPunchDistance>();
    auto* walker = foe->gameObject().GetComponent<MoveToTarget>();
    ASSERT_TRUE(punch && walker);
    Animator* anim = punch->animator.Get();
    ASSERT_NE(anim, nullptr);
    for (const Case& c : cases) {
        walker->Stop();
        walker->Target = &mover->transform();
        anim->SetBool("Punch", false);
        player->health = 4;
        foe->transform().setPosition(mover->transform().position() + Vec3(0, c.height, 0.5f));
        punch->Update();
        EXPECT_EQ(anim->GetBool("Punch"), c.hits) << "height " << c.height;
        punch->OnPunchEndAnimationEvent();
        EXPECT_EQ(player->health, c.hits ? 3 : 4) << "height " << c.height;
    }
}

// An enemy of a zone the rig has not reached yet, knocked over early, stands
// up and walks toward the player; its zone stays asleep.
TEST_F(CombatTest, AnEnemyKnockedOverBeforeItsZoneWakesStandsUpAndComesForThePlayer) {
    Build({{1.0f, {{{0, 0, 4.0f}, 1, true}}}, {20.0f, {{{0, 0, 14.0f}, 3}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyBehaviour* early = Enemies(1)[0];
    EnemyPhysic* body = Physic(early);
    auto* walker = early->gameObject().GetComponent<MoveToTarget>();
    const auto distance = [&] {
        Vec3 d = early->transform().position() - mover->transform().position();
        d.y = 0;
        return glm::length(d);
    };
    body->EnableRagDoll();
    ASSERT_TRUE(StepUntil([&] { return !body->IsRagDoll; }, 10.0)) << "it stands up";
    EXPECT_FALSE(EnemyZone::GetZones()[1]->IsActivated());
    ASSERT_TRUE(walker->IsHasTarget()) << "it heads for the player";
    const float before = distance();
    StepSeconds(3.0);
    EXPECT_LT(distance(), before - 2.0f) << "it walks toward the player";
    EXPECT_FALSE(Health(early)->IsDeath());
}

struct IdleCase {
    int level;
    BonusLevelType bonus;
    bool clears;
};

class IdleTimerTest : public CombatTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTimerTest, AStuckZoneIsClearedAfterFifteenSecondsFromLevelOneOnOutsideBonusLevels) {
    const IdleCase c = GetParam();
    LevelsManager::SetCurrentLevel(c.level);
    GameManager::BonusLevelType = c.bonus;
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}, {{1, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    auto foes = Enemies();
    StepSeconds(14.8);
    EXPECT_FALSE(Health(foes[0])->IsDeath());
    StepSeconds(0.4);
    EXPECT_EQ(Health(foes[0])->IsDeath(), c.clears);
    EXPECT_EQ(Health(foes[1])->IsDeath(), c.clears);
}

INSTANTIATE_TEST_SUITE_P(Levels, IdleTimerTest,
                         ::testing::Values(IdleCase{0, BonusLevelType::None, false},
                                           IdleCase{1, BonusLevelType::None, true},
                                           IdleCase{3, BonusLevelType::Speed, false}));

TEST_F(CombatTest, AimingStaysWithinItsLimits) {
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    StepSeconds(0.6);  // the view reset of the segment start is over
    ASSERT_FALSE(view->blockControll);
    const float w = float(Screen::width()), h = float(Screen::height());
    struct Drag {
        Vec2 to;
        Vec2 expect;  // (pitch, yaw) reached
    };
    const Drag drags[] = {
        {{w * 0.5f, h}, {-20, 0}},      // far up: looks up to the limit
        {{w * 0.5f, 0}, {10, 0}},       // far down
        {{w, h * 0.5f}, {0, 40}},       // far right
        {{0, h * 0.5f}, {0, -40}},      // far left
        {{w, h}, {-20, 40}},
        {{w * 0.6f, h * 0.52f}, {-20.0f * 0.0f - 0.02f * (h / w) * 1.35f * 30, 0.1f * 1.35f * 80}},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(testing::Message() << d.to.x << "," << d.to.y);
        // Each drag starts from a fresh view.
        view->transform().setLocalRotation(IdentityQuat());
        ScriptedInput::Press(Centre());
        Step();
        for (int i = 1; i <= 10; ++i) {
            ScriptedInput::Move(Centre() + (d.to - Centre()) * (float(i) / 10));
            Step();
            const Vec3 e = view->transform().localEulerAngles();
            const float pitch = e.x > 180 ? e.x - 360 : e.x, yaw = e.y > 180 ? e.y - 360 : e.y;
            EXPECT_GE(pitch, -20.001f);
            EXPECT_LE(pitch, 10.001f);
            EXPECT_GE(yaw, -40.001f);
            EXPECT_LE(yaw, 40.001f);
        }
        // The view eases after the finger: let it settle, still within the limits.
        for (int i = 0; i < 40; ++i) {
            Step();
            const Vec3 e = view->transform().localEulerAngles();
            const float pitch = e.x > 180 ? e.x - 360 : e.x, yaw = e.y > 180 ? e.y - 360 : e.y;
            EXPECT_GE(pitch, -20.001f);
            EXPECT_LE(pitch, 10.001f);
            EXPECT_GE(yaw, -40.001f);
            EXPECT_LE(yaw, 40.001f);
        }
        const Vec3 e = view->transform().localEulerAngles();
        EXPECT_NEAR(e.x > 180 ? e.x - 360 : e.x, d.expect.x, 0.05f);
        EXPECT_NEAR(e.y > 180 ? e.y - 360 : e.y, d.expect.y, 0.05f);
        ScriptedInput::Release(d.to);
        Step();
    }
}

// The hand (every skin) and the kicking leg are the view model: in the
// player's camera they come after every renderer of the level's world.
TEST_F(CombatTest, TheHandIsDrawnAfterEveryWorldRenderer) {
    Build({{1.0f, {{{0, 0, 3.0f}, 1, true}}}});
    Step();
    Hand* hand = Hand::Instance();
    ASSERT_NE(hand, nullptr);
    const auto parts = hand->gameObject().GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GT(parts.size(), 10u);
    for (MeshRenderer* r : parts) EXPECT_TRUE(r->viewModel) << r->gameObject().name();
    Camera* cam = view->gameObject().GetComponent<Camera>();
    const RenderQueue q = RenderQueue::Build(*cam);
    size_t lastWorld = 0, firstHand = q.entries.size(), handParts = 0;
    for (size_t i = 0; i < q.entries.size(); ++i) {
        const bool isHand = q.entries[i].renderer->transform().IsChildOf(&hand->transform());
        if (isHand) firstHand = std::min(firstHand, i), ++handParts;
        else lastWorld = i;
        EXPECT_EQ(q.entries[i].pass == RenderPass::ViewModel, q.entries[i].renderer->viewModel);
    }
    EXPECT_GT(handParts, 5u) << "the shown skin is drawn";
    EXPECT_GT(lastWorld, 0u) << "the floor and the enemy are drawn";
    EXPECT_LT(lastWorld, firstHand);
}

float Signed(float a) { return a > 180 ? a - 360 : a; }

// A flick of the finger that asks for 15 degrees at once turns the view over
// several frames: never a snap, never past the aim, done within a fifth of a second.
TEST_F(CombatTest, AFifteenDegreeJumpOfThePointerTurnsTheViewOverSeveralFrames) {
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    StepSeconds(0.6);
    ASSERT_FALSE(view->blockControll);
    const float w = float(Screen::width());
    ScriptedInput::Press(Centre());
    Step();
    ScriptedInput::Move(Centre() + Vec2(15.0f / (1.35f * 80.0f) * w, 0));
    std::vector<float> yaw;
    for (int i = 0; i < 24; ++i) {
        Step();
        yaw.push_back(Signed(view->transform().localEulerAngles().y));
    }
    EXPECT_NEAR(view->TargetRotation().y, 15.0f, 0.01f);
    EXPECT_GT(yaw[0], 0.5f) << "it starts at once";
    EXPECT_LT(yaw[0], 5.0f) << "but does not snap";
    EXPECT_LT(yaw[2], 10.0f);
    for (size_t i = 1; i < yaw.size(); ++i) {
        EXPECT_GE(yaw[i], yaw[i - 1] - 1e-4f) << "frame " << i;
        EXPECT_LE(yaw[i], 15.001f) << "frame " << i;
    }
    EXPECT_GT(yaw.back(), 14.5f) << "settled within 0.2 s";
    ScriptedInput::Release(Centre());
    Step();
}

// On a non-stop bonus run the view drifts back to the route's direction once
// the finger lifts; while it is held, and on normal levels, it stays put.
TEST_F(CombatTest, OnABonusRunTheViewDriftsBackToTheRouteWhenNobodyDrags) {
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    StepSeconds(0.6);
    const float w = float(Screen::width());
    const Vec2 aside = Centre() + Vec2(30.0f / (1.35f * 80.0f) * w, 0);
    for (BonusLevelType bonus : {BonusLevelType::Speed, BonusLevelType::None}) {
        SCOPED_TRACE(bonus == BonusLevelType::Speed ? "bonus run" : "normal level");
        GameManager::BonusLevelType = bonus;
        view->transform().setLocalRotation(IdentityQuat());
        ScriptedInput::Press(Centre());
        Step();
        ScriptedInput::Move(aside);
        StepSeconds(1.0);
        EXPECT_NEAR(Signed(view->transform().localEulerAngles().y), 30.0f, 0.1f) << "held: it stays";
        ScriptedInput::Release(aside);
        StepSeconds(0.25);
        EXPECT_NEAR(Signed(view->transform().localEulerAngles().y), 30.0f, 0.1f) << "a short pause first";
        StepSeconds(2.0);
        const float yaw = Signed(view->transform().localEulerAngles().y);
        if (bonus == BonusLevelType::Speed) EXPECT_NEAR(yaw, 0.0f, 1.5f);
        else EXPECT_NEAR(yaw, 30.0f, 0.1f);
        // A new drag goes on from wherever the view is.
        ScriptedInput::Press(Centre());
        Step();
        EXPECT_NEAR(Signed(view->transform().localEulerAngles().y), yaw, 0.5f);
        ScriptedInput::Release(Centre());
        Step();
    }
    GameManager::BonusLevelType = BonusLevelType::None;
}

// A punch kicks the view up and away from the side it came from, and the
// kick wears off by itself.
TEST_F(CombatTest, AHitKicksTheViewAwayFromTheBlowForAMoment) {
    Build({{1.0f, {{{0, 0, 12.0f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    StepSeconds(0.6);
    const Transform& eye = view->transform();
    for (float side : {1.0f, -1.0f}) {
        view->PushFrom(eye.position() + eye.right() * side + eye.forward() * 0.5f);
        Step();
        const Vec3 e = eye.localEulerAngles();
        EXPECT_LT(Signed(e.x), -3.0f) << "the head snaps back: the view looks up";
        EXPECT_LT(Signed(e.y) * side, -2.5f) << "away from the blow";
        StepSeconds(1.0);
        EXPECT_NEAR(Signed(eye.localEulerAngles().x), 0.0f, 0.05f);
        EXPECT_NEAR(Signed(eye.localEulerAngles().y), 0.0f, 0.05f);
    }
}

class ButtonPressTest : public CombatTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ButtonPressTest, APressOnAButtonReleasedElsewhereDoesNotFlick) {
    const bool onButton = GetParam();
    Engine::AddSystem(&UISystem::Instance());
    ApplicationLoader::IsLoaded = true;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("Button", &canvas->transform());
    auto* rt = button->AddComponent<RectTransform>();
    rt->setAnchors(Vec2(0.5f, 0.1f), Vec2(0.5f, 0.1f));
    rt->setSizeDelta(Vec2(300, 150));
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    Build({{1.0f, {{{0, 0, 5.0f}}}}});
    GameManager::OnTap();  // the route starts at the tap when booted
    ASSERT_TRUE(WaitForStop());
    ASSERT_TRUE(StepUntil([&] { return !flick->targets.empty(); }, 3.0));
    const Vec2 buttonAt(Screen::width() * 0.5f, Screen::height() * 0.1f);
    ScriptedInput::Press(onButton ? buttonAt : Centre());
    Step();
    ScriptedInput::Move(Centre() + Vec2(30, 0));
    Step(20);
    ScriptedInput::Release(Centre() + Vec2(30, 0));
    Step(3);
    EXPECT_EQ(Hand::Animator()->GetCurrentState() == "ShelbanHit", !onButton) << "the swing";
    Step(40);
    EXPECT_EQ(Physic(Enemies()[0])->IsRagDoll, !onButton);
}

INSTANTIATE_TEST_SUITE_P(Presses, ButtonPressTest, ::testing::Bool());

} // namespace
} // namespace combat_test

namespace combat_test {
namespace {

class CameraShakeTest : public testing_support::EngineFixture {};

TEST_F(CameraShakeTest, OneShakeAtATimeAndAKilledShakeDoesNotBlockTheNext) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<CameraShake>();
    CameraShake* shake = CameraShake::Instance();
    ASSERT_NE(shake, nullptr);
    CameraShake::Shake(0.5f, Vec3(0.1f));
    EXPECT_FALSE(shake->completeShake);
    CameraShake::Shake(0.5f, Vec3(0.1f));
    EXPECT_EQ(Tween::Kill(&cam->transform()), 1) << "a second call while one runs is ignored";
    EXPECT_TRUE(shake->completeShake) << "killed, not completed: the camera is free again";
    CameraShake::Shake(0.5f, Vec3(0.1f));
    EXPECT_FALSE(shake->completeShake) << "the next shake runs";
    Step(70);
    EXPECT_TRUE(shake->completeShake);
    EXPECT_NEAR(glm::length(cam->transform().localPosition()), 0.0f, 1e-4f) << "ends where it started";
}

} // namespace
} // namespace combat_test
