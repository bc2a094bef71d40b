#pragma once
// The set of live, enabled components of one kind, kept by the components
// themselves (OnEnable adds, OnDisable and destruction remove), so the
// renderer walks only what can draw instead of every object in the world.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class Registry {
public:
    static void Add(T* t) {
        if (std::find(list().begin(), list().end(), t) == list().end()) list().push_back(t);
    }
    static void Remove(T* t) { std::erase(list(), t); }
    static const std::vector<T*>& All() { return list(); }

private:
    // Never destroyed: components may still unregister while the program's
    // statics are torn down (the world outlives this list otherwise).
    static std::vector<T*>& list() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};

} // namespace engine
