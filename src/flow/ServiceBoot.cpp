#include "flow/ServiceBoot.h"

#include "audio/SoundManager.h"
#include "economy/StockManager.h"
#include "flow/LevelsManager.h"
#include "shop/SpriteManager.h"
#include "retention/QuestManager.h"
#include "skills/SkillManager.h"

namespace ServiceBoot {

// The order matters: later services read what earlier ones loaded. The
// shop, skill and skin-reward services join here, in that order, as they
// are built.
void InitializeServices() {
    LevelsManager::Initialization();  // first listener of the level result
    StockManager::Initialization();
    SoundManager::Initialization();
    SpriteManager::Initialization();
    SkillManager::Initialization();
    QuestManager::Initialization();  // counts from the first level on
}

} // namespace ServiceBoot
