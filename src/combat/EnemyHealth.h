#pragma once
// An enemy's hit points and death. This first cut carries the death state and
// its events (what zones and the route need); the combat subsystem adds the
// strikes, grey-out and falling death in place.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

class EnemyHealth : public engine::Behaviour {
public:
    float ShelbanHitCount = 1;
    engine::Event<> OnDeath;
    static inline engine::Event<> OnSomeDeath;

    bool IsDeath() const { return isDeath; }
    // Dies now: raises OnDeath, then OnSomeDeath. Does nothing when already dead.
    void Death();
    // Marks dead without any event (the enemy is being replaced).
    void SetDeathStatus() { isDeath = true; }

    static void ResetForTests() { OnSomeDeath.Clear(); }

private:
    bool isDeath = false;
};
