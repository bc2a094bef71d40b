#pragma once
// A simulated body. Colliders on its object and on descendants that have no
// nearer Rigidbody make up its shape (solid ones) and its trigger volumes.
//
// Pose: the body follows its Transform. A kinematic body is moved to its
// transform's pose before every physics step (whoever moved the transform:
// game code, an animator, a tween) and pushes dynamic bodies on the way. A
// dynamic body writes its pose back to the transform after every step; if game
// code moves the transform of a dynamic body in between, the body is
// teleported there at the next step (its velocity is kept); moving a parent
// transform from code moves the children's bodies the same way, while a
// parent moved by the simulation leaves its dynamic children where the
// simulation put them.
//
// Forces use the four usual modes:
//   Force           continuous, mass-dependent:   dv = F / m * dt  (over the next step)
//   Acceleration    continuous, mass-independent: dv = a * dt      (over the next step)
//   Impulse         instant, mass-dependent:      dv = J / m       (at once)
//   VelocityChange  instant, mass-independent:    dv = v           (at once)
// Torques use the same modes with the inertia tensor in place of the mass
// (Acceleration and VelocityChange ignore it). Forces on a kinematic body are
// ignored; a force wakes a sleeping body. Non-finite input is dropped and logged.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

namespace physics_detail {
struct BodyImpl;
struct WorldImpl;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) { return (uint32_t(set) & uint32_t(f)) != 0; }

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // Mass in kilograms (> 0; default 1).
    float mass() const { return massValue; }
    void setMass(float m);

    // Kinematic bodies are moved only by their transform (or MovePosition).
    // A body switched to dynamic starts from rest (a kinematic body's apparent
    // velocity came from its transform's moves); forces added right after the
    // switch act on it.
    bool isKinematic() const { return kinematic; }
    void setIsKinematic(bool on);

    // When off, the body neither collides nor touches triggers, and ray casts
    // do not see its colliders; it still moves (falls) when dynamic.
    bool detectCollisions() const { return detect; }
    void setDetectCollisions(bool on);

    // World gravity on this body: off, or scaled. A behaviour that wants its
    // own gravity switches useGravity off and adds an Acceleration force each
    // FixedUpdate (FixedUpdate runs before the step it acts on).
    bool useGravity() const { return gravityOn; }
    void setUseGravity(bool on);
    float gravityScale() const { return gravityScaleValue; }
    void setGravityScale(float s);

    // Linear and angular drag: each step v *= 1 / (1 + dt * drag).
    float drag() const { return dragValue; }
    void setDrag(float d);
    float angularDrag() const { return angularDragValue; }
    void setAngularDrag(float d);
    // Surface friction of the body's colliders (default 0.5); a contact uses
    // the product of both sides' values (static colliders count 0.5).
    float friction() const { return frictionValue; }
    void setFriction(float f);
    // Upper bound of the angular speed in rad/s (default 7).
    float maxAngularVelocity() const { return maxAngularValue; }
    void setMaxAngularVelocity(float w);

    RigidbodyConstraints constraints() const { return constraintFlags; }
    void setConstraints(RigidbodyConstraints c);

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // Angular velocity in rad/s, world axes.
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    // Velocity of the body at a world point (linear + angular × r).
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    // The body's pose (its transform's world pose as the simulation sees it).
    Vec3 position() const;
    void setPosition(const Vec3& p);  // teleports at once
    Quat rotation() const;
    void setRotation(const Quat& q);  // teleports at once
    Vec3 worldCenterOfMass() const;
    // Moves the body to p during the next step: a kinematic body sweeps there
    // (pushing dynamic bodies), a dynamic one is placed there.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vec3& localTorque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force itself, plus the torque
    // (point − centre of mass) × force, both in the given mode. With
    // VelocityChange this is the "velocity change at a point".
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::BodyImpl;
    friend struct physics_detail::WorldImpl;
    friend class PhysicsSystem;
    physics_detail::BodyImpl* impl = nullptr;

    float massValue = 1;
    bool kinematic = false;
    bool detect = true;
    bool gravityOn = true;
    float gravityScaleValue = 1;
    float dragValue = 0;
    float angularDragValue = 0.05f;
    float frictionValue = 0.5f;
    float maxAngularValue = 7;
    RigidbodyConstraints constraintFlags = RigidbodyConstraints::None;
    // Values kept while the body is not in the simulation (not yet enabled).
    Vec3 pendingVelocity{0};
    Vec3 pendingAngularVelocity{0};
    // Continuous inputs gathered until the next step.
    Vec3 accumForce{0}, accumTorque{0};
    Vec3 accumAccel{0}, accumAngularAccel{0};
    bool hasMoveTarget = false, hasMoveRotation = false;
    Vec3 moveTarget{0};
    Quat moveRotation{1, 0, 0, 0};
};

} // namespace engine
