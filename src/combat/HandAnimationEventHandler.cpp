/*
 * Forwards two named animation events to the scene's zone objects: Awake registers the handlers,
 * Start finds the zones, and an event whose zone is absent does nothing.
 */
#include "combat/HandAnimationEventHandler.h"

#include "combat/ShelbanReadyZone.h"
#include "combat/ShelbanZone.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace engine;

void HandAnimationEventHandler::Awake() {
    auto& events = AnimationEventHandlers::For(gameObject());
    events.Add("OnShelban", [this] { OnShelban(); }, this);
    events.Add("OnEndShelbanReady", [this] { OnEndShelbanReady(); }, this);
}

void HandAnimationEventHandler::Start() {
    // The field is written only when the search succeeds, so a reference assigned beforehand
    // survives a failed one.
    if (ShelbanZone* z = FindObjectOfType<ShelbanZone>()) shelbanZone = z;
    if (ShelbanReadyZone* r = FindObjectOfType<ShelbanReadyZone>()) shelbanReadyZone = r;
}

void HandAnimationEventHandler::OnShelban() {
    if (ShelbanZone* z = shelbanZone.Get()) z->Shelban();
}

void HandAnimationEventHandler::OnEndShelbanReady() {
    if (ShelbanReadyZone* r = shelbanReadyZone.Get()) r->OnEndReady();
}
