#pragma once
// The player's death state in a level scene. Stand-in until the combat
// subsystem arrives: it carries exactly what the level flow reads when a
// level ends (dead or not, and what killed the player); the combat code will
// grow this class in place.
#include "combat/EnemyType.h"
#include "platform/core/Component.h"

class PlayerDeath : public engine::Behaviour {
public:
    // True when there is no player in the scene or it is dead.
    static bool IsDead();
    bool isDead = false;
    EnemyType KillByEnemyType = EnemyType::Empty;
    int KillByEnemyID = 0;
};

#include "platform/core/World.h"
inline bool PlayerDeath::IsDead() {
    PlayerDeath* p = engine::FindObjectOfType<PlayerDeath>();
    return !p || p->isDead;
}
