/*
 * Walks an enemy in a straight line by setting its transform each frame. Update turns it towards
 * the destination, steps along the ground plane, then lets SnapToFloor fix the height. It moves
 * only when switched on and given a destination.
 */
#include "combat/EnemyAgent.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"

using namespace engine;

void StraightLineWalker::SetAgentEnabled(bool on) {
    agentOn = on;
    // Like an agent switched on, the walker settles onto the floor at once.
    if (on) {
        Vec3 p = transform().position();
        if (SnapToFloor(p)) transform().setPosition(p);
    }
}

bool StraightLineWalker::SnapToFloor(Vec3& p) const {
    // Only level geometry carries a walker; the figure's own parts are on the enemy layer.
    RaycastHit hit;
    const uint32_t floors = 1u << Layers::Default;
    // The ray starts 0.6 above the root and reaches 2.4 below it. With standHeight 0.95 it finds
    // floor up to 1.45 under the feet; on a miss p keeps its height.
    if (!Physics::Raycast(p + Vec3(0, 0.6f, 0), Vec3(0, -1, 0), hit, 3.0f, floors, QueryTriggerInteraction::Ignore))
        return false;
    p.y = hit.point.y + standHeight;
    return true;
}

void StraightLineWalker::Update() {
    if (!agentOn || !hasDestination) return;
    const float dt = Time::deltaTime();
    if (dt <= 0) return;
    Vec3 p = transform().position();
    Vec3 to = destination - p;
    to.y = 0;
    const float dist = glm::length(to);
    arrived = dist <= stoppingDistance;
    if (dist > 1e-4f) {
        const Quat want = LookRotation(to / dist, Vectors::up);
        const Quat now = transform().rotation();
        // The absolute value treats q and -q as the same rotation, and the cap keeps rounding from
        // pushing acos out of its range.
        const float angle = glm::degrees(2.0f * std::acos(glm::min(1.0f, std::abs(glm::dot(now, want)))));
        const float t = angle > 1e-3f ? glm::min(1.0f, angularSpeed * dt / angle) : 1.0f;
        transform().setRotation(Slerp(now, want, t));
    }
    if (arrived) return;
    // The cap ends the step at stoppingDistance: from 0.61 away the walker moves 0.01, not past
    // it.
    p += to / dist * glm::min(speed * dt, dist - stoppingDistance);
    SnapToFloor(p);
    transform().setPosition(p);
}
