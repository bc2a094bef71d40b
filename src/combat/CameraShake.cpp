/*
 * Starts a position shake on the current instance's transform and holds completeShake false until
 * it ends.
 */
#include "combat/CameraShake.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

using namespace engine;

void CameraShake::Shake(float duration, const Vec3& strength) {
    CameraShake* s = instance.Get();
    if (!s || !s->completeShake) return;
    s->completeShake = false;
    Ref<CameraShake> self(s);
    // Bound to both completion and kill, since either must reopen the gate; without the kill case
    // an interrupted shake would block later ones.
    auto done = [self] {
        if (CameraShake* c = self.Get()) c->completeShake = true;
    };
    Tween::ShakePosition(&s->transform(), duration, strength, vibrato, randomness, true).OnComplete(done).OnKill(done);
}
