#pragma once
// The one door through which currency enters and leaves. StockManager keeps no
// balance; it announces every change, and ScoreManager (the balance keeper)
// listens. Callers that take money check ScoreManager::GetTotalCoins() first.
#include "save/CallbackList.h"
#include "save/SaveCodec.h"
#include "platform/core/ResetRegistry.h"

enum class StockType : int { None = 0, Money = 1 };
FLICK_SAVE_ENUM(StockType, None, Money)

class StockManager {
public:
    // Raised by Add, before OnStockUpdate.
    static inline Save::CallbackList<StockType, int> OnStockAddType;
    // Raised by Take, before OnStockUpdate.
    static inline Save::CallbackList<StockType, int> OnStockTakeType;
    // Raised by Add and Take after the typed event.
    static inline Save::CallbackList<> OnStockUpdate;

    // Loads the balance and subscribes the score service. Called once at boot.
    static void Initialization();
    static void Add(StockType type, int count);
    // Does not check the balance.
    static void Take(StockType type, int count);

    // Money granted by the debug key.
    static constexpr int debugMoneyAmount = 1000;
    // Debug control: the input layer calls this on the frame the keyboard key V
    // goes down; it adds debugMoneyAmount of Money.
    static void OnDebugMoneyKey();

    // Drops every subscriber; used by the test fixture.
    static void ResetForTests();
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool stockManagerReset = engine::ResetRegistry::Add(&StockManager::ResetForTests);
