#pragma once
// Relays the hand's clip events to flick resolution: the impact of
// "ShelbanHit" (OnShelban) and the end of the wind-up "ShelbanReady"
// (OnEndShelbanReady). Sits on each skin's animated object.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class ShelbanZone;
class ShelbanReadyZone;

class HandAnimationEventHandler : public engine::Behaviour {
public:
    engine::Ref<ShelbanZone> shelbanZone;
    engine::Ref<ShelbanReadyZone> shelbanReadyZone;

    void OnShelban();
    void OnEndShelbanReady();

    void Awake() override;
    void Start() override;
};
