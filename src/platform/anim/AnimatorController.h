#pragma once
// The state machine an Animator runs: parameters, layers of states (each a
// clip with a speed), and transitions between states. A controller is a
// shared asset: many animators run one controller, each with its own
// parameter values and playback. An override controller runs the same state
// machine with some clips swapped by name (an enemy's animation set).
//
// Transitions are checked in order, any-state transitions first. A
// transition fires when all its conditions hold and, if it has an exit time,
// when the state's normalised time passes exitTime this frame (on a looping
// state with exitTime < 1, on every loop). A transition without conditions
// and without exit time never fires. duration is a cross-fade in seconds. A
// trigger used by a firing transition is consumed.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0;  // bools and triggers: nonzero = set
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalised time of the source state
    float duration = 0;   // cross-fade, seconds
    bool canTransitionToSelf = false;  // any-state transitions only

    AnimatorTransition& When(const std::string& param, AnimatorConditionMode mode = AnimatorConditionMode::If,
                             float threshold = 0) {
        conditions.push_back({mode, param, threshold});
        return *this;
    }
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be null (an empty state holds the pose)
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying speed, optional
    int loopOverride = -1;       // -1: the clip's own loop flag, 0: once, 1: loop
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> anyStateTransitions;

    int Find(const std::string& state) const;
};

class AnimatorController;

// What an Animator holds: a controller or an override of one.
class RuntimeAnimatorController {
public:
    virtual ~RuntimeAnimatorController() = default;
    virtual const AnimatorController* Base() const = 0;
    // The clip to play for a state's clip.
    virtual const AnimationClip* Resolve(const AnimationClip* clip) const { return clip; }
};

class AnimatorController : public RuntimeAnimatorController, public std::enable_shared_from_this<AnimatorController> {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    const AnimatorController* Base() const override { return this; }

    // Building helpers; they return what they add so it can be filled in.
    AnimatorController& AddParameter(const std::string& n, AnimatorParameterType t, float defaultValue = 0);
    AnimatorLayer& AddLayer(const std::string& n);
    // Adds a state to a layer (layer 0 is created when missing).
    AnimatorState& AddState(const std::string& state, AnimationClipPtr clip, int layer = 0);
    AnimatorTransition& AddTransition(const std::string& from, const std::string& to, int layer = 0);
    AnimatorTransition& AddAnyStateTransition(const std::string& to, int layer = 0);

    int FindParameter(const std::string& n) const;
};

class AnimatorOverrideController : public RuntimeAnimatorController {
public:
    explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base) : baseController(std::move(base)) {}
    // Plays clip wherever the base controller plays a clip named originalClipName.
    void Set(const std::string& originalClipName, AnimationClipPtr clip) { overrides[originalClipName] = std::move(clip); }

    const AnimatorController* Base() const override { return baseController.get(); }
    const AnimationClip* Resolve(const AnimationClip* clip) const override;

private:
    std::shared_ptr<const AnimatorController> baseController;
    std::unordered_map<std::string, AnimationClipPtr> overrides;
};

} // namespace engine
