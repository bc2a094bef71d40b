#pragma once
// Put on an enemy by a started fan: a living enemy goes ragdoll, spins one
// turn about its right axis and is pushed upwards at `lift` units per second
// squared (game time, so slow motion stretches it) for `liftSeconds`, then
// dies of the fan. An enemy already dead when caught stays where it lies.
// The enemy's own physics behaviour is switched off meanwhile, so it no
// longer freezes or stands the body up.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Rigidbody;
}
class PhysicBase;

class FanPhysic : public engine::Behaviour {
public:
    bool isWork = false;
    engine::Ref<PhysicBase> physic;
    std::vector<engine::Ref<engine::Rigidbody>> rbs;

    static constexpr float lift = 15;
    static constexpr float liftSeconds = 2;

    void Start() override;
    void Update() override;
};
