#include "ads/ApplovinManager.h"

#include <exception>

#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/kit/VessikIntegration.h"

using kit::VessikCallbacks;
using kit::VessikIntegration;

namespace {

// Callers' continuations must not take the facade down with them.
template <class Fn, class... Args>
void RunCallback(const char* what, Fn& fn, Args... args) {
    if (!fn) return;
    auto call = std::move(fn);
    fn = nullptr;  // cleared before it runs: a callback may start the next request
    try {
        call(args...);
    } catch (const std::exception& e) {
        FLICK_LOG(what << " callback failed: " << e.what());
    } catch (...) {
        FLICK_LOG(what << " callback failed");
    }
}

} // namespace

ApplovinManager* ApplovinManager::Instance() {
    if (ApplovinManager* m = instance.Get()) return m;
    if (ApplovinManager* m = engine::FindObjectOfType<ApplovinManager>()) {
        instance = m;
        return m;
    }
    return nullptr;
}

engine::Coroutine ApplovinManager::HideCoverLater() {
    co_await engine::WaitForSeconds{attCoverSeconds, true};
    if (engine::GameObject* cover = iOSATTWaitBackGround.Get()) cover->SetActive(false);
}

void ApplovinManager::Start() {
    StartCoroutine(HideCoverLater());
    if (ApplovinManager* current = instance.Get(); current && current != this) {
        // A second facade in a scene: the first one stays in charge.
        engine::GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
    Subscribe();
    ShowBanner();
}

void ApplovinManager::OnDestroy() {
    Unsubscribe();
    if (instance.Get() == this) {
        instance.Reset();
        // Nothing will end the requests of a facade that is gone: give input back.
        if (interstitialInFlight || rewardedInFlight) {
            isShowAdNow = false;
            SetPointerInput(true);
        }
    }
}

void ApplovinManager::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    VessikCallbacks::Interstitial.OnAdDisplayFailedEvent.Add(
        this, [this](const std::string&, const kit::ErrorInfo&, const kit::AdInfo&) { EndShowInterstitial(); });
    VessikCallbacks::Interstitial.OnAdHiddenEvent.Add(
        this, [this](const std::string&, const kit::AdInfo&) { EndShowInterstitial(); });
    VessikCallbacks::Rewarded.OnAdHiddenEvent.Add(this,
                                                  [this](const std::string&, const kit::AdInfo&) { OnRewardHidden(); });
    VessikCallbacks::Rewarded.OnAdDisplayFailedEvent.Add(
        this, [this](const std::string&, const kit::ErrorInfo&, const kit::AdInfo&) { OnRewardDisplayFailed(); });
    VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.Add(
        this, [this](const std::string&, const kit::Reward&, const kit::AdInfo&, const std::string&) {
            OnRewardRecived();
        });
}

void ApplovinManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    VessikCallbacks::Interstitial.OnAdDisplayFailedEvent.RemoveAll(this);
    VessikCallbacks::Interstitial.OnAdHiddenEvent.RemoveAll(this);
    VessikCallbacks::Rewarded.OnAdHiddenEvent.RemoveAll(this);
    VessikCallbacks::Rewarded.OnAdDisplayFailedEvent.RemoveAll(this);
    VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.RemoveAll(this);
}

void ApplovinManager::SetPointerInput(bool on) {
    pointerInput = on;
    if (rayCaster) rayCaster(on);
}

// ---- interstitial ----

bool ApplovinManager::ShowInterstitialAd(std::function<void()> onComplete) {
    ApplovinManager* self = Instance();
    if (!self || self->interstitialInFlight || self->rewardedInFlight) {
        // No facade, or one advertisement is already up: this one cannot start,
        // and the request in flight keeps its own callback.
        RunCallback("Interstitial", onComplete);
        return false;
    }
    self->OnEndShowInterstitialAd = std::move(onComplete);
    if (VessikIntegration::IsInterstitialReady()) {
        self->interstitialInFlight = true;
        isShowAdNow = true;
        self->SetPointerInput(false);
        VessikIntegration::ShowInterstitial();
        return true;
    }
    RunCallback("Interstitial", self->OnEndShowInterstitialAd);
    return false;
}

void ApplovinManager::EndShowInterstitial() {
    if (!interstitialInFlight) return;  // not ours, or already ended
    interstitialInFlight = false;
    isShowAdNow = rewardedInFlight;
    SetPointerInput(!isShowAdNow);
    RunCallback("Interstitial", OnEndShowInterstitialAd);
    FLICK_LOG("EndShowInterstitialAd:");
}

// ---- rewarded ----

bool ApplovinManager::ShowRewardedAd(std::function<void(bool)> onComplete, const std::string& rewardType) {
    ApplovinManager* self = Instance();
    if (!self || self->interstitialInFlight) {
        RunCallback("Rewarded", onComplete, false);
        return false;
    }
    // Only one rewarded callback is pending: a new request replaces it.
    self->OnEndShowRewardedAd = std::move(onComplete);
    if (self->rewardedInFlight) {
        // The advertisement on screen answers the new request: its reward or
        // its closing runs the new callback, once; the replaced one never
        // runs. The kit is not asked for a second one on top, and input stays
        // off until the one on screen is gone.
        return true;
    }
    if (VessikIntegration::IsRewardedReady()) {
        self->rewardedInFlight = true;
        self->revardReceived = false;
        isShowAdNow = true;
        self->SetPointerInput(false);
        VessikIntegration::ShowRewarded(rewardType);
        return true;
    }
    RunCallback("Rewarded", self->OnEndShowRewardedAd, false);
    return false;
}

bool ApplovinManager::CanShowRewardedAd() {
    if (isShowAdNow) return false;
    return VessikIntegration::IsRewardedReady();
}

void ApplovinManager::OnRewardRecived() {
    // Only the first reward of the advertisement now showing counts.
    if (!rewardedInFlight || revardReceived) return;
    revardReceived = true;
    EndShowRewarded(true);
}

void ApplovinManager::OnRewardHidden() {
    if (!rewardedInFlight) return;
    const bool callbackRan = revardReceived;
    CloseRewarded();  // first: the callback may start the next advertisement
    if (!callbackRan) EndShowRewarded(false);
}

void ApplovinManager::OnRewardDisplayFailed() {
    // Same as closing: a failure after a reward only ends the request.
    OnRewardHidden();
}

void ApplovinManager::EndShowRewarded(bool success) {
    RunCallback("Rewarded", OnEndShowRewardedAd, success);
    FLICK_LOG("EndShowReward:" << (success ? "True" : "False"));
}

// The advertisement is gone: the request is over and input comes back.
void ApplovinManager::CloseRewarded() {
    rewardedInFlight = false;
    revardReceived = false;
    isShowAdNow = interstitialInFlight;
    SetPointerInput(!isShowAdNow);
}

// ---- banner ----

void ApplovinManager::ShowBanner() { VessikIntegration::ShowBanner(); }
void ApplovinManager::HideBanner() { VessikIntegration::HideBanner(); }

void ApplovinManager::ResetForTests() {
    instance.Reset();
    isShowAdNow = false;
    pointerInput = true;
}
