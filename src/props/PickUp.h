#pragma once
// Small props the rig runs through. A pick-up is decorative: the first touch
// plays its sound, vibration and effect and hides it (it grants nothing). An
// energy detector is a gate on the route: the rig passing it silences a
// wizard or naked hand and drains the skill charge ("PowerDown", shown
// draining, then saved at 0); with no charge it only silences and vibrates.
#include <string>

#include "audio/EasyVibration.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
}

class PickUp : public engine::Behaviour {
public:
    std::string pickUpSound = "Coin";
    float pickUpSoundVolume = 0.5f;
    VibrationType vibrationType = VibrationType::Norm30;
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> viewGo;

    bool IsTaken() const { return taken; }
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool taken = false;
};

class EnergyDetector : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};
