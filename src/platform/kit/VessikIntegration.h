#pragma once
// The publisher kit's static entry: the ad operations forwarded to the
// current IAdKit (the local kit unless another is installed), the kit's
// analytics events written to the analytics log, and the launcher.
//
// The kit is created on first use; that also starts the SDK (an "sdk_start"
// line in the analytics log) and registers a small engine system that calls
// the kit's Update once per frame, at the start of the frame, which is when
// its events are delivered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/AdKit.h"
#include "platform/kit/LocalAdKit.h"
#include "platform/core/ResetRegistry.h"

namespace kit {

class KitSystem;

// How content was obtained, for unlock events.
enum class ChangeCondition { milestone = 0, buy = 1, ad_watch = 2 };
// How a level ended, for level-finished events.
enum class LevelFinishedResult { win = 0, lose = 1, manual_restart = 2 };
const char* ToString(ChangeCondition c);
const char* ToString(LevelFinishedResult r);

class VessikIntegration {
public:
    // The current kit (created and started on first use).
    static IAdKit& Kit();
    // Installs another kit (a fake in tests, a real SDK on a phone).
    static void SetKit(std::unique_ptr<IAdKit> kit);
    // The local kit when it is the current one, else nullptr.
    static LocalAdKit* Local();
    // --ads local|none|instant: chooses the local kit's behaviour (installing
    // the local kit if another one was current).
    static void SetAdMode(AdMode mode);

    static bool IsInterstitialReady() { return Kit().IsInterstitialReady(); }
    static void ShowInterstitial() { Kit().ShowInterstitial(); }
    static bool IsRewardedReady() { return Kit().IsRewardedReady(); }
    static void ShowRewarded(const std::string& rewardType) { Kit().ShowRewarded(rewardType); }
    static void ShowBanner() { Kit().ShowBanner(); }
    static void HideBanner() { Kit().HideBanner(); }
    static bool IsAdOnScreen() { return kit && kit->IsAdOnScreen(); }

    // Analytics handed to the kit.
    static void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS, const std::string& skin,
                                     const std::string& gameType);
    static void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                        const std::string& reason, const std::string& enemy,
                                        const std::string& gameType);
    static void RaiseUnlockEvent(const std::string& content_id, ChangeCondition condition);
    static void RaiseConsumableEvent(const std::string& consumableId);
    static void RaiseRateUsEvent(int rate);

    // Operations that would leave the game on a phone; here they are only
    // recorded (see Operations()) and logged.
    static void OpenMediationDebugger();
    static void OpenStorePage();
    static const std::vector<std::string>& Operations() { return operations; }

    // Drops the kit and everything recorded; the next use starts afresh.
    static void ResetForTests();

private:
    friend class VessikLauncher;
    friend class KitSystem;
    static void Record(const std::string& op);
    static inline std::unique_ptr<IAdKit> kit;
    static inline std::vector<std::string> operations;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool vessikIntegrationReset = engine::ResetRegistry::Add(&VessikIntegration::ResetForTests);

// Starts the kit's SDK (once per run): records the start in the analytics log.
class VessikLauncher {
public:
    static VessikLauncher& Instance();
    void StartSDK(const std::string& uuid = "");
    bool Started() const { return started; }
    void ResetForTests() { started = false; }

private:
    bool started = false;
};

// Starting the SDK by hand; nothing in the game calls these.
class VessikManualStart {
public:
    static void StartSDK() { VessikLauncher::Instance().StartSDK(); }
    static void StartSDK(const std::string& uuid) { VessikLauncher::Instance().StartSDK(uuid); }
};

// The social platform SDK: initialised once, then told of app activation.
class SocialPlatform {
public:
    // Completes on a later frame (calls onComplete from the kit's update).
    static void Init(std::function<void()> onComplete);
    static bool IsInitialized() { return initialized; }
    static void ActivateApp();
    static int Activations() { return activations; }
    static void ResetForTests() {
        initialized = false;
        activations = 0;
        pending.clear();
    }

private:
    friend class VessikIntegration;
    friend class KitSystem;
    static void Deliver(uint64_t frame);
    static inline bool initialized = false;
    static inline int activations = 0;
    struct Pending {
        uint64_t frame;
        std::function<void()> fn;
    };
    static inline std::vector<Pending> pending;
};

} // namespace kit
