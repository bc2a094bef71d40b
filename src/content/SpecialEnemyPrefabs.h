#pragma once
// The special enemies built on the common figure: throwers (with their
// throwable objects). MakeEnemy (Prefabs.h) picks them by kind.
#include "content/LevelData.h"

namespace engine {
class GameObject;
class Transform;
}

namespace content {

// A throwable object of that kind ("Bottle", "Brick", "Barrel") under parent, held (kinematic, collider off).
engine::GameObject* MakeThrowObject(const std::string& kind, engine::Transform* parent);
engine::GameObject* MakeThrower(const EnemyData& enemy, engine::Transform* zone);

} // namespace content
