/*
 * Stores each node's local pose and derives its world pose through the chain of parents. A setter
 * writes local values and calls MarkDirty, which takes a new version number and marks the cached
 * matrices below as stale; the next localToWorldMatrix() rebuilds them from the parent down. World
 * setters first convert into the parent's space, then follow the same path. SetParent relinks the
 * node, optionally recomputes its local pose, and passes the new parent's active state on to the
 * game object.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

Transform::Transform(GameObject& o, std::shared_ptr<LifeToken> life) : Object(std::move(life)), owner(o) {}

Transform::~Transform() = default;

void Transform::MarkDirty() {
    // Comes before the early return, because a second change made while the matrix is still stale
    // must also show in Version().
    version = ++versionCounter;
    if (dirty) return;  // its children are dirty already
    dirty = true;
    for (Transform* c : children) c->MarkMatrixDirty();
}

// Leaves version alone: descendants see the change through Version(), which walks up to the
// transform that moved.
void Transform::MarkMatrixDirty() {
    if (dirty) return;
    dirty = true;
    for (Transform* c : children) c->MarkMatrixDirty();
}

uint64_t Transform::Version() const {
    // Own changes and parents' all draw from one rising counter, so the
    // newest along the chain changes whenever any of them does.
    uint64_t v = version;
    for (const Transform* t = parentT; t; t = t->parentT) v = std::max(v, t->version);
    return v;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty) {
        // Translation * rotation * scale, written out: the rotation's columns
        // scaled, the position as the last column (the same numbers the three
        // matrix products give, without their 128 multiplications).
        const glm::mat3 r = glm::mat3_cast(localRot);
        Mat4 local(Vec4(r[0] * localScl.x, 0), Vec4(r[1] * localScl.y, 0), Vec4(r[2] * localScl.z, 0), Vec4(localPos, 1));
        // Reading the parent's matrix cleans the parents first, so a clean transform never sits
        // below a dirty one, which the early stop in MarkDirty relies on.
        worldMatrix = parentT ? parentT->localToWorldMatrix() * local : local;
        dirty = false;
    }
    return worldMatrix;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPos = p;
    MarkDirty();
}
void Transform::setLocalRotation(const Quat& q) {
    localRot = glm::normalize(q);
    MarkDirty();
}
void Transform::setLocalScale(const Vec3& s) {
    localScl = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPos = p;
    localRot = glm::normalize(q);
    MarkDirty();
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    Quat q = localRot;
    // Multiplies the local rotations instead of reading the matrix, whose columns also carry
    // scale.
    for (const Transform* t = parentT; t; t = t->parentT) q = t->localRot * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScl;
    // Multiplies per axis and ignores rotation, so it is only approximate under a turned child:
    // with parent scale (2,1,1) and a child yawed 90 degrees, this says x is doubled although the
    // child's z is what stretches.
    for (const Transform* t = parentT; t; t = t->parentT) s *= t->localScl;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    localPos = parentT ? parentT->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(const Quat& q) {
    localRot = glm::normalize(parentT ? glm::inverse(parentT->rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parentT) {
        localPos = parentT->InverseTransformPoint(p);
        localRot = glm::normalize(glm::inverse(parentT->rotation()) * q);
    } else {
        localPos = p;
        localRot = glm::normalize(q);
    }
    MarkDirty();
}

void Transform::SetWorldFromPhysics(const Vec3& p, const Quat& q) {
    SetPositionAndRotation(p, q);
    // Read after the write, so the stored number already includes this change and a later
    // difference means something else moved the transform.
    lastPhysicsVersion = Version();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const {
    // Needs a matrix that can be inverted, so no scale along the chain may be zero.
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}
// w = 0 drops the position but keeps rotation and scale; TransformDirection applies rotation
// alone.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 d = target - position();
    if (glm::length(d) < 1e-6f) return;
    setRotation(LookRotation(d, worldUp));
}

void Transform::Translate(const Vec3& d, bool worldSpace) {
    if (worldSpace)
        setPosition(position() + d);
    else
        setPosition(position() + rotation() * d);
}

void Transform::Rotate(const Vec3& e, bool worldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the transform's own
    // axes.
    Quat r = EulerToQuat(e);
    if (worldSpace)
        setRotation(r * rotation());
    else
        setLocalRotation(localRot * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = AngleAxis(degrees, axis);
    // Orbits the position, then turns the object by the same r so it keeps its side to the point:
    // (0,0,5) about the origin, 90 degrees around up, goes to (5,0,0).
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parentT) {
        // Roots: order among the roots of the same scene.
        int i = 0;
        for (GameObject* go : World::Get().Objects()) {
            if (!go) continue;
            if (&go->transform() == this) return i;
            if (!go->transform().parent() && go->scene() == owner.scene()) ++i;
        }
        return 0;
    }
    auto it = std::find(parentT->children.begin(), parentT->children.end(), this);
    return static_cast<int>(it - parentT->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentT) return;
    auto& v = parentT->children;
    v.erase(std::find(v.begin(), v.end(), this));
    // The index counts places after removal: in A, B, C, moving A to 1 gives B, A, C. Clamping
    // also lets SetAsLastSibling pass a huge index.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentT) t = t->parentT;
    return t;
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children) {
        if (c->owner.name() != head) continue;
        if (slash == std::string::npos) return c;
        // When the rest of the path fails here, the loop goes on to later siblings with the same
        // name.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

// A transform counts as its own child, so SetParent also refuses to make it its own parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentT)
        if (t == other) return true;
    return false;
}

void Transform::RemoveChild(Transform* c) {
    // From the back: a parent destroys its children last first, so this is O(1) then.
    auto it = std::find(children.rbegin(), children.rend(), c);
    // base() of a reverse iterator points one past its element, so next() is needed to erase c
    // itself.
    if (it != children.rend()) children.erase(std::next(it).base());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentT) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose and scene are read before relinking, while they still come from the old
    // parents.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Scene* oldScene = owner.scene();
    if (parentT) parentT->RemoveChild(this);
    parentT = newParent;
    if (parentT) parentT->children.push_back(this);
    else owner.ownScene = oldScene ? oldScene : World::Get().ActiveScene();
    if (worldPositionStays) {
        if (parentT) {
            localPos = parentT->InverseTransformPoint(wp);
            localRot = glm::normalize(glm::inverse(parentT->rotation()) * wr);
            Vec3 ps = parentT->lossyScale();
            // Divides out the parent's scale, so world 6 under parent 2 becomes local 3; on a zero
            // axis the world value is kept.
            localScl = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                            ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPos = wp;
            localRot = wr;
            localScl = ws;
        }
    }
    // Needed even when the local pose is kept: position() above left this matrix clean, and it was
    // built from the old parent.
    MarkDirty();
    bool parentActive = parentT ? parentT->owner.activeInHierarchy() : true;
    owner.UpdateActiveInHierarchy(parentActive);
}

} // namespace engine
