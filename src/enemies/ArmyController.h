#pragma once
// A boss that commands the other enemies of its zone: when it wakes they
// freeze where they stand, and it sends them at the player in waves of
// countPerSend (the soldiers over the number of waves, rounded half to even,
// at least one), the last wave taking everyone left; the next wave goes after
// sendArmyDelay seconds, or, with waitForDeath, once the last wave is dead.
// With its soldiers spent it walks in itself; a boss with an escape point is
// no part of its zone and flees, laughing, to that point once the zone is
// done, and is gone on arrival. Killed, it calls off the waves still to come
// and lets the waiting soldiers go, so the zone can be finished.
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Transform;
}
class EnemyBehaviour;
class EnemyHealth;
class EnemyZone;
class MoveToTarget;

class ArmyController : public engine::Behaviour {
public:
    int sendArmyCount = 3;
    float sendArmyDelay = 4;
    bool waitForDeath = false;
    int countPerSend = 0;
    int currentSendMatesCount = 0;
    int sendedCount = 0;
    engine::Ref<engine::Animator> animator;
    bool isActivated = false;
    std::vector<engine::Ref<EnemyBehaviour>> sendedEnemies;
    engine::Ref<engine::Transform> escapePoint;

    static constexpr float nextWaveAfterDeaths = 0.5f;

    // Soldiers per wave: soldiers ÷ waves to the nearest whole number, a half
    // to the even one; never below one (and waves below one count as one).
    static int CountPerSend(int soldiers, int waves);

    void Activate();
    void TrySend();
    void OnDeath();
    bool Fleeing() const { return fleeing; }

    void Update() override;
    void OnDestroy() override;

private:
    EnemyZone* Zone() const;
    std::vector<EnemyBehaviour*> Soldiers() const;
    void OnBossDeath();
    DelayCallManager::DelayCallData delaySend;
    engine::Ref<EnemyZone> zone;
    engine::Ref<EnemyHealth> health;
    engine::Ref<MoveToTarget> move;
    bool fleeing = false;
};
