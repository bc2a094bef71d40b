#pragma once
// The special enemies built on the common figure: throwers (with their
// throwable objects), jetpack stickmen and the army boss. MakeEnemy (Prefabs.h) picks them by kind.
#include "content/LevelData.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// A throwable object of that kind ("Bottle", "Brick", "Barrel") under parent, held (kinematic, collider off).
engine::GameObject* MakeThrowObject(const std::string& kind, engine::Transform* parent);
engine::GameObject* MakeThrower(const EnemyData& enemy, engine::Transform* zone);
// A stickman with a jetpack: hovers until its zone wakes it, rockets away when knocked.
engine::GameObject* MakeJetpack(const EnemyData& enemy, engine::Transform* zone);
// The army boss: a big general who sends the rest of its zone at the player in waves.
engine::GameObject* MakeArmyBoss(const EnemyData& enemy, engine::Transform* zone);

} // namespace content
