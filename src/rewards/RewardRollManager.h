#pragma once
// The reward roll's rules: after which levels it is offered, the eight cards
// of a roll and the one it will stop on (decided before the reel moves), and
// paying the won card. The screen (RewardRollPanel) only shows what this
// decided.
//
// Outcomes: on the skin levels (4, 16, 26; the first roll only) a random skin
// that one more watched advertisement would unlock, or 400 coins when there is
// none; otherwise 200 or 250 coins, each with chance 99/202, or the extra
// money card (500 to 1500 coins) with chance 2/101. A re-roll never gives a
// skin.
#include <array>
#include <vector>

#include "combat/HandView.h"
#include "platform/core/ResetRegistry.h"
#include "rewards/RewardTypes.h"

class RewardRollManager {
public:
    static constexpr int LevelStart = 2;
    static constexpr std::array<int, 3> LevelToReward = {4, 16, 26};
    static constexpr int SkinMoneyReward = 400;
    static constexpr std::array<int, 5> ExtraMoneyRewards = {500, 750, 1000, 1250, 1500};
    static constexpr std::array<int, 5> MoneyRewards = {50, 100, 150, 200, 250};
    static constexpr int CardCount = 8;
    static constexpr std::array<RewardRouletteType, CardCount> RewardTypes = {
        RewardRouletteType::Money,      RewardRouletteType::Money, RewardRouletteType::Money,
        RewardRouletteType::Money,      RewardRouletteType::Money, RewardRouletteType::ExtraMoney,
        RewardRouletteType::Skin,       RewardRouletteType::Mystery};

    // The eight cards of a new roll, exactly one of them selected; kept as the last roll.
    static std::vector<RewardRouletteData> GenerateRewards(bool isReRoll);
    // Pays the selected card of the last roll: coins (both money kinds) or the skin, owned and worn.
    static void TakeReward();
    // What decides whether a roll is offered after a level.
    struct Conditions {
        bool dead = false;              // the player died (and was not revived)
        int level = 0;                  // the level index now current (already advanced after a win)
        bool nextLevelBonus = false;    // the level result announces a bonus level next
        bool finishedBonus = false;     // the level just finished was a bonus level
        int rewardSkinOpenLevel = -1;   // the reward skin's opening level; -1 without one
    };
    // A roll is offered when the player is alive, the level index is at least
    // LevelStart and even, no bonus level comes next, and the level is not the
    // reward skin's opening level (its own moment), unless a bonus level was finished.
    static bool Eligible(const Conditions& c);
    static Conditions CurrentConditions();
    static bool CanShowPanel() { return Eligible(CurrentConditions()); }
    // Shop skins open by the current level, not owned, one advertisement short of unlocking.
    static std::vector<HandView> GetAvailableSkins();
    static bool IsSkinLevel(int level);

    static const std::vector<RewardRouletteData>& LevelRewards() { return levelRewards; }
    // The selected card of the last roll, or nullptr before any roll.
    static const RewardRouletteData* SelectedReward();

    static void ResetForTests() { levelRewards.clear(); }

private:
    static inline std::vector<RewardRouletteData> levelRewards;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool rewardRollManagerReset = engine::ResetRegistry::Add(&RewardRollManager::ResetForTests);
