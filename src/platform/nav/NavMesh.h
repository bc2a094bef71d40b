#pragma once
// The walkable surface of the loaded level and queries on it.
//
// The mesh is baked from the scene's static geometry: enabled, non-trigger
// box and mesh colliders without a Rigidbody (on themselves or a parent), on
// the layers of settings.layerMask. Box tops flatter than the slope limit are
// walkable ground, their sides are walls. Mesh triangles count as authored:
// a triangle is ground when (v1 − v0) × (v2 − v0) points up. Colliders on an
// object that carries a NavMeshObstacle are left out: the obstacle stands in
// for them, so switching the obstacle off opens the way.
//
// Baking happens on request (Bake, or RequestBake for the next frame, once a
// freshly built scene has woken) and by itself before agents move when
// nothing is baked yet, when the active scene changed, or when obstacles were
// added, removed or moved. A bake of the same geometry, obstacles and
// settings as one before reuses that mesh instead of baking again.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;   // clearance kept from walls
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;    // step height
    float agentSlope = 45;      // degrees
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    float minIslandArea = 1.0f; // m²: smaller separate patches (a crate's top) are left out
    uint32_t layerMask = LayerMask::Everything & ~((1u << Layers::UI) | (1u << Layers::Enemy) | (1u << Layers::Animal) |
                                                   (1u << Layers::Player) | (1u << Layers::EnemyDetector) |
                                                   (1u << Layers::DestroyBall));
};

struct NavMeshHit {
    Vec3 position{0};
    float distance = 0;
    bool hit = false;
};

class NavMesh {
public:
    static NavMeshBuildSettings settings;

    // Bakes now from the loaded scene; false when there is nothing walkable.
    static bool Bake();
    // Bakes before agents move in the next frame, even if none walks yet.
    static void RequestBake();
    static bool IsBaked();
    // Milliseconds the last bake took, the polygon count it made, and whether
    // it came from an earlier bake of the same input.
    static double LastBakeMilliseconds();
    static int PolygonCount();
    static bool LastBakeWasCached();
    // Forgets the earlier bakes (to measure a bake, or after editing geometry
    // in place without moving it).
    static void ClearBakeCache();

    // Nearest point of the mesh within maxDistance of position.
    static bool SamplePosition(const Vec3& position, NavMeshHit& hit, float maxDistance);
    // Whether a complete path leads from a to b.
    static bool HasPath(const Vec3& a, const Vec3& b);
    // The walk from a to b as points on the mesh: the start, every turn and
    // every crossing into the next polygon (so heights along the way show),
    // and the end. True when it reaches b; otherwise it ends as near as the
    // mesh allows, or is empty when a or b is nowhere near the mesh.
    static bool CalculatePath(const Vec3& a, const Vec3& b, std::vector<Vec3>& points);
};

} // namespace engine
