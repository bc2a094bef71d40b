#pragma once
// On anything that hurts the player by touching it (thrown objects,
// jetpacks...): whether it is armed, what kind of killer it is and its id,
// as the level result records them.
#include "combat/EnemyType.h"
#include "platform/core/Component.h"

class PlayerKiller : public engine::Behaviour {
public:
    bool CanKill = false;
    EnemyType enemyType = EnemyType::Empty;
    int KillerId = 0;
};
