#pragma once
// The enemies: black stickmen and coloured men and women, each an
// eleven-part ragdoll (pelvis as the root, chest, head, upper and lower arms
// and legs) joined by character joints, animated by rigid-part clips (idle,
// walk, punch, talking, dancing, standing up), with dizziness stars, dead
// eyes and the grey look at death. MakeEnemy (Prefabs.h) builds them from a
// level's enemy data.
#include <memory>

#include "content/LevelData.h"

namespace engine {
class AnimatorController;
class GameObject;
class Transform;
}

namespace content {

// Height of an enemy's root (its pelvis) above the floor it stands on.
constexpr float kEnemyPelvisHeight = 0.95f;
// The walking enemy as the navigation mesh sees it: clearance kept from walls
// and from each other, head room, and the step it can climb.
constexpr float kEnemyAgentRadius = 0.3f;
constexpr float kEnemyAgentHeight = 1.8f;
constexpr float kEnemyAgentClimb = 0.4f;
// The shared animator controller of every enemy.
std::shared_ptr<const engine::AnimatorController> EnemyController();
// The ragdoll part names, root first (the animator's paths use them).
extern const char* const kEnemyParts[11];

engine::GameObject* MakeStickman(const EnemyData& enemy, engine::Transform* zone);
engine::GameObject* MakePerson(const EnemyData& enemy, engine::Transform* zone, bool woman);

} // namespace content
