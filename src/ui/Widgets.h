#pragma once
// Small behaviours the screens put on their buttons and labels. Every tween
// here runs on real time unless said otherwise, so the widgets keep working
// while the game is paused (the revive offer, the end screen).
//
//   ButtonShow              pops a button in (to 1.2, settling at 1) and out (to 0, then inactive)
//   DelayShow               fades a group in after a delay; it takes taps 0.7 s after Show
//   ButtonPunch             a punch of size or position on every click, with the press sound
//   ButtonIdleAnimation     an attention bounce every ten seconds
//   TapToContinueScaleAnim  the gentle endless pulse of "tap to continue" labels
//   RotateAnim              a continuous spin
//   SuperButton             a button that also fires on press
//   CanvasSafeArea          fits a rectangle to the screen's safe area
//   CanvasCamera            the level camera that attaches to the main interface canvas (MainCanvas)
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "ui/MainCanvas.h"

class ButtonShow : public engine::Behaviour {
public:
    engine::Event<> onShowEnd;
    engine::Event<> onHideEnd;

    // Enables the button and pops the object in from its current scale.
    void Show();
    // Disables the button and pops the object out; it ends inactive.
    void Hide();
    // Disables the button and shows blockSprite on its image; UnBlock restores it.
    void Block(std::shared_ptr<engine::Sprite> blockSprite);
    void UnBlock();
    engine::Button* GetButton();

    static constexpr float growScale = 1.2f;
    static constexpr float growSeconds = 0.3f;
    static constexpr float settleSeconds = 0.15f;
    static constexpr float hideSeconds = 0.2f;

    void OnEnable() override;

private:
    engine::Ref<engine::Button> button;
    std::shared_ptr<engine::Sprite> currentSprite;
    bool spriteRemembered = false;
};

class DelayShow : public engine::Behaviour {
public:
    float delayTime = 0;  // seconds before the fade-in starts
    static constexpr float fadeSeconds = 1.0f;
    static constexpr float hideSeconds = 0.2f;
    // Real seconds after Show from which the group takes taps, whatever the delay.
    static constexpr float blockAfter = 0.7f;

    void Show();
    // Fades out and stops taking taps; a pending switch to taking taps from an
    // earlier Show is cancelled, so a hidden group never becomes tappable.
    void Hide();
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    void Awake() override;

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::TweenHandle pendingBlock;
};

enum class PunchType { Size = 0, Position = 1 };

class ButtonPunch : public engine::Behaviour {
public:
    float PunchPower = 0.1f;
    ::PunchType PunchType = ::PunchType::Size;
    // Raised when the punch of the latest click has played out.
    engine::Event<> OnComplete;
    bool IsPlayed = false;

    static constexpr float punchSeconds = 0.1f;

    void Clicked();
    void Awake() override;
    void Start() override;

private:
    void Bind();
    void OnCompleteAnimation(int index);
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Toggle> toggle;
    bool bound = false;
    int animationIndex = 0;
    engine::Vec3 startPosition{0};
    engine::Vec3 startScale{1};
    engine::TweenHandle sizePunch, positionPunch;
};

class ButtonIdleAnimation : public engine::Behaviour {
public:
    static constexpr float restSeconds = 10.0f;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Sequence loop;
};

class TapToContinueScaleAnim : public engine::Behaviour {
public:
    static constexpr float pulseScale = 1.075f;
    static constexpr float pulseSeconds = 0.75f;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::TweenHandle pulse;
};

class RotateAnim : public engine::Behaviour {
public:
    engine::Vec3 axis{0, 1, 0};
    float seconds = 3.0f;
    void Start() override;
    void OnDestroy() override;

private:
    engine::TweenHandle spin;
};

// The full-screen tap area of the start screen fires on press as well as on
// release; the ordinary click is still raised.
class SuperButton : public engine::Button {
public:
    engine::Event<> OnPressed;
    bool buttonPressed = false;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
};

// Fits its rectangle's anchors to the screen's safe area (and follows it when
// the window changes).
class CanvasSafeArea : public engine::SafeArea {};

// On a level's camera: on its first frame it becomes the main interface
// canvas's camera (plane distance 1) and joins the main camera's overlay stack.
class CanvasCamera : public engine::Behaviour {
public:
    void Start() override;
};
