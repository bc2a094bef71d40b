#pragma once
// Plays an animator controller on the rigid parts below its object.
//
// Each frame (the Animate phase, after Update) an enabled animator advances
// every layer by the frame's scaled delta time (or the unscaled one with
// updateMode UnscaledTime) × speed × the state's speed (× its speed
// parameter), takes the transitions that hold, fires the clip events that
// playback passed and writes the sampled pose to the parts' local
// transforms. Layers are applied in order; a higher layer overrides the
// channels its clips animate, by its weight.
//
// A disabled animator does nothing: the pose stays as it is and the parts are
// free (a ragdoll's physics moves them). Parameters keep their values and the
// state machine its state while disabled, so a trigger set meanwhile is
// taken once the animator runs again.
//
// Play(state) starts a state from its beginning (or normalizedTime) at once,
// cancelling any cross-fade on that layer; layer -1 means the first layer
// that has a state of that name. Unknown states and parameters are logged
// and ignored.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace engine {

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // keeps growing past 1 (1 = one pass)
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    Animator() = default;
    ~Animator() override;

    // Switching controllers restarts every layer at its default state;
    // parameters present in both keep their values.
    void setRuntimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> c);
    const std::shared_ptr<const RuntimeAnimatorController>& runtimeAnimatorController() const { return controller; }

    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Blends from the current pose into state over duration seconds.
    void CrossFade(const std::string& state, float duration, int layer = -1);

    void SetBool(const std::string& name, bool v);
    void SetFloat(const std::string& name, float v);
    void SetInteger(const std::string& name, int v);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // Name of the state a layer is in ("" before the first update or without a controller).
    std::string GetCurrentState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    bool HasState(int layer, const std::string& state) const;
    int layerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Advances by dt seconds (the animation system calls it with the frame's delta).
    void Update(float dt);
    // Forgets the part bindings (after parts were added or renamed).
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playback {
        int state = -1;
        double time = 0;       // seconds since the state started (unwrapped, before speed)
        bool fresh = true;     // not evaluated yet: events at the start time fire
    };
    struct LayerRun {
        Playback cur, next;
        bool inTransition = false;
        float fadeElapsed = 0, fadeDuration = 0;
        float weight = 1;
        bool entered = false;
    };

    const AnimatorController* Base() const { return controller ? controller->Base() : nullptr; }
    const AnimatorState* StateOf(int layer, int state) const;
    const AnimationClip* ClipOf(const AnimatorState& s) const;
    bool Loops(const AnimatorState& s) const;
    float StateSpeed(const AnimatorState& s) const;
    void EnsureLayers();
    void EnterDefault(int layer);
    bool TryTransitions(int layer, bool exitTimeOnes, double fromTime, double toTime, bool wasFresh);
    bool Holds(const AnimatorTransition& t) const;
    void Consume(const AnimatorTransition& t);
    void Begin(int layer, int state, float duration);
    void Advance(int layer, Playback& p, float dt, bool fireEvents);
    int ParamIndex(const std::string& name, AnimatorParameterType expect, bool triggerOk = false) const;
    void Evaluate();
    void EvaluateNow();
    bool PoseUnseen() const;
    void PayOwedPose();

    std::shared_ptr<const RuntimeAnimatorController> controller;
    std::vector<float> values;  // one per controller parameter
    std::vector<LayerRun> runs;
    std::vector<AnimationEvent> firedEvents;
    anim_detail::PoseBinder binder;
    anim_detail::PoseBuffer finalPose, layerPose, fadePose;
    // The layers as they stood at the last pose not written (see PoseUnseen):
    // written before anything that reads what the parts hold.
    std::vector<LayerRun> owedRuns;
    bool poseOwed = false;
    bool bound = false;
};

} // namespace engine
