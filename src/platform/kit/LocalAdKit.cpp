/*
 * Runs one placeholder advertisement at a time, plus an independent banner, as a small state
 * machine. The show calls go through Open, Update runs the countdown and unlocks closing, and
 * Close ends the advertisement and starts the reload wait. Results reach the game through a queue
 * that Update drains on a later frame, so Update must be called regularly: it also advances the
 * clock behind reload and pacing.
 */
#include "platform/kit/LocalAdKit.h"

#include <cmath>

#include "platform/kit/AnalyticsLog.h"
#include "platform/time/Time.h"

namespace kit {

bool ParseAdMode(const std::string& text, AdMode& mode) {
    if (text == "local") mode = AdMode::Local;
    else if (text == "none") mode = AdMode::None;
    else if (text == "instant") mode = AdMode::Instant;
    else return false;
    return true;
}

const char* AdModeName(AdMode mode) {
    switch (mode) {
    case AdMode::Local: return "local";
    case AdMode::None: return "none";
    case AdMode::Instant: return "instant";
    }
    return "local";
}

LocalAdKit::LocalAdKit(AdMode mode) : LocalAdKit(mode, Timing{}) {}

// The clock starts at 0, so with the default 3 second reload the first Local advertisement is
// ready once Update has summed 3 seconds.
LocalAdKit::LocalAdKit(AdMode mode, Timing timing) : adMode(mode), times(timing), readyAt(timing.reloadSeconds) {
    SetView(std::make_unique<NullAdOverlayView>(), true);
}

void LocalAdKit::SetView(std::unique_ptr<IAdOverlayView> v, bool autoCloseWhenDone) {
    // With a null view nobody can press close, so automatic closing is forced on whatever the
    // caller asked.
    autoClose = v ? autoCloseWhenDone : true;
    view = v ? std::move(v) : std::make_unique<NullAdOverlayView>();
    view->SetOnClose([this] { Close(); });
    view->SetBannerVisible(banner);
    // A view installed in the middle of an advertisement is brought to the current state, since
    // Update only reports later changes.
    if (showing) {
        view->Show(kind, shownSeconds);
        view->SetCloseVisible(closeVisible);
    }
}

void LocalAdKit::Post(std::function<void()> fn) { posted.push_back(Posted{engine::Time::frameCount(), std::move(fn)}); }

AdInfo LocalAdKit::Info() const {
    AdInfo info;
    info.adUnitId = kind == AdKind::Rewarded ? rewardedUnitId : interstitialUnitId;
    info.networkName = "Flick house ads";
    info.placement = placement;
    return info;
}

bool LocalAdKit::Ready() const {
    switch (adMode) {
    case AdMode::None: return false;
    case AdMode::Instant: return !showing;
    case AdMode::Local: return !showing && now >= readyAt;
    }
    return false;
}

// The order matters: pacing is asked only when Ready holds, so polling during the reload wait uses
// up no chance.
bool LocalAdKit::IsInterstitialReady() { return Ready() && PacedInterstitial(); }

bool LocalAdKit::PacedInterstitial() {
    // Asking changes state. With the default of 2, the first two ready questions return false and
    // the third goes on to the interval check.
    if (interstitialChances < times.interstitialSkipFirst) {
        ++interstitialChances;
        return false;
    }
    return lastInterstitialAt < 0 || now - lastInterstitialAt >= times.interstitialMinInterval;
}
bool LocalAdKit::IsRewardedReady() { return Ready(); }

void LocalAdKit::ShowInterstitial() { Open(AdKind::Interstitial, ""); }
void LocalAdKit::ShowRewarded(const std::string& rewardType) { Open(AdKind::Rewarded, rewardType); }

void LocalAdKit::Open(AdKind k, const std::string& rewardType) {
    // Only Ready is checked here; pacing applies to the readiness question alone.
    if (!Ready()) {
        // Asked without checking readiness (or while one is up): it fails to show.
        const std::string unit = k == AdKind::Rewarded ? rewardedUnitId : interstitialUnitId;
        AdInfo info;
        info.adUnitId = unit;
        info.placement = rewardType;
        const ErrorInfo error{-1, showing ? "another advertisement is on screen" : "no advertisement loaded"};
        Post([k, unit, info, error] {
            if (k == AdKind::Rewarded)
                VessikCallbacks::Rewarded.OnAdDisplayFailedEvent.Invoke(unit, error, info);
            else
                VessikCallbacks::Interstitial.OnAdDisplayFailedEvent.Invoke(unit, error, info);
        });
        return;
    }
    showing = true;
    kind = k;
    if (k == AdKind::Interstitial) lastInterstitialAt = now;
    placement = rewardType;
    rewarded = false;
    closeVisible = false;
    // Update skips the countdown on this frame, so a delta that began before the advertisement
    // opened doesn't shorten it.
    shownFrame = engine::Time::frameCount();
    AnalyticsLog::Append(k == AdKind::Rewarded ? "rewarded_show" : "interstitial_show",
                         k == AdKind::Rewarded ? AnalyticsParams{{"reward_type", rewardType}} : AnalyticsParams{});
    if (adMode == AdMode::Instant) {
        secondsLeft = 0;
        shownSeconds = 0;
        Post([this] {
            // Close may have run between posting and delivery; then neither reward nor a second
            // hidden event is sent.
            if (!showing) return;
            if (kind == AdKind::Rewarded) {
                rewarded = true;
                VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.Invoke(rewardedUnitId, Reward{placement, 1}, Info(),
                                                                        placement);
            }
            Close(true);  // the whole advertisement completes on this one frame
        });
        return;
    }
    secondsLeft = k == AdKind::Rewarded ? times.rewardedSeconds : times.interstitialSeconds;
    // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the countdown is over.
    shownSeconds = int(std::ceil(secondsLeft));
    view->Show(kind, shownSeconds);
    view->SetCloseVisible(false);
}

void LocalAdKit::Close() { Close(false); }

void LocalAdKit::Close(bool deliverNow) {
    if (!showing) return;
    // Cleared first, so a repeated Close returns early and each advertisement reports hidden once.
    showing = false;
    closeVisible = false;
    secondsLeft = 0;
    view->Hide();
    readyAt = now + times.reloadSeconds;
    const AdKind k = kind;
    // Copied now, because the next Open overwrites kind and placement, possibly before the event
    // is delivered.
    const AdInfo info = Info();
    AnalyticsLog::Append(k == AdKind::Rewarded ? "rewarded_hidden" : "interstitial_hidden",
                         {{"rewarded", rewarded}});
    auto hidden = [k, info] {
        if (k == AdKind::Rewarded)
            VessikCallbacks::Rewarded.OnAdHiddenEvent.Invoke(info.adUnitId, info);
        else
            VessikCallbacks::Interstitial.OnAdHiddenEvent.Invoke(info.adUnitId, info);
    };
    if (deliverNow)
        hidden();
    else
        Post(hidden);
}

void LocalAdKit::ShowBanner() {
    if (banner || adMode == AdMode::None) return;
    banner = true;
    view->SetBannerVisible(true);
    AnalyticsLog::Append("banner_show");
}

void LocalAdKit::HideBanner() {
    if (!banner) return;
    banner = false;
    view->SetBannerVisible(false);
}

void LocalAdKit::Update(float dt) {
    now += dt;
    const uint64_t frame = engine::Time::frameCount();

    // Events posted on an earlier frame; ones posted while delivering wait.
    std::vector<Posted> due;
    // Due events are moved out before any runs, since a handler may call Post, and growing the
    // vector during the loop would invalidate its iterators.
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = posted.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.fn();

    if (!showing || adMode == AdMode::Instant || shownFrame == frame) return;
    if (secondsLeft > 0) {
        secondsLeft = std::max(0.f, secondsLeft - dt);
        const int whole = int(std::ceil(secondsLeft));
        // The view is told only when the whole number changes: from 5, a delta of 0.5 leaves 4.5,
        // still shown as 5, and the next leaves 4.0 and shows 4.
        if (whole != shownSeconds) {
            shownSeconds = whole;
            view->Show(kind, whole);
        }
        if (secondsLeft > 0) return;
    }
    if (!closeVisible) {
        closeVisible = true;
        view->SetCloseVisible(true);
        // The reward is queued when the countdown ends, before any hidden event that a later Close
        // queues, so the game hears of the reward first.
        if (kind == AdKind::Rewarded && !rewarded) {
            rewarded = true;
            const AdInfo info = Info();
            const std::string label = placement;
            Post([info, label] {
                VessikCallbacks::Rewarded.OnAdReceivedRewardEvent.Invoke(info.adUnitId, Reward{label, 1}, info, label);
            });
        }
        return;  // the close button shows for at least one frame
    }
    // Reached on the updates after the close button appeared; without automatic closing the
    // advertisement stays up until Close is called.
    if (autoClose) Close();
}

} // namespace kit
