#pragma once
// One group of enemies along the route. Stand-in until the combat subsystem
// arrives: the zone index and the lookup of the zone the player is in, which
// the level flow records when the player dies; the combat code will grow
// this class in place.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class EnemyZone : public engine::Behaviour {
public:
    int ZoneIndex = 0;
    // The zone the player is in (the last one activated), or nullptr.
    static EnemyZone* GetCurrentZone() { return currentZone.Get(); }
    static void SetCurrentZone(EnemyZone* zone) { currentZone = zone; }

private:
    static inline engine::Ref<EnemyZone> currentZone;
};
