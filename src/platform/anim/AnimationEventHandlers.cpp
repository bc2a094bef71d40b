/*
 * Keeps named handlers on a game object and calls those whose name matches an animation event. An
 * entry may be tied to an owner, and Dispatch passes over it once that owner is no longer alive.
 */
#include "platform/anim/AnimationEventHandlers.h"

#include "platform/app/Log.h"
#include "platform/core/GameObject.h"

namespace engine {

AnimationEventHandlers& AnimationEventHandlers::For(GameObject& go) {
    if (auto* h = go.GetComponent<AnimationEventHandlers>()) return *h;
    return *go.AddComponent<AnimationEventHandlers>();
}

void AnimationEventHandlers::Add(const std::string& name, Handler fn, const Object* owner) {
    Entry e;
    e.name = name;
    e.fn = std::move(fn);
    // Tells an entry without an owner from one whose owner is gone, as lock() gives null for both.
    e.owned = owner != nullptr;
    if (owner) e.owner = owner->Life();
    e.ownerPtr = owner;
    entries.push_back(std::move(e));
}

void AnimationEventHandlers::Add(const std::string& name, std::function<void()> fn, const Object* owner) {
    Add(name, Handler([f = std::move(fn)](const AnimationEvent&) { f(); }), owner);
}

void AnimationEventHandlers::Remove(const std::string& name, const Object* owner) {
    // Without an owner given, every handler of that name goes.
    std::erase_if(entries, [&](const Entry& e) { return e.name == name && (!owner || e.ownerPtr == owner); });
}

int AnimationEventHandlers::Dispatch(const AnimationEvent& ev) {
    // Copy: a handler may register or remove handlers.
    std::vector<Entry> run;
    for (const Entry& e : entries)
        if (e.name == ev.functionName) run.push_back(e);
    int n = 0;
    for (const Entry& e : run) {
        if (e.owned) {
            // Checked right before each call, because an earlier handler may have ended this
            // owner's life.
            auto life = e.owner.lock();
            if (!life || !life->alive) continue;
        }
        if (e.fn) {
            e.fn(ev);
            ++n;
        }
    }
    // Drops dead owners' entries under all names, not just this event's.
    std::erase_if(entries, [](const Entry& e) {
        if (!e.owned) return false;
        auto life = e.owner.lock();
        return !life || !life->alive;
    });
    return n;
}

} // namespace engine
