/*
 * Passes contact with an armed PlayerKiller on to the PlayerDeath among its parents. Start ties
 * the collider to the MoveController's travel events, so no contact is reported while the rig
 * moves, and OnDestroy removes those two subscriptions.
 */
#include "combat/DeathTrigger.h"

#include "combat/PlayerDeath.h"
#include "combat/PlayerKiller.h"
#include "diag/PlayStats.h"
#include "enemies/ThrowedObject.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "route/MoveController.h"

using namespace engine;

void DeathTrigger::Start() {
    MoveController* m = gameObject().GetComponentInParent<MoveController>();
    // Without a MoveController nothing switches the collider, which keeps the state it was given.
    if (!m) return;
    mover = m;
    Ref<DeathTrigger> self(this);
    m->OnStartMove.Add(this, [self] {
        if (DeathTrigger* t = self.Get())
            if (Collider* c = t->collider.Get()) c->setEnabled(false);
    });
    m->OnEndMove.Add(this, [self] {
        if (DeathTrigger* t = self.Get())
            if (Collider* c = t->collider.Get()) c->setEnabled(true);
    });
}

void DeathTrigger::OnDestroy() {
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.RemoveAll(this);
        m->OnEndMove.RemoveAll(this);
    }
}

void DeathTrigger::OnTriggerEnter(Collider& other) {
    PlayerKiller* killer = other.gameObject().GetComponent<PlayerKiller>();
    if (!killer || !killer->CanKill) return;
    // A thrown object costs one hit, however long it stays inside.
    if (other.gameObject().GetComponentInParent<ThrowedObject>()) {
        // Disarming the object makes the CanKill check above reject its next entry; other killers
        // stay armed and can hit again.
        killer->CanKill = false;
        PlayStats::Count("hitsFromObjects");
    }
    if (PlayerDeath* player = gameObject().GetComponentInParent<PlayerDeath>())
        player->OnDeath(other.gameObject().transform().position(), killer->enemyType, killer->KillerId);
}
