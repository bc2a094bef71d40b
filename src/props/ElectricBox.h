#pragma once
// An electric box: a flying enemy that hits it is electrocuted (its
// ElectricShock hangs it frozen in the air, twitching, for `ShockTime`, then
// it dies of the shock) and the box sparks. The sparks stop `ShockTime` after
// the last shock, so enemies in a row keep them going. A walking enemy, or
// anything without an enemy ragdoll, is ignored.
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class ParticleSystem;
class Rigidbody;
}

class ElectricBox : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particle;
    static constexpr float ShockTime = 3;
    static constexpr float soundVolume = 0.3f;
    DelayCallManager::DelayCallData delayOf;  // the pending stop of the sparks

    void OnTriggerEnter(engine::Collider& other) override;
    // Hooks the debug key that plays the sparks.
    void Start() override;
    void OnDestroy() override;
};

// An enemy's side of an electric shock. While shocked the root body is
// frozen, the pelvis kinematic, walking and animation off and every other
// body hangs without gravity; the bodies in `rbs` shake on position and
// rotation. Then everything is released and the enemy dies of the shock.
class ElectricShock : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Rigidbody>> rbs;

    bool IsShocked() const { return shocked; }
    // Electrocutes this enemy; while shocked, again does nothing.
    void StartElectricShock();

private:
    bool shocked = false;
};
