/*
 * Small behaviours that animate buttons and other widgets, plus a button that tracks being held
 * and a component that hooks an interface camera up to the main one. Every tween here is set to
 * ignore the time scale, so the widgets keep moving while the game is paused that way. Before a
 * widget starts a new one-shot animation it kills the one in progress, and completion callbacks
 * reach their widget through a Ref that is checked first. The endless loops are kept in handles
 * and killed in OnDestroy.
 */
#include "ui/Widgets.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

using namespace engine;

// ---- ButtonShow -------------------------------------------------------------

Button* ButtonShow::GetButton() {
    if (!button) button = GetComponent<Button>();
    return button.Get();
}

void ButtonShow::OnEnable() {
    // Only the first enable records the sprite. A later one could come after Block and would take
    // the blocked picture for the normal one.
    if (spriteRemembered) return;
    spriteRemembered = true;
    if (Image* img = GetComponent<Image>()) currentSprite = img->sprite();
}

void ButtonShow::Show() {
    if (Button* b = GetButton()) b->setEnabled(true);
    Transform* t = &transform();
    // Also cancels the end of an unfinished Hide, which would otherwise deactivate the object
    // while it is being shown.
    Tween::Kill(t);
    gameObject().SetActive(true);
    Ref<ButtonShow> self(this);
    Tween::Scale(t, growScale, growSeconds).SetEase(Ease::Linear).SetUpdate(true).OnComplete([self, t] {
        ButtonShow* s = self.Get();
        if (!s) return;
        // Fires at the peak of the growth, before the scale settles back to 1.
        s->onShowEnd.Invoke();
        Tween::Scale(t, 1.0f, settleSeconds).SetEase(Ease::Linear).SetUpdate(true);
    });
}

void ButtonShow::Hide() {
    // Disabled before the shrinking starts, so the button can't be clicked on its way out.
    if (Button* b = GetButton()) b->setEnabled(false);
    Transform* t = &transform();
    Tween::Kill(t);
    Ref<ButtonShow> self(this);
    Tween::Scale(t, 0.0f, hideSeconds).SetEase(Ease::Linear).SetUpdate(true).OnComplete([self] {
        ButtonShow* s = self.Get();
        if (!s) return;
        // Listeners run while the object is still active; it is switched off right after.
        s->onHideEnd.Invoke();
        s->gameObject().SetActive(false);
    });
}

void ButtonShow::Block(std::shared_ptr<Sprite> blockSprite) {
    if (Button* b = GetButton()) b->setEnabled(false);
    // currentSprite is left untouched, as UnBlock puts it back.
    if (Image* img = GetComponent<Image>()) img->setSprite(std::move(blockSprite));
}

void ButtonShow::UnBlock() {
    if (Button* b = GetButton()) b->setEnabled(true);
    if (Image* img = GetComponent<Image>()) img->setSprite(currentSprite);
}

// ---- DelayShow --------------------------------------------------------------

void DelayShow::Awake() {
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<CanvasGroup>();
    canvasGroup->setBlocksRaycasts(false);
    canvasGroup->setAlpha(0);
}

void DelayShow::Show() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    g->setBlocksRaycasts(false);
    Tween::Kill(g);
    // Both timers count from this call. The pointer is caught only after blockAfter, whatever the
    // fade has reached, and a repeated Show starts both again.
    pendingBlock.Kill();
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, fadeSeconds)
        .SetDelay(delayTime)
        .SetUpdate(true);
    Ref<CanvasGroup> group = canvasGroup;
    pendingBlock = Tween::DelayedCall(blockAfter, [group] {
                       if (CanvasGroup* cg = group.Get()) cg->setBlocksRaycasts(true);
                   }).SetUpdate(true).SetTarget(g);
}

void DelayShow::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    // A delayed call left over from Show would make the hidden group catch the pointer again.
    pendingBlock.Kill();
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 0.0f, hideSeconds).SetUpdate(true);
    g->setBlocksRaycasts(false);
}

// ---- ButtonPunch ------------------------------------------------------------

void ButtonPunch::Awake() {
    // The rest pose is taken once. Each punch starts from it, so quick clicks that interrupt one
    // another don't make the widget drift or grow.
    startPosition = transform().position();
    startScale = transform().localScale();
    Bind();
}

void ButtonPunch::Start() { Bind(); }

void ButtonPunch::Bind() {
    // Bind is tried in Awake and again in Start; the flag keeps the second try from subscribing
    // twice.
    if (bound) return;
    button = GetComponent<Button>();
    toggle = GetComponent<Toggle>();
    if (!button && !toggle) return;  // the button may be added after this widget
    bound = true;
    if (Button* b = button.Get()) b->onClick.Add(this, [this] { Clicked(); });
    if (Toggle* t = toggle.Get())
        t->onValueChanged.Add(this, [this](bool on) {
            // A toggle punches when it is switched on, not when it is switched off.
            if (on) Clicked();
        });
}

void ButtonPunch::Clicked() {
    // Each click gets its own number. If click 2 arrives during punch 1, a callback carrying 1
    // finds animationIndex at 2 and returns, so IsPlayed stays true and OnComplete waits for the
    // last punch.
    const int index = ++animationIndex;
    IsPlayed = true;
    sizePunch.Kill();
    positionPunch.Kill();
    Transform* t = &transform();
    Ref<ButtonPunch> self(this);
    auto done = [self, index] {
        if (ButtonPunch* p = self.Get()) p->OnCompleteAnimation(index);
    };
    if (PunchType == ::PunchType::Position) {
        t->setPosition(startPosition);
        positionPunch = Tween::PunchPosition(t, Vec3(0, 0, -PunchPower), punchSeconds, 1, 1).SetUpdate(true).OnComplete(done);
    } else {
        t->setLocalScale(startScale);
        // The punch is proportional to the rest scale: power 0.1 on a widget scaled to 1.2 swings
        // by 0.12. The scale must be reset first, or a half-finished punch would enter the
        // product.
        sizePunch = Tween::PunchScale(t, PunchPower * t->localScale(), punchSeconds, 1, 1).SetUpdate(true).OnComplete(done);
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.1f);
}

void ButtonPunch::OnCompleteAnimation(int index) {
    if (index < animationIndex) return;  // a newer click is playing its own punch
    IsPlayed = false;
    OnComplete.Invoke();
}

// ---- idle animations ----------------------------------------------------------

void ButtonIdleAnimation::Start() {
    Transform* t = &transform();
    // The three moves take 0.25 + 0.15 + 0.15 = 0.55 s and end at scale 1, so the rest and the
    // next round start without a jump.
    loop = Tween::NewSequence();
    loop.Append(Tween::Scale(t, 1.15f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 0.85f, 0.15f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.15f).SetEase(Ease::Linear))
        .AppendInterval(restSeconds);
    loop.SetLoops(-1).SetUpdate(true);
}

void ButtonIdleAnimation::OnDestroy() { loop.Kill(); }

void TapToContinueScaleAnim::Start() {
    pulse = Tween::Scale(&transform(), pulseScale, pulseSeconds)
                .SetEase(Ease::InOutQuad)
                .SetLoops(-1, LoopType::Yoyo)
                .SetUpdate(true);
}

void TapToContinueScaleAnim::OnEnable() { pulse.Play(); }
// Pausing keeps the tween and its progress, so OnEnable resumes the pulse where it stopped.
void TapToContinueScaleAnim::OnDisable() { pulse.Pause(); }
void TapToContinueScaleAnim::OnDestroy() { pulse.Kill(); }

void RotateAnim::Start() {
    // A full turn ends at the angle it began with, so the mode must allow going the whole 360
    // degrees instead of the shortest way. Relative, incremental loops then carry on from the last
    // angle.
    spin = Tween::LocalRotate(&transform(), axis * 360.0f, seconds, RotateMode::FastBeyond360)
               .SetRelative()
               .SetEase(Ease::Linear)
               .SetLoops(-1, LoopType::Incremental)
               .SetUpdate(true);
}

void RotateAnim::OnDestroy() { spin.Kill(); }

// ---- SuperButton --------------------------------------------------------------

void SuperButton::OnPointerDown(const PointerEventData& e) {
    Button::OnPointerDown(e);
    if (!IsInteractable()) return;
    buttonPressed = true;
    OnPressed.Invoke();
}

void SuperButton::OnPointerUp(const PointerEventData& e) {
    Button::OnPointerUp(e);
    // Cleared without asking IsInteractable, so a button disabled during a press doesn't stay
    // marked as held.
    buttonPressed = false;
}

// ---- CanvasCamera -------------------------------------------------------------

void CanvasCamera::Start() {
    Camera* self = GetComponent<Camera>();
    if (!self) return;
    if (MainCanvas* marker = FindObjectOfType<MainCanvas>())
        if (Canvas* canvas = marker->GetComponent<Canvas>()) {
            canvas->worldCamera = self;
            canvas->planeDistance = 1;
        }
    Camera* main = Camera::main();
    // With no main camera, or when this is the main camera, there is no other stack to join.
    if (!main || main == self) return;
    // A camera already on the stack is not added a second time.
    for (const Ref<Camera>& c : main->stack)
        if (c.Get() == self) return;
    main->stack.push_back(self);
}
