#pragma once
// Interactive widgets.
//   Selectable  pressed/disabled look (colour tint of its target graphic and
//               a pressed scale, both eased on real time), interactable flag
//               and-ed with the canvas groups above
//   Button      onClick (released over the button it was pressed on),
//               onPointerDown, onPointerUp
//   Toggle      isOn, onValueChanged; its graphic (the check mark) shows isOn
//   InputField  a one-line text box: click to focus, type, Return to finish
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/render/Color.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return isInteractableFlag; }
    void setInteractable(bool on) { isInteractableFlag = on; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    Ref<Graphic> targetGraphic;
    enum class Transition { None, ColorTint };
    Transition transition = Transition::ColorTint;
    Color normalColor = Colors::white;
    Color pressedColor = Color(0.80f, 0.80f, 0.80f, 1);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);
    float pressedScale = 0.94f;
    float fadeDuration = 0.08f;

    bool isPressed() const { return pressed; }
    // Draw-time scale of the widget (pressed feedback), about its pivot.
    float visualScale() const { return currentScale; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnDisable() override;
    void Update() override;
    // Applies the look at once (tests, first frame).
    void SnapTransition();

protected:
    bool pressed = false;

private:
    bool isInteractableFlag = true;
    float currentScale = 1.0f;
    Color currentTint{1};
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;
    Event<> onPointerDown;
    Event<> onPointerUp;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn() const { return on; }
    // Sets the state; raises onValueChanged when it changes (unless silent).
    void setIsOn(bool value, bool notify = true);
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // shown while on
    void OnPointerClick(const PointerEventData& e) override;
    void Start() override;

private:
    void Refresh();
    bool on = true;
};

class InputField : public Selectable, public IPointerClickHandler, public ISelectHandler {
public:
    const std::string& text() const { return value; }
    void setText(std::string t);
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    enum class ContentType { Standard, IntegerNumber };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 = none
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    bool isFocused() const { return focused; }

    void OnPointerClick(const PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Update() override;

private:
    void Refresh();
    std::string value;
    bool focused = false;
    float caretTime = 0;
};

} // namespace engine
