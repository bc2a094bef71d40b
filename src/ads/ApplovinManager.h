#pragma once
// The game's only entry to advertising: interstitials between levels,
// rewarded advertisements for extras, and the banner, over the publisher
// kit. It adds one pending callback per kind, the IsShowAdNow flag (the hand
// ignores input meanwhile) and switching the interface's pointer input off
// while an advertisement is up.
//
// Every request ends exactly once: a rewarded callback runs with true when
// the reward arrives, or with false when nothing was ready, the display
// failed or the advertisement closed without a reward. Kit events that do
// not belong to the request in flight (a reward after the close, a second
// close, anything while nothing is showing) are ignored. Input comes back
// when the advertisement has closed.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ResetRegistry.h"

class ApplovinManager : public engine::Behaviour {
public:
    // A cover shown at start-up while a tracking-permission prompt may be up;
    // hidden 5 s after start.
    engine::Ref<engine::GameObject> iOSATTWaitBackGround;
    static constexpr float attCoverSeconds = 5;
    // The interface's pointer input: called with false while an advertisement
    // shows and with true when it is gone (set by the scene's builder).
    std::function<void(bool enabled)> rayCaster;

    // True when an interstitial was started; otherwise onComplete ran already.
    static bool ShowInterstitialAd(std::function<void()> onComplete);
    // True when a rewarded advertisement was started; otherwise onComplete(false) ran already.
    static bool ShowRewardedAd(std::function<void(bool)> onComplete, const std::string& rewardType);
    static bool CanShowRewardedAd();
    static void ShowBanner();
    static void HideBanner();
    // An advertisement is on screen.
    static bool IsShowAdNow() { return isShowAdNow; }
    // Whether the interface's pointer input is on (as last set through rayCaster).
    static bool PointerInputEnabled() { return pointerInput; }

    static ApplovinManager* Instance();

    void Start() override;
    void OnDestroy() override;

    static void ResetForTests();

private:
    engine::Coroutine HideCoverLater();
    void Subscribe();
    void Unsubscribe();
    void SetPointerInput(bool on);
    void EndShowInterstitial();
    void EndShowRewarded(bool success);
    void OnRewardRecived();
    void OnRewardHidden();
    void OnRewardDisplayFailed();
    void CloseRewarded();

    std::function<void()> OnEndShowInterstitialAd;
    std::function<void(bool)> OnEndShowRewardedAd;
    bool revardReceived = false;
    bool interstitialInFlight = false;
    bool rewardedInFlight = false;
    bool subscribed = false;

    static inline engine::Ref<ApplovinManager> instance;
    static inline bool isShowAdNow = false;
    static inline bool pointerInput = true;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool applovinManagerReset = engine::ResetRegistry::Add(&ApplovinManager::ResetForTests);
