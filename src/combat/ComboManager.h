#pragma once
// Stand-in for the combo counters until they are built: it counts the
// knock-overs by flying enemies in this level's record, which is what the
// enemy physics reports and the end screen will read.
#include "platform/core/ResetRegistry.h"

struct ComboData {
    int DeathComboCount = 0;
    int HitByOtherCount = 0;
};

class ComboManager {
public:
    static void OnHitByOtherEnemy() { ++data.HitByOtherCount; }
    static const ComboData& GetComboData() { return data; }
    static void ResetForTests() { data = {}; }

private:
    static inline ComboData data;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool comboManagerReset = engine::ResetRegistry::Add(&ComboManager::ResetForTests);
