// Timing, loops, callbacks, control, targets and handles of single tweens.
#include <string>
#include <vector>

#include "TweenTestUtil.h"
#include "platform/core/Component.h"
#include "platform/tween/TweenSystem.h"

using namespace engine;
using namespace tween_test;

namespace {

// Checks a single tween from creation to death: timing, easing, loops, callbacks, control through
// handles, targets and ids, and changes made from inside callbacks. FloatTo animates the fixture's
// value through a getter and a setter without a target; tests about ownership use Transforms or
// Marker components instead. A test sets a tween up through its handle, advances the clock, then
// reads the value and its counters. Callbacks hold locals by reference, so those must outlive the
// frames that may call them. Default ease and time scales are shared by the tweens, so a test that
// changes them affects everything it runs afterwards.
class TweenTest : public TweenFixture {
protected:
    float value = 0;
    TweenHandle FloatTo(float end, float duration) {
        return Tween::To(
            nullptr, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

// An empty component is enough to serve as a target that can be destroyed separately from its game
// object.
struct Marker : Component {};

TEST_F(TweenTest, LinearMoveReachesItsEndExactlyAndCompletesOnce) {
    Transform* t = NewTransform();
    t->setLocalPosition({1, 0, 0});
    int completes = 0, kills = 0;
    TweenHandle h = Tween::LocalMove(t, {5, 2, 0}, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++completes; })
                        .OnKill([&] { ++kills; });
    Seconds(0.25);
    // A quarter of the way from (1, 0, 0) to (5, 2, 0) adds (1, 0.5, 0).
    EXPECT_TRUE(Near(t->localPosition(), {2, 0.5f, 0}, 1e-5f));
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    // This goes 0.25 s past the end. The overshoot must not carry the position further or complete
    // the tween a second time, so the tolerance for the final position is 0.
    Seconds(1.0);
    EXPECT_TRUE(Near(t->localPosition(), {5, 2, 0}, 0));
    EXPECT_EQ(completes, 1);
    // Completion kills the tween by default, so OnKill follows OnComplete and the handle becomes
    // inactive.
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
    FloatTo(8, 1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 6.0f);  // 8 × OutQuad(0.5)
    // Without this the first tween, still half way, would go on writing to the same value as the
    // second.
    Tween::KillAll();
    Tween::SetDefaultEase(Ease::InQuad);
    // The start is read from value when the tween begins, so it has to be back at 0 for the
    // expected 8 × 0.5 × 0.5 = 2.
    value = 0;
    FloatTo(8, 1);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(TweenTest, DelayWaitsThenStartsFromTheValueAtThatMoment) {
    int starts = 0;
    FloatTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
    Seconds(0.25);
    EXPECT_EQ(starts, 0);
    value = 4;  // changed during the delay: the tween begins from here
    // The delay ends exactly here. The tween has started and read its start value but has not
    // moved yet.
    Seconds(0.25);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(value, 4.0f);
    // Half of the way from 4 to 10 is 7. Had the start been read at creation, the result would be
    // 5.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 7.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(starts, 1);
}

// One row of the loop table: how the tween loops, how long it is run, and what must be seen at
// that moment.
struct LoopCase {
    LoopType type;
    // A negative count means that the tween loops without end.
    int loops;
    // Seconds to run before checking. With loops of 1 s, the whole part is the number of finished
    // loops and the fraction is the progress in the current one.
    double at;
    float expected;
    // Finished loops, the last one included, so a completed tween has as many as it has loops.
    int stepCompletes;
    bool completed;
};

// Builds readable test names. Negative counts are spelled out because a minus sign is not allowed
// in a GoogleTest name, and the index keeps rows with the same type and count apart.
std::string LoopCaseName(const ::testing::TestParamInfo<LoopCase>& info) {
    // The names are looked up by the enum's numeric value, so their order must follow that of
    // LoopType.
    static const char* const names[] = {"Restart", "Yoyo", "Incremental"};
    const std::string loops = info.param.loops < 0 ? "endless" : std::to_string(info.param.loops);
    return std::string(names[static_cast<int>(info.param.type)]) + "_" + loops + "_" + std::to_string(info.index);
}

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, ValueAndCallbacksFollowTheLoopType) {
    const LoopCase& c = GetParam();
    int steps = 0, completes = 0;
    // Must be set before the tween first runs, since that is when the start value is read.
    value = 1;
    TweenHandle h = FloatTo(3, 1)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; });
    Seconds(c.at);
    // Incremental at 2.5 s: two loops have moved the start from 1 to 5, and half a loop adds 1,
    // giving 6. Yoyo at 51.25 s: after an odd number of loops it runs back from 3, and a quarter
    // of 2 leaves 2.5.
    EXPECT_NEAR(value, c.expected, 1e-5f);
    EXPECT_EQ(steps, c.stepCompletes);
    EXPECT_EQ(completes, c.completed ? 1 : 0);
    // An endless tween stays active however long it runs; the others end with their last loop.
    EXPECT_EQ(h.IsActive(), !c.completed);
}

// A tween from 1 to 3 over 1 s.
INSTANTIATE_TEST_SUITE_P(Table, TweenLoops,
                         ::testing::Values(LoopCase{LoopType::Restart, 3, 1.25, 1.5f, 1, false},
                                           LoopCase{LoopType::Restart, 3, 3.5, 3.0f, 3, true},
                                           LoopCase{LoopType::Yoyo, 2, 1.25, 2.5f, 1, false},
                                           LoopCase{LoopType::Yoyo, 2, 2.5, 1.0f, 2, true},  // back home
                                           LoopCase{LoopType::Yoyo, 3, 3.0, 3.0f, 3, true},
                                           LoopCase{LoopType::Incremental, 3, 2.5, 6.0f, 2, false},
                                           LoopCase{LoopType::Incremental, 3, 4.0, 7.0f, 3, true},
                                           LoopCase{LoopType::Restart, -1, 50.25, 1.5f, 50, false},
                                           LoopCase{LoopType::Yoyo, -1, 51.25, 2.5f, 51, false}),
                         LoopCaseName);

TEST_F(TweenTest, RealTimeTweensRunWhilePausedAndScaledOnesStandStill) {
    Transform* scaled = NewTransform("scaled");
    Transform* real = NewTransform("real");
    Tween::LocalMoveX(scaled, 1, 1).SetEase(Ease::Linear);
    Tween::LocalMoveX(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    // Set after both tweens exist, which shows that the global time scale is applied frame by
    // frame and not fixed at creation.
    Time::setTimeScale(0);
    Seconds(0.5);
    EXPECT_EQ(scaled->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(real->localPosition().x, 0.5f);
    Time::setTimeScale(0.25f);  // slow motion stretches only the scaled one
    Seconds(0.5);
    // Half a second at a scale of 0.25 adds 0.125 to a tween that had stood still, while the
    // real-time one has had its full second.
    EXPECT_FLOAT_EQ(scaled->localPosition().x, 0.125f);
    EXPECT_FLOAT_EQ(real->localPosition().x, 1.0f);
}

TEST_F(TweenTest, OwnTimeScaleCanChangeWhileRunningAndGlobalScaleMultiplies) {
    // Unscaled, the value grows by 1 per second, so every expectation is the sum of seconds times
    // scale.
    TweenHandle h = FloatTo(10, 10).SetEase(Ease::Linear).SetTimeScale(2);
    Seconds(1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    h.SetTimeScale(0.5f);
    // A new scale affects just the time still to come: 2 so far plus 2 s × 0.5 gives 3.
    Seconds(2);
    EXPECT_FLOAT_EQ(value, 3.0f);
    Tween::SetGlobalTimeScale(4);
    // The two scales multiply to 0.5 × 4 = 2, which takes the value from 3 to 5. The handle goes
    // on reporting its own factor alone.
    Seconds(1);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FLOAT_EQ(h.TimeScale(), 0.5f);
}

TEST_F(TweenTest, PausePlayRewindRestartComplete) {
    int completes = 0;
    // With auto-kill off, the tween survives its completion, which the later Restart and Goto
    // depend on.
    TweenHandle h = FloatTo(10, 1).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completes; });
    Seconds(0.5);
    h.Pause();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_FALSE(h.IsPlaying());
    h.Play();
    Seconds(0.25);
    EXPECT_FLOAT_EQ(value, 7.5f);
    // Rewind writes the start value at once and leaves the tween paused, so the following half
    // second changes nothing.
    h.Rewind();
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FALSE(h.IsPlaying());
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 0.0f);
    // Unlike Rewind, Restart also sets the tween playing again.
    h.Restart();
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 5.0f);
    h.Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(h.IsActive());  // kept: auto-kill is off
    EXPECT_TRUE(h.IsComplete());
    h.Restart();
    Seconds(1.0);
    EXPECT_EQ(completes, 2);
    // Goto moves to 0.3 s and writes that value immediately. It works on a completed tween and
    // does not count as another completion.
    h.Goto(0.3f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completes, 2);
}

TEST_F(TweenTest, CompleteBeforeStartingJumpsToTheEndWithCallbacks) {
    std::vector<std::string> log;
    TweenHandle h = FloatTo(10, 1)
                        .SetDelay(5)
                        .SetLoops(2)
                        .OnStart([&] { log.push_back("start"); })
                        .OnStepComplete([&] { log.push_back("step"); })
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnKill([&] { log.push_back("kill"); });
    // The tween is still in its delay. Complete has to skip the wait, read the start value, go
    // through both loops and run the callbacks in their usual order, without a single frame.
    h.Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "complete", "kill"}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, EndlessTweenCompletesAtTheEndOfItsLoop) {
    int completes = 0;
    TweenHandle h = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completes; });
    EXPECT_TRUE(std::isinf(h.Duration()));
    // Three loops are done and the fourth is half way. An endless tween has no final loop, so
    // completing it goes to the end of the current one.
    Seconds(3.5);
    h.Complete();
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeSpeedBasedAndFromValues) {
    Transform* t = NewTransform();
    t->setLocalPosition({0, 2, 0});
    bool done = false;
    // The target is the start plus 3, so 5, and with speed-based timing the 6 is units per second:
    // 3 / 6 = 0.5 s. After 0.25 s it has risen 1.5 to 3.5.
    Tween::LocalMoveY(t, 3, 6).SetRelative().SetSpeedBased().SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Seconds(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().y, 3.5f);  // 6 units per second towards 5
    Seconds(0.25 + kDt);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(t->localPosition().y, 5.0f);

    Transform* s = NewTransform("s");
    // SetFrom replaces the start value and writes it right away, so the object does not show its
    // old scale until the first update. Halfway from 0 to 1.2 is 0.6.
    Tween::Scale(s, 1.2f, 0.25f).SetFrom(Vec3(0)).SetEase(Ease::Linear);
    EXPECT_TRUE(Near(s->localScale(), Vec3(0), 0));  // applied at once
    Seconds(0.125);
    EXPECT_TRUE(Near(s->localScale(), Vec3(0.6f), 1e-5f));
}

TEST_F(TweenTest, WorldMovesAndScalesOfAChild) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setLocalScale(Vec3(2));
    Transform* c = &GameObject::Create("c", &parent->transform())->transform();
    Tween::Move(c, {14, 4, 0}, 1).SetEase(Ease::Linear);
    Tween::ScaleX(c, 3, 1).SetEase(Ease::Linear);
    Seconds(0.5);
    // The child starts at its parent's position, so the world path runs from (10, 0, 0) to (14, 4,
    // 0). ScaleX changes the local x scale from 1 to 3 and leaves the other axes alone.
    EXPECT_TRUE(Near(c->position(), {12, 2, 0}, 1e-4f));
    EXPECT_TRUE(Near(c->localScale(), {2, 1, 1}, 1e-5f));
    Seconds(0.5);
    // The local end is the world offset (4, 4, 0) divided by the parent's scale of 2.
    EXPECT_TRUE(Near(c->localPosition(), {2, 2, 0}, 1e-4f));
}

TEST_F(TweenTest, GenericVectorAndColourTweens) {
    Vec2 v2(0);
    Vec4 colour(1, 1, 1, 1);
    Tween::To(nullptr, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(4, -4), 1).SetEase(Ease::Linear);
    Tween::To(nullptr, [&] { return colour; }, [&](Vec4 c) { colour = c; }, Vec4(1, 0, 0, 0), 1)
        .SetEase(Ease::Linear);
    Seconds(0.75);
    EXPECT_FLOAT_EQ(v2.x, 3.0f);
    EXPECT_FLOAT_EQ(v2.y, -3.0f);
    // Components running from 1 to 0 have a quarter left at 0.75 s. Red has the same start and end
    // and must stay at 1.
    EXPECT_FLOAT_EQ(colour.g, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.25f);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
}

TEST_F(TweenTest, CustomEaseFunctionAndCurve) {
    FloatTo(10, 1).SetEase([](float t) { return t * t * t; });
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 1.25f);
    float other = 0;
    // The curve rises from 0 to 1 over the first half with flat tangents at both keys, which makes
    // it symmetrical: at 0.25 it is exactly 0.5, and so the value is 5.
    Tween::To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 10.0f, 1.0f)
        .SetEase(EaseCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}}));
    Seconds(0.25);
    EXPECT_FLOAT_EQ(other, 5.0f);  // halfway along the rise, which ends at 0.5
}

TEST_F(TweenTest, ZeroDurationTweenAndDelayedCall) {
    int calls = 0;
    FloatTo(7, 0);
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    // One frame is enough for a tween without duration to write its end value. The same frame
    // already counts towards the delayed call.
    Frames(1);
    EXPECT_FLOAT_EQ(value, 7.0f);
    // About 0.42 s have passed, just short of the 0.5 s. After the pause in game time, another 0.2
    // s reaches it.
    Seconds(0.4);
    EXPECT_EQ(calls, 0);
    Time::setTimeScale(0);
    Seconds(1);
    EXPECT_EQ(calls, 0);  // game time stands still
    Time::setTimeScale(1);
    Seconds(0.2);
    EXPECT_EQ(calls, 1);
}

// ---- targets ----

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    Transform* a = NewTransform("a");
    Transform* b = NewTransform("b");
    int killed = 0, completed = 0;
    Tween::LocalMoveX(a, 1, 1).SetEase(Ease::Linear).OnKill([&] { ++killed; });
    Tween::Scale(a, 2, 1).OnKill([&] { ++killed; });
    Tween::LocalMoveX(b, 1, 1).SetEase(Ease::Linear);
    Seconds(0.5);
    EXPECT_TRUE(Tween::IsTweening(a));
    // The game object and its transform are the same target.
    EXPECT_EQ(Tween::Kill(&a->gameObject()), 2);
    EXPECT_EQ(killed, 2);
    EXPECT_FALSE(Tween::IsTweening(a));
    Seconds(0.25);
    // Killing without completing leaves the value where it was at half a second, while the other
    // object goes on to 0.75.
    EXPECT_FLOAT_EQ(a->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(b->localPosition().x, 0.75f);
    Tween::LocalMoveX(b, 9, 1).OnComplete([&] { ++completed; });
    // Both tweens on b move the same x. The result of 9 requires the end value of the later tween
    // to be written last.
    EXPECT_EQ(Tween::Kill(b, true), 2);  // completing first
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(b->localPosition().x, 9.0f);
}

TEST_F(TweenTest, PausePlayAndCompleteByTargetAndById) {
    Transform* a = NewTransform("a");
    Marker* m = a->gameObject().AddComponent<Marker>();
    Tween::LocalMoveX(a, 1, 1).SetEase(Ease::Linear);
    // The generic tween has no target of its own, so it gets the component here, and an id to be
    // addressed by as well.
    FloatTo(1, 1).SetTarget(m).SetEase(Ease::Linear).SetId(7);
    // The marker sits on the same game object, but its tween is not counted or paused along with
    // those of the transform.
    EXPECT_EQ(Tween::Pause(a), 1);  // a component is a target of its own
    Seconds(0.5);
    EXPECT_EQ(a->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(Tween::PauseById(7), 1);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(Tween::Play(a), 1);
    EXPECT_EQ(Tween::PlayById(7), 1);
    Seconds(0.25);
    // The transform's tween was paused from the start and has run for only 0.25 s. The other had
    // 0.5 s before its pause and 0.25 s after it.
    EXPECT_FLOAT_EQ(a->localPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_EQ(Tween::Complete(m), 1);
    EXPECT_FLOAT_EQ(value, 1.0f);
    // Ids may be strings as well as numbers. A killed tween no longer answers to its id, so the
    // second call finds nothing.
    FloatTo(5, 1).SetId("fade");
    EXPECT_EQ(Tween::KillById("fade"), 1);
    EXPECT_EQ(Tween::KillById("fade"), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutAnyCallback) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = &go->transform();
    int callbacks = 0;
    auto count = [&] { ++callbacks; };
    TweenHandle move = Tween::LocalMoveX(t, 10, 1).OnComplete(count).OnKill(count);
    Marker* m = GameObject::Create("owner")->AddComponent<Marker>();
    int sets = 0;
    // The getter returns a constant and the setter just counts, so a change in sets reveals any
    // later write on behalf of the destroyed component.
    TweenHandle generic = Tween::To(
                              m, [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 1.0f)
                              .OnKill(count);
    Transform* paused = NewTransform("paused");
    // A paused tween is not being advanced, but it still has to be removed when its target goes
    // away.
    Tween::Scale(paused, 3, 1).OnKill(count).Pause();
    Seconds(0.25);
    const int setsBefore = sets;
    GameObject::Destroy(go);
    GameObject::Destroy(&paused->gameObject());
    // Destroys the component alone; its game object stays. A component as target must end its
    // tween in this case too.
    GameObject::Destroy(m);
    int updatesAfter = 0;
    move.OnUpdate([&] { ++updatesAfter; });
    Frames(1);  // destroyed at the end of this frame
    Seconds(1);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(generic.IsActive());
    // Destruction takes effect at the end of the frame, so that frame may still update the tweens
    // once. Anything beyond it would be a call for a dead target.
    EXPECT_LE(sets, setsBefore + 1);
    EXPECT_LE(updatesAfter, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, TargetDestroyedImmediatelyInsideACallbackIsNotTouched) {
    GameObject* go = GameObject::Create("doomed");
    Transform* t = &go->transform();
    int laterCalls = 0;
    // Created before the scale tween and due while that is still running, so the transform
    // disappears in the middle of an update and not between frames.
    Tween::DelayedCall(0.25f, [&] { GameObject::DestroyImmediate(go); });
    Tween::Scale(t, 2, 1).OnUpdate([&] { ++laterCalls; });
    Seconds(0.25);
    // Taken right after the frame in which the object was destroyed; the count must not rise from
    // here on.
    const int before = laterCalls;
    Seconds(1);  // would crash or report here if the dead transform were used
    EXPECT_EQ(laterCalls, before);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ---- handles and reentrancy ----

TEST_F(TweenTest, HandlesStaySafeAfterDeathAndNeverReachANewerTween) {
    // A handle that was never given a tween must accept every call as a no-op. The chained setters
    // also have to return a usable handle.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    none.SetDelay(1).SetLoops(3).Pause();
    EXPECT_EQ(none.Elapsed(), 0.0f);

    TweenHandle old = FloatTo(1, 1);
    old.Kill();
    EXPECT_FALSE(old.IsActive());
    float other = 0;
    TweenHandle fresh = Tween::To(nullptr, [&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // Sharing the index shows that it does not identify a tween by itself, so a handle needs more
    // than the slot to recognize its own.
    EXPECT_EQ(fresh.Id().index, old.Id().index);  // the slot was reused...
    old.Kill();
    old.Pause();
    // If this reached the new tween, a time scale of 0 would stop it and the final value of 1
    // would not be reached.
    old.SetTimeScale(0);
    EXPECT_TRUE(fresh.IsPlaying());  // ...but the old handle cannot touch its new tween
    Seconds(1.0);
    EXPECT_FLOAT_EQ(other, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillRestartOrCreateTweens) {
    Transform* t = NewTransform();
    int kills = 0, updates = 0;
    TweenHandle self;
    // The handle is assigned before the first frame runs, so the callback captures it by reference
    // and finds it filled in.
    self = Tween::LocalMoveX(t, 10, 1).SetEase(Ease::Linear).OnUpdate([&] {
        if (++updates == 4) self.Kill();
    });
    self.OnKill([&] { ++kills; });
    Seconds(1);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(kills, 1);
    // The fourth update writes its value before the callback kills the tween, so four frames of
    // 1/64 s stay applied: 0.625.
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f * 4 / 64);

    // The route mover's pattern: on completion kill everything on the
    // object (the completing tween included) and start the next leg.
    int legs = 0;
    // The function refers to itself and the other locals by reference, so it has to outlive the
    // last leg that may call it.
    std::function<void()> nextLeg = [&] {
        Tween::Kill(t);
        // The first completion, at x = 0, starts a move to 1 and the second a move to 2. The third
        // starts nothing, so there are three calls and x ends at 2.
        if (++legs < 3) Tween::LocalMoveX(t, t->localPosition().x + 1, 0.5f).OnComplete(nextLeg);
    };
    Tween::LocalMoveX(t, 0, 0.5f).OnComplete(nextLeg);
    Seconds(2);
    EXPECT_EQ(legs, 3);
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.0f);

    // A callback replacing its own tween's callbacks, and restarting it.
    int restarts = 0;
    TweenHandle r;
    r = FloatTo(1, 0.25f).OnComplete([&] {
        // The first run counts once and installs the replacement, and the restarted run calls just
        // that one, giving 2. The running callback has to survive being replaced while it
        // executes.
        ++restarts;
        r.OnComplete([&] { ++restarts; });
    });
    // Needed for the restart below: with auto-kill on, the handle would be dead after the first
    // completion.
    r.SetAutoKill(false);
    Seconds(0.5);
    r.Restart();
    Seconds(0.5);
    EXPECT_EQ(restarts, 2);
}

TEST_F(TweenTest, ResetForTestsKillsEverythingSilently) {
    int calls = 0;
    TweenHandle h = FloatTo(1, 1).OnKill([&] { ++calls; }).OnComplete([&] { ++calls; });
    Tween::NewSequence().Append(FloatTo(2, 1));
    Seconds(0.5);
    // The count covers the plain tween, the sequence and the tween nested in it.
    EXPECT_EQ(Tween::ActiveCount(), 3);
    // Unlike an ordinary kill, the reset runs neither OnKill nor OnComplete, and the old handle
    // must notice that its tween is gone.
    Engine::ResetForTests();
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::DefaultEase(), Ease::OutQuad);
    FloatTo(3, 0.25f).SetEase(Ease::Linear);  // and works again afterwards
    Seconds(0.5);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, SystemRegistersItselfOnce) {
    // The engine runs the tweens: after ResetForTests no setup is needed.
    FloatTo(1, 0.5f).SetEase(Ease::Linear);
    Engine::Frame(0.25);
    EXPECT_FLOAT_EQ(value, 0.5f);
    // The frame above covered half of the 0.5 s and this call adds the other half, without going
    // through a frame. Had the system been registered twice, the first step would already have
    // reached 1.
    TweenSystem::Get().Update(0.25f, 0.25f);  // a direct update (benchmarks) steps the same clock
    EXPECT_FLOAT_EQ(value, 1.0f);
}

} // namespace
