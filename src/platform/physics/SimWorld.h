#pragma once
// The Bullet dynamics world the physics layer steps, with one piece of work
// taken out that gives nothing: every step Bullet derives each awake
// kinematic body's velocity from where it was and where it is now, and most
// kinematic bodies (the parts of enemies standing still, doors, props held in
// place) have not moved since the step before. For such a body the numbers
// Bullet would write are the very ones it already holds, so the step leaves
// it alone. The result of every step is bit for bit the one the plain world
// gives: only a body whose pose, previous pose and velocities all match the
// remembered still state is passed over, and the still state is Bullet's own
// output for that pose.
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// What a still kinematic body's velocity step produced, kept per body.
// Compared as raw bytes: equal bytes in give equal bytes out.
struct StillKinematic {
    btTransform pose;  // the pose both the current and the previous pose had
    btVector3 linear;  // the velocities Bullet derived from it
    btVector3 angular;
    btScalar step = 0;  // over this step length
    bool known = false;
};

class SimWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Where a body's still state lives (the body's own record), or null when
    // the object is not one of ours; set by the layer that owns the bodies.
    using StillOf = StillKinematic* (*)(btCollisionObject*);
    StillOf stillOf = nullptr;

    // Counts of the last steps, for tests and benchmarks: kinematic velocity
    // steps done and passed over.
    long long kinematicSaved = 0;
    long long kinematicSkipped = 0;

protected:
    void saveKinematicState(btScalar timeStep) override;
};

} // namespace engine::physics_detail
