#pragma once
// One group of enemies along the route. The rig stops at the waypoint that
// links the zone, the zone activates (its enemies wake), and when all of its
// enemies are dead it completes: the progress bar advances and one second
// later the rig moves on. The static part is the registry of the level's
// zones, in the child order of the scene object "EnemyZones".
//
// A zone completes once, and only after it has been activated; a zone whose
// enemies all died before activation completes when it is activated.
#include <vector>

#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"

class EnemyBehaviour;

class EnemyZone : public engine::Behaviour {
public:
    std::vector<engine::Ref<EnemyBehaviour>> enemies;
    int deathEnemiesCount = 0;
    static constexpr float waitTime = 1.0f;
    int ZoneIndex = 0;
    bool isDone = false;
    bool IsActivated() const { return activated; }

    static std::vector<EnemyZone*> GetZones();
    // The zone activated last (the first zone until one activates), or nullptr.
    static EnemyZone* GetCurrentZone();
    static std::vector<EnemyBehaviour*> GetAllEnemies();
    static void Initialization();
    static void OnFinishLevel(int level);

    void Activate();
    bool CheckMoveNext();
    void AddEnemyToZone(EnemyBehaviour* enemy);
    void OnEnemyDeath();
    void KillAll();
    void OnTransformation(EnemyBehaviour* from, EnemyBehaviour* to);
    void RemoveFromZone(EnemyBehaviour* enemy);
    void OnDestroyEnemy(EnemyBehaviour* enemy) { RemoveFromZone(enemy); }
    // The live list of this zone's enemies (those still existing).
    std::vector<EnemyBehaviour*> GetEnemies() const;
    void CancelMoveOn() { delayCall.Cancel(); }

    void Start() override;
    void OnDestroy() override;

    static inline engine::Event<> OnNewZoneActivate;
    static int CurrentZoneIndex() { return currentZoneIndex; }
    static int ZonesEnded() { return zoneEnded; }
    static void ResetForTests();

private:
    static void EnsureSubscribed();
    // Counts the death of one of the zone's enemies and notes whose it was,
    // so the death leaves the count again if the entry leaves the zone.
    void CountDeath(const engine::Ref<EnemyBehaviour>& who);
    bool activated = false;
    std::vector<engine::Ref<EnemyBehaviour>> countedDeaths;
    DelayCallManager::DelayCallData delayCall;

    static inline std::vector<engine::Ref<EnemyZone>> zones;
    static inline int currentZoneIndex = 0;
    static inline bool initialized = false;
    static inline int zoneEnded = 0;
    static inline bool subscribed = false;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool enemyZoneReset = engine::ResetRegistry::Add(&EnemyZone::ResetForTests);

// The parent of all zones.
class EnemyZones : public engine::Behaviour {
public:
    std::vector<engine::Ref<EnemyZone>> zones;
    void Start() override;
    // The first zone not yet done, or nullptr.
    EnemyZone* GetEnemyZone() const;
    std::vector<EnemyBehaviour*> GetAllEnemies() const;
};
