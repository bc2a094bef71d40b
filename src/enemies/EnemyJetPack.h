#pragma once
// An enemy with a jetpack: it hovers, bobbing a little above the floor,
// until its zone wakes it (then it walks in like any enemy); when it is
// knocked, the pack fires after a moment and rockets the body away along its
// own up axis, tumbling. A body that has flown far out of the level is
// removed (killed first, should it still be alive), so nothing waits on it.
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class ParticleSystem;
class Rigidbody;
}

class EnemyJetPack : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> centerRb;       // the torso
    engine::Ref<engine::ParticleSystem> particle;  // the jet flame
    std::vector<engine::Ref<engine::ParticleSystem>> idleFlames;  // the small flames it hovers on
    bool hoverOnStart = false;
    bool fallAnimationStarted = false;
    engine::Vec3 randomTorque{0};

    static constexpr float hoverHeight = 0.2f;
    static constexpr float hoverLoopSeconds = 2.0f;
    static constexpr float thrust = 200;   // velocity change per second along the torso's up
    static constexpr float tumble = 300;   // angular velocity change per second × randomTorque
    // How far from where it started a rocketing body may get before it is removed.
    static constexpr float removeDistance = 60;

    void InvokedStartIdleFly();
    void Stop();
    void StartFallAnimation();
    bool Hovering() const { return hovering; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    DelayCallManager::DelayCallData delayedFire;
    engine::Vec3 startPosition{0};
    bool hovering = false;
    bool fireAsked = false;
};
