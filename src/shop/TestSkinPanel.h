#pragma once
// The skin trial offer on the start screen of an event level: a special hand
// for this one level, free on the early event levels and for a rewarded
// advertisement later. It is worn, never owned (see TestSkinManager).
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

class TestSkinPanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 31;
    static constexpr float showSeconds = 0.5f, hideSeconds = 0.25f;
    static constexpr float freeDelay = 0.6f, thanksDelay = 1.5f;

    static TestSkinPanel* Instance();
    // Offers the current event level's trial hand; onClose (optional) runs when the offer closes.
    static void ShowPanel(std::function<void()> onClose);

    void GetFreeButton();
    void GetButton();
    void ThanksButton();

    bool IsOpen() const { return open; }
    engine::Button* FreeButtonWidget() const { return getFreeButton.Get(); }
    engine::Button* GetButtonWidget() const { return getButton.Get(); }
    engine::Button* ThanksButtonWidget() const { return thanksButton.Get(); }
    // Whether a delayed button has faded in and takes taps.
    static bool Ready(engine::Button* b);
    int OfferedLevel() const { return level; }

    TestSkinPanel();
    ~TestSkinPanel() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Show();
    void Hide();
    void SetHand();

    static inline engine::Ref<TestSkinPanel> instance;
    engine::Ref<engine::GameObject> root, effect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> nameText, powerText;
    engine::Ref<engine::Button> getFreeButton, getButton, thanksButton;
    std::unique_ptr<SkinPreview> preview;
    std::function<void()> onClose;
    int level = -1;
    bool open = false;
    float gestureClock = 0;
};
