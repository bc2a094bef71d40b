#pragma once
// A physical push button placed in a level: anything that touches its trigger
// presses it, once. It clicks, plays its push animation and, after its delay
// in game time, raises its action; it may then drop as a heavy body.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Collider;
} // namespace engine

class LevelActionButton : public engine::Behaviour {
public:
    std::string clickSound;
    float actionDelay = 0;
    engine::Event<> action;
    bool needDownAnimation = false;
    engine::Ref<engine::Animator> pushAnimation;
    bool activated = false;

    static constexpr float dropMass = 100.0f;

    void Activate();
    void OnTriggerEnter(engine::Collider& other) override;
};
