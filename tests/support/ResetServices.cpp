// Resets every static service of the game, so each test starts from a fresh run.
#include "ads/ApplovinManager.h"
#include "audio/SoundManager.h"
#include "combat/ComboManager.h"
#include "combat/EnemyHealth.h"
#include "combat/PlayerDeath.h"
#include "enemies/Transformation.h"
#include "skills/PlayerUpgrades.h"
#include "combat/EnemyZone.h"
#include "diag/FPSDisplay.h"
#include "shop/SpriteManager.h"
#include "diag/RunReport.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/ApplicationLoader.h"
#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "flow/PauseManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Vibrator.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"
#include "support/EngineFixture.h"
#include "ui/ScreenSeams.h"

namespace testing_support {

// Runs a fixed list of resets, one service after another, from combat state through sound,
// advertisements and level flow to the economy, saving and preferences. Static members keep their
// values for the life of the process, so a service takes part only by having its own line here,
// and one left out of the list is not reset by this function. The preference store comes after the
// economy and save services, so whatever their resets leave in it still passes through its own
// reset. The calls have no guards between them: an exception from one would skip all that follow.
void ResetAllServices() {
    DelayCallManager::ResetForTests();
    EnemyZone::ResetForTests();
    EnemyHealth::ResetForTests();
    PlayerDeath::ResetForTests();
    ComboManager::ResetForTests();
    Transformation::ResetForTests();
    PlayerUpgrades::ResetForTests();
    SpriteManager::ResetForTests();
    FrameUpdateEvent::ResetForTests();
    PauseManager::ResetForTests();
    SoundManager::ResetForTests();
    engine::Vibrator::ResetForTests();
    engine::AudioClips::Clear();
    ApplovinManager::ResetForTests();
    kit::VessikIntegration::ResetForTests();
    kit::VessikCallbacks::ResetForTests();
    kit::AnalyticsLog::ResetForTests();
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
    ScreenSeams::ResetForTests();
}

} // namespace testing_support
