#include "shop/ShopScreens.h"

#include "shop/SkinRewardManager.h"
#include "shop/TestSkinManager.h"
#include "ui/ScreenSeams.h"

namespace ShopScreens {

void PlugIntoScreens() {
    // The start screen offers the trial hand on event levels.
    ScreenSeams::CanShowTestSkin = [] { return TestSkinManager::CanShowPanel(); };
    ScreenSeams::ShowTestSkin = [] { TestSkinPanel::ShowPanel(nullptr); };
    // The end screen's reward-skin bar counts the reward skin's levels; full, it opens the offer.
    ScreenSeams::HasSkinReward = [] { return SkinRewardManager::GetSkinRewardHandView() != HandView::Default; };
    ScreenSeams::SkinRewardLevelPool = [] { return SkinRewardManager::GetLevelPool(); };
    ScreenSeams::SkinRewardLevelComplete = [] { return SkinRewardManager::GetLevelComplete(); };
    ScreenSeams::ShowSkinReward = [](std::function<void()> onClose, std::function<void()> onBack) {
        SkinRewardPanel::ShowPanel(std::move(onClose), std::move(onBack));
    };
}

} // namespace ShopScreens
