/*
 * Turns an animal from a kinematic walker under its animator into a loose simulated body and back,
 * and launches it when it is struck. A flick, a kill blow and a death all go through EnablePhysic.
 * Both blows stop the walk and loosen the body before they push it, and raise OnForceImpact last,
 * so listeners find the animal already loose.
 */
#include "enemies/ChickenPhysic.h"

#include "audio/EasyVibration.h"
#include "combat/CombatSound.h"
#include "combat/CustomGravity.h"
#include "combat/MoveToTarget.h"
#include "flow/DelayCallManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace engine;

void ChickenPhysic::StopWalking() {
    if (MoveToTarget* m = gameObject().GetComponent<MoveToTarget>()) m->Stop();
}

void ChickenPhysic::EnablePhysic() {
    // ChickenJump's Update returns early while this is set; without it, that code could make the
    // body kinematic again a frame later.
    IsRagDoll = true;
    // A loose body is the physics' own: no tween (a drop, a turn) moves it on.
    Tween::Kill(&transform());
    if (Rigidbody* body = rb.Get()) {
        body->setConstraints(RigidbodyConstraints::None);
        body->setIsKinematic(false);
    }
    if (Animator* a = animator.Get()) a->setEnabled(false);
}

void ChickenPhysic::DisablePhysic() {
    IsRagDoll = false;
    if (Rigidbody* body = rb.Get()) body->setIsKinematic(true);
    if (Animator* a = animator.Get()) a->setEnabled(true);
}

void ChickenPhysic::ReceiveShelban(Transform& handTR) {
    // Nothing here clears the flag, so DisablePhysic alone does not let the animal be flicked
    // again.
    if (IsReceiveForce) return;
    IsReceiveForce = true;
    StopWalking();
    EnablePhysic();
    Rigidbody* body = rb.Get();
    if (!body) return;
    // The launch below is a velocity change, so this mass does not slow it; it counts in what the
    // body hits.
    body->setMass(flickedMass);
    if (CustomGravity* g = gravity.Get()) g->gravityScale = 1;
    // Drops the speed of a leap in progress, which would otherwise add to the flick.
    body->setVelocity(Vec3(0));
    const Vec2 power = GetShelbanPower();
    // Struck above its middle, the body also tumbles.
    body->AddForceAtPosition(handTR.forward() * power.x + Vectors::up * power.y,
                             transform().position() + Vectors::up, ForceMode::VelocityChange);
    isFlyNow = true;
    OnForceImpact.Invoke(ForceSource::Shelban, handTR.position());
    EasyVibration::Vibrate(VibrationType::Norm30);
}

// Has no IsReceiveForce check, so an animal already flicked is launched again. forceMultiple
// scales only the push away from the source; the lift stays at upPower.
void ChickenPhysic::ExtraKill(const Vec3& sourcePosition, float forceMultiple) {
    StopWalking();
    EnablePhysic();
    if (Rigidbody* body = rb.Get()) {
        body->setVelocity(Vec3(0));
        if (CustomGravity* g = gravity.Get()) g->gravityScale = 1;
        const Vec3 d = SafeNormalize(transform().position() - sourcePosition);
        body->AddForce(d * (forwardPower * forceMultiple) + Vectors::up * upPower, ForceMode::VelocityChange);
    }
    OnForceImpact.Invoke(ForceSource::ExtraKill, sourcePosition);
}

void ChickenPhysic::OnDeath() {
    isDeath = true;
    if (GameObject* p = particle.Get()) {
        // Unparented so that the burst stays where the animal died instead of following the body,
        // and so needs its own timed removal.
        p->transform().SetParent(nullptr, true);
        p->SetActive(true);
        if (ParticleSystem* ps = p->GetComponent<ParticleSystem>()) ps->Play();
        GameObject::Destroy(p, 3.0f);
    }
    // Copied so that the delayed sound needs nothing from this component, which may be gone by
    // then; the mass reset below does need it and goes through a Ref.
    const std::string sound = deathSound;
    DelayCallManager::DelayCall([sound] { combat::PlayPitched(sound, 0.2f, 0.9f, 1.1f, 0.1f); }, 0.1f, true);
    EnablePhysic();
    Ref<ChickenPhysic> self(this);
    DelayCallManager::DelayCall(
        [self] {
            ChickenPhysic* c = self.Get();
            if (!c) return;
            c->isFlyNow = false;
            if (Rigidbody* body = c->rb.Get()) body->setMass(restMass);
        },
        massResetDelay, true);
}
