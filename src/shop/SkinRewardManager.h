#pragma once
// The skin reward: while the player moves through the levels, one skin at a
// time is the reward skin (the first unowned skin, by opening level, whose
// level range holds the current level). The end screen's bar counts the
// levels of that range; at its end the reward screen offers the skin. Nothing
// is stored here: everything follows from the current level and what is owned.
#include "combat/HandView.h"
#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"
#include <string>

class SkinRewardManager {
public:
    // The reward skin was given.
    static inline engine::Event<::HandView> OnGetSkinReward;

    // Boot step; the service keeps no state, so there is nothing to load.
    static void Initialization() {}
    // The reward skin, or Default when no skin's range holds the current level.
    static ::HandView GetSkinRewardHandView();
    static std::string GetSkinRewardSprite();
    // Levels in the reward skin's range (0 when there is no reward skin).
    static int GetLevelPool();
    // Levels of that range already done.
    static int GetLevelComplete();
    // done ÷ pool in whole percent, counting in steps of 100 ÷ pool; 0 for an empty pool.
    static int ProgressPercent();
    // The bar is full: the reward screen is due.
    static bool IsRewardReady();
    // Gives the reward skin (owned, worn, stored) and raises OnGetSkinReward.
    static void SetNewRewardSkin();

    static void ResetForTests() { OnGetSkinReward.Clear(); }
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool skinRewardManagerReset = engine::ResetRegistry::Add(&SkinRewardManager::ResetForTests);
