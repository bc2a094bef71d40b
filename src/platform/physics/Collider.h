#pragma once
// Collision shapes. A collider belongs to the body of the nearest Rigidbody on
// its object or its ancestors (the body's compound shape), or is static when
// there is none. A trigger collider (isTrigger) does not collide; it reports
// OnTriggerEnter / OnTriggerExit instead.
//
// Callbacks (OnTriggerEnter/Exit, OnCollisionEnter) go to every Behaviour on
// the collider's object and, when different, on the object of its attached
// Rigidbody — enabled or not (physics reports to objects, not to the enabled
// set). They are delivered after the physics step, never from inside it, so a
// callback may destroy objects or switch colliders freely.
//
// Sizes are in the object's local units and scale with the transform's lossy
// scale. Static colliders and triggers pick up a change of scale at the next
// step; the solid parts of a body read their scale and their place relative
// to the body when its shape is built (enabling, or changing a shape
// parameter or isTrigger).
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderImpl;
struct WorldImpl;
}

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return trigger; }
    void setIsTrigger(bool on);

    // The body this collider belongs to, nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;

    // World-space bounding box (empty at the object's position while disabled).
    Bounds bounds() const;

    // Point on (or in) the collider closest to a world point.
    Vec3 ClosestPoint(const Vec3& worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    // Shape parameters changed: the simulation rebuilds the shape before the next step.
    void ShapeChanged();

private:
    friend struct physics_detail::ColliderImpl;
    friend struct physics_detail::WorldImpl;
    friend class PhysicsSystem;
    physics_detail::ColliderImpl* impl = nullptr;
    bool trigger = false;
};

class BoxCollider : public Collider {
public:
    Vec3 center() const { return centerValue; }
    void setCenter(const Vec3& c) { centerValue = c; ShapeChanged(); }
    Vec3 size() const { return sizeValue; }
    void setSize(const Vec3& s) { sizeValue = s; ShapeChanged(); }

private:
    Vec3 centerValue{0};
    Vec3 sizeValue{1};
};

class SphereCollider : public Collider {
public:
    Vec3 center() const { return centerValue; }
    void setCenter(const Vec3& c) { centerValue = c; ShapeChanged(); }
    float radius() const { return radiusValue; }
    void setRadius(float r) { radiusValue = r; ShapeChanged(); }

private:
    Vec3 centerValue{0};
    float radiusValue = 0.5f;
};

// A capsule along one local axis: direction 0 = X, 1 = Y (default), 2 = Z.
// height is the full length including both caps (at least 2 × radius).
class CapsuleCollider : public Collider {
public:
    Vec3 center() const { return centerValue; }
    void setCenter(const Vec3& c) { centerValue = c; ShapeChanged(); }
    float radius() const { return radiusValue; }
    void setRadius(float r) { radiusValue = r; ShapeChanged(); }
    float height() const { return heightValue; }
    void setHeight(float h) { heightValue = h; ShapeChanged(); }
    int direction() const { return directionValue; }
    void setDirection(int d) { directionValue = d < 0 || d > 2 ? 1 : d; ShapeChanged(); }

private:
    Vec3 centerValue{0};
    float radiusValue = 0.5f;
    float heightValue = 2;
    int directionValue = 1;
};

// A static triangle mesh in the object's local space (three indices per
// triangle). On a dynamic body it does not collide (as in most engines);
// use it for level geometry.
class MeshCollider : public Collider {
public:
    const std::vector<Vec3>& vertices() const { return verts; }
    const std::vector<uint32_t>& indices() const { return tris; }
    void SetMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
        verts = std::move(vertices);
        tris = std::move(indices);
        ShapeChanged();
    }

private:
    std::vector<Vec3> verts;
    std::vector<uint32_t> tris;
};

} // namespace engine
