#pragma once
// The melee attack: an enemy that has walked within `distance` of the player
// stops and punches; the end of each punch clip lands one hit on the player.
// Reach is measured over the floor (x, z), and only on the rig's own floor:
// an enemy on a step a little below or above still reaches it, one on the
// floor under or over the rig does not punch through it.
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
    bool canAttack = true;
    // Largest height difference (metres) between the enemy's feet and the
    // rig's at which a punch still reaches.
    static constexpr float maxFloorGap = 1.0f;

    void OnPunchEndAnimationEvent();
    void Awake() override;
    void Update() override;
};
