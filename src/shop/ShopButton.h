#pragma once
// The button that opens the shop, with the badge that says a new skin has
// become available. It stands on the start screen (hidden on event levels,
// where the trial offer has the stage), in the start screen's slot for it
// (its own small canvas while there is no start screen).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Image;
}
struct LevelResult;

class ShopButton : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 12;
    static ShopButton* Instance();
    // True on a bonus level; otherwise unless the level index is an event level.
    static bool CanShowButton(int level);
    // Lets the button show again (the trial offer taken for an advertisement).
    void ShowButton();
    // The start screen's tap is not a tap to play while the button has the pointer.
    static bool OwnsPointer();

    void ShopButtonClick();
    void OnShopPanelChange();
    void OnLevelResultReady(const LevelResult& result);

    bool NeedNotification() const { return needNotification; }
    bool ContainerActive() const { return containerActive; }
    // On screen now: allowed here and the start screen is up.
    bool Visible() const;
    engine::Button* ButtonWidget() const { return shopButton.Get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    static inline engine::Ref<ShopButton> instance;
    static inline uint64_t pointerUntil = 0;
    static inline bool pressed = false;
    engine::Ref<engine::GameObject> root, container;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Image> shopNotification;
    bool needNotification = false;
    bool containerActive = true;
    bool inSlot = false;  // moved into the start screen's slot
};
