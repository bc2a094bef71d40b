/*
 * Plays the elevator's door, button and sound, and ends the level through a delayed
 * GameManager::FinishLevel. StartFinishAnimation and StartFakeFinishAnimation share the same
 * button and door steps, but only the first schedules the finish. The decoy flag set by the second
 * also takes that elevator out of what Active() can return.
 */
#include "route/Elevator.h"

#include "audio/SoundManager.h"
#include "combat/HandControllerNew.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tween.h"
#include "shop/SpriteManager.h"

using namespace engine;

Elevator* Elevator::Active() {
    for (Elevator* e : FindObjectsOfType<Elevator>())
        if (!e->decoy && e->enabled()) return e;
    return nullptr;
}

void Elevator::Start() {
    if (GameManager::BonusLevelType != BonusLevelType::None) {
        if (TextMesh* t = numberText.Get()) t->text = "B";
    } else {
        // The sign shows one more than CurrentLevel(), so a value of 0 reads as 1.
        ChangeNumber(LevelsManager::CurrentLevel() + 1);
    }
}

void Elevator::ChangeNumber(int level) {
    if (TextMesh* t = numberText.Get()) t->text = std::to_string(level);
}

void Elevator::ShowButton(const char* spriteName) {
    if (SpriteRenderer* s = buttonSprite.Get()) s->sprite = SpriteManager::GetSprite(spriteName);
}

void Elevator::PressButton() { ShowButton("Elevator_bttn_on"); }
void Elevator::ButtonTurnOff() { ShowButton("Elevator_bttn"); }

void Elevator::OpenDoor() {
    SoundManager::PlaySound(sound, false, false, 1, false, 0.2f, 0, 0);
    if (GameObject* d = door.Get()) {
        // Any slide still running is dropped first, so opening during a close leaves one tween
        // driving the door's x instead of two pulling opposite ways.
        Tween::Kill(&d->transform());
        Tween::LocalMoveX(&d->transform(), -0.501f, 1.0f).SetEase(Ease::Linear);
    }
}

void Elevator::CloseDoor() {
    if (GameObject* d = door.Get()) {
        Tween::Kill(&d->transform());
        Tween::LocalMoveX(&d->transform(), 0.501f, 0.5f).SetEase(Ease::Linear);
    }
    ButtonTurnOff();
}

void Elevator::StartFinishAnimation() {
    PressButton();
    OpenDoor();
    if (HandControllerNew* h = FindObjectOfType<HandControllerNew>()) h->setEnabled(false);
    DelayCallManager::DelayCall([] { GameManager::FinishLevel(); }, finishDelay, true);
}

void Elevator::StartFakeFinishAnimation() {
    // Set before the delayed opening, so Active() already skips this elevator during the 0.3 s
    // wait.
    decoy = true;
    PressButton();
    Ref<Elevator> self(this);
    DelayCallManager::DelayCall(
        [self] {
            if (Elevator* e = self.Get()) e->OpenDoor();
        },
        0.3f, true);
}
