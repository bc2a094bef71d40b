/*
 * Decides what the three roulette cards hold and pays them out. GetRewards draws the cards once
 * the player has turned one, pays that card on the spot and keeps the whole draw in levelRewards.
 * TakeReward later pays another card out of that stored draw, so it has to come after GetRewards.
 * Both pay through Pay, which either hands a skin to the shop or adds coins to the stock.
 */
#include "rewards/RewardRouletteManager.h"

#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "rewards/RewardRandom.h"
#include "rewards/RewardRollManager.h"
#include "shop/ShopManager.h"
#include "shop/SkinRewardManager.h"

namespace {

// Its address is the subscription key, the value is not read. Initialization removes that key
// before adding it, so running it on each opening leaves one handler.
char startKey;

void Pay(const RewardRouletteData& e) {
    if (e.RewardType == RewardRouletteType::Skin) {
        ShopManager::SetNewHand(e.HandView);
        PlayStats::Count("rewardSkins");
    } else {
        StockManager::Add(StockType::Money, e.Count);
        PlayStats::Count("rewardCoins", e.Count);
    }
}

RewardRouletteData Money(int count) {
    RewardRouletteData e;
    e.RewardType = RewardRouletteType::Money;
    e.Count = count;
    return e;
}

} // namespace

// The skin entries carry no concrete HandView; GetRewards picks one from the skins available at
// the time of the draw.
const std::map<int, RewardRouletteData>& RewardRouletteManager::levelToReward() {
    static const std::map<int, RewardRouletteData> m = [] {
        RewardRouletteData skin;
        skin.RewardType = RewardRouletteType::Skin;
        return std::map<int, RewardRouletteData>{{4, skin}, {16, skin}, {26, skin}};
    }();
    return m;
}

bool RewardRouletteManager::IsSkinLevel(int level) { return levelToReward().count(level) > 0; }

void RewardRouletteManager::OnStartLevel(int) {}

void RewardRouletteManager::Initialization() {
    GameManager::OnStartLevel.Remove(&startKey);
    GameManager::OnStartLevel.Add(&startKey, &RewardRouletteManager::OnStartLevel);
}

// With LevelStart 3, level 2 is too early, level 5 is refused as odd and level 6 passes. Bonus
// levels and a dead player are refused before the level is looked at.
bool RewardRouletteManager::CanShowPanel() {
    if (GameManager::BonusLevelType != BonusLevelType::None) return false;
    if (const PlayerDeath* p = PlayerDeath::Instance(); p && p->isDead) return false;
    const int level = LevelsManager::CurrentLevel();
    if (level < LevelStart) return false;
    if (level % 2 != 0 && !IsSkinLevel(level)) return false;
    // Refuses the level at which the skin from SkinRewardManager opens; HandView::Default counts
    // as no such skin.
    const HandView reward = SkinRewardManager::GetSkinRewardHandView();
    return reward == HandView::Default || ShopManager::GetShopData(reward).LevelOpen != level;
}

std::vector<HandView> RewardRouletteManager::GetAvailableSkins() { return RewardRollManager::GetAvailableSkins(); }

std::vector<RewardRouletteData> RewardRouletteManager::GetRewards(int selectIndex) {
    // The kind of prize is settled before the loop, because the other cards depend on it: on a
    // skin level they hold coins.
    const int level = LevelsManager::CurrentLevel();
    const bool skinLevel = IsSkinLevel(level);
    RewardRouletteData chosen =
        skinLevel ? levelToReward().at(level)
                  : Money(moneySelectRewards[RewardRandom::Range(0, static_cast<int>(moneySelectRewards.size()))]);
    std::vector<RewardRouletteData> rewards;
    for (int i = 0; i < CardCount; ++i) {
        RewardRouletteData e;
        if (i == selectIndex) {
            if (chosen.RewardType == RewardRouletteType::Skin) {
                // An empty list must be caught before the index is drawn; the card then holds
                // SkinMoneyReward, 300 coins.
                const std::vector<HandView> skins = GetAvailableSkins();
                if (!skins.empty()) {
                    e.RewardType = RewardRouletteType::Skin;
                    e.HandView = skins[RewardRandom::Range(0, static_cast<int>(skins.size()))];
                } else {
                    e = Money(SkinMoneyReward);
                }
            } else {
                e = chosen;
            }
            e.SelectReward = true;
            // Payment happens inside the draw, so calling GetRewards again pays again. The panel's
            // opened flag keeps it to one call per opening.
            Pay(e);
        } else {
            // Another card can hold a skin when its draw gives 0, the turned card is not a skin
            // and a skin is available. Otherwise it falls back to coins.
            const bool lucky = RewardRandom::Range(0, 100) == 0;
            const std::vector<HandView> skins =
                lucky && chosen.RewardType != RewardRouletteType::Skin ? GetAvailableSkins() : std::vector<HandView>{};
            if (!skins.empty()) {
                e.RewardType = RewardRouletteType::Skin;
                e.HandView = skins[RewardRandom::Range(0, static_cast<int>(skins.size()))];
            } else {
                e = Money(moneyAdditionalRewards[RewardRandom::Range(0, static_cast<int>(moneyAdditionalRewards.size()))]);
            }
        }
        rewards.push_back(e);
    }
    // Kept so that TakeReward pays exactly what the cards showed.
    levelRewards = rewards;
    return rewards;
}

// Ignores an index outside the last draw, which includes any index before the first one. It keeps
// no record of cards already paid; RewardRouletteItem's taken and asking flags do that.
void RewardRouletteManager::TakeReward(int index) {
    if (index < 0 || index >= static_cast<int>(levelRewards.size())) return;
    Pay(levelRewards[index]);
}
