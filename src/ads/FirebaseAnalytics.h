#pragma once
// The game's analytics facade: turns game moments into events. The
// advertisement-offer event goes straight to the analytics log; the others
// go to the publisher kit, which names and forwards them itself.
#include <string>

#include "flow/LevelResult.h"
#include "platform/core/Component.h"

enum class UnlockType : int { buy = 0, ad_watch = 1 };

class FirebaseAnalytics : public engine::Behaviour {
public:
    // A rewarded offer is on screen while a rewarded advertisement is ready.
    static void OnShowAd(const std::string& placement, const std::string& condition, const std::string& reward);
    static void OnSkillUse(const std::string& id);
    // cost is the price the caller paid; it is not sent.
    static void OnUnlock(const std::string& id, UnlockType unlockType, int cost);
    static void OnSendRate(int rateCount);
    // The game lowered its rendering quality for the rest of the run: the
    // level it happened in and the average frame rate that decided it.
    static void OnLowQuality(int averageFps);

    // Level handlers, subscribed to the level flow's start and result events
    // while this behaviour exists. levelIndex is not used: the level id is
    // the catalogue's name index of the level being played.
    void OnStartLevel(int levelIndex);
    void OnLevelResult(const LevelResult& result);

    void Awake() override;
    void OnDestroy() override;
};

// Starts the social platform SDK on its first frame and reports app activation.
class Analytics : public engine::Behaviour {
public:
    void Start() override;
};
