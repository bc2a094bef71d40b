/*
 * Holds the settings and inputs of one simulated body and passes them to its Bullet body while it
 * has one. impl decides the path: without it values wait in the component's fields, with it
 * setters change the Bullet body at once or mark work for later. Forces and accelerations are
 * summed for the next step, while impulses and velocity changes act immediately. Pose calls
 * convert between the transform's origin and the centre of mass, where Bullet keeps a body's
 * origin.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/app/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
bool CheckFinite(const Vec3& v, const char* what, const Component& c) {
    if (IsFinite(v)) return true;
    FLICK_LOG("Rigidbody " << c.name() << ": non-finite " << what << " dropped");
    return false;
}
} // namespace

Rigidbody::~Rigidbody() {
    if (impl) PhysicsSystem::Get().Impl().RemoveBody(this);
}

void Rigidbody::OnEnable() {
    if (!impl) PhysicsSystem::Get().Impl().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (impl) PhysicsSystem::Get().Impl().RemoveBody(this);
}

void Rigidbody::setMass(float m) {
    if (!std::isfinite(m) || m <= 0) {
        FLICK_LOG("Rigidbody " << name() << ": mass " << m << " ignored");
        return;
    }
    massValue = m;
    if (impl) impl->ApplyKind();
}

void Rigidbody::setIsKinematic(bool on) {
    if (kinematic == on) return;
    kinematic = on;
    if (!impl) return;
    impl->ApplyKind();
    if (!on) {
        // It starts from rest: the velocity a kinematic body showed came from
        // its transform's moves, not from momentum.
        impl->body->setLinearVelocity(btVector3(0, 0, 0));
        impl->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    if (impl->inWorld) {
        // A kinematic body takes up its transform's pose again.
        if (on) impl->body->setWorldTransform(impl->PoseFromTransform());
        // Bullet derives a kinematic body's velocity from the interpolation pose to the current
        // one. Making the two equal keeps the switch itself from showing up as motion.
        impl->body->setInterpolationWorldTransform(impl->body->getWorldTransform());
    }
    impl->readd = true;
    impl->syncedVersion = transform().Version();
}

void Rigidbody::setDetectCollisions(bool on) {
    if (detect == on) return;
    detect = on;
    // Bullet settles an object's collision group and mask when it is added to the world, so the
    // change is marked here for a re-add.
    if (impl) impl->readd = true;
}

void Rigidbody::setUseGravity(bool on) {
    gravityOn = on;
    if (impl) impl->ApplyGravity(physics_detail::State().gravity);
}

void Rigidbody::setGravityScale(float s) {
    if (!std::isfinite(s)) return;
    gravityScaleValue = s;
    if (impl) impl->ApplyGravity(physics_detail::State().gravity);
}

void Rigidbody::setDrag(float d) {
    if (!std::isfinite(d) || d < 0) return;
    dragValue = d;
    // No simulated step has a length of -1, because PhysicsStep drops anything not above zero, so
    // this value can match no step's dt.
    if (impl) impl->dampingDt = -1;
}

void Rigidbody::setAngularDrag(float d) {
    if (!std::isfinite(d) || d < 0) return;
    angularDragValue = d;
    if (impl) impl->dampingDt = -1;
}

void Rigidbody::setFriction(float f) {
    if (!std::isfinite(f) || f < 0) return;
    frictionValue = f;
    if (impl) impl->dampingDt = -1;
}

void Rigidbody::setMaxAngularVelocity(float w) {
    if (!std::isfinite(w) || w < 0) return;
    maxAngularValue = w;
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraintFlags = c;
    if (impl) impl->ApplyKind();
}

Vec3 Rigidbody::velocity() const { return impl ? FromBt(impl->body->getLinearVelocity()) : pendingVelocity; }

void Rigidbody::setVelocity(const Vec3& v) {
    if (!CheckFinite(v, "velocity", *this)) return;
    if (!impl) {
        pendingVelocity = v;
        return;
    }
    if (kinematic) return;
    // Bullet's velocity setter does not apply the linear factor, so it is applied here to keep
    // frozen axes still: with a factor of (0, 1, 1), a velocity of (3, 4, 0) becomes (0, 4, 0).
    impl->body->setLinearVelocity(ToBt(v) * impl->body->getLinearFactor());
    // Setting zero does not wake the body, so one that is asleep stays asleep.
    if (v != Vec3(0)) impl->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return impl ? FromBt(impl->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!CheckFinite(w, "angular velocity", *this)) return;
    if (!impl) {
        pendingAngularVelocity = w;
        return;
    }
    if (kinematic) return;
    impl->body->setAngularVelocity(ToBt(w) * impl->body->getAngularFactor());
    if (w != Vec3(0)) impl->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& p) const {
    if (!impl) return pendingVelocity;
    // Bullet wants the point as an offset from the centre of mass, in world axes. With linear
    // velocity (1, 0, 0), spin (0, 0, 2) and offset (1, 0, 0), the result is (1, 2, 0).
    btVector3 rel = ToBt(p) - impl->body->getCenterOfMassPosition();
    return FromBt(impl->body->getVelocityInLocalPoint(rel));
}

Vec3 Rigidbody::position() const {
    if (!impl || !impl->inWorld) return transform().position();
    const btTransform& w = impl->body->getWorldTransform();
    // Takes the rotated centre-of-mass offset off Bullet's origin to get back to the transform's
    // origin. Unrotated, with com (0, 1, 0) and the Bullet body at (0, 5, 0), the position is (0,
    // 4, 0).
    return FromBt(w.getOrigin()) - FromBt(w.getRotation()) * impl->com;
}

Quat Rigidbody::rotation() const {
    if (!impl || !impl->inWorld) return transform().rotation();
    return FromBt(impl->body->getWorldTransform().getRotation());
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (!impl) return transform().position();
    return FromBt(impl->body->getCenterOfMassPosition());
}

// The reverse of position(): adds the rotated com to reach Bullet's origin. Both Bullet poses are
// set, so the jump leaves no path between an old and a new pose. The transform's version is read
// after SetWorldFromPhysics, so that the body's own write counts as already synced.
void Rigidbody::setPosition(const Vec3& p) {
    if (!CheckFinite(p, "position", *this)) return;
    if (!impl || !impl->inWorld) {
        transform().setPosition(p);
        return;
    }
    Quat q = rotation();
    btTransform pose = physics_detail::ToBt(p + q * impl->com, q);
    impl->body->setWorldTransform(pose);
    impl->body->setInterpolationWorldTransform(pose);
    impl->body->activate(true);
    transform().SetWorldFromPhysics(p, q);
    impl->syncedVersion = transform().Version();
}

void Rigidbody::setRotation(const Quat& q) {
    if (!IsFinite(q)) {
        FLICK_LOG("Rigidbody " << name() << ": non-finite rotation dropped");
        return;
    }
    if (!impl || !impl->inWorld) {
        transform().setRotation(q);
        return;
    }
    // Read before the pose changes, since position() depends on the old rotation. The transform's
    // origin stays put and the centre of mass swings round it: with com (0, 1, 0), a quarter turn
    // about Z from no rotation moves the centre from p + (0, 1, 0) to p + (-1, 0, 0).
    Vec3 p = position();
    Quat n = glm::normalize(q);
    btTransform pose = physics_detail::ToBt(p + n * impl->com, n);
    impl->body->setWorldTransform(pose);
    impl->body->setInterpolationWorldTransform(pose);
    impl->body->activate(true);
    transform().SetWorldFromPhysics(p, n);
    impl->syncedVersion = transform().Version();
}

// Only records the target, so a second call before the step replaces the first. Position and
// rotation have separate flags, so either can be moved without the other.
void Rigidbody::MovePosition(const Vec3& p) {
    if (!CheckFinite(p, "MovePosition target", *this)) return;
    moveTarget = p;
    hasMoveTarget = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
    if (!IsFinite(q)) {
        FLICK_LOG("Rigidbody " << name() << ": non-finite MoveRotation dropped");
        return;
    }
    moveRotation = glm::normalize(q);
    hasMoveRotation = true;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (!CheckFinite(f, "force", *this) || kinematic) return;
    switch (mode) {
    case ForceMode::Force: accumForce += f; break;
    case ForceMode::Acceleration: accumAccel += f; break;
    case ForceMode::Impulse:
        if (!impl) {
            // No Bullet body exists yet, so the impulse becomes velocity by the stored mass: (10,
            // 0, 0) on mass 2 adds (5, 0, 0).
            pendingVelocity += f / massValue;
            return;
        }
        impl->body->applyCentralImpulse(ToBt(f));
        break;
    case ForceMode::VelocityChange:
        if (!impl) {
            pendingVelocity += f;
            return;
        }
        // applyCentralImpulse applies the linear factor itself, but setLinearVelocity does not, so
        // the added part is multiplied here.
        impl->body->setLinearVelocity(impl->body->getLinearVelocity() + ToBt(f) * impl->body->getLinearFactor());
        break;
    }
    // Summed forces need this too: they act only in the next step, and the body must be awake for
    // it.
    if (impl) impl->body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) { AddForce(transform().rotation() * f, mode); }

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    if (!CheckFinite(t, "torque", *this) || kinematic) return;
    switch (mode) {
    case ForceMode::Force: accumTorque += t; break;
    case ForceMode::Acceleration: accumAngularAccel += t; break;
    case ForceMode::Impulse:
        // Turning a torque impulse into spin takes the inertia tensor, which the component does
        // not hold, so without a Bullet body nothing is kept.
        if (!impl) return;
        impl->body->applyTorqueImpulse(ToBt(t));
        break;
    case ForceMode::VelocityChange:
        if (!impl) {
            pendingAngularVelocity += t;
            return;
        }
        impl->body->setAngularVelocity(impl->body->getAngularVelocity() + ToBt(t) * impl->body->getAngularFactor());
        break;
    }
    if (impl) impl->body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) { AddTorque(transform().rotation() * t, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    // Both vectors are checked before either half is applied, so a bad point cannot leave the push
    // without its torque. A force (0, 3, 0) at an offset of (1, 0, 0) from the centre of mass adds
    // a torque of (0, 0, 3).
    if (!CheckFinite(f, "force", *this) || !CheckFinite(p, "force position", *this) || kinematic) return;
    AddForce(f, mode);
    AddTorque(glm::cross(p - worldCenterOfMass(), f), mode);
}

void Rigidbody::WakeUp() {
    if (impl && !kinematic) impl->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!impl || kinematic) return;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    impl->body->setLinearVelocity(btVector3(0, 0, 0));
    impl->body->setAngularVelocity(btVector3(0, 0, 0));
    impl->body->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    if (!impl || kinematic) return false;
    // isActive is also false for a body whose simulation Bullet has disabled, so such a body
    // counts as sleeping here.
    return !impl->body->isActive();
}

} // namespace engine
