/*
 * Starts a punch when the walking enemy comes within reach of its target, and lands the hit when
 * the clip reports its end. Update sets the animator's Punch flag and stops the walker; the
 * animation event clears the flag and passes the hit to PlayerDeath. Both steps require the target
 * to be on the same floor.
 */
#include "combat/EnemyPunchDistance.h"

#include <cmath>

#include "platform/app/Log.h"

#include "combat/CombatSound.h"
#include "combat/EnemyHealth.h"
#include "combat/MoveToTarget.h"
#include "combat/PlayerDeath.h"
#include "flow/GameManager.h"
#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

using namespace engine;

void EnemyPunchDistance::Awake() {
    AnimationEventHandlers::For(gameObject()).Add("OnPunchEndAnimationEvent", [this] { OnPunchEndAnimationEvent(); },
                                                  this);
}

namespace {
bool OnTheSameFloor(const Transform& enemy, const Transform& target) {
    return std::abs(target.position().y - enemy.position().y) <= EnemyPunchDistance::maxFloorGap;
}
} // namespace

void EnemyPunchDistance::Update() {
    MoveToTarget* walker = moveToTarget.Get();
    if (!walker || !walker->IsHasTarget()) return;
    const Transform& target = *walker->Target.Get();
    Vec3 d = target.position() - transform().position();
    // Height is left out of the distance and judged separately by OnTheSameFloor.
    d.y = 0;
    if (glm::length(d) > distance || !OnTheSameFloor(transform(), target)) return;
    // On bonus levels, or with canAttack off, the enemy still stops in front of the target but
    // does not punch.
    if (canAttack && GameManager::BonusLevelType == BonusLevelType::None)
        if (Animator* a = animator.Get()) a->SetBool("Punch", true);
    walker->Stop();
}

void EnemyPunchDistance::OnPunchEndAnimationEvent() {
    EnemyHealth* health = gameObject().GetComponent<EnemyHealth>();
    // A clip may end after its enemy has died; such a punch must not land.
    if (health && health->IsDeath()) return;
    combat::PlayPitched("Hit", 0.4f, 0.9f, 1.1f);
    // Cleared before the target checks, so a punch that misses ends too. Update sets it again
    // while the target is in reach.
    if (Animator* a = animator.Get()) a->SetBool("Punch", false);
    MoveToTarget* walker = moveToTarget.Get();
    Transform* target = walker ? walker->Target.Get() : nullptr;
    if (!target || !OnTheSameFloor(transform(), *target)) return;
    if (PlayerDeath* player = target->gameObject().GetComponentInParent<PlayerDeath>())
        { FLICK_LOG("punch by " << name() << " of " << (transform().parent() ? transform().parent()->gameObject().name() : "?")); player->OnDeath(transform().position(), EnemyType::Enemy, transform().GetSiblingIndex()); }
}
