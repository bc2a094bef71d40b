#pragma once
// Stand-in for the upgrade shop's levels. Until the upgrades can be bought,
// every upgrade sits at its starting level 1; tests may set a level to see
// what an upgrade does. The real service keeps the levels in "UpgradeSave".
#include <map>

#include "save/SaveCodec.h"
#include "platform/core/ResetRegistry.h"

enum class UpgradeType { FlickPower = 0, SkillCharge = 1, SuperFlickPower = 2 };
FLICK_SAVE_ENUM(UpgradeType, FlickPower, SkillCharge, SuperFlickPower)

struct UpgradeLevel {
    UpgradeType upgradeType = UpgradeType::FlickPower;
    int Level = 1;
};

class PlayerUpgrades {
public:
    static UpgradeLevel GetUpgrade(UpgradeType type) {
        auto it = levels.find(type);
        return {type, it == levels.end() ? startingLevel : it->second};
    }
    static void SetLevelForTests(UpgradeType type, int level) { levels[type] = level; }
    static void ResetForTests() { levels.clear(); }
    static constexpr int startingLevel = 1;

private:
    static inline std::map<UpgradeType, int> levels;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool playerUpgradesReset = engine::ResetRegistry::Add(&PlayerUpgrades::ResetForTests);
