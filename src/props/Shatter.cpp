#include "props/Shatter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace props {

namespace {
// A fixed scatter per piece: breaking glass does not draw from the game's
// random source, so a prop never changes how the rest of a seeded run plays.
float Hash(uint32_t n) {
    n = (n ^ 61u) ^ (n >> 16);
    n *= 9u;
    n ^= n >> 4;
    n *= 0x27d4eb2du;
    n ^= n >> 15;
    return float(n & 0xFFFFu) / 65535.0f;  // 0..1
}
Vec3 Scatter(uint32_t i) { return Vec3(Hash(i * 3), Hash(i * 3 + 1), Hash(i * 3 + 2)) * 2.0f - Vec3(1); }
} // namespace

void Shatter::Burst() {
    const Vec3 dir = transform().TransformDirection(push);
    uint32_t i = 0;
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
        ++i;
        rb->setIsKinematic(false);
        rb->setVelocity(dir * speed * (0.6f + 0.7f * Hash(i * 7 + 5)) + Scatter(i) * spread);
        rb->setAngularVelocity(Scatter(i + 101) * 12.0f);
        if (lifetime > 0) {
            Transform* t = &rb->transform();
            Tween::Scale(t, 0.0f, lifetime * 0.35f).SetDelay(lifetime * 0.6f);
        }
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
}

} // namespace props
