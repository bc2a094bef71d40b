#pragma once
// The ad facade on a scene object, over a kit the test controls (or the
// local kit), with a fresh data folder for the analytics log.
#include <memory>
#include <string>
#include <vector>

#include "ads/ApplovinManager.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/kit/VessikIntegration.h"
#include "support/TempDir.h"
#include "support/EngineFixture.h"

namespace adstest {

// A kit whose readiness the test sets and whose events the test raises.
class FakeKit : public kit::IAdKit {
public:
    bool interstitialReady = true;
    bool rewardedReady = true;
    std::vector<std::string> calls;

    bool IsInterstitialReady() override { return interstitialReady; }
    void ShowInterstitial() override { calls.push_back("ShowInterstitial"); }
    bool IsRewardedReady() override { return rewardedReady; }
    void ShowRewarded(const std::string& rewardType) override { calls.push_back("ShowRewarded:" + rewardType); }
    void ShowBanner() override {
        banner = true;
        calls.push_back("ShowBanner");
    }
    void HideBanner() override { banner = false; }
    bool IsBannerShown() const override { return banner; }
    bool IsAdOnScreen() const override { return false; }
    std::string Name() const override { return "fake"; }

    // The kit's five events, as a kit would deliver them.
    static void RewardedReward() {
        kit::VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.Invoke("unit", kit::Reward{"r", 1}, kit::AdInfo{}, "r");
    }
    static void RewardedHidden() { kit::VessikCallbacks::Rewarded.OnAdHiddenEvent.Invoke("unit", kit::AdInfo{}); }
    static void RewardedFailed() {
        kit::VessikCallbacks::Rewarded.OnAdDisplayFailedEvent.Invoke("unit", kit::ErrorInfo{1, "x"}, kit::AdInfo{});
    }
    static void InterstitialHidden() { kit::VessikCallbacks::Interstitial.OnAdHiddenEvent.Invoke("unit", kit::AdInfo{}); }
    static void InterstitialFailed() {
        kit::VessikCallbacks::Interstitial.OnAdDisplayFailedEvent.Invoke("unit", kit::ErrorInfo{1, "x"}, kit::AdInfo{});
    }

private:
    bool banner = false;
};

class AdsFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::App::SetDataDir(dir.path() / "data");
    }
    // Installs the fake kit and a facade whose pointer-input switch is recorded.
    FakeKit& UseFakeKit() {
        auto k = std::make_unique<FakeKit>();
        fake = k.get();
        kit::VessikIntegration::SetKit(std::move(k));
        return *fake;
    }
    ApplovinManager* AddFacade(const std::string& name = "Ads") {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* m = go->AddComponent<ApplovinManager>();
        m->rayCaster = [this](bool on) { rayCasterCalls.push_back(on); };
        return m;
    }
    static bool InputBlocked() { return ApplovinManager::IsShowAdNow() && !ApplovinManager::PointerInputEnabled(); }
    static bool InputFree() { return !ApplovinManager::IsShowAdNow() && ApplovinManager::PointerInputEnabled(); }

    testutil::TempDir dir;
    FakeKit* fake = nullptr;
    std::vector<bool> rayCasterCalls;
};

} // namespace adstest
