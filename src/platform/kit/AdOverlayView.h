#pragma once
// The local kit's placeholder advertisements drawn with the interface
// widgets: a house advertisement for the game itself.
//
// Everything lives on one canvas of its own, sorted above every other
// interface layer and kept across scene loads:
//   - the advertisement: a dimmed backdrop over the whole screen (it catches
//     every pointer, so nothing underneath can be pressed), a card with the
//     game's picture, title, tag line and an "AD" badge, a countdown ("Reward
//     in 3" / "Close in 3") with a ring that drains in real time, and a round
//     close button that appears only when the kit says so;
//   - the banner: a strip along the bottom 8% of the screen with its own
//     "AD" badge, shown and hidden independently of the advertisement.
//
// The widgets are made on first use and made again if the world was reset
// underneath (tests). While the advertisement is up its subtree is the
// interface's input owner, so the close button still works when the game has
// switched the interface's pointer input off for the advertisement.
// All animation runs on real time: the game is usually paused meanwhile.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/kit/LocalAdKit.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace kit {

class AdOverlayView : public IAdOverlayView {
public:
    // Above every other canvas of the game.
    static constexpr int sortingOrder = 30000;
    // Fraction of the screen's height the banner covers.
    static constexpr float bannerHeight = 0.08f;

    AdOverlayView();
    ~AdOverlayView() override;

    void Show(AdKind kind, int secondsLeft) override;
    void SetCloseVisible(bool visible) override;
    void Hide() override;
    void SetBannerVisible(bool visible) override;

    // What is on screen (the widgets' state, for tests and diagnostics).
    bool IsShowing() const;
    bool IsCloseVisible() const;
    bool IsBannerVisible() const;
    std::string CountdownText() const;
    engine::Button* CloseButton() const { return widgets.close.Get(); }
    engine::RectTransform* BannerRect() const;
    engine::RectTransform* CardRect() const { return widgets.card.Get(); }
    engine::GameObject* Root() const { return widgets.root.Get(); }
    engine::GameObject* AdvertRoot() const { return widgets.advert.Get(); }

    // The countdown's wording for a kind and the whole seconds left.
    static std::string CountdownLabel(AdKind kind, int secondsLeft);

private:
    struct Widgets {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Canvas> canvas;
        engine::Ref<engine::GameObject> advert;
        engine::Ref<engine::CanvasGroup> advertGroup;
        engine::Ref<engine::RectTransform> card;
        engine::Ref<engine::GameObject> countdown;
        engine::Ref<engine::Image> countdownBack;
        engine::Ref<engine::Text> countdownText;
        engine::Ref<engine::Image> ring;
        engine::Ref<engine::Text> ringNumber;
        engine::Ref<engine::Button> close;
        engine::Ref<engine::GameObject> banner;
    };
    // Makes the widgets (again, when the world was reset underneath) and
    // brings them to the state last told.
    void Build();
    void ApplyCountdown();

    Widgets widgets;
    // What the kit last told, re-applied when the widgets are made again.
    bool showing = false;
    AdKind kind = AdKind::Interstitial;
    int secondsLeft = 0;
    int totalSeconds = 0;
    bool closeVisible = false;
    bool banner = false;
    bool closing = false;  // the close button was pressed; one report per advertisement
};

// Gives the local kit this view (windowed runs). The player closes finished
// placeholders with the close button; closeByItself lets the kit close them
// when nobody will (the built-in player). Without the local kit as the
// current one it does nothing and returns false.
bool InstallAdOverlayView(bool closeByItself = false);

} // namespace kit
