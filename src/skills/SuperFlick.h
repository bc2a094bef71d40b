#pragma once
// Stand-in for the super flick skill until the skills arrive. It offers what
// the flick zone and the revive read and call: whether a super flick is
// running (never, for now), its two events, and SuperDuperFlick, which here
// strikes every living enemy of the current zone with an area strike from
// the player's position and reports done at once.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class SuperFlick : public engine::Behaviour {
public:
    bool IsSuperFlickNow = false;
    engine::Event<> OnSuperFlick;
    engine::Event<> OnSuperFlickStartUse;

    void SuperDuperFlick(std::function<void()> onSkillDone);
};
