/*
 * Takes a door one way from closed to knocked off to broken up. OnTriggerEnter works out who
 * touched the door and schedules KnockOff; KnockOff hands the leaf to physics and schedules
 * BreakUp, which shrinks the leaf and hides it. The flags knockedOff and gone only ever turn true
 * and are tested before each stage acts, so repeated calls change nothing. The delayed calls hold
 * a Ref and test it, since the door may be destroyed while they wait.
 */
#include "route/Door.h"

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/Hand.h"
#include "diag/PlayStats.h"
#include "flow/DelayCallManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "route/MoveController.h"

using namespace engine;

void Door::OnTriggerEnter(Collider& other) {
    Collider* trigger = triggerCollider.Get();
    if (trigger && !trigger->enabled()) return;
    if (knockedOff) return;
    Ref<Door> self(this);
    GameObject& go = other.gameObject();
    MoveController* rig = go.GetComponent<MoveController>();
    // The touching collider may sit on a different object from the mover, so the object carrying
    // its rigidbody is tried as well.
    if (!rig && other.attachedRigidbody()) rig = other.attachedRigidbody()->gameObject().GetComponent<MoveController>();
    if (rig) {
        rig->PauseMove();
        if (Hand* hand = Hand::Instance())
            if (Animator* leg = hand->LegAnimator.Get()) leg->Play("FBIOpenUp2", -1, 0);
        // The offset is not normalised, so distance counts: a door 2 units from the rig gets a
        // velocity change of 14.
        const Vec3 force = (transform().position() - rig->transform().position()) * rigKickFactor;
        Ref<MoveController> mover(rig);
        DelayCallManager::DelayCall(
            [mover] {
                if (MoveController* m = mover.Get()) m->ContinueMove();
            },
            pauseSeconds, true);
        // The kick lands at 0.3 s and the rig resumes at 0.5 s, which gives the leaf 0.2 s to
        // clear the way.
        DelayCallManager::DelayCall(
            [self, force] {
                if (Door* d = self.Get()) d->KnockOff(force);
            },
            kickDelay, true);
        return;
    }
    if (go.GetComponent<CharacterJoint>() && !ignoreEnemy) {
        const Vec3 force = (transform().position() - other.transform().position()) * enemyKickFactor;
        DelayCallManager::DelayCall(
            [self, force] {
                if (Door* d = self.Get()) d->KnockOff(force);
            },
            0, true);
    }
}

void Door::KnockOff(const Vec3& force) {
    if (knockedOff) return;
    knockedOff = true;
    PlayStats::Count("doorsKnockedOff");
    EasyVibration::Vibrate(VibrationType::Norm30);
    SoundManager::PlaySound("MinusDoor2", false, false, 1, false, 0.22f, 0, 0);
    if (ParticleSystem* p = part.Get()) p->Play();
    if (Collider* c = triggerCollider.Get()) c->setEnabled(false);
    if (NavMeshObstacle* o = navObstacle.Get()) o->setEnabled(false);
    if (Rigidbody* body = rb.Get()) {
        body->setIsKinematic(false);
        body->AddForce(force, ForceMode::VelocityChange);
        // Tumbling over, away from the kick, so it never stays standing in the doorway.
        const Vec3 along = SafeNormalize(Vec3(force.x, 0, force.z));
        // The cross product gives a level axis that tips the top along the kick: a push along +z
        // spins the leaf about +x. A force with no horizontal part has no such axis and adds no
        // spin.
        if (glm::length(along) > 0.5f) body->setAngularVelocity(glm::cross(Vectors::up, along) * kickTumble);
    }
    Ref<Door> self(this);
    DelayCallManager::DelayCall(
        [self] {
            if (Door* d = self.Get()) d->BreakUp();
        },
        breakDelay, true);
}

void Door::BreakUp() {
    Rigidbody* body = rb.Get();
    if (gone || !body) return;
    gone = true;
    Transform& leaf = body->transform();
    // The splinters burst again where the leaf came down.
    if (ParticleSystem* p = part.Get()) {
        p->transform().setPosition(leaf.position());
        p->Play();
    }
    // Physics must let go of the leaf here, or it would keep moving while the tween shrinks it.
    body->setIsKinematic(true);
    Ref<GameObject> leafObject(&leaf.gameObject());
    Tween::Scale(&leaf, Vec3(0.01f), breakSeconds).SetEase(Ease::InQuad).OnComplete([leafObject] {
        if (GameObject* g = leafObject.Get()) g->SetActive(false);
    });
}
