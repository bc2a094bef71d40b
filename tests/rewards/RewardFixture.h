#pragma once
// A fresh run with the services the reward screens pay through: the stock and
// score (coins), the shop (skins), the level counter; a data folder of its own.
#include <algorithm>
#include <vector>

#include "ads/AdsFixture.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "rewards/RewardRandom.h"
#include "rewards/RewardTypes.h"
#include "shop/ShopManager.h"
#include "support/EngineFixture.h"

namespace rewardstest {

class RewardFixture : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        UseFakeKit();
        AddFacade();
        StockManager::Initialization();
        ShopManager::Initialization();
    }
    static int Coins() { return ScoreManager::GetTotalCoins(); }
    // Owns every skin that the reward screens could give (none is left to win).
    static void OwnEveryAdSkin() {
        for (const ShopItemData& d : ShopManager::GetShopDataNew()) ShopManager::GetSave(d.HandView).GetItem = true;
    }
    static int SelectedCount(const std::vector<RewardRouletteData>& e) {
        return static_cast<int>(std::count_if(e.begin(), e.end(), [](const auto& r) { return r.SelectReward; }));
    }
    static const RewardRouletteData& Selected(const std::vector<RewardRouletteData>& e) {
        return *std::find_if(e.begin(), e.end(), [](const auto& r) { return r.SelectReward; });
    }
    static void CompleteAd() {
        adstest::FakeKit::RewardedReward();
        adstest::FakeKit::RewardedHidden();
    }
    static void FailAd() { adstest::FakeKit::RewardedFailed(); }
};

} // namespace rewardstest
