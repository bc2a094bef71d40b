#pragma once
// The player's hits and death, on the rig. Each zone activation gives four
// hits; enemies' punches, armed killers touching the rig and exhausted bite
// meters each take one. The last one kills: the game freezes, the camera
// turns (in real time) to what dealt it, and then the revive offer opens or
// the level fails. A revive clears the current zone and play goes on.
#include "combat/EnemyType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"

namespace engine {
class Rigidbody;
}

class PlayerDeath : public engine::Behaviour {
public:
    int health = 0;
    static constexpr int maxHealth = 4;
    bool isDead = false;
    EnemyType KillByEnemyType = EnemyType::Empty;
    int KillByEnemyID = 0;
    engine::Event<> OnPlayerDeath;
    engine::Event<> OnPlayerRevive;
    engine::Ref<engine::Rigidbody> rigidbody;
    static inline bool isReviveAnimationNow = false;
    // Height of the look-at point above the rig's floor during the death turn.
    static constexpr float lookHeight = 1.3f;
    // Real seconds the view rests on the killer after the turn, before the
    // revive offer or the end screen: long enough to see what happened.
    static constexpr float deathHoldSeconds = 0.7f;

    static PlayerDeath* Instance();
    // True when there is no player in the scene or it is dead.
    static bool IsDead();
    static void SetHealth(int hp);
    // One hit from sourcePosition by a killer of that kind and index.
    void OnDeath(const engine::Vec3& sourcePosition, EnemyType enemyType, int enemyIndex);
    bool CanRevive() const;
    void Revived();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    void AfterDeathTurn();
    void EndRevive();
    static inline engine::Ref<PlayerDeath> instance;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool playerDeathReset = engine::ResetRegistry::Add(&PlayerDeath::ResetForTests);
