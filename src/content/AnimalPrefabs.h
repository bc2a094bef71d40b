#pragma once
// The animals: a chicken and a sheep, built of rounded primitives in the
// game's flat bright style and kept chunky so that they read at a distance
// (a white body, a red comb and orange beak and legs; a woolly cloud on
// dark legs). Each is one kinematic body on the "Animal" layer with the
// animal behaviours (ChickenPhysic, ChickenJump, PlayerDamager, EnemyHealth,
// MoveToTarget, EnemyBehaviour), an animator with idle, walk and jump clips
// (the bool "Jump"), and a death pose (stiff legs, crossed eyes) with a
// burst of feathers or wool. Also the smoke puff of a transformation and the
// chicken a thrower tosses.
#include "content/LevelData.h"

namespace engine {
class GameObject;
class Transform;
}
class ThrowedChicken;

namespace content {

enum class AnimalKind { Chicken, Sheep };

// Height of an animal's root (the middle of its body) above the floor.
constexpr float kChickenRootHeight = 0.34f;
constexpr float kSheepRootHeight = 0.5f;

// An animal of the level's zone, standing on the floor at the data's position.
engine::GameObject* MakeAnimal(AnimalKind kind, const EnemyData& enemy, engine::Transform* zone);
// A fresh animal at its parent's origin (the transformation's template).
engine::GameObject* MakeAnimalTemplate(AnimalKind kind, engine::Transform* parent);
// The smoke puff of one transformation, playing at a world point.
engine::GameObject* MakeSmokePuff(const engine::Vec3& at);

// A chicken thrown by a thrower from `start` (its hand) to land at `landing`
// in front of it, on an arc of `angleDegrees`; it stands up facing `target`
// (the player rig) and joins the current zone. Parented under `zone` (the
// thrower's zone object) when given.
ThrowedChicken* SpawnThrowedChicken(const engine::Vec3& start, const engine::Vec3& landing, float angleDegrees,
                                    engine::Transform* source, engine::Transform* target, engine::Transform* zone);
// The look of a chicken held in a thrower's hand (meshes only: no body, no
// enemy); the thrower swaps it for a live one from SpawnThrowedChicken at the release.
engine::GameObject* MakeHeldChicken(engine::Transform* hand);
// The same with the thrower's own toss: 2 ahead, 1 up, up to 1 to a side.
ThrowedChicken* SpawnThrowedChicken(const engine::Vec3& start, engine::Transform* source, engine::Transform* target,
                                    engine::Transform* zone);

} // namespace content
