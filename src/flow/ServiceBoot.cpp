#include "flow/ServiceBoot.h"

#include "audio/SoundManager.h"
#include "economy/StockManager.h"
#include "rewards/RewardScreens.h"
#include "flow/LevelsManager.h"
#include "shop/ShopManager.h"
#include "shop/ShopScreens.h"
#include "shop/SkinRewardManager.h"
#include "shop/SpriteManager.h"
#include "retention/QuestManager.h"
#include "skills/SkillManager.h"
#include "platform/app/StartupTrace.h"

namespace ServiceBoot {

// The order matters: later services read what earlier ones loaded (the
// first start writes their records, and so the store's key index, in this order).
void InitializeServices() {
    LevelsManager::Initialization();  // first listener of the level result
    StockManager::Initialization();
    SoundManager::Initialization();
    SpriteManager::Initialization();
    ShopManager::Initialization();
    SkillManager::Initialization();
    SkinRewardManager::Initialization();
    ShopScreens::PlugIntoScreens();
    RewardScreens::PlugIntoScreens();
    QuestManager::Initialization();  // counts from the first level on
    engine::StartupTrace::Mark("services loaded");
}

} // namespace ServiceBoot
