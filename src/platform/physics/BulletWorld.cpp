/*
 * Mirrors the scene's rigidbodies, colliders and character joints in a Bullet world and steps it.
 * Step first runs Sync, which rebuilds dirty colliders, then bodies, then joints, since each is
 * built from the one before, and takes over transforms moved by game code. Then forces are
 * applied, the world advances, poses return to the transforms and contact changes are reported.
 * Components hold raw pointers to slots owned here, so removal has to clear both sides. Transform
 * version numbers tell the simulation's own writes from those of game code.
 */
#include "platform/physics/BulletWorld.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsState.h"

namespace engine::physics_detail {

namespace {

// Bodies slower than this (m/s, rad/s) for a while fall asleep.
constexpr float kSleepLinear = 0.12f;
constexpr float kSleepAngular = 0.12f;
// Solid contacts closer than this count as touching.
constexpr float kContactSlop = 0.01f;

bool Finite(const btTransform& t) {
    // A NaN or an infinity anywhere makes the sum one too (opposite
    // infinities give NaN), so one test covers the twelve numbers; it runs for
    // every moving body every step, where turning the basis into a quaternion
    // first cost more than the rest of the write-back.
    const btVector3& o = t.getOrigin();
    const btMatrix3x3& m = t.getBasis();
    const btScalar sum = o.x() + o.y() + o.z() + m[0].x() + m[0].y() + m[0].z() + m[1].x() + m[1].y() + m[1].z() +
                         m[2].x() + m[2].y() + m[2].z();
    return std::isfinite(sum);
}

// The user pointer is set when a body or collider object is made; it leads from Bullet's object
// back to the slot that owns it.
ObjInfo* InfoOf(const btCollisionObject* o) { return static_cast<ObjInfo*>(o->getUserPointer()); }

} // namespace

// ---------------------------------------------------------------- filter

bool FilterCallback::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    // Replaces Bullet's own group and mask test. It is asked when a pair forms, so a changed
    // layer, kind or flag has effect only after the object is taken out and added again, as
    // SyncTransforms does.
    const ObjInfo* a = InfoOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ObjInfo* b = InfoOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    // Both sides must accept. An object on layer 3 has bit 8: the other's mask must contain 8, and
    // its own mask must contain the other's bit.
    if (!(a->layerBit & b->layerMask) || !(b->layerBit & a->layerMask)) return false;
    const uint8_t both = a->flags & b->flags, any = a->flags | b->flags;
    // Bodies with detectCollisions off (and their triggers) touch nothing; a
    // body without solid colliders has nothing to touch with.
    if ((any & ObjInfo::kOff) || !(both & ObjInfo::kSolid)) return false;
    // A body's own triggers never touch it.
    if (a->body && a->body == b->body) return false;
    // Solid pairs: at least one side moves by simulation. Trigger pairs: a
    // body (kinematic or dynamic) on at least one side.
    if (!(any & ObjInfo::kTrigger)) return (any & ObjInfo::kDynamic) != 0;
    return a->body != nullptr || b->body != nullptr;
}

// A body that uses one collider's shape directly takes that collider's layer; a compound or an
// empty body takes the layer of its own object. info.layer keeps the unclamped number, because
// SyncTransforms compares it with the object's layer and would otherwise add an out-of-range one
// again on every pass.
void BodyImpl::RefreshInfo() {
    info.layer = (usesCompound || solids.empty()) ? rb->gameObject().layer() : solids[0]->col->gameObject().layer();
    const int l = std::clamp(info.layer, 0, Layers::Count - 1);
    info.layerBit = 1u << l;
    info.layerMask = State().matrix[l];
    info.flags = uint8_t((hasSolids() ? ObjInfo::kSolid : 0) | (rb->kinematic ? 0 : ObjInfo::kDynamic) |
                         (rb->detect ? 0 : ObjInfo::kOff));
}

// A trigger is marked solid too: to the filter the flag only says that there is a shape to touch
// with. Off applies just to a trigger riding on a body whose collision detection is switched off.
void ColliderImpl::RefreshInfo() {
    info.layer = col->gameObject().layer();
    const int l = std::clamp(info.layer, 0, Layers::Count - 1);
    info.layerBit = 1u << l;
    info.layerMask = State().matrix[l];
    const bool trig = info.kind == ObjKind::Trigger;
    const bool off = trig && info.body && !info.body->rb->detectCollisions();
    info.flags = uint8_t(ObjInfo::kSolid | (trig ? ObjInfo::kTrigger : 0) | (off ? ObjInfo::kOff : 0));
}

// ---------------------------------------------------------------- poses

Vec3 ColliderImpl::WorldCenter() const {
    const Transform& t = *tf;
    // Mesh vertices are already relative to the transform, so a mesh collider keeps a centre of
    // zero.
    Vec3 c(0);
    if (auto* b = dynamic_cast<const BoxCollider*>(col)) c = b->center();
    else if (auto* s = dynamic_cast<const SphereCollider*>(col)) c = s->center();
    else if (auto* k = dynamic_cast<const CapsuleCollider*>(col)) c = k->center();
    return t.TransformPoint(c);
}

Quat ColliderImpl::WorldRotation() const { return tf->rotation(); }

// Bullet places a body by its centre of mass, the transform by its pivot. With com (0, 1, 0), the
// pivot at (5, 0, 0) and a turn of 90 degrees about Z, the offset becomes (-1, 0, 0) and the body
// sits at (4, 0, 0). BodyPose undoes this.
btTransform BodyImpl::PoseFromTransform() const {
    const Transform& t = *tf;
    Quat q = t.rotation();
    return ToBt(t.position() + q * com, q);
}

// Sets mass, flags, constraints and gravity for the body's present kind. The collision shape has
// to be in place first, because a dynamic body's inertia is worked out from it.
void BodyImpl::ApplyKind() {
    btRigidBody* bb = body.get();
    // Both bits are cleared first, so a body that changes kind keeps no trace of the old one.
    int flags = bb->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb->kinematic) {
        // Zero mass makes the body immovable for the solver, and the activation state set below
        // keeps it from falling asleep.
        bb->setMassProps(0, btVector3(0, 0, 0));
        bb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        bb->setLinearVelocity(btVector3(0, 0, 0));
        bb->setAngularVelocity(btVector3(0, 0, 0));
        bb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(1, 1, 1);
        float m = rb->massValue;
        // Without solid parts there is only the placeholder shape, so the inertia is simply the
        // mass on each axis.
        if (hasSolids())
            bb->getCollisionShape()->calculateLocalInertia(m, inertia);
        else
            inertia = btVector3(m, m, m);
        bb->setMassProps(m, inertia);
        bb->setCollisionFlags(flags);
        // activate alone cannot lift DISABLE_DEACTIVATION; a body that used to be kinematic would
        // never sleep again without the forced state.
        if (bb->getActivationState() == DISABLE_DEACTIVATION || bb->getActivationState() == ISLAND_SLEEPING)
            bb->forceActivationState(ACTIVE_TAG);
        bb->activate(true);
        bb->updateInertiaTensor();
    }
    const auto c = rb->constraintFlags;
    using RC = RigidbodyConstraints;
    // A factor of 0 removes all solver and force effects along that axis, which is how a frozen
    // axis holds.
    bb->setLinearFactor(btVector3(HasFlag(c, RC::FreezePositionX) ? 0 : 1, HasFlag(c, RC::FreezePositionY) ? 0 : 1,
                                  HasFlag(c, RC::FreezePositionZ) ? 0 : 1));
    bb->setAngularFactor(btVector3(HasFlag(c, RC::FreezeRotationX) ? 0 : 1, HasFlag(c, RC::FreezeRotationY) ? 0 : 1,
                                   HasFlag(c, RC::FreezeRotationZ) ? 0 : 1));
    bb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    ApplyGravity(State().gravity);
    // No step length equals -1, so the next Step works out damping and friction afresh.
    dampingDt = -1;
}

void BodyImpl::ApplyGravity(const Vec3& g) {
    // World gravity is managed here per body (scale, on/off), never by Bullet.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Vec3 eff = rb->gravityOn ? g * rb->gravityScaleValue : Vec3(0);
    body->setGravity(ToBt(eff));
}

void BodyImpl::ApplyDamping(float dt) {
    // The power function is costly, so the result is kept while the step length stays the same.
    // Friction is set here too and follows the same rule.
    if (dampingDt == dt) return;
    dampingDt = dt;
    // Bullet scales velocity by (1 - d)^dt each step; choose d so that this
    // equals 1 / (1 + dt * drag).
    auto conv = [dt](float drag) -> float {
        if (drag <= 0) return 0;
        // Solving (1 - d)^dt = 1 / (1 + dt * drag) for 1 - d gives this power. With dt 0.02 and
        // drag 5 it is 1.1^-50, about 0.0085, so d is about 0.99 and each step keeps 1 / 1.1, or
        // 91 percent, of the speed.
        double keep = std::pow(1.0 + dt * drag, -1.0 / dt);
        return static_cast<float>(std::clamp(1.0 - keep, 0.0, 1.0));
    };
    body->setDamping(conv(rb->dragValue), conv(rb->angularDragValue));
    body->setFriction(rb->frictionValue);
}

// ---------------------------------------------------------------- world

WorldImpl::WorldImpl() = default;
WorldImpl::~WorldImpl() { Clear(); }

// Builds the Bullet world on first need; later calls return at once. The parts are made in order
// of dependence, and SimWorld keeps raw pointers to them.
void WorldImpl::Ensure() {
    if (world) return;
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<SimWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // This hook and the one below lead the world from a Bullet object to the records kept in its
    // slot. Null means that the object has none.
    world->stillOf = [](btCollisionObject* o) -> StillKinematic* {
        ObjInfo* i = InfoOf(o);
        return i && i->kind == ObjKind::Body && i->body ? &i->body->still : nullptr;
    };
    world->savingsEnabled = savingsEnabled;
    world->aabbMemoOf = [](btCollisionObject* o) -> AabbMemo* {
        ObjInfo* i = InfoOf(o);
        if (!i) return nullptr;
        if (i->kind == ObjKind::Body) return i->body ? &i->body->aabb : nullptr;
        return i->collider ? &i->collider->aabb : nullptr;
    };
    world->getPairCache()->setOverlapFilterCallback(&filter);
    world->setGravity(ToBt(State().gravity));
    // A Bullet global, not a setting of this world: a body must stay below the sleeping thresholds
    // for one second before it may sleep.
    gDeactivationTime = 1.0f;
}

void WorldImpl::Clear() {
    // Detach the components first so that their later OnDisable/OnDestroy
    // (when the world resets) find nothing to undo.
    for (auto& j : joints) {
        // Constraints refer to bodies, so they leave the world before any body does.
        if (j->constraint && world) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        if (j->joint) j->joint->impl = nullptr;
    }
    for (auto& c : colliders) {
        if (c->inWorld && world) world->removeCollisionObject(c->obj.get());
        if (c->col) c->col->impl = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld && world) world->removeRigidBody(b->body.get());
        if (b->rb) b->rb->impl = nullptr;
    }
    if (world)
        FLICK_LOG("physics: " << steps << " steps, kinematic velocity steps " << world->kinematicDone << " done, "
                              << world->kinematicSkipped << " passed over (still); bounding boxes "
                              << world->aabbComputed << " worked out, " << world->aabbReused << " reused");
    joints.clear();
    colliders.clear();
    bodies.clear();
    writeOrder.clear();
    triggerPairs.clear();
    contactPairs.clear();
    // Torn down in the reverse of the order in Ensure, because the world still refers to the
    // solver, broadphase, dispatcher and configuration.
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
    attachDirty = structureDirty = false;
    orderDirty = true;
    steps = 0;
}

// Removes and frees a slot in constant time by swapping the last one into its place, so the order
// of the vector is not kept. The moved slot gets its new index; without that its own removal would
// later miss. An item whose index does not lead back to itself is left alone.
template <typename T>
static void EraseSlot(std::vector<std::unique_ptr<T>>& v, T* item) {
    size_t i = item->index;
    if (i >= v.size() || v[i].get() != item) return;
    if (i + 1 != v.size()) {
        std::swap(v[i], v.back());
        v[i]->index = i;
    }
    v.pop_back();
}

// Creates the Bullet body but does not add it to the world; the next Sync sees that it is not in
// and runs RebuildBody.
void WorldImpl::AddBody(Rigidbody* rb) {
    Ensure();
    auto b = std::make_unique<BodyImpl>();
    b->rb = rb;
    b->tf = &rb->transform();
    b->go = &rb->gameObject();
    b->info.kind = ObjKind::Body;
    b->info.body = b.get();
    // Bullet needs some shape on a body at all times. This small sphere stands in while there are
    // no solid colliders, and the filter keeps such a body from touching anything.
    b->placeholder = std::make_unique<btSphereShape>(0.05f);
    // No motion state is given: poses are read from and written to the body directly.
    btRigidBody::btRigidBodyConstructionInfo ci(rb->massValue, nullptr, b->placeholder.get(), btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(ci);
    b->body->setUserPointer(&b->info);
    b->index = bodies.size();
    rb->impl = b.get();
    b->ApplyKind();
    // RemoveBody saves these, so a body that is taken out and added again carries on at its old
    // speed.
    b->body->setLinearVelocity(ToBt(rb->pendingVelocity));
    b->body->setAngularVelocity(ToBt(rb->pendingAngularVelocity));
    bodies.push_back(std::move(b));
    attachDirty = structureDirty = true;
    orderDirty = true;
}

// Joints go first, because their constraints refer to the body. The slot is freed last, after the
// colliders, the component and the write order have let go of it.
void WorldImpl::RemoveBody(Rigidbody* rb) {
    BodyImpl* b = rb->impl;
    if (!b) return;
    rb->pendingVelocity = FromBt(b->body->getLinearVelocity());
    rb->pendingAngularVelocity = FromBt(b->body->getAngularVelocity());
    // A copy, because DropJoint erases from the body's own list while this loop runs.
    std::vector<JointImpl*> js = b->joints;
    for (JointImpl* j : js) DropJoint(j);
    RemoveBodyObject(b);
    // Colliders riding on it become static (or join an outer body) at the next sync.
    for (auto& c : colliders)
        if (c->attached == b) {
            c->attached = nullptr;
            c->info.body = nullptr;
            if (c->inWorld) RemoveColliderObject(c.get());
            c->dirty = true;
        }
    rb->impl = nullptr;
    // The write order holds raw pointers and must lose this one before the slot is freed.
    std::erase(writeOrder, b);
    EraseSlot(bodies, b);
    attachDirty = structureDirty = true;
    orderDirty = true;  // children may have pointed at it
}

// Only makes the slot and asks for a Sync, where the collider finds the body it belongs to.
void WorldImpl::AddCollider(Collider* col) {
    Ensure();
    auto c = std::make_unique<ColliderImpl>();
    c->col = col;
    c->tf = &col->transform();
    c->go = &col->gameObject();
    c->info.collider = c.get();
    c->index = colliders.size();
    col->impl = c.get();
    colliders.push_back(std::move(c));
    attachDirty = structureDirty = true;
}

// Solid contacts end without an event. Trigger partners get OnTriggerExit here and not at the next
// step, because their pairs are taken out of the table that ScanContacts compares against. The
// removed collider itself is told nothing.
void WorldImpl::RemoveCollider(Collider* col) {
    ColliderImpl* c = col->impl;
    if (!c) return;
    Detach(c);
    RemoveColliderObject(c);
    col->impl = nullptr;
    // Forget solid contacts of this collider; triggers hear that it left,
    // once it is wholly gone (a listener may query or change the world).
    std::erase_if(contactPairs, [c](const auto& kv) { return kv.first.a == c || kv.first.b == c; });
    // Must come before the slot is freed: the pair keys hold its address.
    std::vector<Ref<Collider>> others = TakePairsOf(c);
    EraseSlot(colliders, c);
    for (auto& r : others) {
        Collider* o = r.Get();
        if (!o || !o->impl) continue;  // the other side is gone as well
        ForEachListener(*o, [&](Behaviour& b) { b.OnTriggerExit(*col); });
    }
}

// Erases all trigger pairs of this collider and returns the partner from each. The partner is
// found by comparing the stored references with the collider, not by its place in the key.
std::vector<Ref<Collider>> WorldImpl::TakePairsOf(ColliderImpl* c) {
    std::vector<Ref<Collider>> others;
    Collider* self = c->col;
    for (auto it = triggerPairs.begin(); it != triggerPairs.end();) {
        if (it->first.a == c || it->first.b == c) {
            others.push_back(it->second.a.Get() == self ? it->second.b : it->second.a);
            it = triggerPairs.erase(it);
        } else {
            ++it;
        }
    }
    return others;
}

// Tries both lists, since a collider may be a solid part or a trigger. The body is marked so that
// its shape, centre of mass and inertia are worked out again without this part.
void WorldImpl::Detach(ColliderImpl* c) {
    BodyImpl* b = c->attached;
    if (!b) return;
    std::erase(b->solids, c);
    std::erase(b->triggers, c);
    b->shapeDirty = true;
    c->attached = nullptr;
    c->info.body = nullptr;
    structureDirty = true;
}

void WorldImpl::AddJoint(CharacterJoint* j) {
    Ensure();
    auto ji = std::make_unique<JointImpl>();
    ji->joint = j;
    ji->index = joints.size();
    j->impl = ji.get();
    joints.push_back(std::move(ji));
    structureDirty = true;
}

void WorldImpl::RemoveJoint(CharacterJoint* j) {
    JointImpl* ji = j->impl;
    if (!ji) return;
    DropJoint(ji);
    j->impl = nullptr;
    EraseSlot(joints, ji);
}

// Takes the constraint out of the world before freeing it, because the world keeps only a raw
// pointer. The slot itself stays, marked dirty, so the next Sync tries to build the joint again.
void WorldImpl::DropJoint(JointImpl* j) {
    if (j->constraint) {
        if (world) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
    }
    if (j->a) std::erase(j->a->joints, j);
    if (j->b) std::erase(j->b->joints, j);
    j->a = j->b = nullptr;
    j->dirty = true;
    structureDirty = true;
}

void WorldImpl::RemoveColliderObject(ColliderImpl* c) {
    if (c->inWorld && world) world->removeCollisionObject(c->obj.get());
    c->inWorld = false;
}

// Does nothing for a collider without an object of its own, such as a solid part of a body, whose
// shape collides through that body.
void WorldImpl::AddColliderObject(ColliderImpl* c) {
    if (c->inWorld || !c->obj) return;
    c->RefreshInfo();
    // The flags must be fresh by now, because pairs are filtered as the object enters. Group and
    // mask are left wide open; FilterCallback decides.
    world->addCollisionObject(c->obj.get(), -1, -1);
    c->inWorld = true;
}

void WorldImpl::RemoveBodyObject(BodyImpl* b) {
    if (b->inWorld && world) world->removeRigidBody(b->body.get());
    b->inWorld = false;
}

// ---------------------------------------------------------------- building

void WorldImpl::ResolveAttachments() {
    // Each collider belongs to the nearest registered body on its own object or above it. A
    // rigidbody without a slot is passed over, so the search can end at an outer body, or at none,
    // which makes the collider static.
    attachDirty = false;
    for (auto& up : colliders) {
        ColliderImpl* c = up.get();
        BodyImpl* want = nullptr;
        for (Transform* t = &c->col->transform(); t; t = t->parent()) {
            Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
            if (rb && rb->impl) {
                want = rb->impl;
                break;
            }
        }
        if (want == c->attached) continue;
        Detach(c);
        // With another owner the collider may turn from a static object into a body part or back,
        // so its old object leaves the world and RebuildCollider decides again.
        RemoveColliderObject(c);
        c->attached = want;
        c->info.body = want;
        c->dirty = true;
    }
}

// Approximate volume, used as the weight of a part when RebuildBody finds the centre of mass. The
// lower bound keeps the total above zero for flat or empty shapes, since it is divided by. A
// capsule of radius 0.5 and height 2 has a cylinder part of 1 and gives 0.52 + 0.79 = 1.31.
static float Volume(const Collider* col, const Vec3& s) {
    Vec3 a = glm::abs(s);
    if (auto* b = dynamic_cast<const BoxCollider*>(col)) {
        Vec3 d = glm::abs(b->size()) * a;
        return std::max(d.x * d.y * d.z, 1e-6f);
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(col)) {
        float r = std::abs(sp->radius()) * std::max({a.x, a.y, a.z});
        return std::max(4.18879f * r * r * r, 1e-6f);
    }
    if (auto* k = dynamic_cast<const CapsuleCollider*>(col)) {
        float r = std::abs(k->radius()) * std::max({a.x, a.y, a.z});
        float h = std::max(std::abs(k->height()) * a[k->direction()] - 2 * r, 0.0f);
        return std::max(4.18879f * r * r * r + 3.14159f * r * r * h, 1e-6f);
    }
    return 1;
}

// Builds the shape anew from the component and the world scale. The collider then ends as one of
// three things: nothing, if no shape came out; a solid part that lives inside its body's shape; or
// an object of its own, static or trigger.
void WorldImpl::RebuildCollider(ColliderImpl* c) {
    c->dirty = false;
    if (world) ++world->shapeGeneration;
    RemoveColliderObject(c);
    Collider* col = c->col;
    Transform& t = col->transform();
    Vec3 s = t.lossyScale();
    Vec3 a = glm::abs(s);
    c->builtScale = s;
    c->syncedVersion = t.Version();
    // The triangle tree shape points into the triangle data, so it is freed first.
    c->shape.reset();
    c->mesh.reset();
    // Bullet gets no zero, negative or non-finite size: such values become 0.0001.
    auto safe = [](float v) { return std::isfinite(v) ? std::max(v, 1e-4f) : 1e-4f; };
    if (auto* b = dynamic_cast<BoxCollider*>(col)) {
        // Bullet wants half extents: a size of 2 under a scale of 3 gives 3.
        Vec3 h = glm::abs(b->size()) * a * 0.5f;
        c->shape = std::make_unique<btBoxShape>(btVector3(safe(h.x), safe(h.y), safe(h.z)));
    } else if (auto* sp = dynamic_cast<SphereCollider*>(col)) {
        c->shape = std::make_unique<btSphereShape>(safe(std::abs(sp->radius()) * std::max({a.x, a.y, a.z})));
    } else if (auto* k = dynamic_cast<CapsuleCollider*>(col)) {
        int d = k->direction();
        // The radius follows the larger scale of the two axes across the capsule.
        float other = d == 0 ? std::max(a.y, a.z) : d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y);
        float r = safe(std::abs(k->radius()) * other);
        // The component's height includes the round caps, while Bullet wants only the cylinder
        // between them: height 2 with radius 0.5 gives 1. A capsule shorter than its caps becomes
        // a sphere.
        float h = std::abs(k->height()) * a[d] - 2 * r;
        if (!std::isfinite(h) || h < 0) h = 0;
        if (d == 0) c->shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (d == 2) c->shape = std::make_unique<btCapsuleShapeZ>(r, h);
        else c->shape = std::make_unique<btCapsuleShape>(r, h);
    } else if (auto* m = dynamic_cast<MeshCollider*>(col)) {
        const auto& v = m->vertices();
        const auto& ix = m->indices();
        if (ix.size() >= 3) {
            c->mesh = std::make_unique<btTriangleMesh>();
            // The bound drops one or two indices left over at the end. Each index is checked
            // before a vertex is read through it.
            for (size_t i = 0; i + 2 < ix.size(); i += 3) {
                if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) {
                    FLICK_LOG("MeshCollider " << col->name() << ": triangle index out of range, skipped");
                    continue;
                }
                if (!IsFinite(v[ix[i]] * s) || !IsFinite(v[ix[i + 1]] * s) || !IsFinite(v[ix[i + 2]] * s)) {
                    FLICK_LOG("MeshCollider " << col->name() << ": non-finite vertex, triangle skipped");
                    continue;
                }
                // Scale is built into the vertices, which is why SyncTransforms compares
                // builtScale and asks for a new shape when it changes.
                c->mesh->addTriangle(ToBt(v[ix[i]] * s), ToBt(v[ix[i + 1]] * s), ToBt(v[ix[i + 2]] * s));
            }
            if (c->mesh->getNumTriangles() > 0)
                c->shape = std::make_unique<btBvhTriangleMeshShape>(c->mesh.get(), true);
        }
        if (!c->shape) c->mesh.reset();
    }
    c->volume = Volume(col, s);
    // A non-finite weight would spoil the centre of mass of the whole body.
    if (!std::isfinite(c->volume)) c->volume = 1e-6f;
    c->info.layer = col->gameObject().layer();
    const bool isMesh = dynamic_cast<MeshCollider*>(col) != nullptr;
    if (!c->shape) {
        c->obj.reset();
        if (c->attached) {
            std::erase(c->attached->solids, c);
            std::erase(c->attached->triggers, c);
        }
        return;
    }
    BodyImpl* b = c->attached;
    if (b && !col->isTrigger() && !isMesh) {
        // A solid part of a body's shape.
        c->obj.reset();
        std::erase(b->triggers, c);
        if (std::find(b->solids.begin(), b->solids.end(), c) == b->solids.end()) b->solids.push_back(c);
        // The body's shape still refers to the one just replaced, so the body has to be rebuilt
        // before the next step. Sync does that right after the colliders.
        b->shapeDirty = true;
        return;
    }
    if (b) {
        std::erase(b->solids, c);
        b->shapeDirty = b->shapeDirty || false;
        if (col->isTrigger()) {
            if (std::find(b->triggers.begin(), b->triggers.end(), c) == b->triggers.end()) b->triggers.push_back(c);
        } else {
            FLICK_LOG("MeshCollider " << col->name() << " on a body does not collide");
        }
    }
    c->info.kind = col->isTrigger() ? ObjKind::Trigger : ObjKind::Static;
    // Only a trigger records its body here. The filter uses it to keep a body from touching its
    // own triggers and to let a moving trigger meet static colliders.
    c->info.body = col->isTrigger() ? b : nullptr;
    if (!col->isTrigger() && b) return;  // a mesh on a body: nothing to add
    if (!c->obj) c->obj = std::make_unique<btCollisionObject>();
    c->obj->setCollisionShape(c->shape.get());
    c->obj->setUserPointer(&c->info);
    if (col->isTrigger()) {
        // Contacts are found but push nothing. As the trigger never sleeps, its pairs go on being
        // tested while the other body is asleep.
        c->obj->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        c->obj->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        c->obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    btTransform pose = ToBt(c->WorldCenter(), c->WorldRotation());
    if (!Finite(pose)) {
        FLICK_LOG("collider " << col->name() << ": non-finite pose, not added");
        return;
    }
    c->obj->setWorldTransform(pose);
    c->obj->setInterpolationWorldTransform(pose);
    AddColliderObject(c);
}

// Takes the body out, gathers its solid colliders into one shape around their common centre of
// mass, and adds it again. The collider shapes must be up to date, because they are used in place
// and not copied.
void WorldImpl::RebuildBody(BodyImpl* b) {
    b->shapeDirty = false;
    if (world) ++world->shapeGeneration;
    b->readd = false;
    const bool wasIn = b->inWorld;
    Vec3 vel = FromBt(b->body->getLinearVelocity()), ang = FromBt(b->body->getAngularVelocity());
    RemoveBodyObject(b);
    Transform& t = b->rb->transform();
    const Vec3 bp = t.position();
    const Quat bq = t.rotation();
    const Quat inv = glm::inverse(bq);
    b->compound.reset();
    b->usesCompound = false;
    b->info.layer = b->rb->gameObject().layer();
    btCollisionShape* shape = b->placeholder.get();
    b->com = Vec3(0);
    if (!b->solids.empty()) {
        struct Part {
            Vec3 pos;
            Quat rot;
            float w;
        };
        std::vector<Part> parts;
        float total = 0;
        Vec3 com(0);
        for (ColliderImpl* c : b->solids) {
            // Pose of the part relative to the body's pivot, in the body's own axes, so that it
            // stays valid as the body moves.
            Part p{inv * (c->WorldCenter() - bp), inv * c->WorldRotation(), c->volume};
            if (!IsFinite(p.pos) || !IsFinite(p.rot)) {
                FLICK_LOG("collider " << c->col->name() << ": non-finite pose, left out of its body");
                p.pos = Vec3(0);
                p.rot = Quat(1, 0, 0, 0);
            }
            parts.push_back(p);
            total += p.w;
            com += p.pos * p.w;
        }
        // Average weighted by volume: a part of volume 1 at x = 0 and one of volume 3 at x = 4 put
        // the centre at 3. In the compound they then sit at -3 and 1.
        com /= total;
        b->com = com;
        // A single part that is not turned against the body needs no compound, because its offset
        // is carried by com. The absolute value is there because q and -q are the same rotation.
        const bool single = parts.size() == 1 && std::abs(std::abs(parts[0].rot.w) - 1.0f) < 1e-5f;
        if (single) {
            shape = b->solids[0]->shape.get();
            b->info.layer = b->solids[0]->col->gameObject().layer();
        } else {
            // Children are added in the order of solids. ColliderOf depends on this when it turns
            // a child index back into a collider.
            b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
            for (size_t i = 0; i < parts.size(); ++i)
                b->compound->addChildShape(ToBt(parts[i].pos - com, parts[i].rot), b->solids[i]->shape.get());
            shape = b->compound.get();
            b->usesCompound = true;
        }
    }
    // Has to precede ApplyKind, which computes inertia from the shape, and PoseFromTransform below
    // needs the new com.
    b->body->setCollisionShape(shape);
    b->ApplyKind();
    btTransform pose = b->PoseFromTransform();
    // The body stays out of the world, and Sync tries again whenever it next rebuilds.
    if (!Finite(pose)) {
        FLICK_LOG("Rigidbody " << b->rb->name() << ": non-finite pose, kept out of the simulation");
        return;
    }
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->syncedVersion = t.Version();
    b->RefreshInfo();
    world->addRigidBody(b->body.get(), -1, -1);
    b->inWorld = true;
    b->ApplyGravity(State().gravity);
    // Only a dynamic body that was already simulated gets its speed back; a kinematic one stays at
    // rest, as ApplyKind left it.
    if (wasIn && !b->rb->kinematic) {
        b->body->setLinearVelocity(ToBt(vel));
        b->body->setAngularVelocity(ToBt(ang));
    }
    // Joint frames are measured from the centre of mass, which may just have moved.
    for (JointImpl* j : b->joints) j->dirty = true;
    // Triggers riding on it: their pairs depend on the body's kind.
    for (ColliderImpl* c : b->triggers)
        if (c->inWorld) {
            RemoveColliderObject(c);
            AddColliderObject(c);
        }
    orderDirty = true;
}

// Starts by undoing the old constraint, then builds only if the joint's own body, and the
// connected one if there is any, are in the world. Without a connected body the joint holds to a
// fixed point in the world.
void WorldImpl::RebuildJoint(JointImpl* j) {
    j->dirty = false;
    if (j->constraint) {
        world->removeConstraint(j->constraint.get());
        j->constraint.reset();
    }
    if (j->a) std::erase(j->a->joints, j);
    if (j->b) std::erase(j->b->joints, j);
    j->a = j->b = nullptr;
    CharacterJoint* cj = j->joint;
    Rigidbody* ra = cj->GetComponent<Rigidbody>();
    if (!ra || !ra->impl || !ra->impl->inWorld) return;
    Rigidbody* rbB = cj->connectedBody.Get();
    if (cj->connectedBody.Raw() && !rbB) return;  // connected body destroyed
    if (rbB && (!rbB->impl || !rbB->impl->inWorld)) return;
    BodyImpl* a = ra->impl;
    BodyImpl* b = rbB ? rbB->impl : nullptr;
    if (a == b) return;
    const Transform& ta = ra->transform();
    Vec3 worldAnchor = ta.TransformPoint(cj->anchor);
    if (!IsFinite(worldAnchor) || !IsFinite(cj->axis) || !IsFinite(cj->swingAxis) || !IsFinite(ta.rotation()) ||
        !std::isfinite(cj->lowTwistLimit) || !std::isfinite(cj->highTwistLimit) || !std::isfinite(cj->swing1Limit) ||
        !std::isfinite(cj->swing2Limit)) {
        FLICK_LOG("CharacterJoint " << cj->name() << ": non-finite set-up, joint not built");
        return;
    }
    Vec3 ax = SafeNormalize(cj->axis);
    if (ax == Vec3(0)) ax = Vec3(1, 0, 0);
    // Removes the part of the swing axis that runs along the twist axis, so the two are
    // perpendicular: axis (1, 0, 0) with swing (1, 1, 0) gives (0, 1, 0). If nothing is left, a
    // substitute is chosen.
    Vec3 sw = cj->swingAxis - ax * glm::dot(cj->swingAxis, ax);
    sw = SafeNormalize(sw);
    if (sw == Vec3(0)) sw = std::abs(ax.y) < 0.9f ? SafeNormalize(glm::cross(Vec3(0, 0, 1), ax)) : Vec3(1, 0, 0);
    Vec3 z = glm::cross(ax, sw);
    // Centre the asymmetric twist range: the frame turns to its middle.
    float lo = std::min(cj->lowTwistLimit, cj->highTwistLimit), hi = std::max(cj->lowTwistLimit, cj->highTwistLimit);
    // Limits of -20 and 70 degrees have their middle at 25. The frame turns by 25, and the twist
    // span further down becomes 45 to either side.
    float mid = (lo + hi) * 0.5f * Deg2Rad;
    // The columns are the twist axis, the swing axis and their cross product, because Bullet's
    // cone-twist joint twists about the frame's X.
    btMatrix3x3 basisLocal(ax.x, sw.x, z.x, ax.y, sw.y, z.y, ax.z, sw.z, z.z);
    btMatrix3x3 twist;
    twist.setRotation(btQuaternion(btVector3(1, 0, 0), mid));
    basisLocal = basisLocal * twist;
    // Frame A in body A's space (the body frame is the transform's rotation at the centre of mass).
    btTransform poseA = a->body->getWorldTransform();
    btTransform frameWorld(ToBt(ta.rotation()) * btQuaternion::getIdentity(), ToBt(worldAnchor));
    frameWorld.setBasis(frameWorld.getBasis() * basisLocal);
    // One world frame is expressed in the space of each body, so both frames coincide now and the
    // pose at the time of building is the joint's rest pose.
    btTransform frameA = poseA.inverse() * frameWorld;
    // Bullet's first swing span turns about the frame's Z and its second about Y, which is the
    // swing axis here; hence swing2Limit goes first.
    float span1 = std::clamp(cj->swing2Limit, 0.0f, 179.0f) * Deg2Rad;
    float span2 = std::clamp(cj->swing1Limit, 0.0f, 179.0f) * Deg2Rad;
    float twistSpan = std::clamp((hi - lo) * 0.5f, 0.0f, 179.0f) * Deg2Rad;
    if (b) {
        btTransform frameB = b->body->getWorldTransform().inverse() * frameWorld;
        j->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    } else {
        j->constraint = std::make_unique<btConeTwistConstraint>(*a->body, frameA);
    }
    j->constraint->setLimit(span1, span2, twistSpan, 0.9f, 0.3f, 1.0f);
    // The second argument switches collisions between the linked bodies off, so it is the opposite
    // of enableCollision.
    world->addConstraint(j->constraint.get(), !cj->enableCollision);
    j->a = a;
    j->b = b;
    a->joints.push_back(j);
    if (b) b->joints.push_back(j);
}

// Brings the Bullet world up to date with the components. With nothing marked dirty, only the
// cheap pass over the transforms runs.
void WorldImpl::Sync() {
    if (!world) return;
    if (structureDirty || attachDirty) {
        // Cleared before the work: Detach may set it again while attachments are resolved, and
        // SyncTransforms then looks at the dirty slots once more.
        structureDirty = false;
        if (attachDirty) ResolveAttachments();
        for (auto& c : colliders)
            if (c->dirty) RebuildCollider(c.get());
        for (auto& b : bodies)
            if (b->shapeDirty || !b->inWorld) RebuildBody(b.get());
        for (auto& j : joints)
            if (j->dirty) RebuildJoint(j.get());
    }
    SyncTransforms();
}

void WorldImpl::SyncTransforms() {
    if (!world) return;
    // One pass over bodies and one over colliders: layer changes and kind
    // changes (they need fresh broadphase pairs), then poses moved by game code.
    for (auto& up : bodies) {
        BodyImpl* b = up.get();
        // Has to follow the same rule as BodyImpl::RefreshInfo, or the body would be added again
        // on every pass.
        const int layer = (b->usesCompound || b->solids.empty()) ? b->go->layer() : b->solids[0]->go->layer();
        if (b->readd || layer != b->info.layer) {
            b->readd = false;
            b->info.layer = layer;
            if (b->inWorld) {
                world->removeRigidBody(b->body.get());
                b->RefreshInfo();
                world->addRigidBody(b->body.get(), -1, -1);
                b->ApplyGravity(State().gravity);
                // Triggers on the body are added again as well, so that their pairs are filtered
                // against its new state.
                for (ColliderImpl* c : b->triggers)
                    if (c->inWorld) {
                        RemoveColliderObject(c);
                        AddColliderObject(c);
                    }
            }
        }
        if (!b->inWorld) continue;
        const Transform& t = *b->tf;
        const uint64_t v = t.Version();
        if (v == b->syncedVersion) continue;
        b->syncedVersion = v;
        if (b->dynamic() && v == t.lastPhysicsVersion) continue;  // our own write
        btTransform pose = b->PoseFromTransform();
        if (!Finite(pose)) {
            FLICK_LOG("Rigidbody " << b->rb->name() << ": non-finite transform ignored");
            continue;
        }
        b->body->setWorldTransform(pose);
        // Bullet gets a kinematic body's velocity from the gap between the interpolation pose and
        // the world pose, so that gap is left for it to push with. A dynamic body must jump
        // without gaining speed, so both poses are set.
        if (b->dynamic()) {
            // Moved by game code: a teleport.
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
        }
    }
    for (auto& up : colliders) {
        ColliderImpl* c = up.get();
        if (c->go->layer() != c->info.layer) {
            c->info.layer = c->go->layer();
            if (c->inWorld) {
                RemoveColliderObject(c);
                AddColliderObject(c);
            }
        }
        if (!c->inWorld) continue;
        const Transform& t = *c->tf;
        const uint64_t v = t.Version();
        if (v == c->syncedVersion) continue;
        c->syncedVersion = v;
        Vec3 s = t.lossyScale();
        // Shapes are built at a fixed scale, so a change of scale needs a new shape, which is made
        // in the block at the end. A plain move only updates the pose.
        if (glm::any(glm::greaterThan(glm::abs(s - c->builtScale), Vec3(1e-5f)))) {
            c->dirty = true;
            structureDirty = true;
            continue;
        }
        btTransform pose = ToBt(c->WorldCenter(), c->WorldRotation());
        if (!Finite(pose)) continue;
        c->obj->setWorldTransform(pose);
        // Updated at once, so that a query before the next step already finds the collider in its
        // new place.
        world->updateSingleAabb(c->obj.get());
    }
    // Scale changes of body parts rebuild the body.
    if (structureDirty) {
        structureDirty = false;
        for (auto& c : colliders)
            if (c->dirty) RebuildCollider(c.get());
        for (auto& b : bodies)
            if (b->shapeDirty) RebuildBody(b.get());
        for (auto& j : joints)
            if (j->dirty) RebuildJoint(j.get());
    }
}

// One step, in an order that matters: components into Bullet, forces and move targets, simulation,
// poses back to the transforms, and events last, when listeners can see the final poses.
void WorldImpl::Step(float dt) {
    Ensure();
    Sync();
    const float maxW = 0;
    (void)maxW;
    for (auto& up : bodies) {
        BodyImpl* b = up.get();
        if (!b->inWorld) continue;
        Rigidbody* rb = b->rb;
        btRigidBody* bb = b->body.get();
        // A half that was not requested is filled from the transform. The request flags stay set
        // until WriteBack, which uses them to decide whether a kinematic body's transform needs
        // writing.
        if (rb->hasMoveTarget || rb->hasMoveRotation) {
            Quat q = rb->hasMoveRotation ? rb->moveRotation : rb->transform().rotation();
            Vec3 p = rb->hasMoveTarget ? rb->moveTarget : rb->transform().position();
            btTransform pose = ToBt(p + q * b->com, q);
            if (Finite(pose)) {
                bb->setWorldTransform(pose);
                if (b->dynamic()) bb->setInterpolationWorldTransform(pose);
                bb->activate(true);
            }
        }
        if (b->dynamic()) {
            if (rb->accumForce != Vec3(0) || rb->accumAccel != Vec3(0)) {
                // Acceleration is multiplied by the mass so that the solver's division cancels it:
                // 3 at mass 2 enters as a force of 6. The body is woken, as a sleeping one would
                // ignore the force.
                bb->applyCentralForce(ToBt(rb->accumForce + rb->accumAccel * rb->massValue));
                bb->activate(true);
            }
            if (rb->accumTorque != Vec3(0)) {
                bb->applyTorque(ToBt(rb->accumTorque));
                bb->activate(true);
            }
            if (rb->accumAngularAccel != Vec3(0)) {
                // Goes straight into the velocity, so the inertia has no say. The angular factor
                // keeps frozen axes still.
                bb->setAngularVelocity(bb->getAngularVelocity() + ToBt(rb->accumAngularAccel * dt) * bb->getAngularFactor());
                bb->activate(true);
            }
            b->ApplyDamping(dt);
            // Kept for ScanContacts. After the step the solver has already stopped the bodies, and
            // the speed of the impact could no longer be read.
            b->preVelocity = FromBt(bb->getLinearVelocity());
        } else {
            b->preVelocity = FromBt(bb->getLinearVelocity());
        }
        // What was gathered counts for one step only; a kinematic body's share is dropped unused.
        rb->accumForce = rb->accumTorque = rb->accumAccel = rb->accumAngularAccel = Vec3(0);
    }
    // With zero substeps Bullet advances by exactly dt in one go, without saving up time towards a
    // fixed step.
    world->stepSimulation(dt, 0, dt);
    ++steps;
    WriteBack();
    ScanContacts(dt);
}

// The transform-space world pose of a body in the simulation (its
// transform's pose once written back).
static void BodyPose(BodyImpl* b, int step) {
    // Kept per step, because children ask for their parent's pose as well. Subtracting the turned
    // com reverses PoseFromTransform: a body at (4, 0, 0) with a turned offset of (-1, 0, 0) has
    // its pivot at (5, 0, 0).
    if (b->poseStep == step) return;
    const btTransform& w = b->body->getWorldTransform();
    b->poseQ = FromBt(w.getRotation());
    b->poseP = FromBt(w.getOrigin()) - b->poseQ * b->com;
    b->poseStep = step;
}

// Sets a transform's world pose from the simulation. Under an unscaled parent
// the local pose follows from the parent's world pose directly, which is much
// cheaper than inverting its matrix; when the parent is itself a body its pose
// is already at hand (parents are written first, and a body's transform always
// matches its simulated pose at this point). Otherwise the general path.
static void WritePose(BodyImpl* b, const Vec3& p, const Quat& q, int step) {
    Transform& t = *b->tf;
    const Transform* parent = t.parent();
    if (!parent) {
        t.SetWorldFromPhysics(p, q);
        return;
    }
    const Vec3 s = parent->lossyScale();
    if (std::abs(s.x - 1) > 1e-6f || std::abs(s.y - 1) > 1e-6f || std::abs(s.z - 1) > 1e-6f) {
        t.SetWorldFromPhysics(p, q);
        return;
    }
    Vec3 pp;
    Quat pq;
    if (BodyImpl* pb = b->parentBody; pb && pb->inWorld) {
        BodyPose(pb, step);
        pp = pb->poseP;
        pq = pb->poseQ;
    } else {
        pp = parent->position();
        pq = parent->rotation();
    }
    // For a unit quaternion the conjugate is the inverse. Under an unturned parent at x = 10, a
    // body at x = 12 gets the local position 2.
    const Quat inv = glm::conjugate(pq);
    t.SetLocalPositionAndRotation(inv * (p - pp), inv * q);
    // Marks this version as physics' own, so that SyncTransforms does not take it for a move by
    // game code.
    t.lastPhysicsVersion = t.Version();
}

// Copies simulated poses to the transforms. Kinematic bodies are led by their transforms, so they
// are written only after a move request; sleeping bodies are passed over.
void WorldImpl::WriteBack() {
    if (orderDirty) {
        orderDirty = false;
        writeOrder.clear();
        for (auto& b : bodies) {
            writeOrder.push_back(b.get());
            b->depth = -1;  // recounted below
        }
    }
    // Parents before children, so a child's write is not undone by its
    // parent's. Depths (and the parent's body) are found again when a body's
    // parent changed or bodies came or went.
    bool recount = false;
    for (BodyImpl* b : writeOrder)
        if (b->depth < 0 || b->tf->parent() != b->lastParent) {
            recount = true;
            break;
        }
    if (recount) {
        for (BodyImpl* b : writeOrder) {
            int d = 0;
            // Depth is the number of ancestors, so a parent always has a smaller one than its
            // child.
            for (const Transform* t = b->tf->parent(); t; t = t->parent()) ++d;
            b->depth = d;
            b->lastParent = b->tf->parent();
            Rigidbody* prb = b->lastParent ? b->lastParent->gameObject().GetComponent<Rigidbody>() : nullptr;
            b->parentBody = prb ? prb->impl : nullptr;
        }
        std::stable_sort(writeOrder.begin(), writeOrder.end(),
                         [](const BodyImpl* x, const BodyImpl* y) { return x->depth < y->depth; });
    }
    const int step = steps;
    for (BodyImpl* b : writeOrder) {
        if (!b->inWorld) continue;
        Rigidbody* rb = b->rb;
        btRigidBody* bb = b->body.get();
        const bool moved = rb->hasMoveTarget || rb->hasMoveRotation;
        rb->hasMoveTarget = rb->hasMoveRotation = false;
        if (!b->dynamic()) {
            if (moved) {
                BodyPose(b, step);
                b->tf->SetWorldFromPhysics(b->poseP, b->poseQ);
                b->syncedVersion = b->tf->Version();
            }
            continue;
        }
        if (!bb->isActive() && !moved) continue;
        // Angular speed limit.
        btVector3 w = bb->getAngularVelocity();
        float maxW = rb->maxAngularValue;
        // A limit of 7 with a spin of 14 halves the velocity and keeps its direction. A negative
        // limit switches the check off. The result is felt from the next step on.
        if (maxW >= 0 && w.length2() > maxW * maxW) bb->setAngularVelocity(w * (maxW / w.length()));
        // The transform keeps its last good pose when the simulation yields a non-finite one.
        if (!Finite(bb->getWorldTransform())) continue;
        BodyPose(b, step);
        WritePose(b, b->poseP, b->poseQ, step);
        b->syncedVersion = b->tf->Version();
    }
}

// For a compound body the contact's index is the child number, equal to the position in solids. A
// single shape, or an index out of range, gives the first solid; a body without any gives null.
ColliderImpl* WorldImpl::ColliderOf(const btCollisionObject* o, int index) const {
    const ObjInfo* i = InfoOf(o);
    if (!i) return nullptr;
    if (i->kind != ObjKind::Body) return i->collider;
    const BodyImpl* b = i->body;
    if (b->solids.empty()) return nullptr;
    if (b->usesCompound && index >= 0 && index < static_cast<int>(b->solids.size())) return b->solids[index];
    return b->solids[0];
}

namespace {
// Events are collected first and delivered later, because a listener may change the world whose
// contacts are still being read. Only Hit fills data.
struct PendingEvent {
    enum Kind { Enter, Exit, Hit } kind;
    Ref<Collider> self, other;
    Collision data;
};
} // namespace

// Compares the pairs touching now with those of the previous step. New ones give trigger-enter or
// collision events, vanished trigger pairs give exit events, and a solid contact that ends is
// dropped silently.
void WorldImpl::ScanContacts(float) {
    triggerScratch.clear();
    contactScratch.clear();
    std::vector<PendingEvent> events;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const ObjInfo* i0 = InfoOf(o0);
        const ObjInfo* i1 = InfoOf(o1);
        if (!i0 || !i1) continue;
        const bool trig = i0->kind == ObjKind::Trigger || i1->kind == ObjKind::Trigger;
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const float dist = pt.getDistance();
            // Negative distance means overlap, which a trigger requires. A gap of 0.005 therefore
            // counts as touching for two solids but not for a trigger.
            if (trig ? dist >= 0 : dist > kContactSlop) continue;
            ColliderImpl* c0 = ColliderOf(o0, pt.m_index0);
            ColliderImpl* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            PairKey key = MakeKey(c0, c1);
            if (trig) {
                // Two colliders can share several contact points; the first one that qualifies
                // settles the pair.
                if (triggerScratch.count(key)) continue;
                auto old = triggerPairs.find(key);
                if (old != triggerPairs.end()) {
                    triggerScratch.emplace(key, old->second);
                } else {
                    triggerScratch.emplace(key, TriggerPair{Ref<Collider>(c0->col), Ref<Collider>(c1->col)});
                    events.push_back({PendingEvent::Enter, Ref<Collider>(c0->col), Ref<Collider>(c1->col), {}});
                    events.push_back({PendingEvent::Enter, Ref<Collider>(c1->col), Ref<Collider>(c0->col), {}});
                }
            } else {
                if (contactScratch.count(key)) continue;
                contactScratch.emplace(key, 0);
                // The pair touched in the previous step too, so it is recorded as still touching
                // but raises nothing.
                if (contactPairs.count(key)) continue;
                // A new contact: both sides hear of it.
                BodyImpl* b0 = c0->attached;
                BodyImpl* b1 = c1->attached;
                Vec3 v0 = b0 ? b0->preVelocity : Vec3(0);
                Vec3 v1 = b1 ? b1->preVelocity : Vec3(0);
                Vec3 point = FromBt(pt.getPositionWorldOnB());
                Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
                // Relative velocity is the other side's minus one's own. A body falling at (0, -5,
                // 0) onto static ground is told (0, 5, 0), the ground hears (0, -5, 0), and both
                // get a speed of 5.
                Collision for0{c1->col, b1 ? b1->rb : nullptr, &c1->col->gameObject(), v1 - v0,
                               glm::length(v1 - v0), point, normal};
                Collision for1{c0->col, b0 ? b0->rb : nullptr, &c0->col->gameObject(), v0 - v1,
                               glm::length(v0 - v1), point, -normal};
                events.push_back({PendingEvent::Hit, Ref<Collider>(c0->col), Ref<Collider>(c1->col), for0});
                events.push_back({PendingEvent::Hit, Ref<Collider>(c1->col), Ref<Collider>(c0->col), for1});
            }
        }
    }
    // Pairs that ended this step.
    for (auto& [key, pair] : triggerPairs) {
        if (triggerScratch.count(key)) continue;
        events.push_back({PendingEvent::Exit, pair.a, pair.b, {}});
        events.push_back({PendingEvent::Exit, pair.b, pair.a, {}});
    }
    // Swapped before delivery, so that a listener which removes a collider edits the current
    // tables, and the check for Enter below looks at them.
    std::swap(triggerPairs, triggerScratch);
    std::swap(contactPairs, contactScratch);

    // Delivery: after the step, with every pointer checked again (a callback
    // may disable or destroy colliders that later events mention).
    for (auto& e : events) {
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other) continue;
        switch (e.kind) {
        case PendingEvent::Enter:
            if (!self->impl || !other->impl) continue;
            // An earlier listener may have ended this pair, and its partner then already got the
            // exit; an enter afterwards would arrive in the wrong order.
            if (!triggerPairs.count(MakeKey(self->impl, other->impl))) continue;
            ForEachListener(*self, [&](Behaviour& b) { b.OnTriggerEnter(*other); });
            break;
        case PendingEvent::Exit:
            // The other side may already be disabled, as leaving is still worth reporting then; it
            // only has to exist.
            if (!self->impl) continue;
            ForEachListener(*self, [&](Behaviour& b) { b.OnTriggerExit(*other); });
            break;
        case PendingEvent::Hit:
            if (!self->impl || !other->impl) continue;
            ForEachListener(*self, [&](Behaviour& b) { b.OnCollisionEnter(e.data); });
            break;
        }
    }
}

} // namespace engine::physics_detail
