#pragma once
// Runs every enabled Animator and LegacyAnimation once per frame in the
// Animate phase (after Update and the timed routines, before tweens and
// LateUpdate). Joins the frame loop when the first one is enabled.
#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"

namespace engine {

class Animator;
class LegacyAnimation;

class AnimationSystem : public EngineSystem {
public:
    static AnimationSystem& Get();

    void Animate() override;
    void Shutdown() override;

    void Register(Animator* a);
    void Unregister(Animator* a);
    void Register(LegacyAnimation* a);
    void Unregister(LegacyAnimation* a);
    size_t ActiveCount() const;

private:
    AnimationSystem() = default;
    std::vector<Animator*> animators;
    std::vector<LegacyAnimation*> legacy;
    bool running = false;
};

} // namespace engine
