#pragma once
// The advertising side of the publisher kit, as the game's ad facade sees it:
// readiness, show operations, a banner, and five events that report how an
// advertisement ended. Any back-end (the local placeholder kit here, a real
// mediation SDK on a phone) implements IAdKit and raises VessikCallbacks.
//
// Contract every implementation keeps:
//   - events arrive on the main loop, on a frame after the show call, never
//     inside it;
//   - after ShowInterstitial exactly one of {display failed, hidden} arrives;
//   - after ShowRewarded: display failed, or hidden, possibly preceded by
//     one received-reward event.
#include <string>

#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"

namespace kit {

enum class AdKind { Interstitial, Rewarded };

// What an event tells about the advertisement.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;  // the reward type a rewarded one was shown with
    double revenue = 0;
};
struct ErrorInfo {
    int code = 0;
    std::string message;
};
struct Reward {
    std::string label;
    int amount = 0;
};

class VessikCallbacks {
public:
    struct InterstitialEvents {
        engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
    };
    struct RewardedEvents {
        engine::Event<const std::string&, const Reward&, const AdInfo&, const std::string&> OnAdReceivedRewardEvent;
        engine::Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
        engine::Event<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
    };
    static inline InterstitialEvents Interstitial;
    static inline RewardedEvents Rewarded;

    static void ResetForTests() {
        Interstitial = InterstitialEvents{};
        Rewarded = RewardedEvents{};
    }
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool vessikCallbacksReset = engine::ResetRegistry::Add(&VessikCallbacks::ResetForTests);

class IAdKit {
public:
    virtual ~IAdKit() = default;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedReady() = 0;
    virtual void ShowRewarded(const std::string& rewardType) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual bool IsBannerShown() const = 0;
    // An advertisement covers the screen (the game beneath gets no input).
    virtual bool IsAdOnScreen() const = 0;
    // Once per frame on the main loop, with the frame's real elapsed time;
    // this is where queued events are delivered.
    virtual void Update(float /*realDeltaSeconds*/) {}
    // A short name for logs and analytics ("local", "none", "instant", ...).
    virtual std::string Name() const = 0;
};

} // namespace kit
