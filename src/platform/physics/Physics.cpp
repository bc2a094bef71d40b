/*
 * Runs ray and sphere queries against the Bullet world and changes its gravity and layer matrix. A
 * query checks its input, obtains the world through QueryWorld, which can first sync moved
 * transforms, and hands Bullet a callback. The callback filters in two stages: whole objects in
 * needsCollision, then the exact collider and its layer in addSingleResult, because one body can
 * hold colliders on different layers. Gravity and the matrix are kept in the shared State(), so
 * they can be set while no Bullet world exists.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsState.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

using namespace physics_detail;

bool Physics::autoSyncTransforms = true;

Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

namespace {

constexpr float kMaxRay = 5000.0f;

// Whether a query may see a Bullet object at all (before the exact collider).
bool QueryAccepts(const btCollisionObject* o, uint32_t mask, QueryTriggerInteraction triggers) {
    auto* info = static_cast<const ObjInfo*>(o->getUserPointer());
    if (!info) return false;
    if (info->kind == ObjKind::Trigger && triggers == QueryTriggerInteraction::Ignore) return false;
    if (info->body && !info->body->rb->detectCollisions()) return false;
    if (info->kind == ObjKind::Body && !info->body->hasSolids()) return false;
    (void)mask;
    return true;
}

bool ColliderAccepts(const ColliderImpl* c, uint32_t mask) {
    return c && LayerMask(mask).Contains(c->col->gameObject().layer());
}

// Collects hits in one of two modes. With all set, it keeps every accepted hit in the order Bullet
// reports them; otherwise hits holds at most one entry, the nearest so far.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const WorldImpl& w;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    bool all;
    btVector3 from, to;
    struct Hit {
        ColliderImpl* c;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;
    RayCallback(const WorldImpl& world, uint32_t m, QueryTriggerInteraction t, bool allHits, btVector3 f, btVector3 e)
        : w(world), mask(m), triggers(t), all(allHits), from(f), to(e) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int index = -1;
        // For a compound shape Bullet puts the child index in m_triangleIndex, which ColliderOf
        // uses to find the part that was hit. Without shape info the index stays -1.
        if (r.m_localShapeInfo) index = r.m_localShapeInfo->m_triangleIndex;
        ColliderImpl* c = w.ColliderOf(r.m_collisionObject, index);
        // Returning the unchanged fraction lets the ray pass through a rejected collider and still
        // hit something behind it.
        if (!ColliderAccepts(c, mask)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            // m_closestHitFraction is left at its initial 1 here, since lowering it would make
            // Bullet discard farther hits.
            hits.push_back({c, r.m_hitFraction, n});
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep looking
        }
        // The empty() test admits a first hit whose fraction equals the initial 1, at the very end
        // of the ray.
        if (r.m_hitFraction < m_closestHitFraction || hits.empty()) {
            hits.assign(1, {c, r.m_hitFraction, n});
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// Rewrites maxDistance as well as filling dir with a unit vector. Callers must use the capped
// value for both the end point and MakeHit, because hit fractions are relative to that length.
bool PrepareRay(const Vec3& origin, const Vec3& direction, float& maxDistance, Vec3& dir) {
    if (!IsFinite(origin) || !IsFinite(direction)) {
        FLICK_LOG("Physics.Raycast: non-finite ray ignored");
        return false;
    }
    dir = SafeNormalize(direction);
    if (dir == Vec3(0)) return false;
    // NaN needs its own test: NaN <= 0 is false, and std::min would then pass the NaN on.
    if (std::isnan(maxDistance) || maxDistance <= 0) return false;
    // Without the cap, an infinite distance would give the ray a non-finite end point.
    maxDistance = std::min(maxDistance, kMaxRay);
    return true;
}

// Returns null while there is no Bullet world, which the queries report as nothing found.
WorldImpl* QueryWorld() {
    WorldImpl& w = PhysicsSystem::Get().Impl();
    if (!w.world) return nullptr;
    if (Physics::autoSyncTransforms) w.Sync();
    return &w;
}

RaycastHit MakeHit(const RayCallback::Hit& h, const btVector3& from, const btVector3& to, float maxDistance) {
    RaycastHit out;
    out.collider = h.c->col;
    out.rigidbody = h.c->attached ? h.c->attached->rb : nullptr;
    out.point = FromBt(from.lerp(to, h.fraction));
    out.normal = SafeNormalize(FromBt(h.normal));
    // The ray is maxDistance long, so a fraction converts directly to world units: 0.25 of a 40
    // unit ray is 10.
    out.distance = h.fraction * maxDistance;
    return out;
}

} // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before any early return, so a failed cast leaves no stale collider in the caller's
    // struct.
    hit = RaycastHit{};
    Vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return false;
    WorldImpl* w = QueryWorld();
    if (!w) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(*w, layerMask, triggers, false, from, to);
    w->world->rayTest(from, to, cb);
    if (cb.hits.empty()) return false;
    hit = MakeHit(cb.hits[0], from, to, maxDistance);
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vec3 dir;
    if (!PrepareRay(origin, direction, maxDistance, dir)) return out;
    WorldImpl* w = QueryWorld();
    if (!w) return out;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    RayCallback cb(*w, layerMask, triggers, true, from, to);
    w->world->rayTest(from, to, cb);
    // Bullet does not report hits by distance. Sorting before the duplicate filter makes it keep
    // the nearest hit of each collider: A at 0.2, B at 0.3 and A at 0.5 become A at 0.2 and B at
    // 0.3.
    std::sort(cb.hits.begin(), cb.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    // One hit per collider (a concave mesh may report several triangles).
    std::vector<const ColliderImpl*> seen;
    for (auto& h : cb.hits) {
        if (std::find(seen.begin(), seen.end(), h.c) != seen.end()) continue;
        seen.push_back(h.c);
        out.push_back(MakeHit(h, from, to, maxDistance));
    }
    return out;
}

namespace {
// Gathers the colliders that touch the probe, each one once however many contact points it
// produces.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const WorldImpl& w;
    const btCollisionObject* probe;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    std::vector<Collider*> found;
    OverlapCallback(const WorldImpl& world, const btCollisionObject* p, uint32_t m, QueryTriggerInteraction t)
        : w(world), probe(p), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet may also report points where the shapes are close but still apart; these have a
        // positive distance and do not count as overlap.
        if (cp.getDistance() > 0) return 0;
        // The probe can arrive on either side of the pair, so both the object and its child index
        // must be taken from the opposite side.
        const bool aIsProbe = a->getCollisionObject() == probe;
        const btCollisionObject* other = aIsProbe ? b->getCollisionObject() : a->getCollisionObject();
        ColliderImpl* c = w.ColliderOf(other, aIsProbe ? indexB : indexA);
        if (ColliderAccepts(c, mask) && std::find(found.begin(), found.end(), c->col) == found.end())
            found.push_back(c->col);
        return 0;
    }
};
} // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!IsFinite(center) || !std::isfinite(radius) || radius <= 0) return {};
    WorldImpl* w = QueryWorld();
    if (!w) return {};
    btSphereShape sphere(radius);
    // The probe is never added to the world; contactTest only compares it with the objects there,
    // so it and its shape can live on the stack for this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(*w, &probe, layerMask, triggers);
    w->world->contactTest(&probe, cb);
    return cb.found;
}

Vec3 Physics::gravity() { return State().gravity; }

void Physics::setGravity(const Vec3& g) {
    if (!IsFinite(g)) {
        FLICK_LOG("Physics.gravity: non-finite value ignored");
        return;
    }
    State().gravity = g;
    WorldImpl& w = PhysicsSystem::Get().Impl();
    if (w.world) w.world->setGravity(ToBt(g));
    for (auto& b : w.bodies) {
        b->ApplyGravity(g);
        // Bullet does not move sleeping bodies, so a resting one would ignore the new gravity
        // until something else woke it.
        if (b->dynamic()) b->body->activate(true);
    }
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The range check protects both the array index and the shift into a 32-bit mask.
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return;
    // Both rows are written to keep the matrix symmetric. Ignoring 9 and 11 clears bit 11 in m[9]
    // and bit 9 in m[11].
    auto& m = State().matrix;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    // Existing pairs are re-filtered at the next step.
    WorldImpl& w = PhysicsSystem::Get().Impl();
    for (auto& body : w.bodies) body->readd = true;
    // Bodies are only flagged above, whereas collider objects already in the world are taken out
    // and put back at once. Removal drops their cached broadphase pairs, and adding them makes
    // Bullet filter the pairs again.
    for (auto& c : w.colliders)
        if (c->inWorld) {
            w.RemoveColliderObject(c.get());
            w.AddColliderObject(c.get());
        }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return !State().Collides(a, b); }

uint32_t Physics::CollisionMaskOf(int layer) {
    if (layer < 0 || layer >= Layers::Count) return 0;
    return State().matrix[layer];
}

// Syncs regardless of autoSyncTransforms. With that flag off, call this after moving objects and
// before a query that must see their new poses.
void Physics::SyncTransforms() {
    WorldImpl& w = PhysicsSystem::Get().Impl();
    if (w.world) w.Sync();
}

} // namespace engine
