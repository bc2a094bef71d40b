#pragma once
// Inside the tween engine (not for game code; use Tween.h).
//
// Tweens live in a pool of slots that are reused; a handle names a slot and
// the generation living in it, so a stale handle can never reach a newer
// tween. A killed tween keeps its slot (and the callbacks that may be running)
// until no tween code is on the stack; then the slot is cleared and reused.
//
// What a tween changes is a Plugin: the transform shortcuts, the getter/setter
// values, rotations, paths, punches and shakes. The timing (delay, loops,
// ease, callbacks) is the same for all and lives in TweenData. A sequence is a
// TweenData without a plugin whose SequenceData places other tweens on its
// timeline; it moves them by setting their playheads.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tween/Tween.h"

namespace engine::tween_detail {

struct TweenData;

class Plugin {
public:
    virtual ~Plugin() = default;
    // Reads the start value(s) and resolves the end; false when the object is gone.
    virtual bool Capture(TweenData& tw) = 0;
    // Sets the value for eased progress e (not clamped: Back/Elastic go beyond
    // 0..1) in loop increment k (Incremental loops; 0 otherwise). false when the
    // object is gone.
    virtual bool Apply(TweenData& tw, float e, int k) = 0;
    // Size of the change (units, degrees) for speed-based timing.
    virtual float Magnitude() const { return 0; }
    // A Restart/Incremental loop begins again at the start.
    virtual void BeginLoop() {}
    // Explicit start value with n components; false when the type differs.
    virtual bool SetFrom(const Vec4& /*v*/, int /*n*/) { return false; }
};

// Rarely used parts of a tween, allocated only when one is set.
// Callbacks are shared so that one being replaced or its tween freed while it
// runs stays alive until it returns.
using Callback = std::shared_ptr<const std::function<void()>>;
using IndexCallback = std::shared_ptr<const std::function<void(int)>>;

struct Extras {
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    IndexCallback onWaypoint;
    EaseFunction customEase;
    std::optional<EaseCurve> curve;
    std::string stringId;
};

struct SequenceItem {
    double time = 0;                // start on the sequence's timeline
    TweenId child;                  // nested tween, or none for a callback
    Callback callback;
};

struct SequenceData {
    std::vector<SequenceItem> items;  // sorted by time, insertion order within a time
    double lastInsert = 0;            // time of the item placed last (Join)
    double lastTime = -1;             // playhead of the last render; -1 before the loop start
};

struct TweenData {
    // Identity and state
    uint32_t generation = 0;
    uint32_t index = 0;
    uint32_t epoch = 0;  // bumped by every jump (kill, restart, goto...) to stop a running advance
    bool alive = false;
    bool started = false;
    bool playing = true;
    bool complete = false;
    bool isChild = false;
    bool realTime = false;
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;
    bool hasIntId = false;
    bool hasCustomEase = false;

    // Timing
    Ease ease = Ease::OutQuad;
    float easeP1 = kEaseDefault, easeP2 = kEaseDefault;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    float delay = 0, delayElapsed = 0;
    float duration = 0;  // one loop (a speed until start when speed-based)
    float timeScale = 1;
    double elapsed = 0;  // since the delay ended, across loops
    int completedLoops = 0;
    int intId = 0;

    // Target: its life token (the key for kill-by-target).
    std::shared_ptr<LifeToken> target;

    std::unique_ptr<Plugin> plugin;
    std::unique_ptr<SequenceData> seq;
    std::unique_ptr<Extras> extras;

    Extras& X() {
        if (!extras) extras = std::make_unique<Extras>();
        return *extras;
    }
    bool TargetDead() const { return target && !target->alive; }
};

// The pool and the clock-driven logic.
class Core {
public:
    static Core& Get();

    TweenId Create(std::unique_ptr<Plugin> plugin, float duration, const Object* target);
    TweenId CreateSequence();
    TweenData* Find(TweenId id);  // alive tweens only

    void Update(float scaled, float unscaled);
    void Shutdown();

    // Control (all safe inside callbacks)
    void Kill(TweenData& tw, bool fireOnKill);
    void Complete(TweenData& tw);
    void Restart(TweenData& tw, bool includeDelay, bool play);
    void Goto(TweenData& tw, double time, bool andPlay);
    void AddToSequence(TweenData& seq, TweenData& child, double time, bool prepend);
    void AddCallback(TweenData& seq, double time, std::function<void()> fn);
    void ShiftSequence(TweenData& seq, double by);
    bool FireWaypoint(TweenData& tw, int index);

    // Iterates the tweens that run on their own.
    template <typename Pred, typename Act>
    int ForRoots(Pred pred, Act act) {
        Busy b(*this);
        int n = 0;
        const size_t count = roots.size();
        for (size_t i = 0; i < count; ++i) {
            TweenData* tw = slots[roots[i]].get();
            if (!tw->alive || tw->isChild || !pred(*tw)) continue;
            act(*tw);
            ++n;
        }
        return n;
    }
    int ActiveCount() const;
    int PlayingCount() const;

    Ease defaultEase = Ease::OutQuad;
    float globalTimeScale = 1;

    // Keeps freeing of slots away while tween code runs.
    struct Busy {
        explicit Busy(Core& c) : core(c) { ++core.depth; }
        ~Busy() {
            if (--core.depth == 0) core.Flush();
        }
        Core& core;
    };

private:
    TweenData& NewSlot();
    void Flush();
    bool Startup(TweenData& tw);
    bool AdvanceTo(TweenData& tw, double target);
    void SilentGoto(TweenData& tw, double target);
    bool Render(TweenData& tw, int loop, double pos);
    bool RenderSequence(TweenData& tw, double seqTime);
    void BeginLoop(TweenData& tw);
    void RewindChildren(TweenData& tw);
    bool Fire(TweenData& tw, Callback fn);
    float EaseValue(const TweenData& tw, float t) const;
    double ChildSpan(const TweenData& child) const;
    double Total(const TweenData& tw) const;

    std::vector<std::unique_ptr<TweenData>> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> pendingFree;
    std::vector<uint32_t> roots;  // tweens that run on their own, in creation order
    bool rootsDirty = false;
    int depth = 0;     // tween code on the stack
    int suppress = 0;  // > 0: moving back; no callbacks
    uint32_t nextGeneration = 1;
};

} // namespace engine::tween_detail
