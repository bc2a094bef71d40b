/*
 * Squashes a cloth to a sliver of its height and, once the zone numbered zoneIndex becomes the
 * current one, tweens it to full size and plays the confetti.
 */
#include "content/ClimaxBanner.h"

#include "combat/EnemyZone.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace engine;

void ClimaxBanner::Start() {
    if (Transform* t = cloth.Get()) t->setLocalScale(Vec3(1, rolledUp, 1));
    Ref<ClimaxBanner> self(this);
    EnemyZone::OnNewZoneActivate.AddUnique(this, [self] {
        ClimaxBanner* b = self.Get();
        EnemyZone* zone = EnemyZone::GetCurrentZone();
        if (b && zone && zone->ZoneIndex == b->zoneIndex) b->Drop();
    });
}

// Unsubscribes with the same key, this, that Start registered under.
void ClimaxBanner::OnDestroy() { EnemyZone::OnNewZoneActivate.Remove(this); }

void ClimaxBanner::Drop() {
    // A second call leaves the running tween and confetti alone.
    if (open) return;
    open = true;
    if (Transform* t = cloth.Get()) Tween::Scale(t, Vec3(1), dropSeconds).SetEase(Ease::OutBounce);
    if (ParticleSystem* p = confetti.Get()) p->Play();
}
