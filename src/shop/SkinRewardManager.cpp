/*
 * Works out the reward skin anew on each call from the current level and the owned skins, so the
 * answers change as soon as either does. The other methods start from GetSkinRewardHandView and
 * read that skin's level range from the shop data.
 */
#include "shop/SkinRewardManager.h"

#include <algorithm>
#include <vector>

#include "flow/LevelsManager.h"
#include "shop/ShopManager.h"

namespace {

// The candidates ordered by opening level; equal ones keep catalogue order.
std::vector<const ShopItemData*> Candidates() {
    std::vector<const ShopItemData*> c;
    for (const ShopItemData& d : ShopManager::GetShopDataNew())
        if (d.LevelOpen != NeverByLevel) c.push_back(&d);
    std::stable_sort(c.begin(), c.end(),
                     [](const ShopItemData* a, const ShopItemData* b) { return a->LevelOpen < b->LevelOpen; });
    return c;
}

// Both ends of the range count. An owned skin is passed over, so an overlapping range further down
// the order can take its place.
const ShopItemData* RewardData() {
    const int level = LevelsManager::CurrentLevel();
    for (const ShopItemData* d : Candidates())
        if (d->LevelStartOpen <= level && level <= d->LevelOpen && !ShopManager::IsOwned(d->HandView)) return d;
    return nullptr;
}

} // namespace

HandView SkinRewardManager::GetSkinRewardHandView() {
    const ShopItemData* d = RewardData();
    return d ? d->HandView : HandView::Default;
}

std::string SkinRewardManager::GetSkinRewardSprite() {
    return ShopManager::GetShopData(GetSkinRewardHandView()).Sprite;
}

int SkinRewardManager::GetLevelPool() {
    const ShopItemData& d = ShopManager::GetShopData(GetSkinRewardHandView());
    return d.LevelOpen - d.LevelStartOpen;
}

int SkinRewardManager::GetLevelComplete() {
    const ShopItemData& d = ShopManager::GetShopData(GetSkinRewardHandView());
    return LevelsManager::CurrentLevel() - d.LevelStartOpen;
}

int SkinRewardManager::ProgressPercent() {
    const int pool = GetLevelPool();
    if (pool <= 0) return 0;
    const int done = std::clamp(GetLevelComplete(), 0, pool);
    if (done == pool) return 100;
    // The step is a whole number: a pool of 3 gives 33 and 66, and the full bar returned above as
    // 100 instead of 99.
    return done * (100 / pool);
}

bool SkinRewardManager::IsRewardReady() {
    if (GetSkinRewardHandView() == HandView::Default) return false;
    const int pool = GetLevelPool();
    // RewardData drops a skin past its LevelOpen, so this holds just on that level: range 5 to 8
    // at level 8 gives 3 >= 3.
    return pool > 0 && GetLevelComplete() >= pool;
}

void SkinRewardManager::SetNewRewardSkin() {
    // Read before the giving, since ownership changes what this call returns.
    const HandView skin = GetSkinRewardHandView();
    if (skin == HandView::Default) return;  // nothing to give
    ShopManager::SetNewHandSkinRewardPanel(skin);
    OnGetSkinReward.Invoke(skin);
}
