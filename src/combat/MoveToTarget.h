#pragma once
// Walks an enemy to the player (or to a point, then calls back) on the
// level's navigation mesh. The legs are the enemy's NavMeshAgent, one agent
// of the level's crowd: it plans the way round walls and crates, keeps apart
// from the other enemies and moves the enemy's kinematic root. MoveToTarget
// says where to and when to stop, keeps the agent off while the body is a
// ragdoll, and makes the animation follow the speed the agent really walks:
// an enemy held up by the crowd, or standing at the nearest point it can
// reach of a goal it cannot, stands idle facing the player instead of
// walking on the spot.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}
class PhysicBase;

class MoveToTarget : public engine::Behaviour {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Animator> animator;
    engine::Ref<PhysicBase> physic;
    bool IsCanMove = false;
    std::function<void()> _onDestination;
    engine::Vec3 needPosition{0};
    // The speed the walk clip is made for; "MoveSpeed" is the agent's speed over this.
    float walkSpeed = 1.6f;

    bool IsHasTarget() const { return static_cast<bool>(Target); }
    // A target the enemy was given, as opposed to the player found at its
    // first walk (an enemy knocked over early finds it when it stands up).
    bool HasOwnTarget() const { return Target && !targetFoundAtFirstUse; }

    void Move();
    void Move(const engine::Vec3& position, std::function<void()> onDestination);
    void Stop();
    // Whether the agent is on and steering the body now.
    bool IsWalking() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Walk(const engine::Vec3& to);
    void FollowAgentSpeed();
    bool started = false;
    bool targetFoundAtFirstUse = false;
    bool striding = false;  // the walk clip plays (with hysteresis on the speed)
};
