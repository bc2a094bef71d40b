/*
 * A ragdoll entering the box's trigger is resolved to its enemy, whose ElectricShock freezes the
 * bodies and books their release and its death, while the box plays the sparks and books their
 * stop. The two delays are separate: the box keeps a handle so that a later shock can cancel the
 * stop, whereas the enemy's release is never cancelled. Delayed calls hold weak references and
 * check them, because the box, enemy or bodies may be gone by then.
 */
#include "props/ElectricBox.h"

#include "diag/PlayStats.h"

#include "audio/SoundManager.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/MoveToTarget.h"
#include "diag/DebugControls.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "props/PropTarget.h"

using namespace engine;

namespace {
// The sparks with the effects under them (the blue crackle).
void PlaySparks(ParticleSystem* p, bool on) {
    if (!p) return;
    for (ParticleSystem* ps : p->gameObject().GetComponentsInChildren<ParticleSystem>()) on ? ps->Play() : ps->Stop();
}
} // namespace

void ElectricBox::Start() {
    // The listener goes through a weak reference, so a key press after the box has gone does
    // nothing.
    Ref<ElectricBox> self(this);
    DebugControls::ElectricSparksKey.AddUnique(this, [self] {
        if (ElectricBox* b = self.Get()) PlaySparks(b->particle.Get(), true);
    });
}

void ElectricBox::OnDestroy() { DebugControls::ElectricSparksKey.Remove(ListenerKey{this, 0}); }

void ElectricBox::OnTriggerEnter(Collider& other) {
    const props::PropTarget t = props::Resolve(other);
    if (!t.enemy || !t.enemy->IsRagDoll) return;
    ElectricShock* shock = t.enemy->GetComponent<ElectricShock>();
    // An enemy that cannot be electrocuted, or one already hanging in the box. A body
    // the flick has killed on its way still hangs and twitches.
    if (!shock || shock->IsShocked()) return;
    // IsShocked turns true here at once, so further limbs of the same ragdoll return above and do
    // not replay the sound.
    shock->StartElectricShock();
    delayOf.Cancel();  // empty on the first shock: cancelling it does nothing
    SoundManager::PlaySound("ElectricShock2", false, false, 1, false, soundVolume, 0, 0);
    // The delayed stop captures the effect's reference, not the box, so it does not depend on the
    // box still existing.
    Ref<ParticleSystem> sparks = particle;
    PlaySparks(sparks.Get(), true);
    // With shocks at 0 s and 2 s, the stop due at 3 s is cancelled and the sparks end at 5 s.
    delayOf = DelayCallManager::DelayCall([sparks] { PlaySparks(sparks.Get(), false); },
        ShockTime, true);
}

void ElectricShock::StartElectricShock() {
    if (shocked) return;
    // Never cleared, so an enemy can be shocked once, even after its release.
    shocked = true;
    PlayStats::Count("electricShocks");
    auto* physic = GetComponent<EnemyPhysic>();
    Rigidbody* own = GetComponent<Rigidbody>();
    if (own) {
        own->setConstraints(RigidbodyConstraints::FreezeAll);
        own->setVelocity(Vec3(0));
        own->setAngularVelocity(Vec3(0));
    }
    if (auto* walk = GetComponent<MoveToTarget>()) walk->IsCanMove = false;
    Rigidbody* pelvis = physic ? physic->pelvis.Get() : nullptr;
    if (physic) {
        // Neither this behaviour, the animator nor walking is switched back on at release, since
        // the enemy dies then.
        physic->setEnabled(false);
        if (pelvis) pelvis->setIsKinematic(true);
        if (Animator* a = physic->animator.Get()) a->setEnabled(false);
    }
    // Records just the bodies whose gravity is turned off here, so the release gives none to a
    // body that had none before. The pelvis is left out because being kinematic already holds it.
    std::vector<Ref<Rigidbody>> hanging;
    if (physic)
        for (Rigidbody* rb : physic->GetRbs())
            if (rb != pelvis && rb->useGravity()) {
                rb->setUseGravity(false);
                rb->setVelocity(Vec3(0));
                rb->setAngularVelocity(Vec3(0));
                hanging.emplace_back(rb);
            }
    for (auto& r : rbs)
        if (Rigidbody* rb = r.Get()) {
            Tween::ShakePosition(&rb->transform(), ElectricBox::ShockTime, Vec3(0.005f), 200, 90, true);
            Tween::ShakeRotation(&rb->transform(), ElectricBox::ShockTime, Vec3(0.005f), 200, 90, true);
        }
    Ref<ElectricShock> self(this);
    Ref<Rigidbody> ownRef(own), pelvisRef(pelvis);
    DelayCallManager::DelayCall(
        [self, ownRef, pelvisRef, hanging] {
            // The bodies are freed before Death is called, and even if this component has gone, as
            // only the last step needs it.
            if (Rigidbody* rb = ownRef.Get()) rb->setConstraints(RigidbodyConstraints::None);
            if (Rigidbody* rb = pelvisRef.Get()) rb->setIsKinematic(false);
            for (auto& r : hanging)
                if (Rigidbody* rb = r.Get()) rb->setUseGravity(true);
            if (ElectricShock* s = self.Get())
                if (EnemyHealth* h = s->GetComponent<EnemyHealth>()) h->Death("electric");
        },
        ElectricBox::ShockTime, true);
}
