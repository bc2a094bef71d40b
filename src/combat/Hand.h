#pragma once
// The player's hand. This first cut offers what the zones and the route call
// (fun gestures, the leg for door kicks); the combat subsystem grows the skins,
// the animator and the gameplay effects in place.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

enum class HandFunAnimationType { GoodJob = 0, RockNRoll = 1, Comeon = 2 };

namespace engine {
class Animator;
}

class Hand : public engine::Behaviour {
public:
    bool CanComeonAnimation = true;
    // The player's leg; doors play its kick.
    engine::Ref<engine::Animator> LegAnimator;

    static Hand* Instance();
    static void StartFunAnimation(HandFunAnimationType type);
    // One time in four: GoodJob or RockNRoll, equally likely.
    static void StartRandomFunAnimation();
    static void PlayComeonAnimation() { StartFunAnimation(HandFunAnimationType::Comeon); }

    // The last gesture asked for, and how many were asked (read by tests).
    HandFunAnimationType lastFun = HandFunAnimationType::GoodJob;
    int funCount = 0;

    void Awake() override { instance = this; }

private:
    static inline engine::Ref<Hand> instance;
};
