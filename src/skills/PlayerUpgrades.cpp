/*
 * Keeps the upgrade levels in one static record that is loaded on first use and saved after each
 * level gained and on the save event. GetUpgrade is the entry point that triggers the load, and
 * LevelUp goes through it.
 */
#include "skills/PlayerUpgrades.h"

#include <optional>

#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"

void PlayerUpgrades::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    LoadSave();
    ::Save::SaveEvent::Remove(&PlayerUpgrades::Save);
    ::Save::SaveEvent::Add(&PlayerUpgrades::Save);
}

void PlayerUpgrades::LoadSave() {
    auto stored = ::Save::SaveLoadDataManager::Load<std::optional<UpgradeSave>>(UpgradeSave::SaveKey);
    save = stored ? *stored : UpgradeSave{};
    // A stored level outside 1..30 (a damaged or edited record) is brought back into range.
    for (UpgradeLevel& u : save.UpgradeLevels)
        if (u.Level < startingLevel) u.Level = startingLevel;
        else if (u.Level > maxLevel) u.Level = maxLevel;
}

void PlayerUpgrades::Save() { ::Save::SaveLoadDataManager::Save(UpgradeSave::SaveKey, save); }

UpgradeLevel& PlayerUpgrades::GetUpgrade(UpgradeType type) {
    EnsureLoaded();
    for (UpgradeLevel& u : save.UpgradeLevels)
        if (u.upgradeType == type) return u;
    // A type missing from the record joins it at the starting level. The returned reference points
    // into the list, so do not hold it across a call that may add another type.
    save.UpgradeLevels.push_back(UpgradeLevel{type, startingLevel});
    return save.UpgradeLevels.back();
}

void PlayerUpgrades::LevelUp(UpgradeType type) {
    UpgradeLevel& u = GetUpgrade(type);
    // At the top level nothing changes and nothing is saved.
    if (u.Level >= maxLevel) return;
    u.LevelUp();
    Save();
}

void PlayerUpgrades::ResetForTests() {
    // The next GetUpgrade loads the stored record again.
    loaded = false;
    save = UpgradeSave{};
}
