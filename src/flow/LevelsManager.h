#pragma once
// The level catalogue: which level the player is on, which scene that is,
// whether a bonus level follows, what a level pays and how it is named. Owns
// the one persistent level counter (saved under "LevelsManager").
//
// Levels 0..39 have scenes of their own; above that a loop table picks scene
// ids. After certain won levels a bonus level is played (scenes Level0b..Level6b);
// while it is played the counter does not move.
#include <array>
#include <map>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"

struct LevelResult;

enum class LevelType { Default = 0, ChickTrick = 1, BossFight = 2, Event = 3 };

class LevelsManager {
public:
    static int CurrentLevel();
    static void SetCurrentLevel(int level);

    // The level number as text, "_b" appended in a bonus level (index 3 → "4" or "4_b").
    static std::string GetLevelNameIndex();
    static int GetSoftCount();
    static bool IsNextLevelBonus();
    static void SetNextLevel();
    static void SetLevel(int level) { SetCurrentLevel(level); }
    static std::string GetBonusLevelSceneName();
    static std::string GetLevelSceneName();
    static int GetLevelId() { return GetLevelId(CurrentLevel()); }
    static int GetLevelId(int index);

    static void OnLevelResultReady(const LevelResult& result);
    static void OnSave();
    static void Load();

    static constexpr int maxLevel = 39;
    static constexpr std::array<int, 40> loopLevels = {13, 22, 25, 3,  4,  27, 6,  7,  8,  9,  10, 11, 12, 13,
                                                       14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                                       28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39};
    static constexpr std::array<int, 10> eventLevels = {3, 7, 10, 14, 17, 21, 24, 27, 33, 36};
    static const std::map<int, int>& bonusLevels();
    static const std::map<int, int>& levelOverrideSoftCount();
    static constexpr int defaultLevelSoftCount = 50;
    static constexpr int defaultBonusLevelSoftCount = 200;
    // The highest counter the catalogue accepts: far beyond any real player, and
    // far enough below the int limit that the level number (index + 1) and the
    // numbers the screens show around it never overflow. A stored counter above
    // it (a damaged or edited store) reads as this value, never wrapped.
    static constexpr int maxCurrentLevel = 999999;
    static constexpr const char* SaveKey = "LevelsManager";

    static bool IsEventLevel(int value);
    static void ResetForTests();

    // Loads the counter and subscribes the catalogue (once per run; every
    // operation above does it on first use). The flow relies on the catalogue
    // being the first listener of the level result, so that every later
    // listener and the end screen see the advanced level: anything that
    // listens to the result calls this before it subscribes.
    static void Initialization() { EnsureInitialized(); }
    // The key of the catalogue's level-result listener.
    static engine::ListenerKey ResultListener() { return {&currentLevel, 0}; }

private:
    static void EnsureInitialized();
    static inline bool initialized = false;
    static inline int currentLevel = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool levelsManagerReset = engine::ResetRegistry::Add(&LevelsManager::ResetForTests);
