#pragma once
// Keeps the player's balance and the money earned in the current level.
//
// The balance is loaded once at boot and written the moment it changes (one
// small write per payout or purchase, so a crash or kill right after loses
// nothing), when the default record is created, and on the save event.
//
// The balance display subscribes PanelUpdate; while no display exists the
// refresh is skipped.
#include <functional>
#include <string>

#include "economy/ScoreSave.h"
#include "economy/StockManager.h"
#include "platform/core/ResetRegistry.h"

class ScoreManager {
public:
    static constexpr const char* SaveKey = "Score";

    // LoadSave, then subscribes (each once, however often this runs): Save to
    // the save event, OnStockAddType/OnStockTakeType to the stock events and
    // OnStartLevel/OnFinishLevel to the level flow's events.
    static void Initialization();

    static int GetTotalCoins() { return save.Count; }
    static int GetLevelCoins() { return levelScore; }

    // Loads "Score"; creates the default record when there is none (or it is unreadable).
    static void LoadSave();
    // Writes the balance under "Score". Runs on every change and on the save event.
    static void Save();
    // Balance 0, written at once.
    static void CreateDefaultSave();

    static void OnStartLevel(int level);
    static void OnFinishLevel(int level);
    static void OnStockAddType(StockType type, int count);
    static void OnStockTakeType(StockType type, int count);

    // Refreshes the balance display, if one has registered.
    static void UpdatePanel();
    // Set by the balance display while it exists; empty when there is none.
    static inline std::function<void()> PanelUpdate;

    // Fresh state for the test fixture: balance 0, no level money, no display.
    static void ResetForTests();

private:
    static inline ScoreSave save;
    static inline int levelScore = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool scoreManagerReset = engine::ResetRegistry::Add(&ScoreManager::ResetForTests);

// The text of the balance display: below 1000 the number itself; from 1000 on
// whole thousands, a point, the hundreds digit and "K" (1234 → "1.2K",
// 12345 → "12.3K"), truncated, never rounded.
std::string CoinText(int coins);
