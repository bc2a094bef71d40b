// Resets every static service of the game, so each test starts from a fresh run.
#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/PauseManager.h"
#include "ads/ApplovinManager.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Vibrator.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/kit/VessikIntegration.h"
#include "support/EngineFixture.h"

namespace testing_support {

void ResetAllServices() {
    DelayCallManager::ResetForTests();
    FrameUpdateEvent::ResetForTests();
    PauseManager::ResetForTests();
    SoundManager::ResetForTests();
    engine::Vibrator::ResetForTests();
    engine::AudioClips::Clear();
    ApplovinManager::ResetForTests();
    kit::VessikIntegration::ResetForTests();
    kit::VessikCallbacks::ResetForTests();
    kit::AnalyticsLog::ResetForTests();
}

} // namespace testing_support
