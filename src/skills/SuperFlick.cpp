#include "skills/SuperFlick.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/PhysicBase.h"
#include "platform/core/GameObject.h"

using namespace engine;

void SuperFlick::SuperDuperFlick(std::function<void()> onSkillDone) {
    if (EnemyZone* zone = EnemyZone::GetCurrentZone())
        for (EnemyBehaviour* e : zone->GetEnemies()) {
            ::EnemyHealth* h = e->EnemyHealth.Get();
            if (h && h->IsDeath()) continue;
            if (PhysicBase* p = e->gameObject().GetComponent<PhysicBase>()) p->ExtraKill(transform().position(), 1);
        }
    if (onSkillDone) onSkillDone();
}
