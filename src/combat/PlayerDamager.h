#pragma once
// On animals and other biters: whether it may bite now. After a bite it
// rests for a second; it removes itself when its enemy dies.
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"

class PlayerDamager : public engine::Behaviour {
public:
    bool CanDamage = true;
    static constexpr float cooldown = 1.0f;

    void StartCooldown();
    void Start() override;
    void OnDestroy() override;

private:
    DelayCallManager::DelayCallData cooldownCall;
};
