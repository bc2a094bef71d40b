/*
 * Keeps the pressed state of widgets from pointer events and eases their look towards it on each
 * update. The tint is written to the target graphic, while the scale is only reported through
 * visualScale() for the drawing code to apply. Toggles and input fields pass user changes through
 * their setters, which refresh the display before raising an event and raise none when the value
 * stays the same.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"

namespace engine {

// ------------------------------------------------------------------ Selectable

void Selectable::Awake() {
    EnsureRectTransform(gameObject());
    if (!targetGraphic) targetGraphic = Ref<Graphic>(GetComponent<Graphic>());
}

bool Selectable::IsInteractable() const {
    return isInteractableFlag && CanvasGroup::Effective(gameObject()).interactable;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) pressed = true;
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed = false; }

void Selectable::OnDisable() {
    pressed = false;
    currentScale = 1;
    if (Graphic* g = targetGraphic.Get()) g->transitionTint = Color(1);
}

void Selectable::SnapTransition() {
    const bool on = IsInteractable();
    // Disabled wins over pressed, as in Update().
    currentTint = transition == Transition::ColorTint ? (!on ? disabledColor : pressed ? pressedColor : normalColor) : Color(1);
    currentScale = pressed && on ? pressedScale : 1.0f;
    if (Graphic* g = targetGraphic.Get()) g->transitionTint = currentTint;
}

void Selectable::Update() {
    const bool on = IsInteractable();
    // Drops a press when the widget stops being interactable, so it does not look pressed once
    // enabled again, and a button raises no onPointerUp for it.
    if (!on) pressed = false;
    const Color wantTint =
        transition == Transition::ColorTint ? (!on ? disabledColor : pressed ? pressedColor : normalColor) : Color(1);
    const float wantScale = pressed ? pressedScale : 1.0f;
    // Moves to the target within fadeDuration of real time, so the feedback
    // also works while the game is paused.
    const float k = fadeDuration <= 0 ? 1.0f : Time::unscaledDeltaTime() / fadeDuration;
    // A 0.016 s frame with a 0.08 s fade gives k = 0.2, the most a colour channel may change in
    // that frame.
    for (int i = 0; i < 4; ++i) currentTint[i] = MoveTowards(currentTint[i], wantTint[i], k);
    // The step is scaled to the distance: 0.2 * 0.06 = 0.012, so 1 to 0.94 takes five such frames.
    // The floor keeps the step above zero when pressedScale is 1.
    currentScale = MoveTowards(currentScale, wantScale, k * std::max(1e-3f, std::fabs(1.0f - pressedScale)));
    if (Graphic* g = targetGraphic.Get()) g->transitionTint = currentTint;
}

// ------------------------------------------------------------------ Button

void Button::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData& e) {
    // Read before the base class clears it; a release without an accepted press raises nothing.
    const bool was = pressed;
    Selectable::OnPointerUp(e);
    if (was) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Tested again here because a canvas group may have changed since the press.
    if (IsInteractable()) onClick.Invoke();
}

// ------------------------------------------------------------------ Toggle

void Toggle::setIsOn(bool v, bool notify) {
    if (on == v) {
        Refresh();
        return;
    }
    // State and check mark are updated before the event, so a listener that reads isOn() sees the
    // new value.
    on = v;
    Refresh();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::Refresh() {
    if (Graphic* g = graphic.Get()) g->setEnabled(on);
}

void Toggle::Start() { Refresh(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) setIsOn(!on);
}

// ------------------------------------------------------------------ InputField

void InputField::setText(std::string t) {
    if (contentType == ContentType::IntegerNumber) {
        std::string digits;
        // A minus is kept only while nothing has been kept before it: "a-1-2" becomes "-12". A
        // lone "-" also passes.
        for (size_t i = 0; i < t.size(); ++i)
            if ((t[i] >= '0' && t[i] <= '9') || (t[i] == '-' && digits.empty())) digits += t[i];
        t = digits;
    }
    if (characterLimit > 0 && int(t.size()) > characterLimit) t.resize(size_t(characterLimit));
    // Compared after filtering and cutting, so typing a rejected character raises no event.
    if (t == value) return;
    value = std::move(t);
    Refresh();
    onValueChanged.Invoke(value);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) EventSystem::SetSelectedGameObject(&gameObject());
}

void InputField::OnSelect() {
    focused = true;
    caretTime = 0;
    Refresh();
}

void InputField::OnDeselect() {
    // Makes a repeated deselect harmless: onEndEdit is raised once per focus, even if the text did
    // not change.
    if (!focused) return;
    focused = false;
    Refresh();
    onEndEdit.Invoke(value);
}

void InputField::Refresh() {
    if (Text* t = textComponent.Get()) {
        // The caret shows during the first half of each second. It is added to the displayed text
        // only and never enters value.
        const bool caret = focused && std::fmod(caretTime, 1.0f) < 0.5f;
        t->setText(value + (caret ? "|" : ""));
    }
    if (Text* p = placeholder.Get()) p->setEnabled(value.empty() && !focused);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused) return;
    caretTime += Time::unscaledDeltaTime();
    std::string typed = Input::inputString();
    std::string next = value;
    for (char c : typed)
        if (c != '\n' && c != '\r') next += c;
    if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
        // Remove one UTF-8 character.
        size_t n = next.size() - 1;
        while (n > 0 && (static_cast<unsigned char>(next[n]) & 0xC0) == 0x80) --n;
        // The loop stepped back over continuation bytes to the lead byte, so a two-byte letter
        // loses both bytes.
        next.resize(n);
    }
    setText(next);
    // setText() refreshes only on a change; this call keeps the caret blinking between keystrokes.
    Refresh();
    // Done last, so characters typed in the same frame are stored before the focus is given up.
    if (Input::GetKeyDown(KeyCode::Return)) EventSystem::SetSelectedGameObject(nullptr);
}

} // namespace engine
