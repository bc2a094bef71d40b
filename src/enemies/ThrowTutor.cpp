/*
 * Bends the game's rules around one thrower while its lesson runs, then puts them back. Start
 * listens for throws and for the first death, Update keeps the skill panel untouchable, and the
 * throw handlers take the harm out of what was thrown. EndTutorial and OnDestroy share the running
 * flag, which keeps the panel from being handed back twice.
 */
#include "enemies/ThrowTutor.h"

#include "combat/EnemyHealth.h"
#include "combat/HandControllerNew.h"
#include "combat/PlayerDamager.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerKiller.h"
#include "combat/ShelbanZone.h"
#include "diag/PlayStats.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowedChicken.h"
#include "enemies/ThrowedObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "skills/SkillPanel.h"

using namespace engine;

void ThrowTutor::Start() {
    if (!thrower) thrower = gameObject().GetComponent<EnemyThrower>();
    if (EnemyThrower* t = thrower.Get()) {
        t->OnThrow.Add(this, [this](ThrowedObject* o) { OnThrow(o); });
        t->OnThrowChicken.Add(this, [this](ThrowedChicken* c) { OnThrowChicken(c); });
    }
    Ref<ThrowTutor> self(this);
    // The wait can outlast the lesson or the component, so the callback checks both before it
    // narrows the yaw to -10..10.
    delayedLimits = DelayCallManager::DelayCall(
        [self] {
            if (ThrowTutor* tutor = self.Get(); tutor && tutor->running)
                if (HandControllerNew* view = FindObjectOfType<HandControllerNew>())
                    view->SetHorizontalMinMax(Vec2(-tutorialYaw, tutorialYaw));
        },
        limitDelay);
    // Removing first leaves one subscription even if this component had already added itself.
    EnemyHealth::OnSomeDeath.Remove(this);
    EnemyHealth::OnSomeDeath.Add(this, [self] {
        if (ThrowTutor* tutor = self.Get()) tutor->EndTutorial();
    });
    if (SkillPanel* panel = SkillPanel::Instance()) skillPanelCanvasGroup = panel->Group();
    running = true;
    PlayStats::Count("throwTutorials");
}

void ThrowTutor::Update() {
    // Repeated each frame, so code that turns the panel's raycasts back on loses again at the next
    // update.
    if (CanvasGroup* g = skillPanelCanvasGroup.Get()) g->setBlocksRaycasts(false);
}

void ThrowTutor::Activate() {
    if (EnemyThrower* t = thrower.Get()) t->Activate();
    if (ShelbanZone* zone = FindObjectOfType<ShelbanZone>()) zone->SetLastShelbanTime(ShelbanZone::disarmedTime);
}

void ThrowTutor::OnThrow(ThrowedObject* throwedObject) {
    // ThrowToTarget sets CanKill to true, so this has to come after it to have an effect.
    if (throwedObject)
        if (PlayerKiller* k = throwedObject->Killer()) k->CanKill = false;
    PlayerDeath::SetHealth(PlayerDeath::maxHealth);
}

void ThrowTutor::OnThrowChicken(ThrowedChicken* chicken) {
    // Without its biter the chicken still leaps and still joins the zone, but costs nothing.
    if (chicken)
        if (PlayerDamager* d = chicken->gameObject().GetComponent<PlayerDamager>()) GameObject::Destroy(d);
    PlayerDeath::SetHealth(PlayerDeath::maxHealth);
}

void ThrowTutor::EndTutorial() {
    // Later deaths find running false and change nothing.
    if (!running) return;
    running = false;
    EnemyHealth::OnSomeDeath.Remove(this);
    delayedLimits.Cancel();
    if (CanvasGroup* g = skillPanelCanvasGroup.Get()) g->setBlocksRaycasts(true);
    // With the reference dropped, a further Update cannot block the panel again.
    skillPanelCanvasGroup.Reset();
    if (HandControllerNew* view = FindObjectOfType<HandControllerNew>()) view->SetDefaultMinMax();
    if (ShelbanZone* zone = FindObjectOfType<ShelbanZone>()) zone->ResetShelbanTime();
    if (EnemyThrower* t = thrower.Get()) {
        t->OnThrow.RemoveAll(this);
        t->OnThrowChicken.RemoveAll(this);
    }
    GameObject::Destroy(this);
}

// After EndTutorial this merely repeats the unsubscribing, as running is already false.
void ThrowTutor::OnDestroy() {
    delayedLimits.Cancel();
    EnemyHealth::OnSomeDeath.Remove(this);
    if (EnemyThrower* t = thrower.Get()) {
        t->OnThrow.RemoveAll(this);
        t->OnThrowChicken.RemoveAll(this);
    }
    // Destroyed with its level while still running: the limits and the button go back as well.
    if (running) {
        running = false;
        if (CanvasGroup* g = skillPanelCanvasGroup.Get()) g->setBlocksRaycasts(true);
    }
}
