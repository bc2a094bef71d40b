#pragma once
// The ready zone: a larger volume further ahead. In the scheme in force it
// only handles the press: a press that is not on the interface winds the
// hand up ("ShelbanReady"); one on the interface is remembered, so that its
// release does not flick either.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
}
class ShelbanZone;

class ShelbanReadyZone : public engine::Behaviour {
public:
    engine::Ref<ShelbanZone> shelbanZone;
    bool IsAnimationStarted = false;
    bool IsReady = false;
    bool ClickOnUI() const { return clickOnUI; }

    static constexpr float standartLevelZPosition = 1.94f;
    static constexpr float bonusLevelZPosition = 4.0f;

    void OnEndReady() {
        IsAnimationStarted = false;
        IsReady = true;
    }
    void OnShelbanHit() {
        IsAnimationStarted = false;
        IsReady = false;
    }

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool clickOnUI = false;
};

// Whether the press is on the interface (and must not swing the hand).
class UIClickCheck {
public:
    static bool IsUIClick();
};
