/*
 * Runs all tweens from one pool. Each frame Update takes every root tween through its delay and
 * hands the remaining time to AdvanceTo, which walks the finished loops and calls Render; Render
 * eases the position and gives it to the plugin or, for a sequence, to RenderSequence, which
 * advances the children in the same way. Backward moves go through SilentGoto with callbacks
 * suppressed. Any callback may kill or jump the tween that is running, so steps return false once
 * the tween is dead or its epoch has changed, and callers must then stop. Busy guards hold back
 * slot reuse until the outermost call ends.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenInternal.h"

namespace engine {

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    // The static initializer runs once, so the system is added a single time however often Get is
    // called.
    static const bool registered = (Engine::AddSystem(&system), true);
    (void)registered;
    return system;
}

void TweenSystem::UpdateTweens() { Update(Time::deltaTime(), Time::unscaledDeltaTime()); }

void TweenSystem::Shutdown() { tween_detail::Core::Get().Shutdown(); }

void TweenSystem::Update(float scaledDelta, float unscaledDelta) {
    tween_detail::Core::Get().Update(scaledDelta, unscaledDelta);
}

namespace tween_detail {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

Core& Core::Get() {
    static Core core;
    TweenSystem::Get();  // the first tween registers the system
    return core;
}

// ---- pool ----

TweenData& Core::NewSlot() {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        // Slots are held by pointer, so a TweenData& stays valid when a callback creates tweens
        // and this vector grows.
        slots.push_back(std::make_unique<TweenData>());
    }
    TweenData& tw = *slots[index];
    tw.index = index;
    tw.generation = nextGeneration++;
    // Generation 0 means "no tween" in Find and marks a callback item in a sequence, so the
    // counter skips it when it wraps.
    if (nextGeneration == 0) nextGeneration = 1;
    tw.alive = true;
    tw.ease = defaultEase;
    return tw;
}

TweenId Core::Create(std::unique_ptr<Plugin> plugin, float duration, const Object* target) {
    TweenData& tw = NewSlot();
    tw.plugin = std::move(plugin);
    tw.duration = std::max(0.0f, duration);
    if (target) tw.target = target->Life();
    roots.push_back(tw.index);
    return {tw.index, tw.generation};
}

TweenId Core::CreateSequence() {
    TweenData& tw = NewSlot();
    tw.seq = std::make_unique<SequenceData>();
    // A sequence ignores defaultEase: easing its playhead would distort the timing of everything
    // placed on it.
    tw.ease = Ease::Linear;
    roots.push_back(tw.index);
    return {tw.index, tw.generation};
}

TweenData* Core::Find(TweenId id) {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    TweenData* tw = slots[id.index].get();
    return (tw->alive && tw->generation == id.generation) ? tw : nullptr;
}

// Runs when the last Busy ends. Cleared slots have alive false, so the pass over roots below also
// drops their indices. Both must happen together, or a reused slot could be listed in roots twice
// and advance twice per frame.
void Core::Flush() {
    if (!pendingFree.empty()) {
        for (uint32_t i : pendingFree) {
            // Clear the slot wholesale: plugin, sequence, callbacks go.
            *slots[i] = TweenData();
            // The fresh TweenData has index 0, so the slot's own number is put back.
            slots[i]->index = i;
            freeSlots.push_back(i);
        }
        pendingFree.clear();
    }
    if (rootsDirty) {
        std::erase_if(roots, [&](uint32_t i) {
            const TweenData& tw = *slots[i];
            return !tw.alive || tw.isChild;
        });
        rootsDirty = false;
    }
}

void Core::Shutdown() {
    // Silent: no callback runs while the world is being torn down.
    ++depth;
    for (auto& s : slots) {
        if (s->alive) {
            s->alive = false;
            // An advance still on the stack sees the changed epoch and stops when its callback
            // returns.
            ++s->epoch;
        }
    }
    --depth;
    // With tween code on the stack, callers still hold references into the slots, so they are only
    // marked dead and not freed.
    if (depth == 0) {
        slots.clear();
        freeSlots.clear();
        pendingFree.clear();
        roots.clear();
            rootsDirty = false;
    }
    defaultEase = Ease::OutQuad;
    globalTimeScale = 1;
}

// Counts nested and paused tweens too, unlike PlayingCount, which looks at running roots only.
int Core::ActiveCount() const {
    int n = 0;
    for (const auto& s : slots) n += s->alive ? 1 : 0;
    return n;
}

int Core::PlayingCount() const {
    int n = 0;
    for (uint32_t i : roots) {
        const TweenData& tw = *slots[i];
        n += (tw.alive && !tw.isChild && tw.playing && !tw.complete) ? 1 : 0;
    }
    return n;
}

// ---- the frame update ----

void Core::Update(float scaled, float unscaled) {
    Busy busy(*this);
    // Tweens made during this pass start with the next one.
    const size_t count = roots.size();
    // Callbacks may append to roots, but the Busy above keeps Flush from removing entries, so
    // indices below count stay valid. A tween killed or nested during the pass is still listed and
    // is skipped by the check below.
    for (size_t i = 0; i < count; ++i) {
        TweenData& tw = *slots[roots[i]];
        if (!tw.alive || tw.isChild) continue;
        if (tw.TargetDead()) {  // paused or not: nothing may touch it again
            Kill(tw, false);
            continue;
        }
        if (!tw.playing || tw.complete) continue;
        float dt = (tw.realTime ? unscaled : scaled) * tw.timeScale * globalTimeScale;
        if (!(dt > 0)) continue;
        if (tw.delayElapsed < tw.delay) {
            tw.delayElapsed += dt;
            if (tw.delayElapsed < tw.delay) continue;
            // Only the time beyond the delay moves the tween. With delay 0.5, 0.4 already elapsed
            // and dt 0.25, the sum is 0.65 and 0.15 goes to AdvanceTo.
            dt = tw.delayElapsed - tw.delay;
            tw.delayElapsed = tw.delay;
        }
        AdvanceTo(tw, tw.elapsed + dt);
    }
}

double Core::Total(const TweenData& tw) const {
    if (tw.loops < 0) return kInfinity;
    return static_cast<double>(tw.duration) * tw.loops;
}

// Length a child takes on the timeline, delay included: delay 0.5, duration 1 and 3 loops give
// 3.5. An endless child counts as one loop.
double Core::ChildSpan(const TweenData& c) const {
    return static_cast<double>(c.delay) + static_cast<double>(c.duration) * std::max(1, c.loops);
}

// Returns whether the caller may go on: false if the callback killed, restarted or otherwise
// jumped this tween. fn is taken by value so the function outlives a replacement made while it
// runs.
bool Core::Fire(TweenData& tw, Callback fn) {
    if (suppress > 0 || !fn || !*fn) return tw.alive;
    const uint32_t epoch = tw.epoch;
    (*fn)();
    return tw.alive && tw.epoch == epoch;
}

bool Core::FireWaypoint(TweenData& tw, int index) {
    if (suppress > 0 || !tw.extras || !tw.extras->onWaypoint) return tw.alive;
    const uint32_t epoch = tw.epoch;
    IndexCallback fn = tw.extras->onWaypoint;
    (*fn)(index);
    return tw.alive && tw.epoch == epoch;
}

float Core::EaseValue(const TweenData& tw, float t) const {
    if (tw.hasCustomEase && tw.extras) {
        if (tw.extras->customEase) return tw.extras->customEase(t);
        if (tw.extras->curve) return tw.extras->curve->Evaluate(t);
    }
    return EvaluateEase(tw.ease, t, tw.easeP1, tw.easeP2);
}

bool Core::Startup(TweenData& tw) {
    // Set before Capture and onStart, so a call back into this tween does not start it a second
    // time.
    tw.started = true;
    if (tw.seq) {
        // Nested tweens may have changed their delays or loops since placed.
        double end = tw.duration;
        for (const auto& item : tw.seq->items) {
            if (const TweenData* c = Find(item.child)) end = std::max(end, item.time + ChildSpan(*c));
        }
        tw.duration = static_cast<float>(end);
    } else if (tw.plugin) {
        if (!tw.plugin->Capture(tw)) {
            Kill(tw, false);
            return false;
        }
        if (tw.speedBased) {
            const float speed = tw.duration;
            // Until now duration held a speed. A change of 10 units at speed 5 becomes 2 seconds.
            // Magnitude is read after Capture, which resolves the start and end values.
            tw.duration = speed > 0 ? tw.plugin->Magnitude() / speed : 0.0f;
        }
    }
    return Fire(tw, tw.extras ? tw.extras->onStart : nullptr);
}

void Core::BeginLoop(TweenData& tw) {
    // Yoyo continues from where the last loop ended, so nothing is rewound.
    if (tw.loopType == LoopType::Yoyo) return;
    if (tw.seq) {
        RewindChildren(tw);
        tw.seq->lastTime = -1;
    } else if (tw.plugin) {
        tw.plugin->BeginLoop();
    }
}

void Core::RewindChildren(TweenData& tw) {
    // Latest first, so the values left behind are those of the timeline's start.
    auto& items = tw.seq->items;
    // Rewinding applies old values through Render, and suppress keeps the children's callbacks
    // quiet meanwhile.
    ++suppress;
    for (size_t i = items.size(); i-- > 0;) {
        TweenData* c = Find(items[i].child);
        if (!c) continue;
        if (c->started) SilentGoto(*c, 0);
        // Reset by hand even after SilentGoto, which leaves a zero-length child with several loops
        // at its last loop. A child still marked complete would be skipped by the next forward
        // RenderSequence.
        c->complete = false;
        c->completedLoops = 0;
        c->elapsed = 0;
        if (c->seq) RewindChildren(*c), c->seq->lastTime = -1;
        else if (c->plugin) c->plugin->BeginLoop();
    }
    --suppress;
}

bool Core::Render(TweenData& tw, int loop, double pos) {
    if (tw.TargetDead()) {
        Kill(tw, false);
        return false;
    }
    const double d = tw.duration;
    // A zero-length tween has no position to divide, so it shows its end value.
    float t = d > 0 ? static_cast<float>(std::clamp(pos / d, 0.0, 1.0)) : 1.0f;
    // Odd Yoyo loops run backwards. The mirroring comes before the ease, so the way back retraces
    // the same curve: with duration 2, position 0.5 in loop 1 gives t = 0.75.
    if (tw.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    const uint32_t epoch = tw.epoch;
    if (tw.seq) {
        const float e = tw.ease == Ease::Linear && !tw.hasCustomEase ? t : EaseValue(tw, t);
        // An ease may move the sequence's playhead backwards or past its ends, which
        // RenderSequence handles by comparing with the previous playhead.
        return RenderSequence(tw, static_cast<double>(e) * d) && tw.alive && tw.epoch == epoch;
    }
    if (!tw.plugin) return true;
    const int k = tw.loopType == LoopType::Incremental ? loop : 0;
    if (!tw.plugin->Apply(tw, EaseValue(tw, t), k)) {
        // Apply may already have led to this tween being killed; otherwise its object is gone and
        // the tween ends without onKill.
        if (tw.alive) Kill(tw, false);
        return false;
    }
    return tw.alive && tw.epoch == epoch;
}

bool Core::RenderSequence(TweenData& tw, double seqTime) {
    SequenceData& sd = *tw.seq;
    const double last = sd.lastTime;
    sd.lastTime = seqTime;
    const uint32_t epoch = tw.epoch;
    auto interrupted = [&] { return !tw.alive || tw.epoch != epoch; };
    // Items are not inserted during this loop, since AddToSequence and AddCallback refuse a
    // started sequence; references to items therefore stay valid across callbacks.
    const size_t count = sd.items.size();
    if (seqTime >= last) {
        for (size_t i = 0; i < count; ++i) {
            SequenceItem& item = sd.items[i];
            if (!item.child.generation) {
                // The range excludes the old playhead and includes the new one, so a callback
                // fires once when passed. A loop begins with lastTime at -1, which lets a callback
                // at time 0 fire.
                if (item.callback && last < item.time && item.time <= seqTime) {
                    if (!Fire(tw, item.callback)) return false;
                }
                continue;
            }
            TweenData* c = Find(item.child);
            if (!c) continue;
            double local = seqTime - item.time - c->delay;
            if (local < 0) continue;  // not reached yet
            const double span = static_cast<double>(c->duration) * std::max(1, c->loops);
            // Only a started child is clamped here. Before Startup a speed-based duration is still
            // a speed, so this span would be wrong; AdvanceTo clamps to the total after starting
            // it.
            if (c->started && local > span) local = span;
            if (c->complete) continue;
            if (c->started && local < c->elapsed) {
                SilentGoto(*c, local);
            } else {
                AdvanceTo(*c, local);
            }
            // A child's callback may have killed or jumped the sequence itself, and then the
            // remaining children must not be moved.
            if (interrupted()) return false;
        }
    } else {
        // Moving back: set nested tweens back, latest first, without callbacks.
        ++suppress;
        for (size_t i = count; i-- > 0;) {
            SequenceItem& item = sd.items[i];
            TweenData* c = Find(item.child);
            if (!c || !c->started) continue;
            const double span = static_cast<double>(c->duration) * std::max(1, c->loops);
            const double local = std::clamp(seqTime - item.time - c->delay, 0.0, span);
            // Children whose playhead is already at or before the new time are left alone, unless
            // complete, which must be cleared so they can play again.
            if (local < c->elapsed || c->complete) SilentGoto(*c, local);
        }
        --suppress;
    }
    return !interrupted();
}

// Moves the playhead to target, counted from the end of the delay across loops. Each loop passed
// is rendered at its end before the next begins. With duration 1, elapsed 0.9 and target 1.2, loop
// 0 is rendered at 1, onStepComplete fires, and loop 1 is rendered at 0.2. False means the caller
// must not go on with the tween.
bool Core::AdvanceTo(TweenData& tw, double target) {
    Busy busy(*this);
    if (!tw.started && !Startup(tw)) return false;
    const uint32_t epoch = tw.epoch;
    const bool endless = tw.loops < 0;
    // Read after Startup, which may change the duration of a sequence or a speed-based tween.
    const double d = tw.duration;
    const double total = Total(tw);
    if (target > total) target = total;
    if (target < tw.elapsed) {
        SilentGoto(tw, target);
        return true;
    }
    int targetLoop;
    if (d <= 0) {
        targetLoop = endless ? tw.completedLoops + 1 : tw.loops;
    } else if (!endless && target >= total) {
        // The loop count is taken directly rather than from a division, whose rounding could leave
        // the last loop unfinished.
        targetLoop = tw.loops;
    } else if (target < (tw.completedLoops + 1) * d) {
        targetLoop = tw.completedLoops;  // the usual case: still in the same loop
    } else {
        targetLoop = static_cast<int>(std::floor(target / d));
    }
    tw.elapsed = d > 0 ? target : 0;
    auto cb = [&](Callback Extras::*which) -> Callback { return tw.extras ? (*tw.extras).*which : nullptr; };
    while (tw.completedLoops < targetLoop) {
        if (!Render(tw, tw.completedLoops, d)) return false;  // the end of this loop
        ++tw.completedLoops;
        // The last loop leaves early so that its onStepComplete comes after onUpdate below,
        // followed by onComplete and then onKill.
        if (!endless && tw.completedLoops >= tw.loops) break;
        if (!Fire(tw, cb(&Extras::onStepComplete))) return false;
        BeginLoop(tw);
        if (d <= 0) break;  // an endless zero-length tween loops once per update
    }
    const bool finished = !endless && tw.completedLoops >= tw.loops;
    if (!finished && d > 0) {
        const double pos = std::clamp(target - tw.completedLoops * d, 0.0, d);
        if (!Render(tw, tw.completedLoops, pos)) return false;
    }
    if (!Fire(tw, cb(&Extras::onUpdate))) return false;
    if (finished) {
        if (!Fire(tw, cb(&Extras::onStepComplete))) return false;
        tw.complete = true;
        if (!Fire(tw, cb(&Extras::onComplete))) return false;
        // A finished child is kept, because its sequence may loop or move back and play it again.
        if (tw.autoKill && !tw.isChild) Kill(tw, true);
    }
    return tw.alive && tw.epoch == epoch;
}

// Places the playhead without callbacks. With duration 2 and 3 loops, target 5 is loop 2 at
// position 1. Target 6 is the full end: it is drawn as loop 2 at position 2, since a loop 3 would
// start over or flip a Yoyo, while completedLoops becomes 3.
void Core::SilentGoto(TweenData& tw, double target) {
    const double d = tw.duration;
    const bool endless = tw.loops < 0;
    const double total = Total(tw);
    target = std::clamp(target, 0.0, total);
    int loop;
    double pos;
    if (d <= 0) {
        loop = endless ? 0 : std::max(0, tw.loops - 1);
        pos = target > 0 ? d : 0;
    } else if (!endless && target >= total) {
        loop = tw.loops - 1;
        pos = d;
    } else {
        loop = static_cast<int>(std::floor(target / d));
        pos = target - loop * d;
    }
    tw.elapsed = target;
    tw.completedLoops = (!endless && target >= total && total > 0) ? tw.loops : loop;
    tw.complete = false;
    // Before Startup the plugin has captured no start value, so only the playhead is set and
    // nothing is drawn.
    if (!tw.started) return;
    ++suppress;
    if (tw.plugin && pos <= 0 && loop == 0) tw.plugin->BeginLoop();
    Render(tw, loop, pos);
    --suppress;
}

// ---- control ----

void Core::Kill(TweenData& tw, bool fireOnKill) {
    if (!tw.alive) return;
    Busy busy(*this);
    // Cleared first, so a Kill made from within onKill returns at once and the slot is queued only
    // once.
    tw.alive = false;
    ++tw.epoch;
    if (tw.seq) {
        for (auto& item : tw.seq->items) {
            // Children die with their sequence, without their own onKill.
            if (TweenData* c = Find(item.child)) Kill(*c, false);
        }
    }
    pendingFree.push_back(tw.index);
    rootsDirty = true;
    if (fireOnKill && suppress == 0 && tw.extras && tw.extras->onKill) {
        // The copy keeps the function alive while it runs; the tween's data also stays, as the
        // Busy above delays the clearing.
        Callback fn = tw.extras->onKill;
        (*fn)();
    }
}

void Core::Complete(TweenData& tw) {
    if (!tw.alive || tw.complete) return;
    Busy busy(*this);
    ++tw.epoch;
    tw.delayElapsed = tw.delay;
    if (tw.loops >= 0) {
        // AdvanceTo cuts this down to the real total, which may be known only after Startup, and
        // fires the usual loop and completion callbacks.
        AdvanceTo(tw, std::numeric_limits<double>::max());
        return;
    }
    // Endless: finish at the end of the current loop.
    if (!tw.started && !Startup(tw)) return;
    // Taken after this call's own bump, so only a later jump made by a callback counts as an
    // interruption.
    const uint32_t epoch = tw.epoch;
    if (!Render(tw, tw.completedLoops, tw.duration)) return;
    tw.elapsed = static_cast<double>(tw.completedLoops + 1) * tw.duration;
    tw.complete = true;
    if (tw.extras && tw.extras->onComplete && !Fire(tw, tw.extras->onComplete)) return;
    if (tw.alive && tw.epoch == epoch && tw.autoKill && !tw.isChild) Kill(tw, true);
}

// Puts the start value back at once and silently. started stays true, so the captured start values
// are reused and onStart does not fire again.
void Core::Restart(TweenData& tw, bool includeDelay, bool play) {
    if (!tw.alive) return;
    Busy busy(*this);
    ++tw.epoch;
    if (tw.started) {
        SilentGoto(tw, 0);
        if (tw.seq) {
            RewindChildren(tw);
            tw.seq->lastTime = -1;
        } else if (tw.plugin) {
            tw.plugin->BeginLoop();
        }
    }
    tw.elapsed = 0;
    tw.completedLoops = 0;
    tw.complete = false;
    tw.delayElapsed = includeDelay ? 0 : tw.delay;
    tw.playing = play;
}

void Core::Goto(TweenData& tw, double time, bool andPlay) {
    if (!tw.alive) return;
    Busy busy(*this);
    ++tw.epoch;
    tw.delayElapsed = tw.delay;
    // Starting may fire onStart, which can kill the tween; the jump itself is silent.
    if (!tw.started && !Startup(tw)) return;
    if (!tw.alive) return;
    ++suppress;
    SilentGoto(tw, time);
    --suppress;
    const double total = Total(tw);
    // Marks the end without onComplete or auto-kill, so the tween stays in the pool and Update
    // passes over it.
    if (time >= total) tw.complete = true;
    if (andPlay) tw.playing = true;
}

// ---- sequences ----

void Core::AddToSequence(TweenData& seq, TweenData& child, double time, bool prepend) {
    if (!seq.seq || &seq == &child) return;
    if (seq.started) {
        FLICK_LOG("tween: a sequence cannot change once it has started");
        return;
    }
    if (child.isChild) {
        FLICK_LOG("tween: a tween already belongs to a sequence");
        return;
    }
    if (child.loops < 0) {
        FLICK_LOG("tween: an endless tween inside a sequence plays once");
        child.loops = 1;
    }
    child.isChild = true;
    child.playing = true;
    // The child leaves roots at the next Flush; until then loops over roots skip it through
    // isChild.
    rootsDirty = true;
    // Makes room at the front: prepending a child of span 2 moves an item at 1 to 3 before the
    // child is inserted.
    if (prepend) ShiftSequence(seq, ChildSpan(child));
    SequenceItem item;
    item.time = std::max(0.0, time);
    item.child = {child.index, child.generation};
    auto& items = seq.seq->items;
    // upper_bound lands after items with an equal time, so those keep their insertion order.
    auto it = std::upper_bound(items.begin(), items.end(), item.time,
                               [](double t, const SequenceItem& i) { return t < i.time; });
    if (prepend) it = items.begin();
    items.insert(it, std::move(item));
    seq.seq->lastInsert = std::max(0.0, time);
    seq.duration = std::max(seq.duration, static_cast<float>(std::max(0.0, time) + ChildSpan(child)));
    // The sequence takes over the first target found among its children, so the death of that
    // object ends the whole sequence.
    if (!seq.target && child.target) seq.target = child.target;
}

void Core::AddCallback(TweenData& seq, double time, std::function<void()> fn) {
    if (!seq.seq) return;
    if (seq.started) {
        FLICK_LOG("tween: a sequence cannot change once it has started");
        return;
    }
    SequenceItem item;
    item.time = std::max(0.0, time);
    item.callback = std::make_shared<const std::function<void()>>(std::move(fn));
    auto& items = seq.seq->items;
    auto it = std::upper_bound(items.begin(), items.end(), item.time,
                               [](double t, const SequenceItem& i) { return t < i.time; });
    items.insert(it, std::move(item));
    seq.duration = std::max(seq.duration, static_cast<float>(std::max(0.0, time)));
}

void Core::ShiftSequence(TweenData& seq, double by) {
    if (!seq.seq || by <= 0) return;
    for (auto& item : seq.seq->items) item.time += by;
    seq.seq->lastInsert += by;
    // The length grows by the same amount, so the gap after the last item is kept.
    seq.duration = static_cast<float>(seq.duration + by);
}

} // namespace tween_detail
} // namespace engine
