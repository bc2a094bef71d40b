/*
 * Keeps raw, non-owning pointers to the registered components and steps them each frame, animators
 * first, then legacy animations. An Animator adds itself on enable and removes itself on disable
 * and again in its destructor, so the lists need no ownership. Removal during a pass only blanks
 * the slot, which keeps the loop indices valid; the blanks are erased when the pass ends.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/LegacyAnimation.h"
#include "platform/time/Time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    static AnimationSystem* instance = [] {
        auto* s = new AnimationSystem();
        Engine::AddSystem(s);
        return s;
    }();
    return *instance;
}

void AnimationSystem::Register(Animator* a) {
    // A second entry for the same animator would advance it twice per frame, so duplicates are
    // ignored.
    if (std::find(animators.begin(), animators.end(), a) == animators.end()) animators.push_back(a);
}
void AnimationSystem::Unregister(Animator* a) {
    auto it = std::find(animators.begin(), animators.end(), a);
    if (it == animators.end()) return;
    if (running) *it = nullptr;  // compacted after the pass
    else animators.erase(it);
}
void AnimationSystem::Register(LegacyAnimation* a) {
    if (std::find(legacy.begin(), legacy.end(), a) == legacy.end()) legacy.push_back(a);
}
void AnimationSystem::Unregister(LegacyAnimation* a) {
    auto it = std::find(legacy.begin(), legacy.end(), a);
    if (it == legacy.end()) return;
    if (running) *it = nullptr;
    else legacy.erase(it);
}

size_t AnimationSystem::ActiveCount() const {
    // Counts the filled slots, since blanks can be present while a pass runs.
    return size_t(std::count_if(animators.begin(), animators.end(), [](auto* a) { return a; })) +
           size_t(std::count_if(legacy.begin(), legacy.end(), [](auto* a) { return a; }));
}

void AnimationSystem::Animate() {
    running = true;
    // Read once, so that the whole pass uses the same two deltas whatever an event handler does
    // meanwhile.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Index loops: animators enabled during the pass join at the end and run too.
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* a = animators[i];
        if (!a) continue;
        a->Update(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    for (size_t i = 0; i < legacy.size(); ++i) {
        LegacyAnimation* a = legacy[i];
        if (!a) continue;
        a->Update(a->useUnscaledTime ? unscaled : scaled);
    }
    running = false;
    std::erase(animators, nullptr);
    std::erase(legacy, nullptr);
}

void AnimationSystem::Shutdown() {
    animators.clear();
    legacy.clear();
}

} // namespace engine
