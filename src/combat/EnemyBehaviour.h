#pragma once
// The zone's handle on one enemy: its wake-up delay and activation. What the
// enemy does when it wakes is bound to OnActivate by its prefab.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class EnemyHealth;
class EnemyZone;
class MoveToTarget;

class EnemyBehaviour : public engine::Behaviour {
public:
    engine::Ref<::MoveToTarget> MoveToTarget;
    engine::Ref<::EnemyHealth> EnemyHealth;
    float delay = 0;
    engine::Event<> OnActivate;
    engine::Ref<::EnemyZone> EnemyZone;
    bool IsActive = false;
    bool BlockTransformation = false;

    // Wakes after delay seconds of game time, unless dead by then.
    void Activate();
    void SetDelay(float d) { delay = d; }
    float GetDelay() const { return delay; }

    void OnDestroy() override;

private:
    int pendingCall = 0;
};
