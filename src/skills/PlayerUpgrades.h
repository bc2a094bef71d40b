#pragma once
// The three permanent upgrades, each from level 1 to 30: the normal flick's
// power, the skill charge each kill adds, and the super flick's tier.
//
// The levels live in one record, "UpgradeSave" (stored as "UpgradeSaveSave"),
// loaded the first time any upgrade is asked for. GetUpgrade hands out the
// live element, so raising its Level changes the record. The record is written
// on the save event and, because a step is paid for (with money that is
// stored at once, or with an advertisement), right after every step bought
// through LevelUp: a crash never keeps the payment and loses the step.
#include <vector>

#include "save/SaveCodec.h"
#include "platform/core/ResetRegistry.h"

enum class UpgradeType { FlickPower = 0, SkillCharge = 1, SuperFlickPower = 2 };
FLICK_SAVE_ENUM(UpgradeType, FlickPower, SkillCharge, SuperFlickPower)

struct UpgradeLevel {
    UpgradeType upgradeType = UpgradeType::FlickPower;
    int Level = 1;

    void LevelUp() { ++Level; }

    FLICK_SAVE_FIELDS(UpgradeLevel, upgradeType, Level)
};

struct UpgradeSave {
    static constexpr const char* SaveKey = "UpgradeSave";
    std::vector<UpgradeLevel> UpgradeLevels;

    FLICK_SAVE_FIELDS(UpgradeSave, UpgradeLevels)
};

class PlayerUpgrades {
public:
    static constexpr int startingLevel = 1;
    static constexpr int maxLevel = 30;

    // The live element of this type, appended at level 1 when first asked for.
    static UpgradeLevel& GetUpgrade(UpgradeType type);
    // One step up (never past maxLevel), stored at once.
    static void LevelUp(UpgradeType type);
    static void LoadSave();
    static void Save();

    static void SetLevelForTests(UpgradeType type, int level) { GetUpgrade(type).Level = level; }
    static void ResetForTests();

private:
    static void EnsureLoaded();
    static inline bool loaded = false;
    static inline UpgradeSave save;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool playerUpgradesReset = engine::ResetRegistry::Add(&PlayerUpgrades::ResetForTests);
