/*
 * Decides whether a reward roll is offered, draws its cards and winner, and pays that winner.
 * levelRewards is the shared state: GenerateRewards replaces it, SelectedReward searches it and
 * TakeReward pays from it, so a roll has to be generated before one is taken.
 */
#include "rewards/RewardRollManager.h"

#include <algorithm>

#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/Log.h"
#include "rewards/RewardRandom.h"
#include "shop/ShopManager.h"
#include "shop/SkinRewardManager.h"

bool RewardRollManager::IsSkinLevel(int level) {
    return std::find(LevelToReward.begin(), LevelToReward.end(), level) != LevelToReward.end();
}

RewardRollManager::Conditions RewardRollManager::CurrentConditions() {
    Conditions c;
    // No player, level result or reward skin leaves the defaults in place, and none of those
    // defaults blocks a roll.
    const PlayerDeath* p = PlayerDeath::Instance();
    c.dead = p && p->isDead;
    c.level = LevelsManager::CurrentLevel();
    const LevelResult* r = GameManager::GetLevelResult();
    c.nextLevelBonus = r && r->NextLevelBonus;
    c.finishedBonus = GameManager::BonusLevelType != BonusLevelType::None;
    const HandView reward = SkinRewardManager::GetSkinRewardHandView();
    if (reward != HandView::Default) c.rewardSkinOpenLevel = ShopManager::GetShopData(reward).LevelOpen;
    return c;
}

bool RewardRollManager::Eligible(const Conditions& c) {
    if (c.dead) return false;
    // Level 0 is even too, so the lower limit is what excludes it: 2, 4 and 6 pass, 0 and 3 do
    // not.
    if (c.level < LevelStart || c.level % 2 != 0) return false;
    if (c.nextLevelBonus) return false;
    if (!c.finishedBonus && c.level == c.rewardSkinOpenLevel) return false;
    return true;
}

std::vector<HandView> RewardRollManager::GetAvailableSkins() {
    std::vector<HandView> skins;
    const int level = LevelsManager::CurrentLevel();
    for (const ShopItemData& d : ShopManager::GetShopDataNew()) {
        if (d.HandView == HandView::Default || d.LevelOpen > level) continue;
        const ShopItemSave& s = ShopManager::GetSave(d.HandView);
        // A skin costing 3 advertisements qualifies once 2 have been watched.
        if (!s.GetItem && d.Cost - s.AdWatched == 1) skins.push_back(d.HandView);
    }
    return skins;
}

std::vector<RewardRouletteData> RewardRollManager::GenerateRewards(bool isReRoll) {
    const bool skinLevel = IsSkinLevel(LevelsManager::CurrentLevel());
    const bool skinWins = skinLevel && !isReRoll;
    // The winner is a position in RewardTypes, so these numbers must change together with that
    // array.
    int winner = 6;  // the skin slot
    if (!skinWins) {
        // The upper bound is exclusive, giving 101 values. The 99 from 0 to 98 pick slot 3 or 4
        // (200 or 250 coins); 99 and 100 pick slot 5, the extra money.
        const int r = RewardRandom::Range(0, 101);  // 0 to 100
        winner = r <= 98 ? RewardRandom::Range(3, 5) : 5;
    }
    std::vector<RewardRouletteData> entries;
    entries.reserve(CardCount);
    for (int i = 0; i < CardCount; ++i) {
        RewardRouletteData e;
        e.RewardType = RewardTypes[i];
        switch (RewardTypes[i]) {
            case RewardRouletteType::Money:
                // Works while the money cards come first in RewardTypes, as MoneyRewards is
                // indexed by slot.
                e.Count = MoneyRewards[i];
                e.SelectReward = i == winner && !skinWins;
                break;
            case RewardRouletteType::ExtraMoney:
                e.Count = ExtraMoneyRewards[RewardRandom::Range(0, static_cast<int>(ExtraMoneyRewards.size()))];
                e.SelectReward = i == winner && !skinWins;
                break;
            case RewardRouletteType::Skin: {
                const std::vector<HandView> skins = GetAvailableSkins();
                if (!skins.empty()) {
                    e.HandView = skins[RewardRandom::Range(0, static_cast<int>(skins.size()))];
                } else {
                    // With no skin to offer, the card turns into 400 coins but keeps its slot, and
                    // still wins when the skin slot does.
                    e.RewardType = RewardRouletteType::Money;
                    e.Count = SkinMoneyReward;
                }
                e.SelectReward = skinWins;
                break;
            }
            case RewardRouletteType::Mystery:
                break;
        }
        entries.push_back(e);
    }
    levelRewards = entries;
    return entries;
}

const RewardRouletteData* RewardRollManager::SelectedReward() {
    // The pointer returned refers into levelRewards, so the next roll invalidates it.
    for (const RewardRouletteData& e : levelRewards)
        if (e.SelectReward) return &e;
    return nullptr;
}

void RewardRollManager::TakeReward() {
    // Nothing here marks the reward as taken: each call pays again, and the caller must see to it
    // that it calls once per roll.
    const RewardRouletteData* e = SelectedReward();
    if (!e) return;
    switch (e->RewardType) {
        // The extra money card is shown with its amount, so it pays it too.
        case RewardRouletteType::Money:
        case RewardRouletteType::ExtraMoney:
            StockManager::Add(StockType::Money, e->Count);
            PlayStats::Count("rewardCoins", e->Count);
            break;
        case RewardRouletteType::Skin:
            ShopManager::SetNewHand(e->HandView);
            PlayStats::Count("rewardSkins");
            break;
        case RewardRouletteType::Mystery:
            break;
    }
    FLICK_LOG("reward roll: took " << ToString(e->RewardType) << " " << e->Count);
}
