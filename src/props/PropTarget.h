#pragma once
// What a prop's trigger volume sees when something enters it. A flicked
// enemy reaches a prop through one of its colliders: the root's shape (the
// body, whose physics and health sit on the body's own object) or a limb
// (an object with a character joint, whose physics and health sit on the
// nearest ancestor that has them). Both resolve to the same enemy here, so
// every prop applies one rule to "an enemy flying into it".
namespace engine {
class Collider;
class GameObject;
}
class PhysicBase;
class EnemyHealth;
class EnemyPhysic;

namespace props {

struct PropTarget {
    PhysicBase* physic = nullptr;  // null: not an enemy or animal
    EnemyHealth* health = nullptr;
    EnemyPhysic* enemy = nullptr;  // the physic as an enemy ragdoll, when it is one
    bool limb = false;             // reached through a limb's joint rather than the body
};

// Whether the object is on the "Enemy" or the "Animal" layer.
bool OnEnemyLayer(const engine::GameObject& go);
// Resolves the collider to the enemy it belongs to (see the file comment).
PropTarget Resolve(engine::Collider& other);
// A flying enemy that props react to: a ragdoll, not marked to ignore triggers.
bool IsFlyingEnemy(const PropTarget& t);

} // namespace props
