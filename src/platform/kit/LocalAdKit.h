#pragma once
// The local advertising kit: the game's own stand-in for a mediation SDK.
//
// Interstitial and rewarded advertisements are a full-screen placeholder (a
// house advertisement for "Flick") with a countdown in real time; when it
// reaches zero a close button appears, and a rewarded one earns its reward at
// that moment. Closing it reports "hidden"; the next placeholder is ready a
// few seconds after the last one closed (and a few seconds after start-up,
// as if loading). The banner is a strip at the bottom of the screen.
//
// Interstitials are paced as ad networks pace them: the first few chances
// of a session go by without one (a new player is not interrupted in the
// first levels), and after one has shown the next waits a minute. A chance
// is a question "is an interstitial ready?" that would otherwise have been
// answered yes; the game asks once per finished level. Rewarded ones, which
// the player asks for, are never held back.
//
// All decisions (countdown, reward, close, input blocking, readiness) are
// here; drawing is behind IAdOverlayView so the logic runs and is tested
// without any interface. Without a view (headless) nobody can press a close
// button, so the placeholder closes itself when its countdown ends.
//
// Modes: Local (as above), None (nothing is ever ready: the "no network"
// case), Instant (always ready; an advertisement completes on the next frame,
// rewarded ones with their reward).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/AdKit.h"

namespace kit {

enum class AdMode { Local, None, Instant };
// "local", "none", "instant" → the mode; false for anything else.
bool ParseAdMode(const std::string& text, AdMode& mode);
const char* AdModeName(AdMode mode);

// Draws the placeholder and the banner. The kit calls Show when a placeholder
// opens and again whenever the whole seconds left change.
class IAdOverlayView {
public:
    virtual ~IAdOverlayView() = default;
    virtual void Show(AdKind kind, int secondsLeft) = 0;
    virtual void SetCloseVisible(bool visible) = 0;
    virtual void Hide() = 0;
    virtual void SetBannerVisible(bool visible) = 0;
    // The view calls this when its close button is pressed.
    void SetOnClose(std::function<void()> fn) { onClose = std::move(fn); }

protected:
    std::function<void()> onClose;
};

// No drawing; remembers what it was told (headless runs and tests).
class NullAdOverlayView : public IAdOverlayView {
public:
    void Show(AdKind k, int seconds) override {
        visible = true;
        kind = k;
        secondsLeft = seconds;
    }
    void SetCloseVisible(bool v) override { closeVisible = v; }
    void Hide() override { visible = closeVisible = false; }
    void SetBannerVisible(bool v) override { banner = v; }
    // Simulates a press of the close button.
    void PressClose() {
        if (onClose) onClose();
    }

    bool visible = false;
    AdKind kind = AdKind::Interstitial;
    int secondsLeft = 0;
    bool closeVisible = false;
    bool banner = false;
};

class LocalAdKit : public IAdKit {
public:
    struct Timing {
        float interstitialSeconds = 5;  // countdown before the close button
        float rewardedSeconds = 5;
        float reloadSeconds = 3;        // from a close (or start-up) to ready again
        int interstitialSkipFirst = 2;        // chances that pass without an interstitial
        float interstitialMinInterval = 60;   // seconds from one interstitial to the next
    };

    explicit LocalAdKit(AdMode mode = AdMode::Local);
    LocalAdKit(AdMode mode, Timing timing);

    void SetMode(AdMode m) { adMode = m; }
    AdMode mode() const { return adMode; }
    const Timing& timing() const { return times; }
    // A view that draws; without one the kit uses a NullAdOverlayView and closes
    // finished placeholders by itself.
    void SetView(std::unique_ptr<IAdOverlayView> view, bool autoCloseWhenDone = false);
    IAdOverlayView& View() { return *view; }
    void SetAutoClose(bool on) { autoClose = on; }

    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedReady() override;
    void ShowRewarded(const std::string& rewardType) override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsBannerShown() const override { return banner; }
    bool IsAdOnScreen() const override { return showing; }
    void Update(float realDeltaSeconds) override;
    std::string Name() const override { return AdModeName(adMode); }

    // The close button (or a back key): closes the placeholder now. Before the
    // countdown has ended a rewarded one closes without its reward.
    void Close();

    // The overlay swallows all pointer input while it is up.
    bool BlocksInput() const { return showing; }
    bool IsShowing() const { return showing; }
    AdKind ShowingKind() const { return kind; }
    float SecondsLeft() const { return secondsLeft; }
    bool CloseVisible() const { return closeVisible; }
    // Seconds on the kit's clock (the sum of Update deltas).
    double Now() const { return now; }

    static constexpr const char* interstitialUnitId = "local-interstitial";
    static constexpr const char* rewardedUnitId = "local-rewarded";

private:
    bool Ready() const;
    // Whether pacing lets an interstitial show now (counting this chance).
    bool PacedInterstitial();
    void Close(bool deliverNow);
    void Open(AdKind k, const std::string& rewardType);
    // Delivers fn on a later frame than the current one.
    void Post(std::function<void()> fn);
    AdInfo Info() const;

    AdMode adMode;
    Timing times;
    std::unique_ptr<IAdOverlayView> view;
    bool autoClose = true;
    double now = 0;
    double readyAt;
    bool showing = false;
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    float secondsLeft = 0;
    int shownSeconds = -1;
    bool closeVisible = false;
    bool rewarded = false;
    bool banner = false;
    uint64_t shownFrame = 0;
    int interstitialChances = 0;
    double lastInterstitialAt = -1;  // kit clock; -1 before the first

    struct Posted {
        uint64_t frame;
        std::function<void()> fn;
    };
    std::vector<Posted> posted;
};

} // namespace kit
