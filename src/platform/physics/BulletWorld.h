#pragma once
// Internal to the physics layer: the Bullet objects behind Rigidbody,
// Collider and CharacterJoint, and the world that owns them. Nothing outside
// src/platform/physics includes this header.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SimWorld.h"

namespace engine {
class CharacterJoint;
class GameObject;
}

namespace engine::physics_detail {

struct BodyImpl;
struct ColliderImpl;

enum class ObjKind : uint8_t { Body, Static, Trigger };

// Stored as the user pointer of every Bullet collision object we add.
struct ObjInfo {
    ObjKind kind = ObjKind::Static;
    BodyImpl* body = nullptr;          // Body: itself; Trigger: the attached body, if any
    ColliderImpl* collider = nullptr;  // Static / Trigger: the collider
    int layer = 0;
    // What the broadphase filter reads, refreshed whenever the object is
    // (re)added to the world; the filter runs for every candidate pair.
    uint32_t layerBit = 1;
    uint32_t layerMask = ~0u;
    uint8_t flags = 0;
    enum : uint8_t { kTrigger = 1, kDynamic = 2, kSolid = 4, kOff = 8 };
};

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

struct ColliderImpl {
    Collider* col = nullptr;
    Transform* tf = nullptr;
    const GameObject* go = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionObject> obj;  // static or trigger object; null when part of a body
    BodyImpl* attached = nullptr;
    ObjInfo info;
    bool inWorld = false;
    bool dirty = true;
    uint64_t syncedVersion = 0;
    Vec3 builtScale{1};
    float volume = 1;
    size_t index = 0;  // slot in the world's list
    AabbMemo aabb;     // the static or trigger object's last bounding box
    // World pose of the collider's centre.
    Vec3 WorldCenter() const;
    Quat WorldRotation() const;
    void RefreshInfo();
};

struct JointImpl {
    CharacterJoint* joint = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    BodyImpl* a = nullptr;
    BodyImpl* b = nullptr;
    bool dirty = true;
    size_t index = 0;
};

struct BodyImpl {
    Rigidbody* rb = nullptr;
    Transform* tf = nullptr;
    const GameObject* go = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;
    std::vector<ColliderImpl*> solids;    // compound child i = solids[i]
    std::vector<ColliderImpl*> triggers;  // trigger colliders riding on this body
    std::vector<JointImpl*> joints;       // joints using this body (either side)
    ObjInfo info;
    Vec3 com{0};  // centre of mass in the transform's rotated frame (world units)
    bool inWorld = false;
    bool shapeDirty = true;
    bool readd = false;  // kind or filter changed: refresh broadphase pairs
    bool usesCompound = false;
    uint64_t syncedVersion = 0;
    Vec3 preVelocity{0};
    float dampingDt = -1;
    int depth = 0;
    const Transform* lastParent = nullptr;
    BodyImpl* parentBody = nullptr;  // the body on the parent transform, if any
    Vec3 poseP{0};                   // transform-space world pose, valid for poseStep
    Quat poseQ{1, 0, 0, 0};
    int poseStep = -1;
    size_t index = 0;
    StillKinematic still;  // a kinematic body's last still velocity step
    AabbMemo aabb;         // its last bounding box

    bool dynamic() const { return !rb->kinematic; }
    bool hasSolids() const { return !solids.empty(); }
    btTransform PoseFromTransform() const;
    // Applies mass, kind, gravity, drag factors and constraints to the Bullet body.
    void ApplyKind();
    void ApplyGravity(const Vec3& worldGravity);
    void ApplyDamping(float dt);
    void RefreshInfo();
};

struct PairKey {
    const ColliderImpl* a;
    const ColliderImpl* b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairHash {
    size_t operator()(const PairKey& k) const {
        auto x = reinterpret_cast<uintptr_t>(k.a), y = reinterpret_cast<uintptr_t>(k.b);
        return std::hash<uintptr_t>()(x * 0x9E3779B97F4A7C15ull ^ (y + 0x7F4A7C15ull + (x << 6)));
    }
};
inline PairKey MakeKey(const ColliderImpl* a, const ColliderImpl* b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

struct TriggerPair {
    Ref<Collider> a, b;
};

class FilterCallback : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    // Bullet world, made on demand.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<SimWorld> world;
    bool savingsEnabled = true;  // see PhysicsSystem::SetSavingsEnabled
    FilterCallback filter;

    std::vector<std::unique_ptr<BodyImpl>> bodies;
    std::vector<std::unique_ptr<ColliderImpl>> colliders;
    std::vector<std::unique_ptr<JointImpl>> joints;
    std::vector<BodyImpl*> writeOrder;  // dynamic write-back order, parents first
    bool attachDirty = false;
    bool structureDirty = false;
    bool orderDirty = true;
    int steps = 0;

    std::unordered_map<PairKey, TriggerPair, PairHash> triggerPairs, triggerScratch;
    std::unordered_map<PairKey, char, PairHash> contactPairs, contactScratch;

    void Ensure();
    void Clear();

    // Registration from components.
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);

    // Brings Bullet up to date with components and transforms.
    void Sync();
    void SyncTransforms();
    void Step(float dt);

    // Internals.
    void ResolveAttachments();
    void RebuildCollider(ColliderImpl* c);
    void RebuildBody(BodyImpl* b);
    void RebuildJoint(JointImpl* j);
    void DropJoint(JointImpl* j);
    void RemoveColliderObject(ColliderImpl* c);
    void RemoveBodyObject(BodyImpl* b);
    void AddColliderObject(ColliderImpl* c);
    void Detach(ColliderImpl* c);
    void WriteBack();
    void ScanContacts(float dt);
    ColliderImpl* ColliderOf(const btCollisionObject* o, int index) const;
    std::vector<Ref<Collider>> TakePairsOf(ColliderImpl* c);
    void RefreshFilters();
};

// Calls fn for every Behaviour that hears physics callbacks of collider c:
// those on its object, then those on its attached body's object.
template <typename F>
void ForEachListener(Collider& c, F&& fn);

} // namespace engine::physics_detail

#include "platform/core/GameObject.h"

namespace engine::physics_detail {
template <typename F>
void ForEachListener(Collider& c, F&& fn) {
    std::vector<Behaviour*> list;
    c.gameObject().GetComponents<Behaviour>(list);
    Rigidbody* rb = c.attachedRigidbody();
    if (rb && &rb->gameObject() != &c.gameObject()) rb->gameObject().GetComponents<Behaviour>(list);
    std::vector<Ref<Behaviour>> refs(list.begin(), list.end());
    for (auto& r : refs)
        if (Behaviour* b = r.Get()) fn(*b);
}
} // namespace engine::physics_detail
