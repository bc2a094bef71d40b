#pragma once
// The bite meter round the player: each bite costs a point, the meter refills
// slowly, and once it is empty every bite is a hit on the player.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class Collider;
}

class DamageTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> camera;
    static constexpr float maxHealth = 1.5f;
    static constexpr float refillPerSecond = 0.5f;
    float health = maxHealth;
    bool isDeath = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};
