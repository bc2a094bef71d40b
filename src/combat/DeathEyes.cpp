/*
 * Swaps child objects when the EnemyHealth found among the parents raises OnDeath. The
 * subscription is keyed by this object, so OnDestroy can remove it from a health component that
 * may live longer.
 */
#include "combat/DeathEyes.h"

#include "combat/EnemyHealth.h"
#include "platform/core/GameObject.h"

using namespace engine;

void DeathEyes::Start() {
    health = gameObject().GetComponentInParent<EnemyHealth>();
    if (EnemyHealth* h = health.Get()) {
        Ref<DeathEyes> self(this);
        h->OnDeath.Add(this, [self] {
            if (DeathEyes* d = self.Get()) d->EnableEyes();
        });
    }
}

void DeathEyes::OnDestroy() {
    if (EnemyHealth* h = health.Get()) h->OnDeath.RemoveAll(this);
}

void DeathEyes::EnableEyes() {
    // Relies on the child order: index 0 must hold the dead eyes.
    if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(true);
    if (GameObject* e = eyes.Get()) e->SetActive(false);
}
