/*
 * Keeps the player's position as one zero-based counter and derives from it the scene, the level's
 * text number and the payout. The counter is read and set through accessors that load it and
 * subscribe to the save and level-result events on first use. Winning a normal level advances the
 * counter as soon as the result arrives, so the bonus scene lookup has to step back by one.
 * Whether a bonus run is on comes from GameManager::BonusLevelType, which this code reads but
 * never writes.
 */
#include "flow/LevelsManager.h"

#include <algorithm>
#include <cstdint>

#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "save/SaveLoadDataManager.h"

const std::map<int, int>& LevelsManager::bonusLevels() {
    static const std::map<int, int> table = {
        {1, 0},  {4, 6},  {7, 1},  {11, 3}, {14, 5}, {17, 4}, {21, 2}, {23, 1}, {25, 6}, {27, 4}, {30, 0},
        {33, 2}, {36, 5}, {40, 4}, {43, 2}, {46, 6}, {49, 0}, {52, 1}, {55, 3}, {58, 4}, {60, 0}, {63, 6},
    };
    return table;
}

const std::map<int, int>& LevelsManager::levelOverrideSoftCount() {
    static const std::map<int, int> table = {{9, 300},  {19, 300}, {29, 300}, {39, 300}, {49, 300},
                                             {59, 300}, {69, 300}, {79, 300}, {89, 300}};
    return table;
}

void LevelsManager::EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    // Removing first keeps a single save listener even after ResetForTests, which clears the flag
    // but leaves the subscription in place.
    ApplicationLoader::SaveEvent::Remove(&OnSave);
    ApplicationLoader::SaveEvent::Add(&OnSave);
    GameManager::OnLevelResultReady.AddUnique(ResultListener(), [](const LevelResult& r) { OnLevelResultReady(r); });
    Load();
}

int LevelsManager::CurrentLevel() {
    EnsureInitialized();
    return currentLevel;
}

void LevelsManager::SetCurrentLevel(int level) {
    // The load has to come first, or a later first use would overwrite the value set here.
    EnsureInitialized();
    currentLevel = std::clamp(level, 0, maxCurrentLevel);
}

std::string LevelsManager::GetLevelNameIndex() {
    std::string s = std::to_string(CurrentLevel() + 1);
    if (GameManager::BonusLevelType != BonusLevelType::None) s += "_b";
    return s;
}

// The override table is consulted before the level bands, so counter 9 pays 300 rather than 50.
// Counter 12 pays (150 + 1) / 2 = 75 in integer arithmetic.
int LevelsManager::GetSoftCount() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return defaultBonusLevelSoftCount;
    const int level = CurrentLevel();
    auto it = levelOverrideSoftCount().find(level);
    if (it != levelOverrideSoftCount().end()) return it->second;
    if (level < 10) return defaultLevelSoftCount;
    return (defaultLevelSoftCount * 3 + 1) / 2;  // × 1.5, rounded up
}

bool LevelsManager::IsNextLevelBonus() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return false;
    return bonusLevels().count(CurrentLevel()) > 0;
}

void LevelsManager::SetNextLevel() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return;
    SetCurrentLevel(CurrentLevel() + 1);
}

std::string LevelsManager::GetBonusLevelSceneName() {
    // The counter already stands one past the won level: a win at counter 4 makes it 5, key 4
    // gives 6, and the scene is Level6b. A missing key yields an empty name.
    auto it = bonusLevels().find(CurrentLevel() - 1);
    if (it == bonusLevels().end()) return "";
    return "Level" + std::to_string(it->second) + "b";
}

std::string LevelsManager::GetLevelSceneName() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return GetBonusLevelSceneName();
    return "Level" + std::to_string(GetLevelId());
}

int LevelsManager::GetLevelId(int index) {
    if (index <= maxLevel) return index;
    const int n = static_cast<int>(loopLevels.size());
    // Counter 40 takes entry 0 (scene 13), counter 43 takes entry 3 (scene 3), and counter 80
    // wraps round to entry 0 again.
    return loopLevels[static_cast<size_t>(((index - 40) % n + n) % n)];
}

bool LevelsManager::IsEventLevel(int value) {
    return std::find(eventLevels.begin(), eventLevels.end(), value) != eventLevels.end();
}

void LevelsManager::OnLevelResultReady(const LevelResult& result) {
    if (result.IsComplete) SetNextLevel();
}

void LevelsManager::OnSave() { Save::SaveLoadDataManager::Save(SaveKey, currentLevel); }

void LevelsManager::Load() {
    // A negative counter can only come from a damaged store: start over at 0.
    // One far out of range is read as the highest the catalogue allows.
    // Read wide, so a counter beyond the int range is clamped rather than refused and reset.
    const int64_t stored = Save::SaveLoadDataManager::Load<int64_t>(SaveKey);
    currentLevel = static_cast<int>(std::clamp<int64_t>(stored, 0, maxCurrentLevel));
}

void LevelsManager::ResetForTests() {
    initialized = false;
    currentLevel = 0;
}
