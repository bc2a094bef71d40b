#pragma once
// Position, rotation and scale of a game object, and its place in the
// parent/child hierarchy. Local values are stored; world values are derived
// and cached until the transform or one of its parents changes.
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject& owner, std::shared_ptr<LifeToken> life);
    ~Transform() override;

    GameObject& gameObject() const { return owner; }

    // Hierarchy
    Transform* parent() const { return parentT; }
    // Reparents. worldPositionStays keeps the world pose, else the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Transform* root();
    // Direct or nested child by name ("a/b" walks a path of direct children).
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    // Moves this transform to the root of its scene, keeping the world pose.
    void DetachToRoot() { SetParent(nullptr, true); }

    // Local pose
    const Vec3& localPosition() const { return localPos; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRot; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScl; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return QuatToEuler(localRot); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(EulerToQuat(e)); }

    // World pose
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void setEulerAngles(const Vec3& e) { setRotation(EulerToQuat(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(const Vec3& p, const Quat& q);
    void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vectors::forward; }
    Vec3 right() const { return rotation() * Vectors::right; }
    Vec3 up() const { return rotation() * Vectors::up; }
    void setForward(const Vec3& f) { setRotation(LookRotation(f, Vectors::up)); }

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const;

    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vectors::up);
    void LookAt(const Transform& target, const Vec3& worldUp = Vectors::up) { LookAt(target.position(), worldUp); }
    void Translate(const Vec3& d, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);

    // Changes on every change of this transform or a parent; physics and
    // rendering use it to see whether a pose moved since they last looked.
    // It is the newest own change along the chain of parents, so a change
    // costs the same whatever hangs below (a rig carries the hand with all
    // its skins) and a reader pays one step per parent.
    uint64_t Version() const;
    // Called when this transform changed because a physics body moved it, so
    // the body does not treat its own write as a teleport.
    void SetWorldFromPhysics(const Vec3& p, const Quat& q);
    uint64_t lastPhysicsVersion = 0;

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void MarkMatrixDirty();
    void RemoveChild(Transform* c);

    GameObject& owner;
    Transform* parentT = nullptr;
    std::vector<Transform*> children;
    Vec3 localPos{0};
    Quat localRot{1, 0, 0, 0};
    Vec3 localScl{1};
    mutable Mat4 worldMatrix{1};
    // World matrix stale. A dirty transform has only dirty children (reading
    // a child's matrix reads its parents' first), so marking stops at the
    // first one already dirty.
    mutable bool dirty = true;
    uint64_t version = 1;  // this transform's own last change
    static inline uint64_t versionCounter = 1;
};

} // namespace engine
