// Sequences: placement on the timeline, callbacks at their times, loops,
// nesting, and control through the sequence or its target.
#include <string>
#include <vector>

#include "TweenTestUtil.h"

using namespace engine;
using namespace tween_test;

namespace {

// Checks that a sequence runs its tweens, pauses and callbacks at the right points of its
// timeline, and that loops, restarts, completion and the death of a target reach what it contains.
// Tests build tweens with Channel or on a Transform, add them to a Sequence, advance the clock and
// compare the values with fractions worked out by hand. Channel tweens are linear and each drives
// one component of the shared vector v, so overlapping placements can be read side by side. They
// carry no target, so a sequence made of them belongs to no object.
class SequenceTest : public TweenFixture {
protected:
    Vec4 v{0};  // four independent channels
    TweenHandle Channel(int i, float end, float duration) {
        return Tween::To(
                   nullptr, [this, i] { return v[i]; }, [this, i](float x) { v[i] = x; }, end, duration)
            .SetEase(Ease::Linear);
    }
};

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsPlaceTweensOnTheTimeline) {
    double calledAt = -1;
    Sequence s = Tween::NewSequence();
    s.Append(Channel(0, 1, 1.0f))        // 0 .. 1
        .Append(Channel(1, 1, 0.5f))     // 1 .. 1.5
        .Join(Channel(2, 1, 0.25f))      // 1 .. 1.25
        .Insert(0.25f, Channel(3, 1, 0.5f))  // 0.25 .. 0.75
        .AppendInterval(0.5f)
        .AppendCallback([&] { calledAt = Time::time(); });  // 2.0
    // The appended parts give 1 + 0.5 + 0.5 = 2. The joined and inserted tweens end inside that
    // span and the callback takes no time, so none of them lengthens it.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Seconds(0.5);
    EXPECT_TRUE(Near(Vec3(v), {0.5f, 0, 0}, 1e-5f));
    // The inserted tween began at 0.25 and lasts 0.5, so at 0.5 it is half done, independent of
    // the appended tween running beside it.
    EXPECT_FLOAT_EQ(v[3], 0.5f);
    // Join uses the start of the tween appended before it, so both begin at 1. After 0.125 s, one
    // is 0.125 / 0.5 = 0.25 along and the other 0.125 / 0.25 = 0.5.
    Seconds(0.625);  // 1.125
    EXPECT_TRUE(Near(Vec3(v), {1, 0.25f, 0.5f}, 1e-5f));
    EXPECT_FLOAT_EQ(v[3], 1.0f);
    Seconds(0.75);  // 1.875
    EXPECT_TRUE(Near(Vec3(v), {1, 1, 1}, 1e-5f));
    // The interval holds the callback back until 2.0, although every tween has finished by 1.5.
    EXPECT_LT(calledAt, 0);
    Seconds(0.125);
    // Exact comparison works because the frame step is a binary fraction, so adding it up brings
    // no rounding error.
    EXPECT_DOUBLE_EQ(calledAt, 2.0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbacksRunAtTheirTimesAndPrependShiftsEverything) {
    std::vector<std::pair<std::string, double>> log;
    // Builds a callback that records a label and the time of the call. The log is held by
    // reference and must outlive the sequence; the label is a copied pointer to a string literal,
    // which stays valid.
    auto note = [&](const char* what) { return [&log, what] { log.emplace_back(what, Time::time()); }; };
    Sequence s = Tween::NewSequence();
    // Before the prepends, the tween spans 0 to 0.5 with callbacks at 0, 0.25 and 0.5. Prepending
    // the interval and then the tween moves everything by 0.5 + 0.25 = 0.75, including callbacks
    // placed at fixed times.
    s.Append(Channel(0, 1, 0.5f).OnComplete(note("tween done")))
        .InsertCallback(0.25f, note("quarter"))
        .InsertCallback(0, note("zero"))
        .AppendCallback(note("end"))
        .PrependInterval(0.5f)
        .Prepend(Channel(1, 1, 0.25f));
    s.OnComplete(note("sequence done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Seconds(2);
    const std::vector<std::pair<std::string, double>> expected = {
        {"zero", 0.75},       {"quarter", 1.0},        {"tween done", 1.25},
        {"end", 1.25},        {"sequence done", 1.25}};
    ASSERT_EQ(log.size(), expected.size());
    // Three entries share the time 1.25, so their order is checked too: first the tween's own
    // completion, then the appended callback, then the sequence's completion.
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-9) << log[i].first;
    }
    EXPECT_FLOAT_EQ(v[1], 1.0f);
}

TEST_F(SequenceTest, EachStepStartsWhereThePreviousEnded) {
    Transform* t = NewTransform();
    Sequence s = Tween::NewSequence();
    // The second tween has to read its start value when its turn comes. It then runs from 1.2 to
    // 1.0 and stands at 1.1 halfway; a start value read at creation would have been 1.0, with no
    // movement at all.
    s.Append(Tween::Scale(t, 1.2f, 0.25f).SetEase(Ease::Linear)).Append(Tween::Scale(t, 1.0f, 0.125f).SetEase(Ease::Linear));
    Seconds(0.25 + 0.0625);
    EXPECT_NEAR(t->localScale().x, 1.1f, 1e-5f);
    // A large step over both still leaves the object at the last end value.
    Transform* u = NewTransform("u");
    Tween::NewSequence()
        .Append(Tween::LocalMoveX(u, 5, 0.25f))
        .Append(Tween::LocalMoveX(u, -2, 0.25f).SetRelative());
    // The first step crosses the boundary at 0.25 and the second passes the end at 0.5. The
    // relative tween must still begin from the finished value: 5 - 2 = 3.
    Engine::Frame(0.3);
    Engine::Frame(0.3);
    EXPECT_FLOAT_EQ(u->localPosition().x, 3.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStartWithCallbacksEachLoop) {
    int calls = 0, steps = 0;
    Sequence s = Tween::NewSequence();
    // One loop lasts 1 s, with the callback in its middle at 0.5. After 1.25 s the second loop is
    // at 0.25, so it has not reached its callback yet.
    s.Append(Channel(0, 1, 0.5f)).AppendCallback([&] { ++calls; }).AppendInterval(0.5f);
    s.SetLoops(3).OnStepComplete([&] { ++steps; });
    Seconds(1.25);
    EXPECT_FLOAT_EQ(v[0], 0.5f);  // a quarter second into the second loop
    EXPECT_EQ(calls, 1);
    // 3.25 s is past all three loops. The channel keeps its end value of 1 instead of being reset
    // after the last one.
    Seconds(2);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackToItsStart) {
    Sequence s = Tween::NewSequence();
    s.Append(Channel(0, 1, 0.5f)).Append(Channel(1, 1, 0.5f));
    s.SetLoops(2, LoopType::Yoyo);
    // The timeline is 1 s long, so 1.25 s reads it at 0.75 on the way back: halfway through the
    // second tween, with the first still complete.
    Seconds(1.25);  // back a quarter: the second channel rewinds first
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[0], 1.0f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    Seconds(0.5);
    EXPECT_EQ(Vec3(v), Vec3(0));
}

TEST_F(SequenceTest, EndlessIdlePulseKeepsItsShape) {
    Transform* t = NewTransform();
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Scale(t, 1.15f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 0.85f, 0.125f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.125f).SetEase(Ease::Linear))
        .AppendInterval(1.0f);
    s.SetLoops(-1).SetUpdate(true);
    Time::setTimeScale(0);  // runs in real time
    // The four waits add up to the loop length of 1.5 s. They sample the middle of each scale
    // tween and then the end of the interval: 1 to 1.15 gives 1.075, 1.15 to 0.85 gives 1.0, and
    // 0.85 to 1 gives 0.925. Start values that drifted between loops would show from the second
    // pass on.
    for (int loop = 0; loop < 4; ++loop) {
        Seconds(0.125);
        EXPECT_NEAR(t->localScale().x, 1.075f, 1e-5f) << "loop " << loop;
        Seconds(0.1875);
        EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
        Seconds(0.125);
        EXPECT_NEAR(t->localScale().x, 0.925f, 1e-5f);
        Seconds(1.0625);
        EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
    }
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, RestartAndPauseAtTheStartRestoresTheFirstValues) {
    Transform* card = NewTransform();
    Sequence s = Tween::NewSequence();
    s.Append(Tween::Scale(card, 1.05f, 0.25f)).Append(Tween::Scale(card, 1.0f, 0.25f)).AppendInterval(0.25f);
    s.SetLoops(-1);
    Seconds(0.125);
    EXPECT_GT(card->localScale().x, 1.0f);
    // Restart sets the sequence playing, so the pause has to come second. The first scale value
    // must be back as soon as these calls return, before another frame runs.
    s.Restart();
    s.Pause();
    EXPECT_FLOAT_EQ(card->localScale().x, 1.0f);
    Seconds(1);
    EXPECT_FLOAT_EQ(card->localScale().x, 1.0f);
    s.Play();
    Seconds(0.125);
    EXPECT_GT(card->localScale().x, 1.0f);
}

TEST_F(SequenceTest, NestedTweensKeepTheirOwnCallbacksAndDelays) {
    int childStarts = 0, childCompletes = 0;
    Sequence inner = Tween::NewSequence();
    inner.Append(Channel(1, 1, 0.25f)).AppendCallback([&] { v[2] = 9; });
    Sequence s = Tween::NewSequence();
    // The delay counts towards the length: 0.25 + 0.5 for the tween and 0.25 for the inner
    // sequence give 1. The tween itself therefore runs from 0.25 to 0.75.
    s.Append(Channel(0, 1, 0.5f).SetDelay(0.25f).OnStart([&] { ++childStarts; }).OnComplete([&] { ++childCompletes; }))
        .Append(inner);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Seconds(0.125);
    EXPECT_EQ(childStarts, 0);  // still in its delay inside the sequence
    Seconds(0.375);
    EXPECT_EQ(childStarts, 1);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    Seconds(0.375);  // 0.875
    EXPECT_EQ(childCompletes, 1);
    // The inner sequence starts at 0.75, so at 0.875 its 0.25 s tween is halfway.
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    Seconds(0.25);
    EXPECT_FLOAT_EQ(v[2], 9.0f);
    EXPECT_FALSE(inner.IsActive());  // died with its parent
}

TEST_F(SequenceTest, SequenceBelongsToItsFirstTargetAndDiesWithIt) {
    GameObject* go = GameObject::Create("panel");
    Transform* t = &go->transform();
    int kills = 0, ends = 0;
    Sequence a = Tween::NewSequence();
    a.Append(Tween::Scale(t, 2, 1)).AppendCallback([&] { ++ends; });
    a.OnKill([&] { ++kills; });
    Seconds(0.25);
    // No target was set on the sequence, so it takes the one of its first tween. The count is 1
    // because the sequence is killed as a unit and the nested tween is not counted.
    EXPECT_EQ(Tween::Kill(t), 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(ends, 0);

    Sequence b = Tween::NewSequence();
    b.Append(Tween::Scale(t, 2, 1)).AppendCallback([&] { ++ends; });
    b.OnKill([&] { ++kills; });
    Seconds(0.25);
    // Destroying the object ends the sequence without OnKill or the remaining callback, so the
    // counters keep the values from the first half.
    GameObject::Destroy(go);
    Seconds(1.5);
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(kills, 1);  // silent
    EXPECT_EQ(ends, 0);
}

TEST_F(SequenceTest, ANestedTweenWhoseTargetDiesDropsOutAndTheRestPlaysOn) {
    GameObject* doomed = GameObject::Create("doomed");
    Transform* keep = NewTransform("keep");
    int doomedCallbacks = 0;
    bool done = false;
    Sequence s = Tween::NewSequence();
    // The explicit null target is essential. Otherwise the sequence would belong to the doomed
    // transform, its first target, and end with it instead of playing on.
    s.Append(Tween::LocalMoveX(&doomed->transform(), 5, 1).OnComplete([&] { ++doomedCallbacks; }))
        .Join(Tween::LocalMoveX(keep, 5, 1).SetEase(Ease::Linear))
        .SetTarget(nullptr);
    s.OnComplete([&] { done = true; });
    Seconds(0.25);
    GameObject::Destroy(doomed);
    Seconds(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(doomedCallbacks, 0);
    EXPECT_FLOAT_EQ(keep->localPosition().x, 5.0f);
}

TEST_F(SequenceTest, CompletingASequenceRunsEverythingLeft) {
    std::vector<int> order;
    Sequence s = Tween::NewSequence();
    s.Append(Channel(0, 3, 1).OnComplete([&] { order.push_back(1); }))
        .AppendCallback([&] { order.push_back(2); })
        .Append(Channel(1, 4, 1).OnComplete([&] { order.push_back(3); }));
    s.OnComplete([&] { order.push_back(4); });
    Seconds(0.5);
    // At 0.5 the first tween is still running. Complete applies the rest in timeline order before
    // it returns, with the sequence's own callback last.
    s.Complete();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(v[0], 3.0f);
    EXPECT_FLOAT_EQ(v[1], 4.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackOnlySequenceAndKillFromInside) {
    int calls = 0;
    // A sequence with nothing but a callback has zero length, so its first frame both runs the
    // callback and finishes it.
    Tween::NewSequence().AppendCallback([&] { ++calls; });
    Frames(1);
    EXPECT_EQ(calls, 1);

    Sequence s = Tween::NewSequence();
    // The kill happens inside the sequence's own update. The channel stays at its value for 0.5,
    // and the callback at the end must not run, so calls keeps the 1 from above.
    s.Append(Channel(0, 1, 1)).InsertCallback(0.5f, [&] { s.Kill(); }).AppendCallback([&] { ++calls; });
    Seconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ATweenPlacedInASequenceNoLongerRunsOnItsOwn) {
    TweenHandle child = Channel(0, 1, 0.5f);
    Sequence s = Tween::NewSequence();
    // On its own the child would be finished after 0.5 s. Inside the sequence it waits for the
    // interval and runs from 1 to 1.5, so it is halfway at 1.25.
    s.AppendInterval(1).Append(child);
    Seconds(0.75);
    EXPECT_FLOAT_EQ(v[0], 0.0f);
    EXPECT_EQ(Tween::PlayingCount(), 1);  // only the sequence
    Seconds(0.5);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
}

} // namespace
