// Resets every static service of the game, so each test starts from a fresh run.
#include "diag/FPSDisplay.h"
#include "diag/RunReport.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/ApplicationLoader.h"
#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "flow/PauseManager.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"
#include "support/EngineFixture.h"

namespace testing_support {

void ResetAllServices() {
    DelayCallManager::ResetForTests();
    FrameUpdateEvent::ResetForTests();
    PauseManager::ResetForTests();
    ApplicationLoader::ResetForTests();
    GameManager::ResetForTests();
    LevelsManager::ResetForTests();
    FPSDisplay::ResetForTests();
    RunReport::ResetForTests();
    StockManager::ResetForTests();
    ScoreManager::ResetForTests();
    Save::SaveEvent::ResetForTests();
    Save::SaveLoadDataManager::ResetForTests();
    engine::Prefs::ResetForTests();
}

} // namespace testing_support
