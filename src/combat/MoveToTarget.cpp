#include "combat/MoveToTarget.h"

#include "combat/EnemyBehaviour.h"

#include "combat/EnemyAgent.h"
#include "combat/EnemyHealth.h"
#include "combat/PhysicBase.h"
#include "flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "route/MoveController.h"

using namespace engine;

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
    if (Animator* a = animator.Get()) {
        a->setEnabled(true);
        a->SetBool("Move", true);
    }
    if (agent) {
        agent->SetAgentEnabled(true);
        agent->SetDestination(to);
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
        if (MoveController* rig = FindObjectOfType<MoveController>()) Target = &rig->transform();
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
    if (Animator* a = animator.Get()) a->SetBool("Move", false);
    if (agent) agent->SetAgentEnabled(false);
    _onDestination = nullptr;
}

void MoveToTarget::Update() {
    if (_onDestination && agent) {
        Vec3 d = needPosition - transform().position();
        d.y = 0;
        if (glm::length(d) <= agent->StoppingDistance() + 0.1f) {
            auto callback = std::move(_onDestination);
            Stop();
            callback();
        }
    }
    // The rig keeps running in speed levels: follow where it is now.
    if (GameManager::BonusLevelType == BonusLevelType::Speed && Target && agent && agent->AgentEnabled())
        agent->SetDestination(Target.Get()->position());
}
