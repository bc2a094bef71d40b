#pragma once
// The Bullet dynamics world the physics layer steps, with two pieces of work
// taken out that give nothing:
// - every step Bullet derives each awake kinematic body's velocity from where
//   it was and where it is now, and many kinematic bodies (the parts of
//   enemies standing still, doors, props held in place) have not moved since
//   the step before; for such a body the numbers Bullet would write are the
//   very ones it already holds, so the step leaves it alone;
// - every step Bullet works out every object's bounding box again, the walls
//   and floors that never move among them; an object whose shape, pose and
//   kind are what they were gets the box worked out last time.
// The result of every step is bit for bit the one the plain world gives: only
// inputs equal byte for byte to remembered ones reuse Bullet's own output for
// them, and the broadphase is handed every box in the same order as before.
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

// An object's last bounding box and everything it was worked out from.
struct AabbMemo {
    btTransform pose;
    btTransform previousPose;  // the interpolation pose (moving bodies sweep from it)
    const btCollisionShape* shape = nullptr;
    unsigned long long shapeGeneration = 0;
    int collisionFlags = 0;
    btScalar threshold = 0;
    bool continuous = false;
    btVector3 min, max;
    bool known = false;
};

class SimWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Where a body's still state lives (the body's own record), or null when
    // the object is not one of ours; set by the layer that owns the bodies.
    using StillOf = StillKinematic* (*)(btCollisionObject*);
    StillOf stillOf = nullptr;
    // Where an object's box memo lives, likewise.
    using AabbMemoOf = AabbMemo* (*)(btCollisionObject*);
    AabbMemoOf aabbMemoOf = nullptr;
    // Rises whenever any collision shape is made or rebuilt, so a memo never
    // outlives the shape it was made for (a new shape may sit at an old address).
    unsigned long long shapeGeneration = 1;
    // Off: every step does all of Bullet's own work (for comparing).
    bool savingsEnabled = true;

    // Counts of the last steps, for tests and benchmarks: kinematic velocity
    // steps done and passed over.
    long long kinematicDone = 0;
    long long kinematicSkipped = 0;
    // Bounding boxes worked out and reused.
    long long aabbComputed = 0;
    long long aabbReused = 0;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
};

} // namespace engine::physics_detail
