#pragma once
// The animals' physics target (chickens and sheep): one rigid body instead of
// an eleven-part ragdoll. The animal walks kinematic under its animator; a
// flick turns it into one loose, very heavy body (so it bowls over what it
// meets) that keeps that mass until a second after its death. An animal is
// flicked once: a second flick finds it already loose and does nothing.
#include <string>

#include "combat/PhysicBase.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Rigidbody;
}
class CustomGravity;

class ChickenPhysic : public PhysicBase {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<CustomGravity> gravity;
    engine::Ref<engine::Animator> animator;
    // Feathers (or wool) let go where the animal dies.
    engine::Ref<engine::GameObject> particle;
    std::string deathSound;
    bool IsReceiveForce = false;

    // The mass of a flicked animal, and the one it gets back after death.
    static constexpr float flickedMass = 1000.0f;
    static constexpr float restMass = 1.0f;
    static constexpr float massResetDelay = 1.0f;

    void ReceiveShelban(engine::Transform& handTR) override;
    void OnDeath() override;
    void ExtraKill(const engine::Vec3& sourcePosition, float forceMultiple) override;

    // Loose body: constraints off, simulated, animator off (fans call it too).
    void EnablePhysic();
    // Back under the animator: kinematic.
    void DisablePhysic();
    engine::Rigidbody* GetRb() const { return rb.Get(); }

private:
    void StopWalking();
};
