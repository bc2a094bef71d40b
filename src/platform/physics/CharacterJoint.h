#pragma once
// A ragdoll joint: a ball socket with a swing cone and a twist range, between
// the Rigidbody on this object and connectedBody (or the world when none).
//
// anchor is in this object's local space. axis is the twist axis, swingAxis
// the axis of swing 1; swing 2 turns about axis × swingAxis (both local).
// Limits are in degrees: twist from lowTwistLimit to highTwistLimit, swing 1
// up to ±swing1Limit, swing 2 up to ±swing2Limit. The two bodies do not
// collide with each other unless enableCollision is set.
//
// The joint is built from the bodies' poses when it becomes enabled; set the
// fields before that (inside a BuildScope for factories). It is removed when
// either body leaves the simulation.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct JointImpl;
struct WorldImpl;
}

class CharacterJoint : public Component {
public:
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;
    bool enableCollision = false;

    // Rebuilds the joint from the fields and the bodies' current poses.
    void Rebuild();
    // Whether the joint is live in the simulation.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::JointImpl;
    friend struct physics_detail::WorldImpl;
    friend class PhysicsSystem;
    physics_detail::JointImpl* impl = nullptr;
};

} // namespace engine
