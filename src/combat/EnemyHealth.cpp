#include "combat/EnemyHealth.h"

void EnemyHealth::Death() {
    if (isDeath) return;
    isDeath = true;
    OnDeath.Invoke();
    OnSomeDeath.Invoke();
}
