#include "flow/ServiceBoot.h"

#include "economy/StockManager.h"

namespace ServiceBoot {

// The order matters: later services read what earlier ones loaded. Services
// still to come (sound, sprites, shop, skills, skin rewards) join here, in
// that order, as they are built.
void InitializeServices() {
    StockManager::Initialization();
}

} // namespace ServiceBoot
