/*
 * Appends a record of counters to a shared list before each scene load, and credits money events
 * to whichever record is last at that moment.
 */
#include "diag/PlayStats.h"

#include "economy/StockManager.h"
#include "flow/GameManager.h"

namespace {
char statsKey;
}

void PlayStats::Begin() {
    GameManager::OnBeforeSceneLoad.AddUnique(&statsKey, [](int) { StartLevel(); });
    const auto key = reinterpret_cast<std::uintptr_t>(&statsKey);
    // Removing the earlier handler first keeps a second Begin from counting each coin twice.
    StockManager::OnStockAddType.Remove(key);
    StockManager::OnStockAddType.Add(key, [](StockType type, int amount) {
        if (type == StockType::Money) Current().coinsEarned += amount;
    });
    StockManager::OnStockTakeType.Remove(key);
    StockManager::OnStockTakeType.Add(key, [](StockType type, int amount) {
        if (type == StockType::Money) Current().coinsSpent += amount;
    });
}

void PlayStats::StartLevel() { levels.emplace_back(); }

LevelStats& PlayStats::Current() {
    // Counts made before Begin or after a reset still find a record. The returned reference may
    // dangle once the list grows.
    if (levels.empty()) levels.emplace_back();
    return levels.back();
}

size_t PlayStats::CurrentIndex() {
    Current();
    return levels.size() - 1;
}

void PlayStats::Combo(int chain) {
    LevelStats& s = Current();
    if (chain > s.maxCombo) s.maxCombo = chain;
}

int PlayStats::TotalKills(const LevelStats& s) {
    int total = 0;
    for (const auto& [cause, n] : s.kills) total += n;
    return total;
}

void PlayStats::ResetForTests() { levels.clear(); }
