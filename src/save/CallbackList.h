#pragma once
// A multicast list of callbacks, invoked in subscription order.
//
// Static services subscribe static functions; a function's address is its
// subscription key, so "remove, then add" leaves exactly one subscription no
// matter how often a service initialises. Callbacks that are not plain
// functions (lambdas, bound members) pass an explicit key.
//
// Removing or adding during an invocation is safe: a callback removed before
// its turn is not called, one added during the invocation waits for the next.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Save {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Key = std::uintptr_t;

    void Add(void (*fn)(Args...)) { Add(KeyOf(fn), fn); }
    void Add(Key key, Callback fn) { entries.push_back(std::make_shared<Entry>(Entry{key, std::move(fn), true})); }
    // Removes every subscription with this key.
    void Remove(void (*fn)(Args...)) { Remove(KeyOf(fn)); }
    void Remove(Key key) {
        for (auto& e : entries)
            if (e->key == key) e->alive = false;
        std::erase_if(entries, [](const auto& e) { return !e->alive; });
    }
    void Clear() {
        for (auto& e : entries) e->alive = false;
        entries.clear();
    }
    size_t Count() const { return entries.size(); }
    bool Contains(void (*fn)(Args...)) const {
        return std::any_of(entries.begin(), entries.end(), [&](const auto& e) { return e->key == KeyOf(fn); });
    }

    void Invoke(Args... args) const {
        if (entries.empty()) return;
        auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e->alive) e->fn(args...);
    }
    // Calls each callback through wrap(callback), so a caller can isolate failures.
    template <class Wrap>
    void InvokeEach(Wrap&& wrap, Args... args) const {
        if (entries.empty()) return;
        auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e->alive) wrap([&] { e->fn(args...); });
    }

    static Key KeyOf(void (*fn)(Args...)) { return reinterpret_cast<Key>(fn); }

private:
    struct Entry {
        Key key;
        Callback fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries;
};

} // namespace Save
