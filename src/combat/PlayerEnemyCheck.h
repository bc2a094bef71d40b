#pragma once
// On the player's view: every frame a ray straight ahead against the enemy
// layer decides whether a flick now would meet a living enemy, and the aim
// hint's crosshair takes its colour from that. A body part of a ragdoll
// answers for the enemy it belongs to; a collider on the layer that belongs
// to no enemy, or a dead body, reads "not on target".
#include "platform/core/Component.h"

class PlayerEnemyCheck : public engine::Behaviour {
public:
    static constexpr float rayLength = 1000.0f;
    bool isCorrect = false;

    // The verdict of a ray from `origin` along `direction` now.
    static bool AimsAtLivingEnemy(const engine::Vec3& origin, const engine::Vec3& direction);
    void Update() override;
};
