/*
 * Chooses the animator controller once, in Start. An entry matching someAnimation wins; otherwise
 * a random draw decides.
 */
#include "combat/EnemyAnimations.h"

#include "platform/anim/Animator.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"

using namespace engine;

void EnemyAnimations::Start() {
    animator = gameObject().GetComponentInParent<Animator>();
    Animator* a = animator.Get();
    if (!a) return;
    for (const EnemyAnimation& e : animations)
        if (e.AnimationType == someAnimation && e.Controller) {
            a->setRuntimeAnimatorController(e.Controller);
            return;
        }
    if (defaultOverrides.empty()) return;
    const int n = static_cast<int>(defaultOverrides.size());
    // The draw has one outcome more than there are overrides: with two, 0 and 1 pick an override
    // and 2 keeps the animator's own controller.
    const int r = Random::Range(0, n + 1);
    if (r < n && defaultOverrides[static_cast<size_t>(r)])
        a->setRuntimeAnimatorController(defaultOverrides[static_cast<size_t>(r)]);
}
