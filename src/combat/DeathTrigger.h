#pragma once
// The player's body for contact hits: an armed killer (a thrown object, a
// jetpack...) entering it costs one hit. Off while the rig travels.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider;
}
class ShelbanZone;
class MoveController;

class DeathTrigger : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> collider;
    engine::Ref<ShelbanZone> shelbanZone;

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<MoveController> mover;
};
