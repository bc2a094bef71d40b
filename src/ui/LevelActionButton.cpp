/*
 * A touch on the trigger and a direct call both end in Activate, which runs once and raises the
 * action through a delayed call.
 */
#include "ui/LevelActionButton.h"

#include "audio/SoundManager.h"
#include "flow/DelayCallManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

void LevelActionButton::OnTriggerEnter(Collider&) { Activate(); }

void LevelActionButton::Activate() {
    if (activated) return;
    // Set before anything else, so further contacts during the delay do nothing.
    activated = true;
    SoundManager::PlaySound(clickSound, false, false, 1, false, 1.0f);
    if (Animator* a = pushAnimation.Get()) a->Play("ButtonPush");
    // The button may be destroyed before the delay ends; the reference then yields null and the
    // action is skipped.
    Ref<LevelActionButton> self(this);
    DelayCallManager::DelayCall(
        [self] {
            if (LevelActionButton* b = self.Get()) b->action.Invoke();
        },
        actionDelay, true);
    if (needDownAnimation && !GetComponent<Rigidbody>()) gameObject().AddComponent<Rigidbody>()->setMass(dropMass);
}
