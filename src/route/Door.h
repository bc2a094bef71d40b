#pragma once
// A door on the route. The rig running into it halts for half a second while
// the player's leg kicks it off; a flying enemy ragdoll can knock it off too.
// Once off, the leaf flies as a physics body and the door ignores the rest.
// The leaf never stays on the route for the rig to walk through: the kick
// tumbles it away, and where it comes down it breaks into splinters.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Rigidbody;
class Collider;
class NavMeshObstacle;
class ParticleSystem;
}

class Door : public engine::Behaviour {
public:
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> triggerCollider;
    engine::Ref<engine::ParticleSystem> part;
    engine::Ref<engine::NavMeshObstacle> navObstacle;  // the closed leaf, for walking enemies
    bool ignoreEnemy = false;

    static constexpr float kickDelay = 0.3f;
    static constexpr float pauseSeconds = 0.5f;
    static constexpr float rigKickFactor = 7.0f;
    static constexpr float enemyKickFactor = 10.0f;
    // Spin given with the kick (radians per second) so the leaf tumbles
    // away rather than standing on in the doorway.
    static constexpr float kickTumble = 5.0f;
    // Seconds of flight before the leaf breaks up, and how long it takes.
    static constexpr float breakDelay = 0.6f;
    static constexpr float breakSeconds = 0.2f;

    void OnTriggerEnter(engine::Collider& other) override;
    // Knocks the leaf off with this instant change of velocity.
    void KnockOff(const engine::Vec3& force);
    bool IsKnockedOff() const { return knockedOff; }
    // Whether the leaf has broken up and left the scene's picture.
    bool IsGone() const { return gone; }

private:
    void BreakUp();
    bool knockedOff = false;
    bool gone = false;
};
