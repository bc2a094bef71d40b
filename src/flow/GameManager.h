#pragma once
// The level cycle: load the level's scene, open the start screen, begin play
// at the tap, end the level (won or lost), build its result, show an
// interstitial, open the end screen, and prepare the next level. Every other
// subsystem hooks in through the five level events.
#include <optional>
#include <string>

#include "flow/LevelResult.h"
#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"

class GameManager {
public:
    static inline engine::Event<int> OnBeforeSceneLoad;
    static inline engine::Event<int> OnPrepareLevel;
    static inline engine::Event<int> OnStartLevel;
    static inline engine::Event<int> OnFinishLevel;
    static inline engine::Event<const LevelResult&> OnLevelResultReady;

    static inline bool IsGameStarted = false;
    static inline ::BonusLevelType BonusLevelType = ::BonusLevelType::None;

    static void PrepareLevel();
    static void OnTap();
    // Ends the level; won unless the player is dead. Does nothing when the
    // level prepared last has already finished (a second call for one level).
    static void FinishLevel();
    // The last finished level's result (or the one restored at start-up).
    static const LevelResult* GetLevelResult() { return levelResult ? &*levelResult : nullptr; }
    // Makes the next prepared level a bonus level again (the end screen's
    // replay of a bonus level for an advertisement). No effect without a result.
    static void SetNextLevelBonus(bool next) {
        if (levelResult) levelResult->NextLevelBonus = next;
    }
    static void Save();

    // Whether FinishLevel would end a level now: from the moment the level is
    // prepared (its start screen included) until it has finished.
    static bool CanFinishLevel() { return !levelFinished; }
    // What the level time is measured on: the wall clock for a windowed run
    // (also when it is replayed headless); otherwise the game seconds of the
    // virtual clock, so a headless level's time is the same on every machine
    // and not the few wall seconds it took. The program says which.
    static double LevelClock();
    static void SetLevelTimeOnWallClock(bool on) { levelTimeOnWallClock = on; }
    static double LevelStartTime() { return levelStartTime; }
    static void ResetForTests();

private:
    static void LoadSave();
    static void OnSceneLoaded(const std::string& sceneName);
    static void EventLevelResult();

    static inline std::optional<LevelResult> levelResult;
    static inline double levelStartTime = 0;
    static inline bool isLoaded = false;
    static inline bool levelFinished = false;
    static inline bool levelTimeOnWallClock = false;
    static inline char sceneLoadedKey = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool gameManagerReset = engine::ResetRegistry::Add(&GameManager::ResetForTests);
