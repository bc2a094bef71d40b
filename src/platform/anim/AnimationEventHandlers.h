#pragma once
// Where clip events land. Handlers are registered by event name on the
// object that carries the Animator (or LegacyAnimation); when a clip passes
// an event's time, every handler of that name runs, in registration order.
//
// A behaviour registers its routine when it wakes, giving itself as owner so
// that the handler is skipped once the behaviour is gone:
//
//     void Awake() override {
//         AnimationEventHandlers::For(gameObject())
//             .Add("OnShelban", [this] { OnShelban(); }, this);
//     }
//
// Handlers run whether or not the owner is enabled (an event is a message to
// the object, like physics callbacks). An event nobody handles is logged.
#include <functional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace engine {

class AnimationEventHandlers : public Component {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    // The handler list of an object, added on first use.
    static AnimationEventHandlers& For(GameObject& go);

    void Add(const std::string& eventName, Handler fn, const Object* owner = nullptr);
    void Add(const std::string& eventName, std::function<void()> fn, const Object* owner = nullptr);
    // Removes the handlers of that name registered by owner (all of that name when owner is null).
    void Remove(const std::string& eventName, const Object* owner = nullptr);

    // Runs the handlers of e.functionName; returns how many ran.
    int Dispatch(const AnimationEvent& e);

private:
    struct Entry {
        std::string name;
        Handler fn;
        bool owned = false;
        std::weak_ptr<LifeToken> owner;
        const Object* ownerPtr = nullptr;
    };
    std::vector<Entry> entries;
};

} // namespace engine
