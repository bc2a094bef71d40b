#include "ads/FirebaseAnalytics.h"

#include <exception>

#include "platform/app/Log.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/kit/VessikIntegration.h"

using kit::VessikIntegration;

void FirebaseAnalytics::OnShowAd(const std::string& placement, const std::string& condition,
                                 const std::string& reward) {
    try {
        kit::AnalyticsLog::Append("ad_shown", {{"ad_type", std::string("rewarded")},
                                               {"placement", placement},
                                               {"condition", condition},
                                               {"reward", reward}});
    } catch (const std::exception& e) {
        FLICK_LOG("ad_shown not sent: " << e.what());
    } catch (...) {
    }
}

void FirebaseAnalytics::OnSkillUse(const std::string& id) { VessikIntegration::RaiseConsumableEvent(id); }

void FirebaseAnalytics::OnUnlock(const std::string& id, UnlockType unlockType, int /*cost*/) {
    VessikIntegration::RaiseUnlockEvent(
        id, unlockType == UnlockType::ad_watch ? kit::ChangeCondition::ad_watch : kit::ChangeCondition::buy);
}

void FirebaseAnalytics::OnSendRate(int rateCount) { VessikIntegration::RaiseRateUsEvent(rateCount); }

void FirebaseAnalytics::OnStartLevel(int levelIndex) {
    const std::string levelId = levelNameIndexSource ? levelNameIndexSource() : std::to_string(levelIndex + 1);
    VessikIntegration::RaiseLevelStartEvent(levelId, true, "", "");
}

void FirebaseAnalytics::OnLevelResult(const std::string& levelNameIndex, bool isComplete) {
    VessikIntegration::RaiseLevelFinishedEvent(
        levelNameIndex, isComplete ? kit::LevelFinishedResult::win : kit::LevelFinishedResult::lose, "", "", "");
}

// ---- wiring to the level flow: the one place that knows its events ----

void FirebaseAnalytics::Awake() {
    // Subscribed by the level flow's events once flow/ is in the game library:
    //   GameManager::OnStartLevel     → OnStartLevel(levelIndex)
    //   GameManager::OnLevelResultReady → OnLevelResult(result.LevelNameIndex, result.IsComplete)
}

void FirebaseAnalytics::OnDestroy() {}

void Analytics::Start() {
    kit::SocialPlatform::Init([] {
        FLICK_LOG("ActivateApp");
        kit::SocialPlatform::ActivateApp();
    });
}
