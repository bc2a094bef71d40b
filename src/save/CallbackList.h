#pragma once
// A multicast list of callbacks for static services, on the engine's Event.
//
// Static services subscribe static functions; a function's address is its
// subscription key, so "remove, then add" leaves exactly one subscription no
// matter how often a service initialises. Callbacks that are not plain
// functions (lambdas, bound members) pass an explicit key.
//
// Removing or adding during an invocation is safe (see Event): a callback
// removed before its turn is not called, one added during the invocation
// waits for the next.
#include <cstdint>
#include <functional>

#include "platform/core/Event.h"

namespace Save {

template <class... Args>
class CallbackList {
public:
    using Callback = std::function<void(Args...)>;
    using Key = std::uintptr_t;

    void Add(void (*fn)(Args...)) { Add(KeyOf(fn), fn); }
    void Add(Key key, Callback fn) { event.Add(ListenerOf(key), std::move(fn)); }
    // Removes every subscription with this key.
    void Remove(void (*fn)(Args...)) { Remove(KeyOf(fn)); }
    void Remove(Key key) { event.RemoveAll(ListenerOf(key).owner); }
    void Clear() { event.Clear(); }
    size_t Count() const { return event.Count(); }
    bool Contains(void (*fn)(Args...)) const { return event.Contains(ListenerOf(KeyOf(fn))); }

    void Invoke(Args... args) { event.Invoke(args...); }
    // Calls each callback through wrap(callback), so a caller can isolate failures.
    template <class Wrap>
    void InvokeEach(Wrap&& wrap, Args... args) {
        event.InvokeEach(std::forward<Wrap>(wrap), args...);
    }

    static Key KeyOf(void (*fn)(Args...)) { return reinterpret_cast<Key>(fn); }

private:
    static engine::ListenerKey ListenerOf(Key key) { return {reinterpret_cast<const void*>(key), 0}; }
    engine::Event<Args...> event;
};

} // namespace Save
