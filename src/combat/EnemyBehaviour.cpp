/*
 * Delays an enemy's wake-up through DelayCallManager, then sets IsActive and raises OnActivate.
 * Death is tested when the delay ends, so an enemy killed while waiting never wakes.
 */
#include "combat/EnemyBehaviour.h"

#include "combat/EnemyHealth.h"
#include "flow/DelayCallManager.h"

using namespace engine;

void EnemyBehaviour::Activate() {
    Ref<EnemyBehaviour> self(this);
    pendingCall = DelayCallManager::DelayCall(
                      [self] {
                          EnemyBehaviour* e = self.Get();
                          if (!e) return;
                          ::EnemyHealth* h = e->EnemyHealth.Get();
                          if (h && h->IsDeath()) return;
                          // Active first: what waking starts (the walk) checks it.
                          e->IsActive = true;
                          e->OnActivate.Invoke();
                      },
                      delay, true)
                      .Id();
}

void EnemyBehaviour::OnDestroy() {
    // Drops a wake-up still waiting when the enemy is destroyed; zero means Activate was never
    // called.
    if (pendingCall) DelayCallManager::Cancel(pendingCall);
}
