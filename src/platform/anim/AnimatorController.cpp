/*
 * Builds the state machine's data and looks it up by name with linear searches, where the first
 * match wins. The helpers for layers, states and transitions return references into vectors, so
 * finish filling one in before adding another to the same vector, which may move it.
 */
#include "platform/anim/AnimatorController.h"

namespace engine {

int AnimatorLayer::Find(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

// A known name is updated in place, which keeps the parameter indices that animators use for their
// values.
AnimatorController& AnimatorController::AddParameter(const std::string& n, AnimatorParameterType t, float d) {
    for (auto& p : parameters)
        if (p.name == n) {
            p.type = t;
            p.defaultValue = d;
            return *this;
        }
    parameters.push_back({n, t, d});
    return *this;
}

AnimatorLayer& AnimatorController::AddLayer(const std::string& n) {
    layers.push_back(AnimatorLayer{n, 1, {}, {}, {}});
    return layers.back();
}

// Missing layers up to the index are created: layer 2 on an empty controller adds three.
AnimatorState& AnimatorController::AddState(const std::string& state, AnimationClipPtr clip, int layer) {
    while (static_cast<int>(layers.size()) <= layer) AddLayer(layers.empty() ? "Base Layer" : "Layer");
    AnimatorLayer& l = layers[static_cast<size_t>(layer)];
    int i = l.Find(state);
    if (i >= 0) {
        // Only the clip is replaced; speed, loop setting and transitions stay.
        l.states[static_cast<size_t>(i)].clip = std::move(clip);
        return l.states[static_cast<size_t>(i)];
    }
    l.states.push_back(AnimatorState{state, std::move(clip), 1, {}, -1, {}});
    return l.states.back();
}

AnimatorTransition& AnimatorController::AddTransition(const std::string& from, const std::string& to, int layer) {
    while (static_cast<int>(layers.size()) <= layer) AddLayer(layers.empty() ? "Base Layer" : "Layer");
    AnimatorLayer& l = layers[static_cast<size_t>(layer)];
    int i = l.Find(from);
    // An unknown source becomes a state without a clip, so transitions may be declared first and a
    // later AddState supplies the clip.
    AnimatorState& s = i >= 0 ? l.states[static_cast<size_t>(i)] : AddState(from, nullptr, layer);
    s.transitions.push_back(AnimatorTransition{to, {}, false, 1, 0, false});
    return s.transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(const std::string& to, int layer) {
    while (static_cast<int>(layers.size()) <= layer) AddLayer("Layer");
    auto& v = layers[static_cast<size_t>(layer)].anyStateTransitions;
    v.push_back(AnimatorTransition{to, {}, false, 1, 0, false});
    return v.back();
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Matches by the clip's name, so clips sharing a name share the override. A null override falls
// back to the original clip.
const AnimationClip* AnimatorOverrideController::Resolve(const AnimationClip* clip) const {
    if (!clip) return nullptr;
    auto it = overrides.find(clip->name);
    if (it != overrides.end() && it->second) return it->second.get();
    return clip;
}

} // namespace engine
