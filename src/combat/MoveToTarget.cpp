#include "combat/MoveToTarget.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/PhysicBase.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/time/Time.h"
#include "route/MoveController.h"

using namespace engine;

namespace {
// Fractions of walkSpeed at which the stride starts and stops: apart, so a
// body nudged by its neighbours does not flicker between idle and walk.
constexpr float kStrideStart = 0.3f;
constexpr float kStrideStop = 0.15f;
}

void MoveToTarget::Start() {
    started = true;
    physic = gameObject().GetComponent<PhysicBase>();
    IsCanMove = true;
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) {
        Ref<MoveToTarget> self(this);
        h->OnDeath.Add(this, [self] {
            if (MoveToTarget* m = self.Get()) m->Stop();
        });
    }
}

void MoveToTarget::OnDestroy() {
    if (EnemyHealth* h = gameObject().GetComponent<EnemyHealth>()) h->OnDeath.RemoveAll(this);
}

void MoveToTarget::Walk(const Vec3& to) {
    // A ragdoll's bodies are the physics engine's: neither the animation nor
    // the agent touches them until it has stood up.
    if (PhysicBase* p = physic.Get(); p && p->IsRagDoll) return;
    if (Animator* a = animator.Get()) {
        a->setEnabled(true);
        a->SetBool("Move", true);
    }
    if (NavMeshAgent* a = agent.Get()) {
        // Switching on places the agent on the nearest point of the mesh.
        a->setEnabled(true);
        a->SetDestination(to);
        if (a->pathStatus() != NavMeshPathStatus::PathComplete)
            FLICK_LOG(name() << " cannot reach " << to.x << " " << to.y << " " << to.z << " from "
                             << transform().position().x << " " << transform().position().y << " "
                             << transform().position().z << (a->isOnNavMesh() ? "" : " (off the mesh)"));
    }
}

void MoveToTarget::Move() {
    // Activation may come in the same frame the enemy was built.
    if (!started) Start();
    if (!IsCanMove) return;
    if (PhysicBase* p = physic.Get(); p && p->IsRagDoll) return;
    // Also before its zone wakes: an enemy knocked over early stands up and
    // comes for the player like any other.
    if (!Target)
        if (MoveController* rig = FindObjectOfType<MoveController>()) {
            Target = &rig->transform();
            targetFoundAtFirstUse = true;
        }
    Transform* t = Target.Get();
    if (!t) return;
    Walk(t->position());
}

void MoveToTarget::Move(const Vec3& position, std::function<void()> onDestination) {
    if (!started) Start();
    if (!IsCanMove) return;
    _onDestination = std::move(onDestination);
    needPosition = position;
    Walk(position);
}

void MoveToTarget::Stop() {
    if (Animator* a = animator.Get()) {
        a->SetBool("Move", false);
        a->SetFloat("MoveSpeed", 0);
    }
    striding = false;
    if (NavMeshAgent* a = agent.Get()) a->setEnabled(false);
    _onDestination = nullptr;
}

bool MoveToTarget::IsWalking() const {
    const NavMeshAgent* a = agent.Get();
    return a && a->isActiveAndEnabled();
}

void MoveToTarget::FollowAgentSpeed() {
    NavMeshAgent* a = agent.Get();
    Animator* anim = animator.Get();
    if (!a || !anim || !IsWalking()) return;
    Vec3 v = a->velocity();
    v.y = 0;
    const float pace = walkSpeed > 0 ? glm::length(v) / walkSpeed : 0;
    striding = striding ? pace > kStrideStop : pace > kStrideStart;
    anim->SetFloat("MoveSpeed", striding ? pace : 0);
    // Striding, the body faces the way it walks; standing, the player (below).
    a->updateRotation = striding;
    // Standing (held up, or as near as it gets to a goal it cannot reach):
    // face the player rather than the last step.
    if (!striding)
        if (Transform* t = Target.Get()) {
            Vec3 to = t->position() - transform().position();
            to.y = 0;
            if (glm::length(to) > 1e-3f)
                transform().setRotation(
                    RotateTowards(transform().rotation(), LookRotation(glm::normalize(to)), a->angularSpeed * Time::deltaTime()));
        }
}

void MoveToTarget::Update() {
    NavMeshAgent* a = agent.Get();
    if (!a) return;
    // The agent never steers a ragdoll, whoever switched it on.
    if (PhysicBase* p = physic.Get(); p && p->IsRagDoll && a->isActiveAndEnabled()) a->setEnabled(false);
    if (_onDestination) {
        Vec3 d = needPosition - transform().position();
        d.y = 0;
        if (glm::length(d) <= a->stoppingDistance + 0.1f) {
            auto callback = std::move(_onDestination);
            Stop();
            callback();
        }
    }
    // The rig keeps running in speed levels: follow where it is now.
    if (GameManager::BonusLevelType == BonusLevelType::Speed && Target && IsWalking())
        a->SetDestination(Target.Get()->position());
    FollowAgentSpeed();
}
