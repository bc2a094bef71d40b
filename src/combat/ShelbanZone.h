#pragma once
// The flick zone: a trigger volume just ahead of the camera. It collects the
// targets inside it, starts the swing ("ShelbanHit") on the release, and at
// the swing's impact event strikes everything it holds along the camera's
// forward direction. It also runs the idle timer that clears a zone the
// player cannot finish.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
class ParticleSystem;
class Transform;
}
class MoveController;
class PhysicBase;
class PlayerDeath;
class ShelbanReadyZone;
class SuperFlick;
class ThrowedObject;

class ShelbanZone : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> particle;
    engine::Ref<ShelbanReadyZone> shelbanReadyZone;
    engine::Ref<engine::Transform> playerCameraTransform;
    engine::Ref<SuperFlick> superFlick;
    bool IsAnimationStarted = false;
    std::vector<engine::Ref<PhysicBase>> targets;
    std::vector<engine::Ref<ThrowedObject>> throwObjects;
    static constexpr float shelbanTime = 15.0f;
    float lastShelbanTime = shelbanTime;
    float defaultTime = 1, defaultFixedTime = 0.01f;
    bool canDoShelban = false;

    // Distance of the zone ahead of the view (local z), by scheme and level kind.
    static constexpr float standartLevelZPosition = 0.78f;
    static constexpr float standartPlusTapZPosition = 1.7f;
    static constexpr float bonusLevelZPosition = 2.5f;
    // The idle timer's disarmed value.
    static constexpr float disarmedTime = 99999.0f;

    void StartShelbanAnimation();
    void Shelban();
    void SetLastShelbanTime(float _shelbanTime) { lastShelbanTime = _shelbanTime; }
    void ResetShelbanTime() { lastShelbanTime = shelbanTime; }
    void InvokedTime();
    bool IsSuperFlickNow() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<MoveController> mover;
    engine::Ref<PlayerDeath> player;
};
