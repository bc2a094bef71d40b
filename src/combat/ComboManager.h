#pragma once
// Counts the level's two combos. Knock-overs (a flying enemy striking
// another) all count towards the record the end screen pays out, 10 coins
// each; chains of them within half a second are tracked as well. Deaths
// within a second of each other form the death chain that the combo texts
// show: the window restarts at every death, and from the second death of a
// chain on every death raises OnDeathCombo with the chain's length.
//
// One instance lives in each level scene; the statics reach it. Without an
// instance nothing counts and GetComboData() answers an empty record.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/ResetRegistry.h"

// This level's combo counts, made new at every level start.
struct ComboData {
    int HitByOtherCount = 0;  // knock-overs by flying enemies
    int DeathComboCount = 0;  // deaths that lengthened a death chain (the second of a chain on)
    int MaxHitByOther = 0;    // longest knock-over chain
    int MaxDeath = 0;         // longest death chain
};

class ComboManager : public engine::Behaviour {
public:
    // Chain windows, seconds of game time.
    static constexpr float deathComboTime = 1.0f;
    static constexpr float hitByOtherTime = 0.5f;
    // Coins the end screen pays per knock-over.
    static constexpr int coinsPerHitByOther = 10;

    bool isWork = false;
    float currentDeathComboTime = 0, currentHitByOtherTime = 0;
    int currentDeathCount = 0, currentHitByOtherCount = 0;
    ComboData comboData;

    // A death chain grew to 2 or more (its length).
    static inline engine::Event<int> OnDeathCombo;
    // A knock-over chain grew (its length).
    static inline engine::Event<int> OnHitByOtherCombo;

    static ComboManager* Instance() { return instance.Get(); }
    // One knock-over by a flying enemy.
    static void OnHitByOtherEnemy();
    // A scene object struck an enemy: counts like a death in the death chain.
    static void OnHitAdditionalEnemy();
    // This level's record; an empty one when nothing is counting.
    static ComboData GetComboData();
    // Coins the knock-overs of this level earn.
    static int HitByOtherBonus() { return GetComboData().HitByOtherCount * coinsPerHitByOther; }
    void ResetDeathCombo() { currentDeathCount = 0; }
    void ResetHitByOtherCombo() { currentHitByOtherCount = 0; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    void OnStartLevel();
    void OnSomeDeath();
    void CountHitByOther();

    static inline engine::Ref<ComboManager> instance;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool comboManagerReset = engine::ResetRegistry::Add(&ComboManager::ResetForTests);
