#pragma once
// Base of everything that lives in a scene (game objects and components) and
// the weak reference used by anything that waits: deferred calls, tweens,
// stored targets. A Ref knows whether its object still exists, so a delayed
// action whose owner was destroyed can do nothing instead of touching freed
// memory.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared liveness flag: the object clears it when it is destroyed; references
// keep the flag (not the object) alive.
struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object() : life(std::make_shared<LifeToken>()) {}
    virtual ~Object() { life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Life() const { return life; }
    bool IsAlive() const { return life->alive; }
    uint64_t InstanceId() const { return reinterpret_cast<uintptr_t>(life.get()); }

protected:
    // Used by Transform, which lives and dies with its game object.
    explicit Object(std::shared_ptr<LifeToken> shared) : life(std::move(shared)) {}
    void MarkDead() { life->alive = false; }

private:
    std::shared_ptr<LifeToken> life;
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr(p), life(p ? p->Life() : nullptr) {}
    template <typename U>
    Ref(const Ref<U>& o) : ptr(o.Raw()), life(o.Token()) {}

    // The object, or nullptr once it has been destroyed.
    T* Get() const { return (life && life->alive) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Alive() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { ptr = nullptr; life.reset(); }

    T* Raw() const { return ptr; }
    const std::shared_ptr<LifeToken>& Token() const { return life; }

private:
    T* ptr = nullptr;
    std::shared_ptr<LifeToken> life;
};

template <typename T>
Ref<T> MakeRef(T* p) { return Ref<T>(p); }

} // namespace engine
