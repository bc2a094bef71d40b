#pragma once
// Components attach behaviour and data to game objects. A Behaviour is a
// component the engine calls at fixed moments of the frame:
//   Awake (once, when created on an active object, or on its first activation)
//   OnEnable / OnDisable (whenever it becomes active-and-enabled or stops being so)
//   Start (once, before its first Update)
//   FixedUpdate (every physics step), Update (every frame), LateUpdate (after Update)
//   OnDestroy (once, when it or its object is destroyed)
// plus physics callbacks, which reach a behaviour even while it is disabled
// (physics reports to the object, not to the enabled set), and
// OnApplicationPause.
#include <string>
#include <typeindex>

#include "platform/core/Coroutine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;

// What a collision callback learns of the other body.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;
    Vec3 relativeVelocity{0};
    float relativeSpeed = 0;
    Vec3 point{0};
    Vec3 normal{0};
};

class Component : public Object {
public:
    ~Component() override;
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    const std::string& name() const;

    // Enabled flag; only behaviours react to it.
    bool enabled() const { return enabledFlag; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <typename T> T* GetComponent() const;
    template <typename T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T> T* GetComponentInParent() const;

    // Lifecycle, for every component (Behaviour adds the per-frame ones).
    // Awake runs once when the component first exists on an active object;
    // OnEnable/OnDisable whenever it becomes (or stops being) active and
    // enabled; OnDestroy once, when it or its object is destroyed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class BuildScope;
    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool destroyed = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool isBehaviour = false;

protected:
    void MarkBehaviour() { isBehaviour = true; }
};

class Behaviour : public Component {
public:
    Behaviour() { MarkBehaviour(); }
    ~Behaviour() override;

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // Timed routines owned by this behaviour; they stop when it is destroyed
    // or its object is deactivated.
    RoutineId StartCoroutine(Coroutine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

    // Set by the engine: whether Start has run.
    bool started = false;
    // Index in the world's update list, -1 when not in it.
    int updateSlot = -1;
};

} // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <typename T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <typename T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <typename T> T* Component::GetComponentInParent() const { return owner->GetComponentInParent<T>(); }
} // namespace engine
