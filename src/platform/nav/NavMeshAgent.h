#pragma once
// A walker on the navigation mesh (one agent of the level's crowd).
//
// Enabling snaps the agent onto the mesh (to the nearest point below or
// around its transform, searching a few metres out for a body thrown off
// it); from then on the agent moves its transform each frame in the Animate
// phase, by scaled time, keeping apart from other agents. A disabled agent
// leaves its transform alone and forgets its destination. Moving the
// transform of an enabled agent from game code warps the agent there;
// turning it does not.
//
// SetDestination plans a path at once; the same destination again keeps a
// complete plan (cheap to call every frame). The agent stops within
// stoppingDistance of a destination it can reach. When the destination
// cannot be reached (cut off, or off the mesh) the agent walks all the way to
// the nearest point it can reach and stands there, pathStatus() says Partial
// (Invalid when there is no mesh around at all, and the agent stays),
// destination() is that reachable point and onUnreachable is raised, so a
// caller that waits for arrival at the point it asked for knows it will not
// come.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

namespace nav_detail {
struct AgentSlot;
class NavWorld;
}

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    // Steering settings; changes apply from the next frame.
    float speed = 3.5f;
    float acceleration = 8;
    float angularSpeed = 120;    // degrees per second, turning towards the walking direction
    float stoppingDistance = 0;  // the agent stops this far from its destination
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;        // height of the transform above the mesh
    bool updatePosition = true;
    bool updateRotation = true;

    bool SetDestination(const Vec3& target);
    Vec3 destination() const { return dest; }
    Vec3 requestedDestination() const { return requested; }
    void ResetPath();
    bool Warp(const Vec3& position);

    bool isStopped() const { return stopped; }
    void setIsStopped(bool s);

    bool hasPath() const { return pathSet; }
    bool pathPending() const;
    NavMeshPathStatus pathStatus() const { return status; }
    // Distance left along the path (straight-line once arrived).
    float remainingDistance() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const;

    Event<NavMeshAgent&> onUnreachable;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class nav_detail::NavWorld;
    friend struct nav_detail::AgentSlot;
    nav_detail::AgentSlot* slot = nullptr;
    Vec3 dest{0}, requested{0};
    bool pathSet = false;
    bool pendingRequest = false;
    bool stopped = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
};

} // namespace engine
