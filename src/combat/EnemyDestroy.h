#pragma once
// Removes a dead enemy once it has been out of sight for two seconds; a
// body on screen is never removed.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

class EnemyBehaviour;
class EnemyHealth;
class EnemyLocation;

class EnemyDestroy : public engine::Behaviour {
public:
    bool cantDestroy = false;
    engine::Ref<EnemyHealth> enemyHealth;
    engine::Ref<EnemyLocation> enemyLocation;
    engine::Ref<EnemyBehaviour> enemyBehaviour;
    bool startDestroy = false;
    static constexpr float delay = 2.0f;
    engine::Event<EnemyBehaviour*> onDestroyEnemy;

    void Start() override;
    void Update() override;
};
