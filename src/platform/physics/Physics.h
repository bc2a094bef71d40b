#pragma once
// Scene queries and world settings: ray casts, sphere overlaps, gravity and
// the layer collision matrix.
//
// Queries see the colliders as of the last physics step, with poses updated
// from transforms moved since (autoSyncTransforms). Colliders of bodies with
// detectCollisions off are never hit.
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the hit collider's body, if any
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Transform* transform() const;
};

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // First hit along the ray within maxDistance (an infinite distance is
    // capped at a few kilometres). direction need not be normalised.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide) {
        RaycastHit h;
        return Raycast(origin, direction, h, maxDistance, layerMask, triggers);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                                              uint32_t layerMask = LayerMask::DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Colliders touching or inside a sphere.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                uint32_t layerMask = LayerMask::Everything,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Mask of the layers that layer collides with.
    static uint32_t CollisionMaskOf(int layer);

    // Pushes transform changes to the simulation now (queries do it themselves
    // while autoSyncTransforms is on).
    static void SyncTransforms();
    static bool autoSyncTransforms;

    static constexpr Vec3 defaultGravity{0, -9.81f, 0};
};

} // namespace engine
