// Resets every static service of the game, so each test starts from a fresh run.
#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/PauseManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

void ResetAllServices() {
    DelayCallManager::ResetForTests();
    FrameUpdateEvent::ResetForTests();
    PauseManager::ResetForTests();
}

} // namespace testing_support
