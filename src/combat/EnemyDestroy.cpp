/*
 * Watches for a dead enemy whose body is out of sight, then switches its object off after a delay.
 * Sight is tested again when the delay ends, and a visible body sends the wait back to Update.
 */
#include "combat/EnemyDestroy.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyLocation.h"
#include "flow/DelayCallManager.h"
#include "platform/core/GameObject.h"

using namespace engine;

void EnemyDestroy::Start() { enemyBehaviour = gameObject().GetComponent<EnemyBehaviour>(); }

void EnemyDestroy::Update() {
    if (cantDestroy || startDestroy) return;
    EnemyHealth* h = enemyHealth.Get();
    EnemyLocation* where = enemyLocation.Get();
    if (!h || !h->IsDeath() || !where || where->IsBodyInSight()) return;
    // Set before the call is queued, so Update doesn't queue another one every frame.
    startDestroy = true;
    Ref<EnemyDestroy> self(this);
    DelayCallManager::DelayCall(
        [self] {
            EnemyDestroy* d = self.Get();
            if (!d) return;
            EnemyLocation* loc = d->enemyLocation.Get();
            if (loc && loc->IsBodyInSight()) {
                d->startDestroy = false;  // back in view: start over
                return;
            }
            d->gameObject().SetActive(false);
        },
        delay, true);
}
