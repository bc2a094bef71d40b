#include "props/Shatter.h"

#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace props {

void Shatter::Burst() {
    const Vec3 dir = transform().TransformDirection(push);
    for (Rigidbody* rb : gameObject().GetComponentsInChildren<Rigidbody>()) {
        rb->setIsKinematic(false);
        rb->setVelocity(dir * speed * Random::Range(0.6f, 1.3f) + Random::insideUnitSphere() * spread);
        rb->setAngularVelocity(Random::insideUnitSphere() * 12.0f);
        if (lifetime > 0) {
            Transform* t = &rb->transform();
            Tween::Scale(t, 0.0f, lifetime * 0.35f).SetDelay(lifetime * 0.6f);
        }
    }
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>()) p->Play();
}

} // namespace props
