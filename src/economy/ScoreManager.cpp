/*
 * Turns StockManager's Money events into a balance: an addition raises both the saved record and
 * the level's earnings, a withdrawal lowers only the record, and a non-zero change is saved before
 * the display is refreshed. The level's earnings stay in memory and return to zero when a level
 * starts, so they can still be read after it finishes.
 */
#include "economy/ScoreManager.h"

#include <optional>

#include "flow/GameManager.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"

void ScoreManager::Initialization() {
    LoadSave();
    ::Save::SaveEvent::Remove(&ScoreManager::Save);
    ::Save::SaveEvent::Add(&ScoreManager::Save);
    // Removed before it is added, so a repeated call leaves one subscription and a payout is not
    // counted twice.
    StockManager::OnStockAddType.Remove(&ScoreManager::OnStockAddType);
    StockManager::OnStockAddType.Add(&ScoreManager::OnStockAddType);
    StockManager::OnStockTakeType.Remove(&ScoreManager::OnStockTakeType);
    StockManager::OnStockTakeType.Add(&ScoreManager::OnStockTakeType);
    GameManager::OnStartLevel.AddUnique(&save, [](int level) { OnStartLevel(level); });
    GameManager::OnFinishLevel.AddUnique(&save, [](int level) { OnFinishLevel(level); });
}

void ScoreManager::LoadSave() {
    auto loaded = ::Save::SaveLoadDataManager::Load<std::optional<ScoreSave>>(SaveKey);
    if (loaded) save = *loaded;
    else CreateDefaultSave();
    UpdatePanel();
}

void ScoreManager::CreateDefaultSave() {
    save = ScoreSave{};
    ::Save::SaveLoadDataManager::Save(SaveKey, save);
}

void ScoreManager::Save() { ::Save::SaveLoadDataManager::Save(SaveKey, save); }

void ScoreManager::OnStartLevel(int) { levelScore = 0; }

void ScoreManager::OnFinishLevel(int) { UpdatePanel(); }

void ScoreManager::OnStockAddType(StockType type, int count) {
    if (type != StockType::Money) return;
    levelScore += count;
    save.Count += count;
    // Written at once: a crash or a kill right after a payout loses nothing.
    if (count != 0) Save();
    UpdatePanel();
}

void ScoreManager::OnStockTakeType(StockType type, int count) {
    if (type != StockType::Money) return;
    save.Count -= count;
    if (count != 0) Save();
    UpdatePanel();
}

void ScoreManager::UpdatePanel() {
    if (PanelUpdate) PanelUpdate();
}

void ScoreManager::ResetForTests() {
    save = ScoreSave{};
    levelScore = 0;
    PanelUpdate = nullptr;
}

std::string CoinText(int coins) {
    if (coins < 1000) return std::to_string(coins);
    // Integer division cuts the lower digits off: for 1999, 1999 / 1000 is 1 and 1999 / 100 % 10
    // is 19 % 10 = 9, which gives "1.9K".
    return std::to_string(coins / 1000) + "." + std::to_string(coins / 100 % 10) + "K";
}
