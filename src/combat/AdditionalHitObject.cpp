/*
 * Turns this object's first collision with the Enemy layer into one step of the death chain
 * through ComboManager, and ignores later collisions.
 */
#include "combat/AdditionalHitObject.h"

#include "combat/ComboManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"

using namespace engine;

void AdditionalHitObject::OnCollisionEnter(const Collision& collision) {
    static const int enemyLayer = LayerMask::NameToLayer("Enemy");
    if (isWork || !collision.gameObject || collision.gameObject->layer() != enemyLayer) return;
    isWork = true;
    ComboManager::OnHitAdditionalEnemy();
}
