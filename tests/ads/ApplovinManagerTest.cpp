// The ad facade over a kit the test drives: every order in which a kit may
// report a rewarded or interstitial advertisement's end, stale and repeated
// events, nothing ready, requests while one is showing, and input blocked
// exactly while an advertisement is up.
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsFixture.h"

namespace {

using adstest::FakeKit;

// The fake kit has to be installed before the facade's first frame, because that frame asks the
// kit for the banner. The tests then play the kit's part by raising its static events, and watch
// the callbacks, the input state and the recorded calls.
class Facade : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        UseFakeKit();
        AddFacade();
        Step();  // first frame: subscriptions and banner
    }
};

enum class Ev { Reward, Hidden, Failed };

void Raise(Ev e) {
    switch (e) {
    case Ev::Reward: FakeKit::RewardedReward(); break;
    case Ev::Hidden: FakeKit::RewardedHidden(); break;
    case Ev::Failed: FakeKit::RewardedFailed(); break;
    }
}

TEST_F(Facade, RewardedCallbackRunsOnceInEveryOrderTheKitMayReport) {
    // The reward event runs the callback at once, but input returns only when the advertisement
    // ends. For "reward then hidden", Reward delivers true with input still blocked, then Hidden
    // frees input without a second call, giving callbacks {true} and blockedAfter {true, false}.
    // An end with no earlier reward delivers false.
    struct Case {
        const char* what;
        std::vector<Ev> events;
        std::vector<bool> callbacks;     // what the callback received, in order
        std::vector<bool> blockedAfter;  // input blocked after each event
    } cases[] = {
        {"reward then hidden", {Ev::Reward, Ev::Hidden}, {true}, {true, false}},
        {"hidden without reward", {Ev::Hidden}, {false}, {false}},
        {"display failed", {Ev::Failed}, {false}, {false}},
        {"reward, hidden, stale reward", {Ev::Reward, Ev::Hidden, Ev::Reward}, {true}, {true, false, false}},
        {"hidden, then a late reward", {Ev::Hidden, Ev::Reward}, {false}, {false, false}},
        {"two rewards then hidden", {Ev::Reward, Ev::Reward, Ev::Hidden}, {true}, {true, true, false}},
        {"hidden twice", {Ev::Hidden, Ev::Hidden}, {false}, {false, false}},
        {"reward then display failed", {Ev::Reward, Ev::Failed}, {true}, {true, false}},
        {"failed, then hidden", {Ev::Failed, Ev::Hidden}, {false}, {false, false}},
    };
    // All cases run against the same facade, so state left over from one order of events would
    // show up in the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> got;
        // The recorder also holds the switches of the previous case and of its follow-up
        // advertisement, so it must be emptied to check this case alone.
        rayCasterCalls.clear();
        ASSERT_TRUE(ApplovinManager::ShowRewardedAd([&](bool ok) { got.push_back(ok); }, "re_spin"));
        EXPECT_EQ(fake->calls.back(), "ShowRewarded:re_spin");
        EXPECT_TRUE(InputBlocked());
        EXPECT_TRUE(got.empty()) << "nothing before the kit reports";
        for (size_t i = 0; i < c.events.size(); ++i) {
            Raise(c.events[i]);
            EXPECT_EQ(InputBlocked(), c.blockedAfter[i]) << "after event " << i;
            EXPECT_EQ(InputFree(), !c.blockedAfter[i]) << "after event " << i;
        }
        EXPECT_EQ(got, c.callbacks);
        // One switch off and one on, even when the kit reports the end twice: a repeated end must
        // not enable input again.
        EXPECT_EQ(rayCasterCalls, (std::vector<bool>{false, true}));

        // Whatever came before, the next advertisement is judged on its own events.
        std::vector<bool> next;
        ASSERT_TRUE(ApplovinManager::ShowRewardedAd([&](bool ok) { next.push_back(ok); }, ""));
        FakeKit::RewardedHidden();
        EXPECT_EQ(next, std::vector<bool>{false}) << "a stale reward is not counted for the next one";
        EXPECT_TRUE(InputFree());
    }
}

TEST_F(Facade, InterstitialContinuationRunsOnceWhicheverEndArrives) {
    // Both kinds of end, then each followed by a further Hidden. The second event finds the
    // continuation already used up, so the count stays at 1.
    const std::vector<std::vector<void (*)()>> orders = {
        {&FakeKit::InterstitialHidden},
        {&FakeKit::InterstitialFailed},
        {&FakeKit::InterstitialHidden, &FakeKit::InterstitialHidden},
        {&FakeKit::InterstitialFailed, &FakeKit::InterstitialHidden},
    };
    for (size_t i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        int calls = 0;
        ASSERT_TRUE(ApplovinManager::ShowInterstitialAd([&] { ++calls; }));
        EXPECT_TRUE(InputBlocked());
        EXPECT_EQ(calls, 0);
        for (auto raise : orders[i]) raise();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(InputFree());
    }
    FakeKit::RewardedReward();  // a reward with nothing pending changes nothing
    EXPECT_TRUE(InputFree());
}

TEST_F(Facade, NothingReadyCompletesAtOnceWithoutTouchingInput) {
    // Readiness is withdrawn only after SetUp has run the first frame, which is why the banner is
    // still the one recorded call.
    fake->rewardedReady = false;
    fake->interstitialReady = false;
    std::vector<bool> got;
    int interstitials = 0;
    // A false return does not mean the callback was dropped: it has already run with false inside
    // the call. A caller that also handled the false return itself would continue twice.
    EXPECT_FALSE(ApplovinManager::ShowRewardedAd([&](bool ok) { got.push_back(ok); }, "continue_game"));
    EXPECT_FALSE(ApplovinManager::ShowInterstitialAd([&] { ++interstitials; }));
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_EQ(interstitials, 1);
    EXPECT_TRUE(InputFree());
    EXPECT_TRUE(rayCasterCalls.empty());
    EXPECT_EQ(fake->calls, std::vector<std::string>{"ShowBanner"}) << "nothing was shown";
    EXPECT_FALSE(ApplovinManager::CanShowRewardedAd());
}

TEST_F(Facade, CanShowRewardedOnlyWhenIdleAndTheKitIsReady) {
    EXPECT_TRUE(ApplovinManager::CanShowRewardedAd());
    // The fake goes on reporting ready while its advertisement is up, so the refusal below comes
    // from the facade's own state.
    ApplovinManager::ShowRewardedAd([](bool) {}, "");
    EXPECT_FALSE(ApplovinManager::CanShowRewardedAd()) << "an advertisement is on screen";
    FakeKit::RewardedHidden();
    EXPECT_TRUE(ApplovinManager::CanShowRewardedAd());
}

// A second rewarded request while one is showing replaces the pending
// callback: the advertisement on screen answers the newer request, each
// callback runs at most once, and the interface stays without pointer input
// until the placeholder is gone. An interstitial cannot start on top.
TEST_F(Facade, ASecondRewardedRequestReplacesThePendingCallback) {
    // The refused interstitial runs its continuation inside the call, before any kit event, so
    // "interstitial" comes first in each expected log. No "first:" entry appears, because the
    // replaced callback is dropped, not called with false.
    struct Case {
        const char* what;
        std::vector<Ev> events;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"reward, then closed", {Ev::Reward, Ev::Hidden}, {"interstitial", "second:true"}},
        {"closed without reward", {Ev::Hidden, Ev::Reward}, {"interstitial", "second:false"}},
        {"failed to show", {Ev::Failed, Ev::Hidden}, {"interstitial", "second:false"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        // The fake's call list keeps growing over the cases, so the count is compared with the one
        // taken before the requests.
        auto kitShows = [&] { return std::count(fake->calls.begin(), fake->calls.end(), "ShowRewarded:"); };
        const auto shownBefore = kitShows();
        ASSERT_TRUE(ApplovinManager::ShowRewardedAd([&](bool ok) { log.push_back(ok ? "first:true" : "first:false"); }, ""));
        EXPECT_TRUE(ApplovinManager::ShowRewardedAd([&](bool ok) { log.push_back(ok ? "second:true" : "second:false"); }, ""));
        EXPECT_EQ(kitShows(), shownBefore + 1) << c.what << ": the kit is asked once";
        EXPECT_FALSE(ApplovinManager::ShowInterstitialAd([&] { log.push_back("interstitial"); }));
        EXPECT_TRUE(InputBlocked()) << c.what;
        Raise(c.events[0]);
        Raise(c.events[1]);
        EXPECT_EQ(log, c.expected) << c.what;
        EXPECT_TRUE(InputFree()) << c.what;
    }
}

TEST_F(Facade, TheCallbackMayStartTheNextAdvertisement) {
    std::vector<bool> second;
    bool startedAgain = false;
    // The callback starts a new request from inside the end of the old one. The facade must
    // therefore clear its pending state before calling out; otherwise the new request would be
    // taken for a replacement or wiped out afterwards. The captured locals outlive both
    // advertisements.
    ApplovinManager::ShowRewardedAd(
        [&](bool) { startedAgain = ApplovinManager::ShowRewardedAd([&](bool ok) { second.push_back(ok); }, ""); }, "");
    FakeKit::RewardedHidden();
    EXPECT_TRUE(startedAgain) << "the pending request was over before its callback ran";
    // Input must be off for the second advertisement, so finishing the first may not switch it on
    // after the callback has returned.
    EXPECT_TRUE(InputBlocked());
    FakeKit::RewardedReward();
    FakeKit::RewardedHidden();
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(InputFree());
}

TEST_F(Facade, ACallbackThatThrowsDoesNotKeepInputOff) {
    // The exception is thrown while the kit's event is being delivered. It must not escape to the
    // kit, and input must still come back, or the interface would stay dead.
    ApplovinManager::ShowRewardedAd([](bool) { throw std::runtime_error("boom"); }, "");
    EXPECT_NO_THROW(FakeKit::RewardedHidden());
    EXPECT_TRUE(InputFree());
}

TEST_F(Facade, FirstFrameShowsTheBannerHidesTheCoverLaterAndASecondFacadeGoes) {
    EXPECT_TRUE(fake->IsBannerShown());
    ApplovinManager* first = ApplovinManager::Instance();
    ASSERT_TRUE(first);

    ApplovinManager* second = AddFacade("Ads2");
    // The Ref is taken while the object is alive, so its end can be tested afterwards; the raw
    // pointer may not be used once the object is destroyed.
    engine::Ref<engine::GameObject> secondObject(&second->gameObject());
    Step();
    EXPECT_FALSE(secondObject.Alive()) << "a second facade destroys itself";
    EXPECT_EQ(ApplovinManager::Instance(), first);

    engine::Engine::ResetForTests();  // a fresh boot with a cover
    // The reset starts the engine afresh, so the kit and the facade are set up again, and the
    // cover is assigned before the first frame runs.
    UseFakeKit();
    engine::GameObject* cover2 = engine::GameObject::Create("Cover2");
    ApplovinManager* boot = AddFacade();
    boot->iOSATTWaitBackGround = cover2;
    Step();
    // The condition is never true, so this simply runs 4.9 s. With the 0.2 s below it brackets the
    // hiding of the cover between 4.9 and 5.1 s.
    StepUntil([] { return false; }, 4.9);
    EXPECT_TRUE(cover2->activeSelf());
    StepUntil([] { return false; }, 0.2);
    EXPECT_FALSE(cover2->activeSelf());
    // Events from the kit reach only the live facade: one callback.
    std::vector<bool> got;
    ApplovinManager::ShowRewardedAd([&](bool ok) { got.push_back(ok); }, "");
    FakeKit::RewardedReward();
    EXPECT_EQ(got, std::vector<bool>{true});
}

} // namespace
