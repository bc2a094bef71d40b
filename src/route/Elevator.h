#pragma once
// The elevator that ends every level: when the rig has travelled its route,
// the call button lights, the door slides open, aiming stops and half a
// second later the level is finished as won. It shows the level number (or
// "B" in a bonus level) above its door. A decoy elevator lights up and opens
// the same way but never finishes the level.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class TextMesh;
class SpriteRenderer;
class GameObject;
}

class Elevator : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> numberText;
    engine::Ref<engine::GameObject> door;
    engine::Ref<engine::SpriteRenderer> buttonSprite;
    std::string sound = "Elevator";

    // The scene's elevator that still counts as the real one, or nullptr.
    static Elevator* Active();

    void StartFinishAnimation();
    void StartFakeFinishAnimation();
    void OpenDoor();
    void CloseDoor();
    void PressButton();
    void ButtonTurnOff();
    void ChangeNumber(int level);

    void Start() override;
    bool IsDecoy() const { return decoy; }

    static constexpr float finishDelay = 0.5f;

private:
    void ShowButton(const char* spriteName);
    bool decoy = false;
};
