/*
 * Steps a layered state machine and turns the result into part transforms. Update checks condition
 * transitions, advances each layer's playback and then checks exit-time transitions, collecting
 * the clip events passed; Evaluate samples, fades and stacks the layers into one pose, and the
 * events are dispatched last. Parameters of all types are floats in values, indexed like the
 * controller's parameters, while runs has one entry per layer, so both are rebuilt when the
 * controller changes. A pose that can wait is kept as a copy of runs and written by PayOwedPose.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"

namespace engine {

using namespace anim_detail;

// Covers destruction without an earlier OnDisable; if that did run, Unregister finds no entry and
// returns.
Animator::~Animator() { AnimationSystem::Get().Unregister(this); }

void Animator::OnEnable() { AnimationSystem::Get().Register(this); }
void Animator::OnDisable() {
    // A stopped animator leaves its parts as they stand: as they would had
    // every pose been written.
    PayOwedPose();
    AnimationSystem::Get().Unregister(this);
}

void Animator::setRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> c) {
    // The old values are saved by name before the swap: releasing the old controller may destroy
    // its base, and the same parameter can have another index in the new one.
    const AnimatorController* oldBase = Base();
    std::vector<std::pair<std::string, float>> kept;
    if (oldBase)
        for (size_t i = 0; i < oldBase->parameters.size() && i < values.size(); ++i)
            kept.emplace_back(oldBase->parameters[i].name, values[i]);
    controller = std::move(c);
    // The owed pose is dropped rather than written, because its state indices belong to the old
    // controller.
    poseOwed = false;
    runs.clear();
    values.clear();
    binder.Clear();
    bound = false;
    const AnimatorController* base = Base();
    if (!base) return;
    // Defaults come first, so that parameters new to this controller have a value; the saved ones
    // then overwrite them. A value 5 saved from index 2 lands at index 0 if that is where the name
    // now stands.
    for (const auto& p : base->parameters) values.push_back(p.defaultValue);
    for (auto& [name, v] : kept) {
        int i = base->FindParameter(name);
        if (i >= 0) values[size_t(i)] = v;
    }
    EnsureLayers();
}

// Does nothing when the layer count matches and the root is set, so every entry point can call it
// first. A null controller leaves runs empty.
void Animator::EnsureLayers() {
    const AnimatorController* base = Base();
    if (!base) return;
    if (runs.size() != base->layers.size()) {
        runs.resize(base->layers.size());
        for (size_t i = 0; i < runs.size(); ++i) runs[i].weight = i == 0 ? 1.0f : base->layers[i].defaultWeight;
    }
    if (!bound) {
        binder.SetRoot(&transform());
        bound = true;
    }
}

// Only drops the bindings. The next Update, Play or CrossFade sets the root again through
// EnsureLayers, and the next Evaluate binds the clips afresh. States and times are kept.
void Animator::Rebind() {
    binder.Clear();
    bound = false;
}

// Returns null for an index out of range, including the -1 of a layer that has not entered a
// state, so callers test the result instead of the indices.
const AnimatorState* Animator::StateOf(int layer, int state) const {
    const AnimatorController* base = Base();
    if (!base || layer < 0 || layer >= int(base->layers.size())) return nullptr;
    const auto& states = base->layers[size_t(layer)].states;
    if (state < 0 || state >= int(states.size())) return nullptr;
    return &states[size_t(state)];
}

// Clips must be fetched through here and not read from the state, or an override controller's
// swaps would be missed. Null means that the state has no clip.
const AnimationClip* Animator::ClipOf(const AnimatorState& s) const {
    return controller ? controller->Resolve(s.clip.get()) : nullptr;
}

bool Animator::Loops(const AnimatorState& s) const {
    if (s.loopOverride >= 0) return s.loopOverride == 1;
    const AnimationClip* c = ClipOf(s);
    return c && c->loop;
}

// A state speed of 2 with a parameter value of 0.5 gives 1. A parameter name the controller does
// not have leaves the state's own speed. Needs a controller, as Base() is not checked.
float Animator::StateSpeed(const AnimatorState& s) const {
    float v = s.speed;
    if (!s.speedParameter.empty()) {
        int i = Base()->FindParameter(s.speedParameter);
        if (i >= 0) v *= values[size_t(i)];
    }
    return v;
}

void Animator::EnterDefault(int layer) {
    const AnimatorLayer& l = Base()->layers[size_t(layer)];
    LayerRun& r = runs[size_t(layer)];
    // Set even for a layer without states, so that the attempt is not repeated each frame;
    // cur.state then stays -1 and Update skips the layer.
    r.entered = true;
    if (l.states.empty()) return;
    int s = l.defaultState.empty() ? 0 : l.Find(l.defaultState);
    // A default name that matches no state falls back to the first one.
    if (s < 0) s = 0;
    r.cur = Playback{s, 0, true};
    r.inTransition = false;
}

// Turns a name into an index into values, or -1, which setters treat as nothing to do and getters
// as zero or false. Float and Int accept each other, and triggerOk lets Bool and Trigger stand in
// for each other; reading a Bool through GetFloat is refused and logged.
int Animator::ParamIndex(const std::string& name, AnimatorParameterType expect, bool triggerOk) const {
    const AnimatorController* base = Base();
    if (!base) return -1;
    int i = base->FindParameter(name);
    if (i < 0) {
        FLICK_LOG("Animator " << this->name() << ": no parameter \"" << name << "\"");
        return -1;
    }
    auto t = base->parameters[size_t(i)].type;
    bool ok = t == expect || (triggerOk && (t == AnimatorParameterType::Trigger || t == AnimatorParameterType::Bool)) ||
              (expect == AnimatorParameterType::Float && t == AnimatorParameterType::Int) ||
              (expect == AnimatorParameterType::Int && t == AnimatorParameterType::Float);
    if (!ok) {
        FLICK_LOG("Animator " << this->name() << ": parameter \"" << name << "\" has another type");
        return -1;
    }
    // values is sized when the controller is assigned, so a parameter added to the shared asset
    // later has no slot here.
    if (size_t(i) >= values.size()) return -1;
    return i;
}

void Animator::SetBool(const std::string& n, bool v) {
    int i = ParamIndex(n, AnimatorParameterType::Bool, true);
    if (i >= 0) values[size_t(i)] = v ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& n, float v) {
    // NaN and infinities are ignored and the previous value stays.
    if (!std::isfinite(v)) return;
    int i = ParamIndex(n, AnimatorParameterType::Float);
    if (i >= 0) values[size_t(i)] = v;
}
void Animator::SetInteger(const std::string& n, int v) {
    int i = ParamIndex(n, AnimatorParameterType::Int);
    // Stored as a float, so whole numbers are exact only up to 16,777,216 in magnitude.
    if (i >= 0) values[size_t(i)] = float(v);
}
void Animator::SetTrigger(const std::string& n) {
    int i = ParamIndex(n, AnimatorParameterType::Trigger, true);
    // Stays set until a firing transition consumes it or ResetTrigger clears it, however many
    // frames that takes.
    if (i >= 0) values[size_t(i)] = 1;
}
void Animator::ResetTrigger(const std::string& n) {
    int i = ParamIndex(n, AnimatorParameterType::Trigger, true);
    if (i >= 0) values[size_t(i)] = 0;
}
bool Animator::GetBool(const std::string& n) const {
    int i = ParamIndex(n, AnimatorParameterType::Bool, true);
    return i >= 0 && values[size_t(i)] != 0;
}
float Animator::GetFloat(const std::string& n) const {
    int i = ParamIndex(n, AnimatorParameterType::Float);
    return i >= 0 ? values[size_t(i)] : 0.0f;
}
int Animator::GetInteger(const std::string& n) const {
    int i = ParamIndex(n, AnimatorParameterType::Int);
    // A Float parameter read this way is cut towards zero: 2.9 gives 2.
    return i >= 0 ? int(values[size_t(i)]) : 0;
}
bool Animator::HasParameter(const std::string& n) const { return Base() && Base()->FindParameter(n) >= 0; }

int Animator::layerCount() const { return Base() ? int(Base()->layers.size()) : 0; }

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < int(runs.size()) ? runs[size_t(layer)].weight : 0.0f;
}
void Animator::SetLayerWeight(int layer, float w) {
    // Clamped to 0..1. Layer 0 stores its weight too, but EvaluateNow applies that layer at full
    // weight regardless.
    if (layer >= 0 && layer < int(runs.size()) && std::isfinite(w)) runs[size_t(layer)].weight = std::clamp(w, 0.0f, 1.0f);
}

bool Animator::HasState(int layer, const std::string& state) const {
    const AnimatorController* base = Base();
    if (!base) return false;
    if (layer < 0) {
        for (const auto& l : base->layers)
            if (l.Find(state) >= 0) return true;
        return false;
    }
    return layer < int(base->layers.size()) && base->layers[size_t(layer)].Find(state) >= 0;
}

// With a positive duration and a current state, the target goes into next and both play until
// Update ends the fade. Otherwise the target replaces cur at once, since there is nothing to fade
// from or no time to do it. The target begins at time 0 and fresh either way.
void Animator::Begin(int layer, int state, float duration) {
    LayerRun& r = runs[size_t(layer)];
    if (duration > 0 && r.cur.state >= 0) {
        r.next = Playback{state, 0, true};
        r.inTransition = true;
        r.fadeElapsed = 0;
        r.fadeDuration = duration;
    } else {
        r.cur = Playback{state, 0, true};
        r.inTransition = false;
    }
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    const AnimatorController* base = Base();
    if (!base) return;
    EnsureLayers();
    for (int l = 0; l < int(base->layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = base->layers[size_t(l)].Find(state);
        if (s < 0) continue;
        LayerRun& r = runs[size_t(l)];
        // Marks the layer as started, or the next Update would put the default state over this
        // one.
        r.entered = true;
        const AnimatorState& st = base->layers[size_t(l)].states[size_t(s)];
        const AnimationClip* clip = ClipOf(st);
        float len = clip ? clip->length() : 0;
        float n = std::isfinite(normalizedTime) ? normalizedTime : 0;
        // Playback counts in seconds, so normalizedTime 0.5 on a 2 second clip starts at 1; a
        // state without a clip starts at 0. Being fresh lets an event exactly at the start time
        // fire.
        r.cur = Playback{s, double(n) * len, true};
        r.inTransition = false;
        return;
    }
    FLICK_LOG("Animator " << name() << ": no state \"" << state << "\"");
}

void Animator::CrossFade(const std::string& state, float duration, int layer) {
    const AnimatorController* base = Base();
    if (!base) return;
    EnsureLayers();
    for (int l = 0; l < int(base->layers.size()); ++l) {
        if (layer >= 0 && l != layer) continue;
        int s = base->layers[size_t(l)].Find(state);
        if (s < 0) continue;
        runs[size_t(l)].entered = true;
        // A negative duration becomes 0 and switches at once. So does any duration on a layer that
        // has no current state yet.
        Begin(l, s, std::max(duration, 0.0f));
        return;
    }
    FLICK_LOG("Animator " << name() << ": no state \"" << state << "\"");
}

// During a fade this describes the state being left, as next becomes cur only when the fade ends.
// The speed leaves out the animator's own factor.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (layer < 0 || layer >= int(runs.size())) return info;
    const LayerRun& r = runs[size_t(layer)];
    const AnimatorState* s = StateOf(layer, r.cur.state);
    if (!s) return info;
    const AnimationClip* clip = ClipOf(*s);
    info.name = s->name;
    info.length = clip ? clip->length() : 0;
    info.speed = StateSpeed(*s);
    info.loop = Loops(*s);
    // Not wrapped: 3 seconds into a 2 second clip gives 1.5. A state without length reports 1, as
    // if played through.
    info.normalizedTime = info.length > 0 ? float(r.cur.time / info.length) : 1.0f;
    return info;
}

std::string Animator::GetCurrentState(int layer) const { return GetCurrentAnimatorStateInfo(layer).name; }

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < int(runs.size()) && runs[size_t(layer)].inTransition;
}

// All conditions must hold, and one naming an unknown parameter fails. An empty list holds, which
// is why TryTransitions screens out transitions with neither condition nor exit time before
// asking.
bool Animator::Holds(const AnimatorTransition& t) const {
    const AnimatorController* base = Base();
    for (const auto& c : t.conditions) {
        int i = base->FindParameter(c.parameter);
        if (i < 0 || size_t(i) >= values.size()) return false;
        float v = values[size_t(i)];
        switch (c.mode) {
        case AnimatorConditionMode::If: if (v == 0) return false; break;
        case AnimatorConditionMode::IfNot: if (v != 0) return false; break;
        case AnimatorConditionMode::Greater: if (!(v > c.threshold)) return false; break;
        case AnimatorConditionMode::Less: if (!(v < c.threshold)) return false; break;
        case AnimatorConditionMode::Equals: if (v != c.threshold) return false; break;
        case AnimatorConditionMode::NotEqual: if (v == c.threshold) return false; break;
        }
    }
    return true;
}

// Clears only triggers; a Bool used as a condition keeps its value.
void Animator::Consume(const AnimatorTransition& t) {
    const AnimatorController* base = Base();
    for (const auto& c : t.conditions) {
        int i = base->FindParameter(c.parameter);
        if (i >= 0 && base->parameters[size_t(i)].type == AnimatorParameterType::Trigger) values[size_t(i)] = 0;
    }
}

// Update calls this twice per frame: before advancing for transitions on conditions alone, and
// after it for those with an exit time, where a and b are the playback times before and after the
// advance. At most one transition fires per call.
bool Animator::TryTransitions(int layer, bool exitTimeOnes, double a, double b, bool wasFresh) {
    const AnimatorLayer& l = Base()->layers[size_t(layer)];
    LayerRun& r = runs[size_t(layer)];
    const AnimatorState* cur = StateOf(layer, r.cur.state);
    auto fire = [&](const AnimatorTransition& t) {
        int dest = l.Find(t.destination);
        // Checked before Consume, so a transition to an unknown state leaves its triggers set.
        if (dest < 0) return false;
        Consume(t);
        Begin(layer, dest, t.duration);
        return true;
    };
    if (!exitTimeOnes) {
        for (const auto& t : l.anyStateTransitions) {
            if (t.conditions.empty()) continue;
            // Without this, a Bool that stays true would restart its destination on each check.
            if (!t.canTransitionToSelf && cur && t.destination == cur->name) continue;
            if (Holds(t) && fire(t)) return true;
        }
    }
    if (!cur) return false;
    const AnimationClip* clip = ClipOf(*cur);
    const double len = clip ? clip->length() : 0;
    const bool loop = Loops(*cur);
    for (const auto& t : cur->transitions) {
        if (t.hasExitTime != exitTimeOnes) continue;
        if (!t.hasExitTime && t.conditions.empty()) continue;
        // A state without length counts as going from -1 to 1 on its first advance and as standing
        // at 1 afterwards, so an exit time of 1 is crossed once.
        if (t.hasExitTime) {
            // Normalised time crossing exitTime during this advance (each loop when < 1 on a looping state).
            double na = len > 0 ? a / len : (wasFresh ? -1 : 1), nb = len > 0 ? b / len : 1;
            bool crossed = false;
            if (loop && t.exitTime < 1 && len > 0) {
                // Counts how often the exit point has been passed and compares. With exitTime
                // 0.25, going from 0.9 to 1.3 gives floor(0.65) = 0 and floor(1.05) = 1, so it was
                // crossed.
                double k0 = std::floor(na - t.exitTime), k1 = std::floor(nb - t.exitTime);
                crossed = k1 > k0;
            } else {
                // Time is not wrapped, so an exitTime of 2.5 on a looping state is crossed once,
                // halfway through the third pass.
                crossed = na < t.exitTime && nb >= t.exitTime;
            }
            if (!crossed) continue;
        }
        // If the conditions fail at the crossing, the chance is gone until the exit time is
        // crossed again.
        if (Holds(t) && fire(t)) return true;
    }
    return false;
}

// Time keeps growing past the clip's end; wrapping is left to sampling and event lookup.
// PassedEvents needs the old time, the new one and fresh, so fresh is cleared after it.
void Animator::Advance(int layer, Playback& p, float dt, bool fireEvents) {
    const AnimatorState* s = StateOf(layer, p.state);
    if (!s) return;
    const AnimationClip* clip = ClipOf(*s);
    double a = p.time;
    p.time += double(dt) * StateSpeed(*s) * speed;
    if (fireEvents && clip) PassedEvents(*clip, Loops(*s), a, p.time, p.fresh, firedEvents);
    p.fresh = false;
}

void Animator::Update(float dt) {
    const AnimatorController* base = Base();
    if (!base || !std::isfinite(dt)) return;
    EnsureLayers();
    firedEvents.clear();
    for (int l = 0; l < int(runs.size()); ++l) {
        LayerRun& r = runs[size_t(l)];
        if (!r.entered) EnterDefault(l);
        if (r.cur.state < 0) continue;
        // Runs before the advance, so a state entered here already gets this frame's delta. A
        // layer in a fade takes no transition until the fade is over.
        if (!r.inTransition) TryTransitions(l, false, 0, 0, false);
        // Read after the check above, which may have replaced cur, and before Advance, which moves
        // the time and clears fresh.
        double a = r.cur.time;
        bool wasFresh = r.cur.fresh;
        Advance(l, r.cur, dt, true);
        if (r.inTransition) {
            Advance(l, r.next, dt, true);
            // The fade runs on plain dt, whatever the playback speeds. With a duration of 0.25 and
            // steps of 0.1 it ends on the third step, and next carries on as cur with the time it
            // has reached.
            r.fadeElapsed += dt;
            if (r.fadeElapsed >= r.fadeDuration) {
                r.cur = r.next;
                r.inTransition = false;
            }
        } else {
            // A state entered here starts at time 0 and first advances in the next Update.
            TryTransitions(l, true, a, r.cur.time, wasFresh);
        }
    }
    Evaluate();
    if (firedEvents.empty()) return;
    // Events go out after the pose is written, so a handler may Play() freely.
    std::vector<AnimationEvent> events = std::move(firedEvents);
    firedEvents.clear();
    // A handler may destroy this animator, so self is tested before each event and the remaining
    // ones are dropped once it is gone.
    Ref<Animator> self(this);
    for (const auto& e : events) {
        if (!self) return;
        // Looked up for each event, because the previous handler may have added or removed the
        // component.
        auto* handlers = gameObject().GetComponent<AnimationEventHandlers>();
        if (!handlers || handlers->Dispatch(e) == 0)
            FLICK_LOG("Animator " << name() << ": nobody handles event \"" << e.functionName << "\"");
    }
}

// A pose that would land only on inactive parts is seen by nobody: nothing
// draws them and the physics leaves them out (the hand keeps all its skins
// animated, one of them shown). While no layer fades or mixes by weight, the
// pose is the clips' own values at their times, whatever the parts held
// before, so writing it can wait: the first evaluation once a part is shown
// again writes what the skipped ones would have left, and one that mixes in
// what the parts hold (a fade starting while they are hidden) first writes
// the last pose left unwritten. State, time and events go on as usual.
bool Animator::PoseUnseen() const {
    if (binder.SlotCount() == 0) return false;
    for (size_t l = 0; l < runs.size(); ++l)
        if (runs[l].inTransition || (l > 0 && runs[l].weight < 1.0f)) return false;
    // One active part is enough to need the pose now. Slots without a transform are passed over.
    for (size_t i = 0; i < binder.SlotCount(); ++i)
        if (const Transform* t = binder.Slot(i); t && t->gameObject().activeInHierarchy()) return false;
    return true;
}

void Animator::Evaluate() {
    // Bind every clip first so the slot count is final.
    for (int l = 0; l < int(runs.size()); ++l) {
        const LayerRun& r = runs[size_t(l)];
        for (const Playback* p : {&r.cur, &r.next}) {
            // next keeps its old contents after a fade, so it counts only while one is running.
            if (p == &r.next && !r.inTransition) continue;
            if (const AnimatorState* s = StateOf(l, p->state))
                if (const AnimationClip* c = ClipOf(*s)) binder.Bind(*c);
        }
    }
    if (PoseUnseen()) {
        // Each skipped frame replaces the copy, so a single write settles them all.
        owedRuns = runs;
        poseOwed = true;
        return;
    }
    // A fade or a partial layer mixes in what the parts hold: the pose last
    // left unwritten goes first.
    PayOwedPose();
    EvaluateNow();
}

void Animator::PayOwedPose() {
    if (!poseOwed) return;
    poseOwed = false;
    // EvaluateNow reads runs, so the owed layers take its place for one evaluation and the live
    // ones are swapped back unchanged.
    std::swap(runs, owedRuns);
    EvaluateNow();
    std::swap(runs, owedRuns);
}

// Builds the pose in buffers and hands it to Apply once at the end. Layers go from the bottom up,
// since each is blended over the result so far.
void Animator::EvaluateNow() {
    const size_t n = binder.SlotCount();
    finalPose.Reset(n);
    for (int l = 0; l < int(runs.size()); ++l) {
        const LayerRun& r = runs[size_t(l)];
        const AnimatorState* s = StateOf(l, r.cur.state);
        if (!s) continue;
        layerPose.Reset(n);
        if (const AnimationClip* c = ClipOf(*s)) Sample(*c, binder.Bind(*c), ClipTime(*c, r.cur.time, Loops(*s)), layerPose);
        if (r.inTransition) {
            fadePose.Reset(n);
            const AnimatorState* ns = StateOf(l, r.next.state);
            if (ns)
                if (const AnimationClip* c = ClipOf(*ns))
                    Sample(*c, binder.Bind(*c), ClipTime(*c, r.next.time, Loops(*ns)), fadePose);
            // Share of the state being entered: 0.1 seconds into a 0.4 second fade gives 0.25.
            float w = r.fadeDuration > 0 ? std::clamp(r.fadeElapsed / r.fadeDuration, 0.0f, 1.0f) : 1.0f;
            Blend(layerPose, fadePose, w, binder);
        }
        Blend(finalPose, layerPose, l == 0 ? 1.0f : r.weight, binder);
    }
    Apply(finalPose, binder);
}

} // namespace engine
