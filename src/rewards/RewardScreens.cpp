/*
 * Fills two ScreenSeams hooks with lambdas that forward to RewardRollManager and RewardRollPanel,
 * so code calling the hooks needs no reward headers.
 */
#include "rewards/RewardScreens.h"

#include "rewards/RewardRollManager.h"
#include "rewards/RewardRollPanel.h"
#include "ui/ScreenSeams.h"

namespace RewardScreens {

void PlugIntoScreens() {
    ScreenSeams::CanShowRewardRoll = [] { return RewardRollManager::CanShowPanel(); };
    ScreenSeams::ShowRewardRoll = [](std::function<void()> onClose) { RewardRollPanel::ShowPanel(std::move(onClose)); };
}

} // namespace RewardScreens
