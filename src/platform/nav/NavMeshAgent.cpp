/*
 * Holds one agent's goal and passes it to the crowd that NavWorld shares among agents. The slot
 * exists while the agent is registered, and its idx is negative until the agent has a place in the
 * crowd. SetDestination stores the goal as pending and plans at once only if that place exists.
 * Velocity and remaining distance are read from Detour's agent on each call, so they follow the
 * crowd's latest state.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavWorld.h"

namespace engine {

using nav_detail::NavWorld;

NavMeshAgent::~NavMeshAgent() {
    if (slot) NavWorld::Get().Unregister(this);
}

void NavMeshAgent::OnEnable() { NavWorld::Get().Register(this); }

void NavMeshAgent::OnDisable() {
    if (slot) NavWorld::Get().Unregister(this);
    // Switched on again, the agent starts from where it stands, with no goal.
    pathSet = false;
    pendingRequest = false;
    status = NavMeshPathStatus::PathComplete;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    if (!IsFinite(target)) {
        FLICK_LOG("NavMeshAgent " << name() << ": non-finite destination ignored");
        return false;
    }
    if (!slot) {
        FLICK_LOG("NavMeshAgent " << name() << ": SetDestination on an inactive agent");
        return false;
    }
    // The same goal again (a walker re-aimed every frame at a still target)
    // keeps a complete plan; one that fell short is tried again, as the way
    // may have opened since.
    if (pathSet && !pendingRequest && slot->idx >= 0 && status == NavMeshPathStatus::PathComplete &&
        glm::distance(target, requested) < 0.02f)
        return true;
    // The repeat check above compares with requested, while remainingDistance measures to dest.
    requested = target;
    dest = target;
    pathSet = true;
    pendingRequest = true;
    status = NavMeshPathStatus::PathComplete;
    // Planned at once when the agent already stands on the mesh.
    if (slot->idx >= 0 && NavWorld::Get().ApplyDestination(*slot)) onUnreachable.Invoke(*this);
    return true;
}

void NavMeshAgent::ResetPath() {
    pathSet = false;
    pendingRequest = false;
    status = NavMeshPathStatus::PathComplete;
    if (slot && slot->idx >= 0 && NavWorld::Get().crowd) NavWorld::Get().crowd->resetMoveTarget(slot->idx);
}

bool NavMeshAgent::Warp(const Vec3& position) {
    if (!IsFinite(position) || !slot) return false;
    bool had = pathSet;
    if (!NavWorld::Get().Place(*slot, position)) return false;
    // The old plan began elsewhere, so a goal held before the warp is marked for planning again.
    if (had) pendingRequest = true;
    return true;
}

void NavMeshAgent::setIsStopped(bool s) {
    // Setting the same value again must not plan the path anew. Stopping clears only the crowd's
    // target; the goal stays, so resuming plans from where the agent now stands.
    if (stopped == s) return;
    stopped = s;
    if (!slot || slot->idx < 0) return;
    auto& w = NavWorld::Get();
    if (s)
        w.crowd->resetMoveTarget(slot->idx);
    else if (pathSet && w.ApplyDestination(*slot))
        onUnreachable.Invoke(*this);
}

bool NavMeshAgent::pathPending() const {
    if (pendingRequest) return true;
    if (!slot) return false;
    const dtCrowdAgent* ag = NavWorld::Get().CrowdAgent(*slot);
    // Without a place in the crowd, a goal counts as still waiting.
    if (!ag) return pathSet;
    return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavMeshAgent::remainingDistance() const {
    if (!pathSet) return 0;
    const dtCrowdAgent* ag = slot ? NavWorld::Get().CrowdAgent(*slot) : nullptr;
    // Infinity keeps an arrival test such as "less than 0.5" from passing before the agent is on
    // the mesh.
    if (!ag) return INFINITY;
    Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::distance(pos, dest);
    float d = 0;
    Vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vec3 c(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
        d += glm::distance(prev, c);
        prev = c;
    }
    // The crowd keeps only the next few corners. If the last is not the path's end, the rest is
    // taken as a straight line: from (0, 0, 0) by (3, 0, 0) and (3, 0, 4) to (3, 0, 10) gives 3 +
    // 4 + 6 = 13.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(prev, dest);
    return d;
}

Vec3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = slot ? NavWorld::Get().CrowdAgent(*slot) : nullptr;
    return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

bool NavMeshAgent::isOnNavMesh() const { return slot && NavWorld::Get().CrowdAgent(*slot) != nullptr; }

} // namespace engine
