/*
 * Ties a collider to the physics world and answers geometric questions about it. Shape changes
 * only set dirty flags on the collider, its attached body and the world, so bounds() keeps reading
 * the existing Bullet shape until a rebuild, while ClosestPoint works from the current fields and
 * transform for boxes, spheres and capsules.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

Collider::~Collider() {
    if (impl) PhysicsSystem::Get().Impl().RemoveCollider(this);
}

void Collider::OnEnable() {
    if (!impl) PhysicsSystem::Get().Impl().AddCollider(this);
}

void Collider::OnDisable() {
    if (impl) PhysicsSystem::Get().Impl().RemoveCollider(this);
}

void Collider::setIsTrigger(bool on) {
    if (trigger == on) return;
    trigger = on;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (!impl) return;
    impl->dirty = true;
    if (impl->attached) impl->attached->shapeDirty = true;
    PhysicsSystem::Get().Impl().structureDirty = true;
}

Rigidbody* Collider::attachedRigidbody() const {
    if (impl) return impl->attached ? impl->attached->rb : nullptr;
    // With no simulation entry to ask, the answer comes from the object hierarchy.
    return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
    Bounds b;
    b.center = transform().position();
    if (!impl || !impl->shape) return b;
    btVector3 lo, hi;
    impl->shape->getAabb(ToBt(impl->WorldCenter(), impl->WorldRotation()), lo, hi);
    Vec3 l = FromBt(lo), h = FromBt(hi);
    b.center = (l + h) * 0.5f;
    b.extents = glm::max((h - l) * 0.5f, Vec3(0));
    return b;
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    const Transform& t = transform();
    Vec3 s = glm::abs(t.lossyScale());
    if (auto* b = dynamic_cast<const BoxCollider*>(this)) {
        // Only position and rotation are undone, so local stays in world units and h must carry
        // the scale: size 2 at scale 3 gives h = 3.
        Vec3 local = glm::inverse(t.rotation()) * (p - t.TransformPoint(b->center()));
        Vec3 h = glm::abs(b->size()) * s * 0.5f;
        return t.TransformPoint(b->center()) + t.rotation() * glm::clamp(local, -h, h);
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(this)) {
        Vec3 c = t.TransformPoint(sp->center());
        float r = sp->radius() * std::max({s.x, s.y, s.z});
        Vec3 d = p - c;
        float l = glm::length(d);
        // The l <= r branch also catches p at the centre, where r / l would divide by zero.
        return l <= r ? p : c + d * (r / l);
    }
    if (auto* k = dynamic_cast<const CapsuleCollider*>(this)) {
        Vec3 c = t.TransformPoint(k->center());
        Vec3 axis(0);
        axis[k->direction()] = 1;
        axis = t.rotation() * axis;
        int d = k->direction();
        float r = k->radius() * (d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
        // Half the core segment without the caps: height 2 and radius 0.5 at scale 1 give 0.5. A
        // height below two radii clamps to 0, which leaves a sphere.
        float half = std::max(k->height() * s[d] * 0.5f - r, 0.0f);
        Vec3 q = c + axis * std::clamp(glm::dot(p - c, axis), -half, half);
        Vec3 dd = p - q;
        float l = glm::length(dd);
        return l <= r ? p : q + dd * (r / l);
    }
    return bounds().Contains(p) ? p : glm::clamp(p, bounds().min(), bounds().max());
}

} // namespace engine
