#pragma once
// The skin reward screen: at the end of the reward skin's level range it
// offers the skin for one rewarded advertisement (or presents a skin given
// for free, for the daily bonus). Declining returns to the screen that opened
// it; the skin stays unowned and can still be unlocked in the shop.
#include <functional>
#include <memory>

#include "combat/HandView.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}
class SkinPreview;

class SkinRewardPanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 32;
    static constexpr float showSeconds = 0.5f, hideSeconds = 0.25f;
    // Seconds before the decline button fades in.
    static constexpr float thanksDelay = 1.5f;

    static SkinRewardPanel* Instance();
    // Offers the reward skin: onClose continues the game once it is taken,
    // onBack returns to the opener when it is declined.
    static void ShowPanel(std::function<void()> onClose, std::function<void()> onBack);
    // Presents handView as a free gift; onClose runs when it is taken.
    static void ShowPanel(std::function<void()> onClose, HandView handView);
    // After a completed level: when the reward bar is full, offers the reward
    // skin and continues with next either way; otherwise continues at once.
    static void OfferIfDue(std::function<void()> next);

    void GetButton();
    void ThanksButton();
    void GetFreeRewardButton();
    void GoToShopButton();

    bool IsOpen() const { return open; }
    HandView CurrentHandView() const { return currentHandView; }
    engine::Button* GetButtonWidget() const { return getButton.Get(); }
    engine::Button* ThanksButtonWidget() const { return thanksButton.Get(); }
    engine::Button* FreeButtonWidget() const { return getFreeRewardButton.Get(); }
    // Whether the decline button has faded in and takes taps.
    bool ThanksReady() const;

    SkinRewardPanel();
    ~SkinRewardPanel() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Show();
    void Hide();
    void AddReward(bool completed);

    static inline engine::Ref<SkinRewardPanel> instance;
    engine::Ref<engine::GameObject> root, effect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> titleText, nameText, thanksButtonText;
    engine::Ref<engine::Button> getButton, thanksButton, getFreeRewardButton;
    std::unique_ptr<SkinPreview> preview;
    std::function<void()> onClose, onBack;
    HandView currentHandView = HandView::Default;
    bool open = false;
    float gestureClock = 0;
};
