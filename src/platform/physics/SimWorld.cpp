/*
 * Overrides two passes of Bullet's step, kinematic velocities and bounding boxes, to skip work
 * whose inputs have not changed. Each pass asks the owner's callback for an object's memo,
 * compares it with the object's present state, and either reuses the result or runs Bullet's own
 * code and refreshes the memo. An object without a memo takes Bullet's path, and with
 * savingsEnabled off the base class does the whole pass.
 */
#include "platform/physics/SimWorld.h"

#include <cstring>

namespace engine::physics_detail {

namespace {

// Stricter than ==: 0.0 and -0.0 compare equal as numbers but differ here. The unused fourth
// component of a vector is compared too; a difference there merely costs a recalculation.
template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

void SimWorld::saveKinematicState(btScalar timeStep) {
    if (!savingsEnabled) {
        btDiscreteDynamicsWorld::saveKinematicState(timeStep);
        return;
    }
    // The same bodies, in the same order, as the plain world visits.
    for (int i = 0; i < m_collisionObjects.size(); i++) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        // A motion state can supply a new pose inside saveKinematicState, so being unmoved cannot
        // be judged beforehand. With a zero step Bullet derives no velocity, so there is nothing
        // to remember.
        StillKinematic* still = stillOf && !body->getMotionState() && timeStep != btScalar(0) ? stillOf(body) : nullptr;
        if (!still) {
            body->saveKinematicState(timeStep);
            ++kinematicDone;
            continue;
        }
        const btTransform& now = body->getWorldTransform();
        // Must be worked out before saveKinematicState, which copies the current pose over the
        // interpolation pose and would make every body look unmoved.
        const bool unmoved = SameBytes(now, body->getInterpolationWorldTransform());
        // Bullet would derive the velocities from (pose, pose) again and write
        // exactly what the body already holds.
        if (unmoved && still->known && still->step == timeStep && SameBytes(now, still->pose) &&
            SameBytes(body->getLinearVelocity(), still->linear) &&
            SameBytes(body->getAngularVelocity(), still->angular) &&
            SameBytes(body->getInterpolationLinearVelocity(), still->linear) &&
            SameBytes(body->getInterpolationAngularVelocity(), still->angular)) {
            ++kinematicSkipped;
            continue;
        }
        body->saveKinematicState(timeStep);
        ++kinematicDone;
        // Only a still step is remembered. A body that moves in step 10 and then stops is
        // calculated in steps 10 and 11, and skipped from step 12 while nothing changes.
        still->known = unmoved;
        if (unmoved) {
            still->pose = now;
            still->linear = body->getLinearVelocity();
            still->angular = body->getAngularVelocity();
            still->step = timeStep;
        }
    }
}

void SimWorld::updateAabbs() {
    if (!savingsEnabled) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_collisionObjects.size(); i++) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !o->isActive()) continue;
        AabbMemo* memo = aabbMemoOf ? aabbMemoOf(o) : nullptr;
        btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        // Each test covers an input of the box: the contact threshold widens it, and in continuous
        // mode a moving body's box also spans its interpolation pose. A new input to Bullet's
        // calculation would need a field in the memo and a test here.
        if (memo && memo->known && proxy && memo->shape == o->getCollisionShape() &&
            memo->shapeGeneration == shapeGeneration && memo->collisionFlags == o->getCollisionFlags() &&
            memo->continuous == continuous && memo->threshold == gContactBreakingThreshold &&
            SameBytes(memo->pose, o->getWorldTransform()) &&
            SameBytes(memo->previousPose, o->getInterpolationWorldTransform())) {
            m_broadphasePairCache->setAabb(proxy, memo->min, memo->max, m_dispatcher1);
            ++aabbReused;
            continue;
        }
        updateSingleAabb(o);
        ++aabbComputed;
        if (!memo) continue;
        // A box too large to be real takes the object out of the simulation
        // instead of reaching the broadphase: nothing to remember then.
        memo->known = proxy && o->getActivationState() != DISABLE_SIMULATION;
        if (!memo->known) continue;
        memo->pose = o->getWorldTransform();
        memo->previousPose = o->getInterpolationWorldTransform();
        memo->shape = o->getCollisionShape();
        memo->shapeGeneration = shapeGeneration;
        memo->collisionFlags = o->getCollisionFlags();
        memo->continuous = continuous;
        memo->threshold = gContactBreakingThreshold;
        // Read back from the proxy after updateSingleAabb, so the remembered box already includes
        // the contact margin and any sweep.
        memo->min = proxy->m_aabbMin;
        memo->max = proxy->m_aabbMax;
    }
}

} // namespace engine::physics_detail
