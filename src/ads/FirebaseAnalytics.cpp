/*
 * Turns ad, unlock, rating, quality and level moments into analytics calls. The static methods
 * need no instance and keep no state, while the two level handlers are fed by GameManager events
 * that Awake connects and OnDestroy disconnects, with the object itself as the key. Analytics
 * works separately and starts the social platform.
 */
#include "ads/FirebaseAnalytics.h"

#include <exception>

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/Log.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/kit/VessikIntegration.h"

using kit::VessikIntegration;

void FirebaseAnalytics::OnShowAd(const std::string& placement, const std::string& condition,
                                 const std::string& reward) {
    // A failed event must not disturb the caller that is showing the offer, so nothing thrown here
    // leaves the method.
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
    // Any type other than ad_watch is reported as buy.
    VessikIntegration::RaiseUnlockEvent(
        id, unlockType == UnlockType::ad_watch ? kit::ChangeCondition::ad_watch : kit::ChangeCondition::buy);
}

void FirebaseAnalytics::OnSendRate(int rateCount) { VessikIntegration::RaiseRateUsEvent(rateCount); }

void FirebaseAnalytics::OnLowQuality(int averageFps) {
    kit::AnalyticsLog::Append("quality_lowered",
                              {{"level_id", LevelsManager::GetLevelNameIndex()}, {"fps_avg", int64_t(averageFps)}});
}

void FirebaseAnalytics::OnStartLevel(int /*levelIndex*/) {
    VessikIntegration::RaiseLevelStartEvent(LevelsManager::GetLevelNameIndex(), true, "", "");
}

void FirebaseAnalytics::OnLevelResult(const LevelResult& result) {
    // The level id comes from the result itself, because the catalogue has already handled this
    // result when the handler runs.
    VessikIntegration::RaiseLevelFinishedEvent(
        result.LevelNameIndex, result.IsComplete ? kit::LevelFinishedResult::win : kit::LevelFinishedResult::lose, "",
        "", "");
}

void FirebaseAnalytics::Awake() {
    LevelsManager::Initialization();  // the catalogue hears the result first
    // The lambdas hold a bare this, so both subscriptions have to end before the object does;
    // OnDestroy sees to that.
    GameManager::OnStartLevel.AddUnique(this, [this](int level) { OnStartLevel(level); });
    GameManager::OnLevelResultReady.AddUnique(this, [this](const LevelResult& r) { OnLevelResult(r); });
}

void FirebaseAnalytics::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    GameManager::OnLevelResultReady.RemoveAll(this);
}

void Analytics::Start() {
    // Activation is reported from the callback, so it waits until Init calls back.
    kit::SocialPlatform::Init([] {
        FLICK_LOG("ActivateApp");
        kit::SocialPlatform::ActivateApp();
    });
}
