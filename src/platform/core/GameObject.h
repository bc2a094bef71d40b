#pragma once
// A game object: a name, an active flag, a layer, a Transform and a list of
// components. Objects are owned by the world (see World.h); game code holds
// raw pointers for the current frame and Ref<T> for anything that waits.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class Scene;

namespace detail {
// The offsets a cast found, by most-derived type: open addressing on the
// type's address, which a lookup hashes with one multiplication (the
// standard map divides by a prime and follows a list per lookup, and these
// lookups are most of a find by type).
class CastOffsets {
public:
    static constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX;
    std::ptrdiff_t Find(const std::type_info* type) const {
        for (size_t i = Slot(type);; i = (i + 1) & (slots.size() - 1)) {
            if (slots[i].type == type) return slots[i].offset;
            if (!slots[i].type) return kUnknown;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset) {
        if ((count + 1) * 2 > slots.size()) Grow();
        size_t i = Slot(type);
        while (slots[i].type) i = (i + 1) & (slots.size() - 1);
        slots[i] = {type, offset};
        ++count;
    }

private:
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    std::vector<Entry> slots = std::vector<Entry>(64);
    size_t count = 0;
    size_t Slot(const std::type_info* type) const {
        const uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 32) & (slots.size() - 1);
    }
    void Grow() {
        std::vector<Entry> old = std::move(slots);
        slots = std::vector<Entry>(old.size() * 2);
        count = 0;
        for (const Entry& e : old)
            if (e.type) Add(e.type, e.offset);
    }
};

// dynamic_cast<T*> for components, remembered per dynamic type: the place of
// a T inside an object of a given most-derived type never changes, so the
// first cast of each type is the real one and later ones add its offset.
// Component lookups run thousands of times a frame (finding objects by type),
// and the runtime's cast compares type names as strings.
template <typename T, typename C>
T* ComponentCast(C* c) {
    if (!c) return nullptr;
    constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    static CastOffsets known;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset = known.Find(type);
    if (offset == CastOffsets::kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotT;
        known.Add(type, offset);
    }
    if (offset == kNotT) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
} // namespace detail

// While a BuildScope is open, new components wait with Awake/OnEnable until
// the outermost scope closes; a factory can add all components of an object
// tree and set their fields before any of them wakes.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

class GameObject : public Object {
public:
    // Creates an object in the active scene (under parent when given).
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void setName(std::string n) { objectName = std::move(n); }
    Transform& transform() { return *transformPtr; }
    const Transform& transform() const { return *transformPtr; }

    // The object's own flag, and whether it and all its parents are active.
    bool activeSelf() const { return active; }
    bool activeInHierarchy() const { return activeHierarchy; }
    void SetActive(bool on);

    int layer() const { return layerIndex; }
    void setLayer(int l) { layerIndex = l; }

    // The scene this object belongs to (its root's scene).
    Scene* scene() const;

    // Components
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !IsComponentDestroyed(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components)
            if (auto* t = detail::ComponentCast<T>(c.get()); t && !IsComponentDestroyed(c.get())) out.push_back(t);
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth-first: self first, then children in order. Inactive objects are
    // skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transformPtr->Children())
            if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // Self first, then each parent upwards.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = transformPtr.get(); t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Destroys a component at the end of the frame.
    static void Destroy(Component* c);
    // Destroys an object (and its children) at the end of the frame, or after
    // delay seconds of game time.
    static void Destroy(GameObject* go, float delay = 0);
    // Destroys at once; for tools and tests, never during a physics callback.
    static void DestroyImmediate(GameObject* go);
    // Marks a root object to live in the persistent scene, surviving loads.
    static void DontDestroyOnLoad(GameObject* go);
    // Finds an active object by name in the loaded scenes.
    static GameObject* Find(const std::string& name);

    bool IsDestroying() const { return destroying; }

    // Copies a template: a function that builds an object. The copy is built
    // under parent at the given local pose, and its components' Awake/OnEnable
    // run after the whole copy is built (so factories can wire fields first).
    template <typename Builder>
    static GameObject* Spawn(Builder&& build, Transform* parent, const Vec3& localPos = Vec3(0),
                             const Quat& localRot = Quat(1, 0, 0, 0));

private:
    friend class Transform;
    friend class World;
    friend class Component;
    GameObject(std::string name);
    void Attach(std::unique_ptr<Component> c);
    static bool IsComponentDestroyed(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeHierarchy) return;
        GetComponents(out);
        for (Transform* c : transformPtr->Children()) c->gameObject().CollectInChildren(out, includeInactive);
    }

    std::string objectName;
    std::unique_ptr<Transform> transformPtr;
    std::vector<std::unique_ptr<Component>> components;
    bool active = true;
    bool activeHierarchy = true;
    bool destroying = false;
    size_t orderSlot = 0;  // index in the world's creation-order list
    int layerIndex = 0;
    Scene* ownScene = nullptr;  // meaningful for roots
};

} // namespace engine

namespace engine {
template <typename Builder>
GameObject* GameObject::Spawn(Builder&& build, Transform* parent, const Vec3& localPos, const Quat& localRot) {
    BuildScope scope;
    GameObject* go = build(parent);
    if (go) {
        if (parent && go->transform().parent() != parent) go->transform().SetParent(parent, false);
        go->transform().SetLocalPositionAndRotation(localPos, localRot);
    }
    return go;
}
} // namespace engine
