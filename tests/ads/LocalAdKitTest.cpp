// The local kit: loading, the placeholder's countdown, close button and
// reward, events only on later frames, the three modes, and the whole path
// through the facade with input blocked while the placeholder is up.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "platform/kit/LocalAdKit.h"

namespace {

using kit::AdKind;
using kit::AdMode;
using kit::LocalAdKit;
using kit::NullAdOverlayView;

// Most tests call Install, let the loading time pass with Seconds, show an advertisement on the
// kit directly, and compare the list of events in the order they arrived. The last two tests put
// the facade on top.
class LocalKit : public adstest::AdsFixture {
protected:
    // A local kit with short times: 2 s interstitial, 3 s rewarded, 1 s reload.
    // With `manualClose` the view has a close button the test presses.
    LocalAdKit& Install(AdMode mode = AdMode::Local, bool manualClose = true) {
        // The two closing zeros switch off the pacing of interstitials, so these tests depend on
        // loading and countdown alone.
        auto k = std::make_unique<LocalAdKit>(mode, LocalAdKit::Timing{2, 3, 1, 0, 0});
        // The raw pointers are taken before ownership moves away, and stay usable only while this
        // kit is the installed one.
        local = k.get();
        if (manualClose) {
            auto v = std::make_unique<NullAdOverlayView>();
            view = v.get();
            k->SetView(std::move(v), false);
        } else {
            // The cast is unchecked and relies on the kit's built-in view being a
            // NullAdOverlayView.
            view = static_cast<NullAdOverlayView*>(&k->View());
        }
        kit::VessikIntegration::SetKit(std::move(k));
        Count();
        return *local;
    }
    // Each listener adds one entry per event, so calling this twice in a test would double the
    // entries.
    void Count() {
        kit::VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.Add(
            [this](const std::string&, const kit::Reward& r, const kit::AdInfo&, const std::string&) {
                events.push_back("reward:" + r.label);
            });
        kit::VessikCallbacks::Rewarded.OnAdHiddenEvent.Add(
            [this](const std::string&, const kit::AdInfo&) { events.push_back("rewarded hidden"); });
        kit::VessikCallbacks::Rewarded.OnAdDisplayFailedEvent.Add(
            [this](const std::string&, const kit::ErrorInfo&, const kit::AdInfo&) { events.push_back("rewarded failed"); });
        kit::VessikCallbacks::Interstitial.OnAdHiddenEvent.Add(
            [this](const std::string&, const kit::AdInfo&) { events.push_back("interstitial hidden"); });
        kit::VessikCallbacks::Interstitial.OnAdDisplayFailedEvent.Add(
            [this](const std::string&, const kit::ErrorInfo&, const kit::AdInfo&) {
                events.push_back("interstitial failed");
            });
    }
    // The condition never holds, so the frames run for the full time given.
    void Seconds(double s) { StepUntil([] { return false; }, s); }

    LocalAdKit* local = nullptr;
    NullAdOverlayView* view = nullptr;
    std::vector<std::string> events;
};

TEST_F(LocalKit, LoadsForAWhileAfterStartAndAfterEachAdvertisement) {
    Install();
    EXPECT_FALSE(local->IsRewardedReady());
    EXPECT_FALSE(local->IsInterstitialReady());
    // One second of loading plus a small margin for whole frames.
    Seconds(1.05);
    EXPECT_TRUE(local->IsRewardedReady());
    local->ShowInterstitial();
    EXPECT_FALSE(local->IsRewardedReady()) << "one placeholder at a time";
    Seconds(2.1);
    // Loading starts over when the placeholder closes, so neither kind is ready until another
    // second has passed.
    view->PressClose();
    EXPECT_FALSE(local->IsInterstitialReady());
    Seconds(1.05);
    EXPECT_TRUE(local->IsInterstitialReady());
}

// Interstitials are paced: the first two chances (levels) pass without one,
// then one shows, and the next waits a minute after it however often the
// game asks; rewarded advertisements are never held back.
TEST_F(LocalKit, InterstitialsSkipTheFirstTwoChancesThenShowAtMostOnceAMinute) {
    auto k = std::make_unique<LocalAdKit>(AdMode::Local, LocalAdKit::Timing{2, 3, 1});  // pacing as shipped
    local = k.get();
    kit::VessikIntegration::SetKit(std::move(k));
    Seconds(1.05);
    struct Chance {
        double at;   // kit seconds when the game asks (after a level)
        bool shows;
    };
    // The interstitial opened at 40 s blocks the next one until 100 s: the request at 95 s is 55 s
    // after it and is refused, the one at 101 s is 61 s after it and passes. At 110 s only 9 s
    // have gone by since the last.
    const Chance chances[] = {
        {2, false},    // level one
        {20, false},   // level two
        {40, true},    // level three: the first interstitial
        {70, false},   // half a minute later
        {95, false},   // 55 s later
        {101, true},   // a minute after the last one opened
        {110, false},  // asked again soon after
    };
    for (const Chance& c : chances) {
        // Waiting up to a time on the kit's clock, not for a fixed span, keeps the table exact
        // although showing an interstitial takes about 2.2 s itself.
        Seconds(c.at - local->Now());
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_TRUE(local->IsRewardedReady()) << "rewarded ones are never paced";
        // Asked once per chance and kept: for the first two chances this query is all the game
        // does, so asking again could use up another chance.
        const bool ready = local->IsInterstitialReady();
        EXPECT_EQ(ready, c.shows);
        if (!ready) continue;
        local->ShowInterstitial();
        EXPECT_TRUE(local->IsShowing());
        Seconds(2.1);  // the countdown, then the close button
        local->Close();
        Seconds(0.1);
    }
    // The default kit the game builds is paced the same way.
    EXPECT_EQ(LocalAdKit().timing().interstitialSkipFirst, 2);
    EXPECT_EQ(LocalAdKit().timing().interstitialMinInterval, 60.0f);
}

TEST_F(LocalKit, RewardedCountsDownInRealTimeThenRewardsAndWaitsForClose) {
    Install();
    Seconds(1.05);
    engine::Time::setTimeScale(0);  // a frozen game does not freeze the countdown
    local->ShowRewarded("re_spin");
    EXPECT_TRUE(events.empty()) << "never inside the show call";
    EXPECT_TRUE(view->visible);
    EXPECT_EQ(view->kind, AdKind::Rewarded);
    EXPECT_EQ(view->secondsLeft, 3);
    EXPECT_FALSE(view->closeVisible);
    EXPECT_TRUE(local->BlocksInput());

    // Collects each new value of the countdown, starting from the one shown at opening, so a
    // skipped or repeated second would change the list. The 4 s limit ends the wait if the close
    // button does not appear.
    std::vector<int> shown{view->secondsLeft};
    StepUntil([&] {
        if (view->secondsLeft != shown.back()) shown.push_back(view->secondsLeft);
        return view->closeVisible;
    }, 4);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    // The placeholder opened at about 1.05 s on the kit's clock, so this is the length of the
    // countdown, 3 s within a few frames.
    EXPECT_NEAR(local->Now() - 1.05, 3, 0.05);
    EXPECT_TRUE(events.empty()) << "the reward arrives on a later frame";
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"reward:re_spin"});
    Seconds(2);
    EXPECT_TRUE(local->IsShowing()) << "stays until the close button is pressed";
    // Closing takes the placeholder down and frees input immediately, but the hidden event waits
    // for the next frame, hence the unchanged count before Step.
    view->PressClose();
    EXPECT_FALSE(view->visible);
    EXPECT_FALSE(local->BlocksInput());
    EXPECT_EQ(events.size(), 1u);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"reward:re_spin", "rewarded hidden"}));
}

TEST_F(LocalKit, ClosingBeforeTheCountdownEndsGivesNoReward) {
    Install();
    Seconds(1.05);
    local->ShowRewarded("x");
    // One of the three seconds has passed at the close. The 4 s that follow run well past the
    // point where the countdown would have ended, so a reward that was still pending would show
    // up.
    Seconds(1);
    local->Close();
    Seconds(4);
    EXPECT_EQ(events, std::vector<std::string>{"rewarded hidden"});
}

TEST_F(LocalKit, WithoutAViewItClosesItselfWhenTheCountdownEnds) {
    Install(AdMode::Local, false);
    Seconds(1.05);
    local->ShowInterstitial();
    Seconds(2.2);
    EXPECT_FALSE(local->IsShowing());
    EXPECT_EQ(events, std::vector<std::string>{"interstitial hidden"});
}

TEST_F(LocalKit, ModesNoneAndInstant) {
    Install(AdMode::None);
    Seconds(5);
    EXPECT_FALSE(local->IsRewardedReady());
    EXPECT_FALSE(local->IsInterstitialReady());
    local->ShowBanner();
    EXPECT_FALSE(local->IsBannerShown()) << "no network, no banner";
    // Even with no advertisement to show, the request is answered by a failure on the next frame,
    // so whoever waits for an end gets one.
    local->ShowRewarded("x");
    EXPECT_TRUE(events.empty());
    Step();
    EXPECT_EQ(events, std::vector<std::string>{"rewarded failed"});

    events.clear();
    // Changes the mode of the kit already installed, so the pointer and the listeners remain in
    // use.
    kit::VessikIntegration::SetAdMode(AdMode::Instant);
    EXPECT_TRUE(local->IsRewardedReady()) << "instant needs no loading";
    local->ShowRewarded("soft_currency_x3");
    EXPECT_TRUE(events.empty());
    // Reward and end are both delivered in this one frame, and the reward has to come first, or a
    // listener would take the advertisement as closed without reward.
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"reward:soft_currency_x3", "rewarded hidden"}));
    EXPECT_TRUE(local->IsRewardedReady());
    local->ShowInterstitial();
    Step();
    EXPECT_EQ(events.back(), "interstitial hidden");
}

TEST_F(LocalKit, ModesParseFromTheCommandLineWords) {
    const std::pair<const char*, AdMode> cases[] = {{"local", AdMode::Local}, {"none", AdMode::None},
                                                    {"instant", AdMode::Instant}};
    for (auto [text, mode] : cases) {
        AdMode m = AdMode::Local;
        EXPECT_TRUE(kit::ParseAdMode(text, m));
        EXPECT_EQ(m, mode);
        EXPECT_STREQ(kit::AdModeName(mode), text);
    }
    // Starts from a mode other than the usual Local, so the check below shows that an unknown word
    // leaves the output as it was.
    AdMode m = AdMode::None;
    EXPECT_FALSE(kit::ParseAdMode("fast", m));
    EXPECT_EQ(m, AdMode::None);
}

TEST_F(LocalKit, ThroughTheFacadeInputIsOffExactlyWhileThePlaceholderIsUp) {
    Install(AdMode::Local, false);
    AddFacade();
    Seconds(1.05);
    std::vector<bool> got;
    ASSERT_TRUE(ApplovinManager::ShowRewardedAd([&](bool ok) { got.push_back(ok); }, "continue_game"));
    int framesShown = 0;
    // At 120 frames a second this allows 5 s for a 3 s countdown. The loop also goes on while
    // input is blocked, because the end event that frees it comes a frame after the placeholder
    // has gone.
    for (int i = 0; i < 120 * 5 && (local->IsShowing() || InputBlocked()); ++i) {
        if (local->IsShowing()) {
            ++framesShown;
            ASSERT_TRUE(InputBlocked()) << "frame " << i;
        }
        Step();
    }
    // Three seconds are 360 frames; at least 356 are required, which leaves room for rounding at
    // both ends.
    EXPECT_GT(framesShown, 120 * 3 - 5);
    Step();
    EXPECT_EQ(got, std::vector<bool>{true});
    EXPECT_TRUE(InputFree());
    EXPECT_EQ(rayCasterCalls, (std::vector<bool>{false, true}));
}

TEST_F(LocalKit, NoneModeThroughTheFacadeNeverWaits) {
    Install(AdMode::None);
    AddFacade();
    Step();
    std::vector<bool> got;
    int continued = 0;
    EXPECT_FALSE(ApplovinManager::CanShowRewardedAd());
    // The callbacks are checked without another Step, so both must have run inside these calls:
    // the facade sees that nothing is ready and does not wait for the kit's failure event.
    EXPECT_FALSE(ApplovinManager::ShowRewardedAd([&](bool ok) { got.push_back(ok); }, "+soft_currency_200"));
    EXPECT_FALSE(ApplovinManager::ShowInterstitialAd([&] { ++continued; }));
    EXPECT_EQ(got, std::vector<bool>{false});
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(InputFree());
}

} // namespace
