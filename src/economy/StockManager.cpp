/*
 * Passes each currency change to the subscribers, the typed event first, so that listeners of
 * OnStockUpdate find the balance already changed by ScoreManager.
 */
#include "economy/StockManager.h"

#include "economy/ScoreManager.h"

void StockManager::Initialization() { ScoreManager::Initialization(); }

void StockManager::Add(StockType type, int count) {
    OnStockAddType.Invoke(type, count);
    OnStockUpdate.Invoke();
}

void StockManager::Take(StockType type, int count) {
    OnStockTakeType.Invoke(type, count);
    OnStockUpdate.Invoke();
}

void StockManager::OnDebugMoneyKey() { Add(StockType::Money, debugMoneyAmount); }

void StockManager::ResetForTests() {
    OnStockAddType.Clear();
    OnStockTakeType.Clear();
    OnStockUpdate.Clear();
}
