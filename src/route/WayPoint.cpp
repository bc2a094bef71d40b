/*
 * Holds the waypoints of a level and what happens when the rig reaches one. LevelWayPoints and
 * ElevatorWayPoints gather waypoints from the object hierarchy, and the order found there is the
 * order in which the rig travels them. Each WayPoint hides its listed scenery in Start; DoAction
 * later shows it and schedules the enemy zone and the action.
 */
#include "route/WayPoint.h"

#include <exception>

#include "combat/EnemyZone.h"
#include "flow/DelayCallManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "route/Elevator.h"

using namespace engine;

namespace {
// Every kind of component that puts something on screen, so hidden scenery
// shows nothing at all until the rig reaches its waypoint.
template <typename... Kinds>
void CollectRenderers(GameObject& root, std::vector<Ref<Component>>& out) {
    (
        [&] {
            for (Kinds* r : root.GetComponentsInChildren<Kinds>(true)) out.emplace_back(r);
        }(),
        ...);
}
} // namespace

void WayPoint::Start() {
    for (auto& ref : gameObjectsForOptimization) {
        // The try sits inside the loop, so a missing object is logged and the remaining ones are
        // still collected and hidden.
        try {
            GameObject* go = ref.Get();
            if (!go) throw std::runtime_error("hidden scenery object is missing");
            CollectRenderers<MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, TextMesh, ParticleSystem, BlobShadow>(
                *go, renderers);
        } catch (const std::exception& e) {
            FLICK_LOG("waypoint " << name() << ": " << e.what());
        }
    }
    for (auto& r : renderers)
        if (r) r->setEnabled(false);
}

void WayPoint::DoAction() {
    Ref<WayPoint> self(this);
    const bool hasZone = HasEnemyZone();
    // Always a deferred call, even with delay 0: the zone wakes on a later
    // frame, never inside the route mover's waypoint callback.
    if (hasZone)
        DelayCallManager::DelayCall(
            [self] {
                if (WayPoint* w = self.Get())
                    if (EnemyZone* z = w->enemyZone.Get()) z->Activate();
            },
            actionDelay, true);
    if (HasAction())
        DelayCallManager::DelayCall(
            [self] {
                if (WayPoint* w = self.Get()) w->action.Invoke();
            },
            actionDelay, true);
    // Scenery appears at once, even when actionDelay holds the zone and the action back.
    for (auto& r : renderers)
        if (r) r->setEnabled(true);
}

// Walks depth first, a parent before its children. An inactive object drops its whole subtree,
// while a disabled WayPoint drops only itself and its children are still visited.
static void CollectWayPoints(Transform& t, std::vector<WayPoint*>& out) {
    if (!t.gameObject().activeSelf()) return;
    if (WayPoint* w = t.gameObject().GetComponent<WayPoint>(); w && w->enabled()) out.push_back(w);
    for (Transform* c : t.Children()) CollectWayPoints(*c, out);
}

void LevelWayPoints::Awake() {
    levelWayPoints.clear();
    for (Transform* child : transform().Children()) {
        // Inactive children take no index: with A on, B off and C on, A is segment 0 and C is
        // segment 1. An active child without waypoints still takes an index, as an empty segment.
        if (!child->gameObject().activeSelf()) continue;
        std::vector<WayPoint*> segment;
        CollectWayPoints(*child, segment);
        levelWayPoints.push_back(std::move(segment));
    }
}

const std::vector<WayPoint*>* LevelWayPoints::GetMovePoints(int index) const {
    // The null result past the end is how MoveController::StartMove learns that the route is used
    // up. Otherwise the pointer refers to this object's own list and must not outlive it.
    if (index < 0 || index >= static_cast<int>(levelWayPoints.size())) return nullptr;
    return &levelWayPoints[static_cast<size_t>(index)];
}

void ElevatorWayPoints::Collect() {
    collected = true;
    wayPoints.clear();
    // Only the first child is searched; with no children the list stays empty and still counts as
    // collected.
    if (transform().childCount() > 0) CollectWayPoints(*transform().GetChild(0), wayPoints);
}

void ElevatorWayPoints::Start() { Collect(); }

const std::vector<WayPoint*>& ElevatorWayPoints::GetMovePoints() {
    // The mover may ask before Start has run, so the list is gathered on demand.
    if (!collected) Collect();
    return wayPoints;
}

void ElevatorWayPoints::OnEndMoveLevel() {
    if (Elevator* e = Elevator::Active()) e->StartFinishAnimation();
}
