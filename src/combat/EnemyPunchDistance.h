#pragma once
// The melee attack: an enemy that has walked within `distance` of the player
// stops and punches; the end of each punch clip lands one hit on the player.
// Distances are measured over the floor (x, z), so an enemy on a step below
// or above the rig still reaches it; one standing far above or below (on a
// container stack over the route) cannot, however close it is over the floor.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
}
class MoveToTarget;

class EnemyPunchDistance : public engine::Behaviour {
public:
    engine::Ref<MoveToTarget> moveToTarget;
    engine::Ref<engine::Animator> animator;
    float distance = 0.85f;
    // Largest height between the enemy's feet and the target's that a punch bridges.
    static constexpr float reachHeight = 1.8f;
    bool canAttack = true;

    void OnPunchEndAnimationEvent();
    void Awake() override;
    void Update() override;
};
