/*
 * Turns bites into hits on the player through a health value that bites lower and time restores.
 * OnTriggerEnter takes one point per ready biter and, at zero or below, calls PlayerDeath; Update
 * refills until the first such hit.
 */
#include "combat/DamageTrigger.h"

#include "combat/CameraShake.h"
#include "combat/CombatSound.h"
#include "combat/PlayerDamager.h"
#include "combat/PlayerDeath.h"
#include "diag/PlayStats.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

using namespace engine;

void DamageTrigger::Start() { health = maxHealth; }

void DamageTrigger::Update() {
    // The refill stops for good once isDeath is set, so later bites find the meter still empty.
    if (!isDeath && health < maxHealth) health += refillPerSecond * Time::deltaTime();
}

void DamageTrigger::OnTriggerEnter(Collider& other) {
    GameObject& biter = other.gameObject();
    PlayerDamager* damager = biter.GetComponent<PlayerDamager>();
    if (!damager || !damager->CanDamage) return;
    damager->StartCooldown();
    CameraShake::Shake(0.5f, Vec3(0.1f));
    combat::PlayPitched("Kus", 0.4f, 0.9f, 1.1f);
    health -= 1;
    PlayStats::Count("bites");
    // From 1.5 the first bite leaves 0.5; a second within one second finds at most 1.0 and empties
    // the meter.
    if (health <= 0) {
        isDeath = true;
        PlayStats::Count("biteHits");
        if (PlayerDeath* player = gameObject().GetComponentInParent<PlayerDeath>())
            player->OnDeath(biter.transform().position(), EnemyType::Animal, biter.transform().GetSiblingIndex());
    }
}
