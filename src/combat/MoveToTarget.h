#pragma once
// Walks an enemy to the player (or to a point, then calls back). The legs
// are an EnemyAgent: the navigation agent when the level has one, the
// straight-line walker otherwise; MoveToTarget only says where to and when
// to stop, and keeps the animator's "Move" in step.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Transform;
}
class EnemyAgent;
class PhysicBase;

class MoveToTarget : public engine::Behaviour {
public:
    EnemyAgent* agent = nullptr;  // a component on the enemy (owned by its object)
    engine::Ref<engine::Transform> Target;
    engine::Ref<engine::Animator> animator;
    engine::Ref<PhysicBase> physic;
    bool IsCanMove = false;
    std::function<void()> _onDestination;
    engine::Vec3 needPosition{0};

    bool IsHasTarget() const { return static_cast<bool>(Target); }

    void Move();
    void Move(const engine::Vec3& position, std::function<void()> onDestination);
    void Stop();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Walk(const engine::Vec3& to);
    bool started = false;
};
