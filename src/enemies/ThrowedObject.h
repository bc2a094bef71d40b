#pragma once
// Stand-in for an object an enemy throws at the player, until the throwers
// are built: what the flick zone, the enemy physics and the player's death
// trigger read of it. ThrowBack here only arms it against enemies and
// disarms it against the player, and sends it back the way it came.
#include <string>

#include "combat/PlayerKiller.h"
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

class ThrowedObject : public engine::Behaviour {
public:
    bool IsCanHit = false;
    std::string ThrowSound = "ThrowHit";

    PlayerKiller* Killer() const { return gameObject().GetComponent<PlayerKiller>(); }
    void ThrowBack() {
        IsCanHit = true;
        if (PlayerKiller* k = Killer()) k->CanKill = false;
        if (auto* rb = gameObject().GetComponent<engine::Rigidbody>()) rb->setVelocity(-rb->velocity());
    }
};
