#include "props/PropTarget.h"

#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

namespace props {

bool OnEnemyLayer(const GameObject& go) { return go.layer() == Layers::Enemy || go.layer() == Layers::Animal; }

PropTarget Resolve(Collider& other) {
    PropTarget t;
    GameObject& go = other.gameObject();
    GameObject* holder = nullptr;
    if (OnEnemyLayer(go)) {
        // The body: its physics on the collider's object or on the body it belongs to.
        if (go.GetComponent<PhysicBase>()) holder = &go;
        else if (Rigidbody* rb = other.attachedRigidbody(); rb && rb->gameObject().GetComponent<PhysicBase>())
            holder = &rb->gameObject();
    }
    if (!holder) {
        // A limb: an object (or its body's object) with a joint, physics further up.
        Rigidbody* rb = other.attachedRigidbody();
        const bool jointed = go.GetComponent<CharacterJoint>() || (rb && rb->gameObject().GetComponent<CharacterJoint>());
        if (!jointed) return t;
        PhysicBase* p = (rb ? rb->gameObject() : go).GetComponentInParent<PhysicBase>();
        if (!p) return t;
        holder = &p->gameObject();
        t.limb = true;
    }
    t.physic = holder->GetComponent<PhysicBase>();
    t.health = holder->GetComponent<EnemyHealth>();
    t.enemy = dynamic_cast<EnemyPhysic*>(t.physic);
    return t;
}

bool IsFlyingEnemy(const PropTarget& t) {
    if (!t.physic || !t.physic->IsRagDoll) return false;
    return !(t.enemy && t.enemy->IgnoreTriggers);
}

} // namespace props
