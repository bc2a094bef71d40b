#include "enemies/EnemyJetPack.h"

#include "combat/EnemyHealth.h"
#include "diag/PlayStats.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

using namespace engine;

void EnemyJetPack::Start() {
    // Each axis tumbles one way or not at all: a whole number from -1 up to, not including, 1.
    randomTorque = Vec3(float(Random::CosmeticRange(-1, 1)), float(Random::CosmeticRange(-1, 1)),
                        float(Random::CosmeticRange(-1, 1)));
    startPosition = transform().position();
    if (hoverOnStart) InvokedStartIdleFly();
}

void EnemyJetPack::InvokedStartIdleFly() {
    const Vec3 p = transform().position();
    Tween::MovePath(&transform(), {p + Vec3(0, hoverHeight, 0), p}, hoverLoopSeconds, PathOptions{PathType::CatmullRom})
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    for (auto& f : idleFlames)
        if (ParticleSystem* ps = f.Get()) ps->Play();
    hovering = true;
}

void EnemyJetPack::Stop() {
    Tween::Kill(&transform());
    for (auto& f : idleFlames)
        if (ParticleSystem* ps = f.Get()) ps->Stop();
    hovering = false;
}

void EnemyJetPack::StartFallAnimation() {
    if (fireAsked) return;
    fireAsked = true;
    Ref<EnemyJetPack> self(this);
    delayedFire = DelayCallManager::DelayCall(
        [self] {
            if (EnemyJetPack* j = self.Get()) {
                if (ParticleSystem* p = j->particle.Get()) p->Play();
                j->fallAnimationStarted = true;
                // From here the rocket carries the body: driven down through a drop
                // (or the floor, at the speeds it reaches) it has not fallen; it dies
                // when the rocket has taken it out of the level.
                if (EnemyHealth* h = j->GetComponent<EnemyHealth>()) h->ignoreHeight = true;
                PlayStats::Count("jetpacksFired");
            }
        },
        Random::CosmeticRange(0.2f, 0.4f));
}

void EnemyJetPack::Update() {
    if (!fallAnimationStarted) return;
    Rigidbody* rb = centerRb.Get();
    if (!rb) return;
    const float dt = Time::deltaTime();
    rb->AddForce(rb->transform().up() * thrust * dt, ForceMode::VelocityChange);
    rb->AddTorque(randomTorque * tumble * dt, ForceMode::VelocityChange);
    if (glm::length(rb->transform().position() - startPosition) > removeDistance) {
        // Gone for good: it must not hold its zone open.
        if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>(); h && !h->IsDeath()) h->Death("jetpack");
        fallAnimationStarted = false;
        GameObject::Destroy(&gameObject());
    }
}

void EnemyJetPack::OnDestroy() { delayedFire.Cancel(); }
