#pragma once
// One point of the route. Its object's pose is the point's pose. Reaching it
// switches hidden scenery back on at once and, after actionDelay seconds of
// game time, activates its enemy zone and runs its scene actions.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneEvent.h"

class EnemyZone;

class WayPoint : public engine::Behaviour {
public:
    float speed = 1;
    float actionDelay = 0;
    engine::SceneEvent action;
    engine::Ref<EnemyZone> enemyZone;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsForOptimization;
    // Filled on the first frame: every renderer of the hidden scenery, switched off.
    std::vector<engine::Ref<engine::Component>> renderers;

    engine::Vec3 GetPosition() const { return transform().position(); }
    engine::Quat GetRotation() const { return transform().rotation(); }
    float GetSpeed() const { return speed; }
    bool HasAction() const { return !action.Empty(); }
    bool HasEnemyZone() const { return static_cast<bool>(enemyZone); }
    void DoAction();

    void Start() override;
};

// The level's route: one child per segment; each segment's waypoints are the
// active WayPoints among the child's descendants, in hierarchy order.
// Inactive children are skipped and use up no segment number.
class LevelWayPoints : public engine::Behaviour {
public:
    void Awake() override;
    // The waypoints of segment index, or nullptr when there is no such segment.
    const std::vector<WayPoint*>* GetMovePoints(int index) const;
    int SegmentCount() const { return static_cast<int>(levelWayPoints.size()); }

private:
    std::vector<std::vector<WayPoint*>> levelWayPoints;
};

// The short route into the elevator: the waypoints under its first child.
class ElevatorWayPoints : public engine::Behaviour {
public:
    void Start() override;
    const std::vector<WayPoint*>& GetMovePoints();
    // Meant for a waypoint action: the elevator finishes the level.
    void OnEndMoveLevel();

private:
    void Collect();
    bool collected = false;
    std::vector<WayPoint*> wayPoints;
};
