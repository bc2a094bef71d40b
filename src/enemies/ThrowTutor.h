#pragma once
// Turns one thrower into the lesson of flicking a thrown object back: while
// it runs the thrower's objects never cost a hit (the player's health is
// kept full), the aim is narrowed to ±10° so the object comes straight at
// the hand, the skill button cannot be pressed and the zone never clears
// itself for idleness. The first enemy death anywhere (normally the thrower,
// knocked over by its own object) ends all of that. A thrower of live
// chickens teaches the same lesson: its chickens never bite (they are
// flicked, not feared) and each toss fills the health bar again.
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
}
class EnemyThrower;
class ThrowedChicken;
class ThrowedObject;

class ThrowTutor : public engine::Behaviour {
public:
    engine::Ref<EnemyThrower> thrower;
    engine::Ref<engine::CanvasGroup> skillPanelCanvasGroup;

    static constexpr float tutorialYaw = 10;
    static constexpr float limitDelay = 0.2f;

    // Wired in place of the thrower's own Activate.
    void Activate();
    void OnThrow(ThrowedObject* throwedObject);
    void OnThrowChicken(ThrowedChicken* chicken);
    void EndTutorial();
    bool Running() const { return running; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    DelayCallManager::DelayCallData delayedLimits;
    bool running = false;
};
