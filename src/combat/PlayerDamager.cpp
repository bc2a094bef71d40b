/*
 * Ties the biter to its EnemyHealth and times its rest: StartCooldown clears CanDamage, and a
 * delayed call sets it again one second later.
 */
#include "combat/PlayerDamager.h"

#include "combat/EnemyHealth.h"
#include "platform/core/GameObject.h"

using namespace engine;

void PlayerDamager::Start() {
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) {
        Ref<PlayerDamager> self(this);
        h->OnDeath.Add(this, [self] {
            if (PlayerDamager* d = self.Get()) GameObject::Destroy(d);
        });
    }
}

void PlayerDamager::OnDestroy() {
    // A rest may still be pending when the component goes, so its call is dropped here.
    cooldownCall.Cancel();
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) h->OnDeath.RemoveAll(this);
}

void PlayerDamager::StartCooldown() {
    CanDamage = false;
    Ref<PlayerDamager> self(this);
    cooldownCall = DelayCallManager::DelayCall(
        [self] {
            if (PlayerDamager* d = self.Get()) d->CanDamage = true;
        },
        cooldown, true);
}
