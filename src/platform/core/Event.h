#pragma once
// Multicast callback lists: the game's coupling between services and
// behaviours. Listeners run in subscription order. Removing a listener (or
// clearing the list) while the event is being raised is safe: a removed
// listener that has not run yet is skipped; a listener added during a raise
// runs from the next raise on.
//
// A listener may carry a key (its owner's address and an optional tag) so that
// it can be removed again; services that may initialise twice call AddUnique,
// which removes the keyed routine before adding it, so nothing runs twice.
//
// A listener that throws does not break the raise: the failure is logged, the
// remaining listeners still run and the event stays usable.
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/app/Log.h"

namespace engine {

struct ListenerKey {
    const void* owner = nullptr;
    int tag = 0;
    bool operator==(const ListenerKey&) const = default;
};

template <typename... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    // Adds an anonymous listener; returns a key that removes it.
    ListenerKey Add(Fn fn) {
        ListenerKey key{&anonymousOwner, ++anonymousCounter};
        Add(key, std::move(fn));
        return key;
    }
    // Adds a keyed listener (duplicates allowed, as with any multicast list).
    void Add(ListenerKey key, Fn fn) {
        if (fn) listeners.push_back(Entry{key, std::move(fn), true});
    }
    void Add(const void* owner, Fn fn) { Add(ListenerKey{owner, 0}, std::move(fn)); }
    // Adds a keyed listener ahead of those already subscribed: for one whose
    // work must be done before theirs (what it does changes what they see).
    // Added during a raise it goes last like any other, so the raise in
    // progress neither skips nor repeats a listener.
    void AddFirst(const void* owner, Fn fn) {
        if (!fn) return;
        Entry entry{ListenerKey{owner, 0}, std::move(fn), true};
        if (raising > 0)
            listeners.push_back(std::move(entry));
        else
            listeners.insert(listeners.begin(), std::move(entry));
    }
    // Removes the routine with this key first, so it is subscribed once.
    void AddUnique(ListenerKey key, Fn fn) {
        Remove(key);
        Add(key, std::move(fn));
    }
    void AddUnique(const void* owner, Fn fn) { AddUnique(ListenerKey{owner, 0}, std::move(fn)); }

    // Removes the most recently added listener with this key; false if none.
    bool Remove(ListenerKey key) {
        for (size_t i = listeners.size(); i-- > 0;) {
            if (listeners[i].alive && listeners[i].key == key) {
                Kill(i);
                return true;
            }
        }
        return false;
    }
    bool Remove(const void* owner) { return Remove(ListenerKey{owner, 0}); }
    // Removes every listener of this owner, whatever its tag.
    void RemoveAll(const void* owner) {
        for (auto& l : listeners)
            if (l.alive && l.key.owner == owner) MarkDead(l);
        if (raising == 0 && dead > 0) Compact();
    }

    void Clear() {
        for (auto& l : listeners)
            if (l.alive) MarkDead(l);
        if (raising == 0 && dead > 0) Compact();
    }

    bool Contains(ListenerKey key) const {
        for (auto& l : listeners)
            if (l.alive && l.key == key) return true;
        return false;
    }

    bool Empty() const {
        for (auto& l : listeners)
            if (l.alive) return false;
        return true;
    }
    // The keys of the listeners, in the order they run.
    std::vector<ListenerKey> Keys() const {
        std::vector<ListenerKey> keys;
        for (auto& l : listeners)
            if (l.alive) keys.push_back(l.key);
        return keys;
    }
    // True while a raise of this event is in progress.
    bool Raising() const { return raising > 0; }
    size_t Count() const {
        size_t n = 0;
        for (auto& l : listeners) n += l.alive ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        InvokeEach([](auto&& call) { call(); }, args...);
    }
    void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

    // Like Invoke, but each listener is called through wrap(call), so the
    // caller can isolate failures (call is a no-argument callable).
    template <typename Wrap>
    void InvokeEach(Wrap&& wrap, Args... args) {
        RaiseScope scope(*this);
        const size_t n = listeners.size();
        for (size_t i = 0; i < n; ++i) {
            if (!listeners[i].alive) continue;
            // Copy: the listener may clear this event, which would destroy the function.
            Fn fn = listeners[i].fn;
            try {
                wrap([&] { fn(args...); });
            } catch (const std::exception& e) {
                FLICK_LOG("event listener failed: " << e.what());
            } catch (...) {
                FLICK_LOG("event listener failed with an unknown exception");
            }
        }
    }

private:
    // Counts a raise in progress and, when the outermost one ends, drops the
    // listeners removed during it.
    struct RaiseScope {
        Event& event;
        explicit RaiseScope(Event& e) : event(e) { ++event.raising; }
        ~RaiseScope() {
            if (--event.raising == 0 && event.dead > 0) event.Compact();
        }
    };
    struct Entry {
        ListenerKey key;
        Fn fn;
        bool alive;
    };
    void MarkDead(Entry& e) {
        e.alive = false;
        ++dead;
    }
    void Kill(size_t i) {
        if (!listeners[i].alive) return;
        MarkDead(listeners[i]);
        if (raising == 0) Compact();
    }
    void Compact() {
        std::erase_if(listeners, [](const Entry& e) { return !e.alive; });
        dead = 0;
    }

    std::vector<Entry> listeners;
    int raising = 0;
    size_t dead = 0;
    static inline char anonymousOwner = 0;
    static inline int anonymousCounter = 0;
};

} // namespace engine
