#pragma once
// The base of everything the flick can strike: enemies (EnemyPhysic) and
// chickens. A target holds its flick powers, knows whether it is a flying
// ragdoll, and reports every strike through OnForceImpact, which its health
// turns into hit points lost.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {
class Collider;
class Transform;
}

// What struck a target.
enum class ForceSource { Shelban = 0, PhysicObject = 1, ThrowObject = 2, ExtraKill = 3 };

class PhysicBase : public engine::Behaviour {
public:
    // Impulse along the strike direction, upwards, and the multiplier of a
    // flying body's speed when one knocks this target over.
    float forwardPower = 200;
    float upPower = 50;
    float hitPower = 20;
    // The target's trigger collider (kept for the scene data).
    engine::Ref<engine::Collider> trigger;
    // Raised on every strike, with the source and where it came from.
    engine::Event<ForceSource, engine::Vec3> OnForceImpact;

    bool IsDeath() const { return isDeath; }
    bool IsRagDoll = false;
    // Minimum speed of a colliding body to count as a hit.
    static constexpr float needForceToReact = 1.0f;
    bool IsFlyNow() const { return isFlyNow; }
    // World height of the head at start: the stand-up goal.
    float defaultHeadPosition = 0;

    // A flick from the striking transform (its position and forward direction).
    virtual void ReceiveShelban(engine::Transform& handTR) = 0;
    // Called by the target's health when it dies.
    virtual void OnDeath() = 0;
    // An area strike from a world position (super flick, explosions).
    virtual void ExtraKill(const engine::Vec3& sourcePosition, float forceMultiple) = 0;

    // (forward, up) powers of a flick, the flick-power upgrade applied.
    engine::Vec2 GetShelbanPower() const;

protected:
    bool isDeath = false;
    bool isFlyNow = false;
};
