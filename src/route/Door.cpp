#include "route/Door.h"

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/Hand.h"
#include "flow/DelayCallManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "route/MoveController.h"

using namespace engine;

void Door::OnTriggerEnter(Collider& other) {
    Collider* trigger = triggerCollider.Get();
    if (trigger && !trigger->enabled()) return;
    if (knockedOff) return;
    Ref<Door> self(this);
    GameObject& go = other.gameObject();
    MoveController* rig = go.GetComponent<MoveController>();
    if (!rig && other.attachedRigidbody()) rig = other.attachedRigidbody()->gameObject().GetComponent<MoveController>();
    if (rig) {
        rig->PauseMove();
        if (Hand* hand = Hand::Instance())
            if (Animator* leg = hand->LegAnimator.Get()) leg->Play("FBIOpenUp2", -1, 0);
        const Vec3 force = (transform().position() - rig->transform().position()) * rigKickFactor;
        Ref<MoveController> mover(rig);
        DelayCallManager::DelayCall(
            [mover] {
                if (MoveController* m = mover.Get()) m->ContinueMove();
            },
            pauseSeconds, true);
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
    EasyVibration::Vibrate(VibrationType::Norm30);
    SoundManager::PlaySound("MinusDoor2", false, false, 1, false, 0.22f, 0, 0);
    if (ParticleSystem* p = part.Get()) p->Play();
    if (Collider* c = triggerCollider.Get()) c->setEnabled(false);
    if (NavMeshObstacle* o = navObstacle.Get()) o->setEnabled(false);
    if (Rigidbody* body = rb.Get()) {
        body->setIsKinematic(false);
        body->AddForce(force, ForceMode::VelocityChange);
    }
}
