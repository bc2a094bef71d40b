#include "enemies/EnemyThrower.h"

#include "audio/SoundManager.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/MoveToTarget.h"
#include "diag/PlayStats.h"
#include "enemies/ThrowedObject.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "route/MoveController.h"

using namespace engine;

void EnemyThrower::Awake() {
    AnimationEventHandlers::For(gameObject()).Add("OnThrowAnimationEvent", [this] { OnThrowAnimationEvent(); }, this);
}

void EnemyThrower::Activate() {
    if (Animator* a = animator.Get()) a->SetFloat("ThrowSpeed", throwSpeed);
    isActivated = true;
    move = gameObject().GetComponent<MoveToTarget>();
    health = gameObject().GetComponent<EnemyHealth>();
    physic = gameObject().GetComponent<EnemyPhysic>();
    if (MoveToTarget* m = move.Get()) m->IsCanMove = false;
    if (EnemyPhysic* p = physic.Get(); p && !subscribed) {
        // Ahead of the thrower's own health: a live chicken in the hand is let
        // go, and joins the zone, before a killing hit can count the zone done
        // without it (it would land behind a rig already on its way).
        p->OnForceImpact.AddFirst(this, [this](ForceSource s, Vec3 at) { OnForceImpact(s, at); });
        subscribed = true;
    }
    if (MoveController* mc = FindObjectOfType<MoveController>()) target = &mc->transform();
    TurnToTarget();
}

void EnemyThrower::TurnToTarget() {
    Transform* t = target.Get();
    if (!t) return;
    Vec3 d = t->position() - transform().position();
    d.y = 0;
    if (glm::length(d) < 1e-4f) return;
    Tween::Rotate(&transform(), LookRotation(glm::normalize(d), Vectors::up), 1.0f);
}

bool EnemyThrower::Alive() const {
    const EnemyHealth* h = health.Get();
    return !h || !h->IsDeath();
}

void EnemyThrower::Update() {
    if (!isActivated) return;
    if (const EnemyPhysic* p = physic.Get(); p && p->IsRagDoll) return;
    if (!Alive()) return;
    ActivateDelay -= Time::deltaTime();
    if (ActivateDelay > 0) return;
    currentThrowCooldown -= Time::deltaTime();
    if (currentThrowCooldown <= 0) PrepareThrow();
}

void EnemyThrower::PrepareThrow() {
    if (isReceiveThrowObjectBack) {
        isReceiveThrowObjectBack = false;
        TurnToTarget();
    }
    currentThrowCooldown = throwCooldown;
    if (Animator* a = animator.Get()) a->Play("PrepareThrow", -1, 0);
    OnPrepareThrow.Invoke();
    delayedThrow.Cancel();
    Ref<EnemyThrower> self(this);
    delayedThrow = DelayCallManager::DelayCall(
        [self] {
            if (EnemyThrower* t = self.Get()) t->TakeObject();
        },
        pickUpTime / throwSpeed);
}

void EnemyThrower::TakeObject() {
    if (!isActivated) return;
    if (CheckNeedMoveToTarget()) {
        isActivated = false;
        if (Animator* a = animator.Get()) a->SetBool("Throw", false);
        if (MoveToTarget* m = move.Get()) {
            m->IsCanMove = true;
            m->Move();
        }
        return;
    }
    if (!throwObjectTemplate) return;
    GameObject* obj = throwObjectTemplate(handTransform.Get());
    if (!obj) return;
    lastThrowObject = obj;
    obj->transform().setLocalPosition(Vec3(-0.00345f, 0.00366f, -0.00162f));
    obj->transform().setLocalRotation(EulerToQuat(Vec3(74.5f, -168.2f, -148.2f)));
    if (Animator* a = animator.Get()) a->SetBool("Throw", true);
}

bool EnemyThrower::CheckNeedMoveToTarget() const {
    const MoveToTarget* m = move.Get();
    // Only a target it was given keeps it throwing once the ammunition is
    // spent. The player, found when it first walked (it was knocked over
    // before its zone woke and stood up), does not: a thrower stranded where
    // no flicked-back object reaches it would throw for ever, and every
    // object flicked back keeps the zone's idle timer from clearing it.
    return ammoCount <= 0 && !(m && m->HasOwnTarget());
}

void EnemyThrower::OnThrowAnimationEvent() {
    if (!isActivated || !Alive()) return;
    if (Animator* a = animator.Get()) a->SetBool("Throw", false);
    ThrowObject();
}

void EnemyThrower::ThrowObject() {
    GameObject* obj = lastThrowObject.Get();
    if (!obj) return;
    // Only an object still in the hand leaves it; a dropped one stays on the floor.
    if (obj->transform().parent() != handTransform.Get()) return;
    if (throwChicken) {
        if (!throwLaugh.empty()) SoundManager::PlaySound(throwLaugh, false, false, 1, false, 0.08f);
        ReleaseChicken(obj);
        --ammoCount;
        return;
    }
    ThrowedObject* thrown = obj->GetComponent<ThrowedObject>();
    Transform* t = target.Get();
    if (!thrown || !t) return;
    if (!throwLaugh.empty()) SoundManager::PlaySound(throwLaugh, false, false, 1, false, 0.08f);
    obj->transform().DetachToRoot();
    thrown->ThrowToTarget(*t, transform());
    OnThrow.Invoke(thrown);
    --ammoCount;
}

void EnemyThrower::ReleaseChicken(GameObject* held) {
    const Vec3 from = held->transform().position();
    held->transform().DetachToRoot();
    held->SetActive(false);
    GameObject::Destroy(held);
    lastThrowObject = nullptr;
    ThrowedChicken* chicken = throwChicken(from, &transform(), target.Get());
    PlayStats::Count("chickensThrown");
    if (chicken) OnThrowChicken.Invoke(chicken);
}

void EnemyThrower::OnForceImpact(ForceSource, const Vec3&) {
    if (GameObject* obj = lastThrowObject.Get(); obj && throwChicken && handTransform &&
                                                 obj->transform().parent() == handTransform.Get()) {
        // A live chicken is not dropped like a brick: it flutters out of the
        // hand onto the ground in front and joins the zone all the same.
        ReleaseChicken(obj);
    } else if (obj && handTransform && obj->transform().parent() == handTransform.Get()) {
        obj->transform().DetachToRoot();
        if (ThrowedObject* thrown = obj->GetComponent<ThrowedObject>()) {
            // It falls where it was held and lands on the floor, harmless.
            if (Collider* c = thrown->collider.Get()) c->setEnabled(true);
            if (PlayerKiller* k = thrown->Killer()) k->CanKill = false;
        }
        if (Rigidbody* rb = obj->GetComponent<Rigidbody>()) rb->setIsKinematic(false);
    }
    if (Animator* a = animator.Get()) a->SetBool("Throw", false);
    isReceiveThrowObjectBack = true;
    if (--takeForceCountToMove <= 0) {
        isActivated = false;
        if (MoveToTarget* m = move.Get()) m->IsCanMove = true;
    }
}

void EnemyThrower::OnDestroy() {
    delayedThrow.Cancel();
    if (EnemyPhysic* p = physic.Get(); p && subscribed) p->OnForceImpact.RemoveAll(this);
    subscribed = false;
}
