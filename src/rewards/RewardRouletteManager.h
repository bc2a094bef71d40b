#pragma once
// The reward roulette's rules: three face-down cards; the one the player turns
// pays at once (a skin on levels 4, 16 and 26, else 50 to 250 coins), the two
// others show what they held and can each be taken for a rewarded
// advertisement. Nothing in the level flow opens it: a debug key (O, with
// --debug) or RewardRoulettePanel::ShowPanel does.
#include <array>
#include <map>
#include <vector>

#include "combat/HandView.h"
#include "platform/core/ResetRegistry.h"
#include "rewards/RewardTypes.h"

class RewardRouletteManager {
public:
    static constexpr int LevelStart = 3;
    static constexpr int SkinMoneyReward = 300;  // the turned card on a skin level when no skin is available
    static constexpr std::array<int, 5> moneySelectRewards = {50, 100, 150, 200, 250};
    static constexpr std::array<int, 5> moneyAdditionalRewards = {50, 100, 150, 200, 250};
    static constexpr int CardCount = 3;

    // Subscribes its (empty) level-start handler, once however often it runs.
    static void Initialization();
    static bool CanShowPanel();
    // The three cards once card selectIndex was turned; that card is paid here.
    static std::vector<RewardRouletteData> GetRewards(int selectIndex);
    // Pays card index of the last opening (the advertisement was watched).
    static void TakeReward(int index);
    static std::vector<HandView> GetAvailableSkins();
    static void AddReward() {}
    static bool IsSkinLevel(int level);

    static const std::vector<RewardRouletteData>& LevelRewards() { return levelRewards; }
    static void ResetForTests() { levelRewards.clear(); }

private:
    static void OnStartLevel(int level);
    static const std::map<int, RewardRouletteData>& levelToReward();
    static inline std::vector<RewardRouletteData> levelRewards;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool rewardRouletteManagerReset = engine::ResetRegistry::Add(&RewardRouletteManager::ResetForTests);
