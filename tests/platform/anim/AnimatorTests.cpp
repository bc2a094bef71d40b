/*
 * Checks animation playback by building clips and controllers in code, attaching them to a small
 * character and comparing poses, state names and heard events with values worked out by hand. Most
 * tests call Update on the animator directly to control each time step exactly; those about time
 * scale, enabling and the legacy player go through Engine::Frame. Parameters and triggers are set
 * before an update, which first takes condition transitions, then advances the state, samples the
 * pose and raises the events it passed. Handlers must therefore be registered before the update
 * that crosses their event.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class AnimTest : public testing_support::EngineFixture {
protected:
    // The base set-up comes first, and the animation system is requested before any test adds an
    // animator. The fixed step is set to 0 because these tests drive animation by frame time
    // alone.
    void SetUp() override {
        EngineFixture::SetUp();
        AnimationSystem::Get();
        Time::setFixedDeltaTime(0);
    }
    // The time scale is global and some tests leave it changed, so it goes back to 1 before the
    // base tears down.
    void TearDown() override {
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }

    // A character: root with an "Arm" child carrying a "Hand".
    GameObject* Character() {
        // Clip tracks address parts by path from this root: "Arm", "Arm/Hand", and the empty path
        // for the root itself.
        GameObject* root = GameObject::Create("hero");
        GameObject* arm = GameObject::Create("Arm", &root->transform());
        GameObject::Create("Hand", &arm->transform());
        return root;
    }
    // Moves the arm's x in a straight line from 0 to armX, so x = armX * t / len. Giving states
    // different armX values lets one reading of x tell both which clip is playing and how far in
    // it is.
    static std::shared_ptr<AnimationClip> Clip(const std::string& name, float len, bool loop, float armX = 1) {
        auto c = std::make_shared<AnimationClip>(name, len, loop);
        c->AddPosition("Arm", 0, Vec3(0)).AddPosition("Arm", len, Vec3(armX, 0, 0));
        return c;
    }
    static Transform* Arm(GameObject* go) { return go->transform().Find("Arm"); }
};

// Counts the events it hears, registered as handlers by name.
struct Listener : Behaviour {
    // Keeps the order of arrival, which the start and end test compares.
    std::vector<std::string> heard;
    // Registration happens in Awake so that the handlers exist as soon as the component is added,
    // before any update. Passing this as owner ties each handler to the listener's lifetime.
    void Awake() override {
        auto& h = AnimationEventHandlers::For(gameObject());
        h.Add("OnImpact", [this] { heard.push_back("OnImpact"); }, this);
        h.Add("OnEnd", [this] { heard.push_back("OnEnd"); }, this);
        h.Add("OnStart", [this] { heard.push_back("OnStart"); }, this);
    }
    int Count(const std::string& n) const { return int(std::count(heard.begin(), heard.end(), n)); }
};

TEST_F(AnimTest, SamplesPositionsLinearlyAndRotationsBySlerp) {
    GameObject* go = Character();
    auto clip = std::make_shared<AnimationClip>("Swing", 1.0f, false);
    clip->AddPosition("Arm", 0, Vec3(0)).AddPosition("Arm", 1, Vec3(2, 0, 0));
    // Half way between no turn and 90 degrees is 45, which the second update to 0.5 s checks.
    clip->AddRotation("Arm/Hand", 0, Quat(1, 0, 0, 0)).AddRotation("Arm/Hand", 1, AngleAxis(90, Vec3(0, 1, 0)));
    clip->AddScale("", 0.5f, Vec3(2));
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Swing", clip);
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    // At 0.25 s the arm is at 2 * 0.25 = 0.5.
    an->Update(0.25f);
    EXPECT_NEAR(Arm(go)->localPosition().x, 0.5f, 1e-5f);
    an->Update(0.25f);
    Transform* hand = go->transform().Find("Arm/Hand");
    EXPECT_NEAR(QuatAngle(hand->localRotation(), AngleAxis(45, Vec3(0, 1, 0))), 0, 0.01f);
    EXPECT_NEAR(go->transform().localScale().x, 2, 1e-5f) << "a single key holds";
    // Brings the total to 5.5 s. The pose stays at the last key, while normalizedTime keeps
    // counting past 1: 5.5 s over a 1 s clip is 5.5.
    an->Update(5);
    EXPECT_NEAR(Arm(go)->localPosition().x, 2, 1e-5f) << "a one-shot clip clamps at its end";
    EXPECT_EQ(an->GetCurrentState(0), "Swing");
    EXPECT_NEAR(an->GetCurrentAnimatorStateInfo(0).normalizedTime, 5.5f, 1e-4f);
}

TEST_F(AnimTest, TransitionsByParameterTriggerAndExitTime) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Move", AnimatorParameterType::Bool)
        .AddParameter("Punch", AnimatorParameterType::Trigger)
        .AddParameter("Speed", AnimatorParameterType::Float);
    // The first state added to a layer is the one it starts in.
    ctrl->AddState("Idle", Clip("idle", 1, true, 1));
    ctrl->AddState("Walk", Clip("walk", 1, true, 2));
    ctrl->AddState("Run", Clip("run", 1, true, 3));
    ctrl->AddState("Punch", Clip("punch", 0.5f, false, 4));
    ctrl->AddTransition("Idle", "Walk").When("Move");
    ctrl->AddTransition("Walk", "Idle").When("Move", AnimatorConditionMode::IfNot);
    // A speed of 2 does not pass the limit of 3 and leaves Walk running; 4 does.
    ctrl->AddTransition("Walk", "Run").When("Speed", AnimatorConditionMode::Greater, 3);
    // Needs no source state, so the punch can interrupt Run although no Run transition is
    // declared.
    ctrl->AddAnyStateTransition("Punch").When("Punch");
    auto& back = ctrl->AddTransition("Punch", "Idle");
    // This transition has no condition and waits for the clip instead. Exit time counts in clip
    // lengths, so 1 means 0.5 s of the punch.
    back.hasExitTime = true;
    back.exitTime = 1;
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);

    struct Step {
        const char* action;  // parameter change before the update
        float dt;
        const char* expected;
    };
    // The rows build on each other, since state, parameters and clip time carry over. Punch is
    // entered and advanced to 0.1 s, reaches 0.4 s in the next row, which is 0.8 of its length,
    // and 0.6 s in the one after, which passes the exit time.
    const Step steps[] = {
        {"", 0.1f, "Idle"},        {"Move", 0.1f, "Walk"},     {"Speed=2", 0.1f, "Walk"},
        {"Speed=4", 0.1f, "Run"},  {"Punch", 0.1f, "Punch"},   {"", 0.3f, "Punch"},
        {"", 0.2f, "Idle"},        {"", 0.1f, "Walk"} /* Move still set */,
        {"!Move", 0.1f, "Idle"} /* condition transitions are taken before the advance */, {"", 0.1f, "Idle"},
    };
    for (const Step& s : steps) {
        // Made a std::string so that == compares the text and not the pointers.
        std::string a = s.action;
        if (a == "Move") an->SetBool("Move", true);
        if (a == "!Move") an->SetBool("Move", false);
        if (a == "Speed=2") an->SetFloat("Speed", 2);
        if (a == "Speed=4") an->SetFloat("Speed", 4);
        if (a == "Punch") an->SetTrigger("Punch");
        an->Update(s.dt);
        EXPECT_EQ(an->GetCurrentState(0), s.expected) << "after " << a;
    }
    EXPECT_FALSE(an->GetBool("Punch")) << "the trigger was consumed";
    // The last two rows each add 0.1 s to Idle, whose arm moves 1 unit per second.
    EXPECT_NEAR(Arm(go)->localPosition().x, 0.2f, 1e-4f) << "Idle sampled 0.2 s in";
}

TEST_F(AnimTest, CrossFadeBlendsThenSettles) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Go", AnimatorParameterType::Trigger);
    auto a = std::make_shared<AnimationClip>("a", 1.0f, true);
    // One key per clip holds the arm still at 0 or 10, so x during the fade is 10 times the weight
    // of B.
    a->AddPosition("Arm", 0, Vec3(0));
    auto b = std::make_shared<AnimationClip>("b", 1.0f, true);
    b->AddPosition("Arm", 0, Vec3(10, 0, 0));
    ctrl->AddState("A", a);
    ctrl->AddState("B", b);
    ctrl->AddTransition("A", "B").When("Go").duration = 0.5f;
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->Update(0.1f);
    an->SetTrigger("Go");
    // 0.25 into a fade of 0.5 gives both clips equal weight, hence 5.
    an->Update(0.25f);
    EXPECT_TRUE(an->IsInTransition(0));
    EXPECT_NEAR(Arm(go)->localPosition().x, 5, 1e-3f);
    // 0.55 in total is beyond the fade, so A must no longer contribute.
    an->Update(0.3f);
    EXPECT_FALSE(an->IsInTransition(0));
    EXPECT_EQ(an->GetCurrentState(0), "B");
    EXPECT_NEAR(Arm(go)->localPosition().x, 10, 1e-3f);
}

TEST_F(AnimTest, PlayStartsAStateFromItsBeginningOnAnyLayer) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Idle", Clip("idle", 1, true, 1));
    ctrl->AddState("ShelbanHit", Clip("hit", 1, false, 8));
    ctrl->AddLayer("Fingers");
    auto wave = std::make_shared<AnimationClip>("wave", 1.0f, true);
    // Turns only the hand, which leaves the arm to layer 0.
    wave->AddRotation("Arm/Hand", 0, AngleAxis(30, Vec3(0, 0, 1)));
    // A state may have no clip; the layer then starts without posing anything. The last argument
    // is the layer index.
    ctrl->AddState("Empty", nullptr, 1);
    ctrl->AddState("Wave", wave, 1);
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->Update(0.3f);
    // Layer -1 leaves the layer to be found by state name. The new state must be current at once,
    // before the next update.
    an->Play("ShelbanHit", -1, 0);
    EXPECT_EQ(an->GetCurrentState(0), "ShelbanHit");
    EXPECT_NEAR(an->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-6f);
    an->Update(0.5f);
    EXPECT_NEAR(Arm(go)->localPosition().x, 4, 1e-3f);
    an->Play("ShelbanHit", 0, 0);  // again: from the start
    an->Update(0.25f);
    // 8 * 0.25 = 2 shows the restart; going on from 0.5 s would have given 6.
    EXPECT_NEAR(Arm(go)->localPosition().x, 2, 1e-3f);
    an->Play("Wave");  // found on layer 1
    an->Update(0.1f);
    EXPECT_EQ(an->GetCurrentState(1), "Wave");
    EXPECT_NEAR(QuatAngle(go->transform().Find("Arm/Hand")->localRotation(), AngleAxis(30, Vec3(0, 0, 1))), 0, 0.01f);
    // Layer 0 went on for the same 0.1 s: 8 * 0.35 = 2.8.
    EXPECT_NEAR(Arm(go)->localPosition().x, 2.8f, 1e-3f) << "layer 0 still drives the arm";
    an->Play("Nope");  // logged, ignored
    EXPECT_EQ(an->GetCurrentState(0), "ShelbanHit");
}

TEST_F(AnimTest, SpeedParameterMultipliesStateSpeed) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("ThrowSpeed", AnimatorParameterType::Float, 1);
    auto& s = ctrl->AddState("Throw", Clip("throw", 2, false));
    s.speed = 0.5f;
    s.speedParameter = "ThrowSpeed";
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->SetFloat("ThrowSpeed", 4);
    an->speed = 1.5f;
    an->Update(0.1f);
    // State speed, speed parameter and animator speed multiply: 0.1 * 0.5 * 4 * 1.5 is 0.3 s of a
    // 2 s clip, or 0.15.
    EXPECT_NEAR(an->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f * 0.5f * 4 * 1.5f / 2, 1e-5f);
}

// ------------------------------------------------------------ events

struct EventCase {
    // Also becomes part of the test's name, so it must stay unique within the table after its
    // spaces are replaced.
    const char* name;
    bool loop;
    std::vector<float> steps;  // frame deltas
    int expected;              // times "OnImpact" (at 0.5 s of a 1 s clip) fires
};

// Joins the engine fixture with the table row, so every case starts with a fresh character and
// listener.
class EventFiring : public AnimTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventFiring, ExactlyOncePerPass) {
    const EventCase& c = GetParam();
    GameObject* go = Character();
    auto* l = go->AddComponent<Listener>();
    auto clip = Clip("hit", 1, c.loop);
    clip->AddEvent(0.5f, "OnImpact");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Hit", clip);
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    // Updates directly, so the deltas arrive exactly as listed, zeros included.
    for (float dt : c.steps) an->Update(dt);
    EXPECT_EQ(l->Count("OnImpact"), c.expected);
}

// The expected count is how often the running time passes 0.5 s into a pass. Looping over 3.2 s
// crosses 0.5, 1.5 and 2.5, which makes 3 even in a single step. The seam case stops at 0.9, 1.1,
// 2.0 and 2.2 and crosses 0.5 and 1.5. When a step lands exactly on the event, the next step
// starts there and must not fire it again.
INSTANTIATE_TEST_SUITE_P(
    Table, EventFiring,
    ::testing::Values(EventCase{"small frames", false, std::vector<float>(20, 0.1f), 1},
                      EventCase{"one big step over it", false, {0.1f, 0.8f}, 1},
                      EventCase{"landing exactly on it", false, {0.25f, 0.25f, 0.25f}, 1},
                      EventCase{"stopping just short", false, {0.49f, 0, 0, 0}, 0},
                      EventCase{"zero steps around it", false, {0.3f, 0, 0, 0.3f, 0, 0.3f}, 1},
                      EventCase{"held at the end", false, {2, 2, 2}, 1},
                      EventCase{"looping small frames", true, std::vector<float>(34, 0.1f), 3},
                      EventCase{"looping huge step", true, {3.2f}, 3},
                      EventCase{"looping steps over the seam", true, {0.9f, 0.2f, 0.9f, 0.2f}, 2}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names can't hold spaces or punctuation. The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(AnimTest, EventsAtStartAndEndAndAfterReplay) {
    GameObject* go = Character();
    auto* l = go->AddComponent<Listener>();
    auto clip = Clip("hit", 1, false);
    clip->AddEvent(0, "OnStart").AddEvent(1, "OnEnd");
    auto ctrl = std::make_shared<AnimatorController>();
    // Starts in a state without a clip, so nothing can be heard until Play.
    ctrl->AddState("Idle", nullptr);
    ctrl->AddState("Hit", clip);
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->Update(0.1f);
    EXPECT_TRUE(l->heard.empty());
    an->Play("Hit");
    // A zero step covers no time, so the first evaluation has to include its own starting point.
    an->Update(0);
    EXPECT_EQ(l->heard, (std::vector<std::string>{"OnStart"})) << "an event at 0 fires on the first evaluation";
    an->Update(0.6f);
    // The time goes 0.6, 1.2, 1.8: the end is passed on the second update, and being held there on
    // the third must not repeat the event.
    an->Update(0.6f);
    an->Update(0.6f);
    EXPECT_EQ(l->heard, (std::vector<std::string>{"OnStart", "OnEnd"}));
    an->Play("Hit");
    // One step covers the whole clip, and both events still come in clip order.
    an->Update(1.5f);
    EXPECT_EQ(l->heard, (std::vector<std::string>{"OnStart", "OnEnd", "OnStart", "OnEnd"}));
}

TEST_F(AnimTest, EventsThroughTheFrameLoopRespectTimeScale) {
    GameObject* go = Character();
    auto* l = go->AddComponent<Listener>();
    auto clip = Clip("hit", 1, false);
    clip->AddEvent(0.5f, "OnImpact");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Hit", clip);
    go->AddComponent<Animator>()->setRuntimeAnimatorController(ctrl);
    // Stops at 0.4 s, short of the event at 0.5 s.
    for (int i = 0; i < 4; ++i) Engine::Frame(0.1);
    Time::setTimeScale(0);
    for (int i = 0; i < 50; ++i) Engine::Frame(0.1);
    EXPECT_EQ(l->Count("OnImpact"), 0) << "time scale 0 freezes the clip";
    Time::setTimeScale(0.2f);
    // Takes the clip from 0.4 to 0.6 s, across the event.
    for (int i = 0; i < 10; ++i) Engine::Frame(0.1);  // 0.2 s of game time
    EXPECT_EQ(l->Count("OnImpact"), 1);
    Time::setTimeScale(1);
    for (int i = 0; i < 20; ++i) Engine::Frame(0.1);
    EXPECT_EQ(l->Count("OnImpact"), 1);
}

TEST_F(AnimTest, UnscaledAnimatorRunsWhilePaused) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Flash", Clip("flash", 1, false, 1));
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    // Follows real frame time: five frames of 0.1 s bring the arm to 0.5 although the time scale
    // is 0.
    an->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::setTimeScale(0);
    for (int i = 0; i < 5; ++i) Engine::Frame(0.1);
    EXPECT_NEAR(Arm(go)->localPosition().x, 0.5f, 1e-3f);
}

TEST_F(AnimTest, HandlersOfDestroyedOwnersAreSkippedAndDisabledOwnersStillHear) {
    GameObject* go = Character();
    auto* l = go->AddComponent<Listener>();
    // Disabling the listener does not unregister its handlers.
    l->setEnabled(false);
    int stray = 0;
    {
        GameObject* other = GameObject::Create("other");
        // The handler sits on the character but belongs to another object, so the list outlives
        // the owner.
        AnimationEventHandlers::For(*go).Add("OnImpact", [&stray] { ++stray; }, other);
        // Destroys at once rather than later, so the owner is surely gone when the event fires.
        GameObject::DestroyImmediate(other);
    }
    auto clip = Clip("hit", 1, false);
    clip->AddEvent(0.5f, "OnImpact");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Hit", clip);
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->Update(1);
    EXPECT_EQ(l->Count("OnImpact"), 1);
    EXPECT_EQ(stray, 0);
}

TEST_F(AnimTest, HandlerMayPlayAnotherStateDuringTheEvent) {
    GameObject* go = Character();
    auto clip = Clip("hit", 1, false, 5);
    clip->AddEvent(0.5f, "OnImpact");
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddState("Hit", clip);
    ctrl->AddState("Idle", Clip("idle", 1, true, -1));
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    // Changes the state from inside the update that is raising the event, so the animator must
    // cope with its current state being replaced at that point.
    AnimationEventHandlers::For(*go).Add("OnImpact", [an] { an->Play("Idle"); });
    an->Update(0.6f);
    EXPECT_EQ(an->GetCurrentState(0), "Idle");
    an->Update(0.5f);
    // Idle starts at 0 and gets only the second update: -1 * 0.5 = -0.5. Carrying over the 0.1 s
    // left after the event would give -0.6.
    EXPECT_NEAR(Arm(go)->localPosition().x, -0.5f, 1e-3f);
}

// ------------------------------------------------------------ enable, overrides

TEST_F(AnimTest, DisabledAnimatorFreezesPoseAndKeepsTriggersForLater) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("GoodJob", AnimatorParameterType::Trigger);
    ctrl->AddState("Idle", Clip("idle", 1, true, 1));
    ctrl->AddState("GoodJob", Clip("good", 1, false, 7));
    ctrl->AddTransition("Idle", "GoodJob").When("GoodJob");
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    Engine::Frame(0.1);
    EXPECT_NEAR(Arm(go)->localPosition().x, 0.1f, 1e-3f);
    an->setEnabled(false);
    Arm(go)->setLocalPosition(Vec3(0, -3, 0));  // physics owns the part now
    // Nothing consumes the trigger while the animator is disabled, so it must still be set when it
    // is enabled again.
    an->SetTrigger("GoodJob");
    for (int i = 0; i < 5; ++i) Engine::Frame(0.1);
    // All three coordinates are compared, so one pose written during these frames would be
    // noticed.
    EXPECT_EQ(Arm(go)->localPosition(), Vec3(0, -3, 0));
    EXPECT_EQ(an->GetCurrentState(0), "Idle");
    an->setEnabled(true);
    Engine::Frame(0.1);
    EXPECT_EQ(an->GetCurrentState(0), "GoodJob");
    // The waiting trigger is taken before the advance, so this one frame already plays 0.1 s of
    // the new clip: 7 * 0.1 = 0.7.
    EXPECT_NEAR(Arm(go)->localPosition().x, 0.7f, 1e-3f);
}

TEST_F(AnimTest, OverrideControllerSwapsClipsByName) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Move", AnimatorParameterType::Bool);
    ctrl->AddState("Idle", Clip("Idle", 1, true, 1));
    ctrl->AddState("Walk", Clip("Walk", 1, true, 2));
    ctrl->AddTransition("Idle", "Walk").When("Move");
    auto dancing = std::make_shared<AnimatorOverrideController>(ctrl);
    // The key is the name of the clip to replace, not that of its replacement; states and
    // transitions still come from the wrapped controller.
    dancing->Set("Idle", Clip("Dance", 1, true, 9));
    auto* an = go->AddComponent<Animator>();
    an->setRuntimeAnimatorController(ctrl);
    an->SetBool("Move", true);
    // Swapping controllers on a live animator must keep parameter values, or every change of clips
    // would reset the character's logic.
    an->setRuntimeAnimatorController(dancing);
    EXPECT_TRUE(an->GetBool("Move")) << "parameters carry over";
    an->SetBool("Move", false);
    an->Update(0.5f);
    EXPECT_EQ(an->GetCurrentState(0), "Idle");
    // 9 * 0.5 = 4.5 comes from the replacement; the original Idle would give 0.5.
    EXPECT_NEAR(Arm(go)->localPosition().x, 4.5f, 1e-3f);
    an->SetBool("Move", true);
    an->Update(0.5f);
    EXPECT_EQ(an->GetCurrentState(0), "Walk");
    EXPECT_NEAR(Arm(go)->localPosition().x, 1.0f, 1e-3f) << "clips without an override stay";
}

TEST_F(AnimTest, UnknownParametersAreIgnored) {
    GameObject* go = Character();
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Move", AnimatorParameterType::Bool);
    ctrl->AddState("Idle", Clip("Idle", 1, true));
    auto* an = go->AddComponent<Animator>();
    // With no controller there is no parameter to hold the value, and it is not kept for later:
    // Move still reads false below.
    an->SetBool("Move", true);  // no controller yet
    an->setRuntimeAnimatorController(ctrl);
    an->SetBool("Nope", true);
    // The name exists but the type is wrong. NaN converts to true, so a value stored regardless of
    // type would be seen when Move is read.
    an->SetFloat("Move", std::nanf(""));
    EXPECT_FALSE(an->GetBool("Nope"));
    EXPECT_FALSE(an->GetBool("Move"));
    EXPECT_FALSE(an->HasParameter("Nope"));
}

// ------------------------------------------------------------ legacy player

TEST_F(AnimTest, LegacyAnimationPlaysStopsAndEnds) {
    GameObject* go = Character();
    auto* l = go->AddComponent<Listener>();
    auto pop = Clip("Pop", 0.5f, false, 2);
    // Placed exactly at the clip's end, so the player must raise it before it stops.
    pop->AddEvent(0.5f, "OnEnd");
    auto spin = Clip("Spin", 1, true, 1);
    auto* anim = go->AddComponent<LegacyAnimation>();
    anim->AddClip(pop);
    anim->AddClip(spin);
    // Adding clips starts nothing by itself.
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_TRUE(anim->Play("Pop"));
    EXPECT_TRUE(anim->IsPlaying("Pop"));
    Engine::Frame(0.25);
    EXPECT_NEAR(Arm(go)->localPosition().x, 1, 1e-3f);
    // 0.55 s passes the 0.5 s length: the arm rests on the last key and playback ends.
    Engine::Frame(0.3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(Arm(go)->localPosition().x, 2, 1e-3f);
    EXPECT_EQ(l->Count("OnEnd"), 1);
    anim->Play("Spin");
    // 2.5 s is more than two passes of a looping clip, which must not end by itself.
    for (int i = 0; i < 25; ++i) Engine::Frame(0.1);
    EXPECT_TRUE(anim->IsPlaying("Spin"));
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    // An unknown clip is reported through the return value.
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(AnimTest, LegacyAnimationPlaysItsDefaultClipAutomatically) {
    GameObject* go;
    {
        // The clip is assigned after the component is added, so both are done inside the scope,
        // and the automatic start comes with the clip already in place.
        BuildScope s;
        go = Character();
        auto* anim = go->AddComponent<LegacyAnimation>();
        anim->clip = Clip("Idle", 1, true, 3);
    }
    Engine::Frame(0.25);
    Engine::Frame(0.25);
    EXPECT_TRUE(go->GetComponent<LegacyAnimation>()->isPlaying());
    // 3 * 0.5 = 1.5, so the first frame counts in full and no time is lost on starting.
    EXPECT_NEAR(Arm(go)->localPosition().x, 1.5f, 1e-3f);
}


// Parts that are switched off (the hand's skins not worn) need no pose, but
// once shown again they must stand exactly as if they had been animated all
// along, and the events must not have stopped. Each case runs twins, one with
// its parts shown throughout, one with them hidden for a while.
TEST_F(AnimTest, HiddenPartsStandAsIfAnimatedAllAlongWhenShownAgain) {
    auto idle = std::make_shared<AnimationClip>("idle", 0.7f, true);
    idle->AddPosition("Arm", 0, Vec3(0)).AddPosition("Arm", 0.35f, Vec3(1, 0.5f, 0)).AddPosition("Arm", 0.7f, Vec3(0));
    idle->AddEvent(0.2f, "OnImpact");
    // Turns only the hand: mixed with idle, what the hand held before counts.
    auto wave = std::make_shared<AnimationClip>("wave", 0.9f, true);
    wave->AddRotation("Arm/Hand", 0, Quat(1, 0, 0, 0)).AddRotation("Arm/Hand", 0.9f, AngleAxis(170, Vec3(0, 1, 0)));
    struct Case {
        const char* name;
        // A factory, so each case builds its own controller around the shared clips.
        std::function<std::shared_ptr<AnimatorController>()> controller;
        std::function<void(Animator&)> whileHidden;  // done to both twins on the last hidden frame
    };
    const Case cases[] = {
        {"one looping state",
         [&] {
             auto c = std::make_shared<AnimatorController>();
             c->AddState("Idle", idle);
             return c;
         },
         [](Animator&) {}},
        {"a fade that starts while hidden",
         [&] {
             auto c = std::make_shared<AnimatorController>();
             c->AddParameter("Go", AnimatorParameterType::Trigger);
             c->AddState("Idle", idle);
             c->AddState("Wave", wave);
             c->AddTransition("Idle", "Wave").When("Go").duration = 0.05f;
             return c;
         },
         [](Animator& a) { a.SetTrigger("Go"); }},
        {"a second layer at half weight",
         [&] {
             auto c = std::make_shared<AnimatorController>();
             c->AddState("Idle", idle);
             // At half weight the hand's result depends on the pose beneath, so an error in what
             // was held while hidden would show in the mix.
             c->AddLayer("Hand").defaultWeight = 0.5f;
             c->AddState("Wave", wave, 1);
             return c;
         },
         [](Animator&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* shown = Character();
        GameObject* hidden = Character();
        auto* a = shown->AddComponent<Animator>();
        auto* b = hidden->AddComponent<Animator>();
        auto* la = shown->AddComponent<Listener>();
        auto* lb = hidden->AddComponent<Listener>();
        // The twins share one controller, while current state, time and triggers belong to each
        // animator; that is why whileHidden is applied to both.
        const auto ctrl = c.controller();
        a->setRuntimeAnimatorController(ctrl);
        b->setRuntimeAnimatorController(ctrl);
        // Divides neither 0.7 nor 0.9 evenly, so frames fall between keys and loop ends.
        const float dt = 0.013f;
        for (int i = 0; i < 20; ++i) a->Update(dt), b->Update(dt);
        // Switching off the arm hides the hand below it too. The 20 frames before have already
        // given both a pose, which is stale by the time they return.
        Arm(hidden)->gameObject().SetActive(false);
        for (int i = 0; i < 90; ++i) {
            // Set before the update, so a fade begins on the last hidden frame and is still new
            // when the parts come back.
            if (i == 89) c.whileHidden(*a), c.whileHidden(*b);
            a->Update(dt), b->Update(dt);
        }
        Arm(hidden)->gameObject().SetActive(true);
        // The first frame matters most: the pose must be right at once and not catch up over
        // several frames.
        for (int i = 0; i < 3; ++i) {
            a->Update(dt), b->Update(dt);
            const Transform* armA = Arm(shown);
            const Transform* armB = Arm(hidden);
            const Transform* handA = shown->transform().Find("Arm/Hand");
            const Transform* handB = hidden->transform().Find("Arm/Hand");
            EXPECT_NEAR(glm::length(armA->localPosition() - armB->localPosition()), 0, 1e-6f) << "frame " << i;
            // A quaternion and its negative are the same rotation, so the absolute value of the
            // dot product is compared with 1.
            EXPECT_NEAR(std::abs(glm::dot(handA->localRotation(), handB->localRotation())), 1, 1e-6f) << "frame " << i;
        }
        // The run lasts about 1.47 s and passes the event at 0.2 and 0.9 s. Without this floor,
        // two silent twins would pass the equality check below.
        EXPECT_GE(la->Count("OnImpact"), 2);
        EXPECT_EQ(la->Count("OnImpact"), lb->Count("OnImpact")) << "events go on while the parts are hidden";
        EXPECT_EQ(a->GetCurrentState(0), b->GetCurrentState(0));
    }
}

} // namespace
