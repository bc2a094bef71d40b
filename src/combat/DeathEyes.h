#pragma once
// An enemy's eyes: at its death the living eyes go and the dead ones (the
// first child, crosses) appear.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

class EnemyHealth;

class DeathEyes : public engine::Behaviour {
public:
    engine::Ref<EnemyHealth> health;
    engine::Ref<engine::GameObject> eyes;

    void EnableEyes();
    void Start() override;
    void OnDestroy() override;
};
