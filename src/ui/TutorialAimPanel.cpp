/*
 * Teaches aiming in level 0 with a crosshair and a pulsing hint that follow the course of the
 * fight. OnPrepareLevel is the switch: it drops the previous level's subscriptions, then either
 * hides the panel or shows it and listens to the mover and to the level's start and finish. The
 * hint plays when the mover stops among living enemies, goes away at a death or a later move, and
 * returns a moment after a death. That return is held in delayCall, which must be cancelled
 * wherever the hint is meant to stay away.
 */
#include "ui/TutorialAimPanel.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "route/MoveController.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The group itself is the tween's target, which is how Tween::Kill(g) in Show and Hide finds this
// fade.
void FadeGroup(CanvasGroup* g, float alpha, float seconds, float delay) {
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds).SetDelay(delay);
}

// An enemy without a health component doesn't count as alive, and an empty list gives false.
bool AnyEnemyAlive() {
    for (EnemyBehaviour* e : EnemyZone::GetAllEnemies()) {
        EnemyHealth* h = e->EnemyHealth.Get();
        if (h && !h->IsDeath()) return true;
    }
    return false;
}

} // namespace

TutorialAimPanel* TutorialAimPanel::Instance() {
    if (!instance) instance = FindObjectOfType<TutorialAimPanel>();
    return instance.Get();
}

void TutorialAimPanel::Awake() {
    instance = this;
    Build();
    Ref<TutorialAimPanel> self(this);
    // Held for the panel's whole life, unlike the per-level listeners; Unsubscribe therefore
    // leaves it alone and OnDestroy removes it.
    GameManager::OnPrepareLevel.AddUnique(this, [self](int level) {
        if (TutorialAimPanel* p = self.Get()) p->OnPrepareLevel(level);
    });
}

void TutorialAimPanel::OnDestroy() {
    Unsubscribe();
    GameManager::OnPrepareLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void TutorialAimPanel::Build() {
    GameObject* canvas = nullptr;
    Transform* safe = ui::MakeOverlayCanvas("TutorialAimCanvas", sortingOrder, &canvas);
    root = canvas;
    // Relies on MakeOverlayCanvas having put a CanvasGroup on the canvas, as the result is used
    // without a check.
    CanvasGroup* group = canvas->GetComponent<CanvasGroup>();
    group->setAlpha(0);
    canvasGroup = group;
    // The crosshair sits where the view's forward ray meets the screen: its centre.
    GameObject* middle = ui::Rect("Aim", safe, Vec2(0.5f), Vec2(0), Vec2(10));
    middle->GetComponent<RectTransform>()->setAnchors(Vec2(0.5f), Vec2(0.5f));
    aimImage = ui::PlainPicture("AimImage", &middle->transform(), "Crosshair", Vec2(0), Vec2(150), ui::Fit::KeepAspect,
                                NotCorrectAim);
    // The hint sits under the crosshair, over the floor: above it, it would run into the start screen's
    // level progress bar, which shows at the same time in the first level.
    Text* hint = ui::OverlayLabel("AimText", &middle->transform(), "", 64, Vec2(0, -250), Vec2(940, 180),
                                  Color(0.1f, 0.12f, 0.28f, 0.95f));
    hint->setText(hintText);
    hint->lineSpacing = 1.05f;
    aimText = hint;
}

void TutorialAimPanel::UpdateCrosshair(bool correct) {
    if (Image* img = aimImage.Get()) img->setColor(correct ? CorrectAim : NotCorrectAim);
}

void TutorialAimPanel::Show(float delay) {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    // Ends any earlier fade, even one still waiting out its delay, so an old Hide can't undo this
    // Show.
    Tween::Kill(g);
    // The panel stays see-through for the pointer (a press on it aims and flicks).
    g->setBlocksRaycasts(false);
    FadeGroup(g, 1, showSeconds, delay);
}

void TutorialAimPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    g->setBlocksRaycasts(false);
    FadeGroup(g, 0, hideSeconds, 0);
}

void TutorialAimPanel::PlayAnim() {
    // The fade and the pulse below wait for the same delay, so the hint doesn't start moving
    // before it appears.
    Show(timeForPumpText);
    Text* t = aimText.Get();
    if (!t) return;
    Tween::Kill(&t->transform());
    // The yoyo swings between the starting scale and 1.075, so a start from mid-pulse would narrow
    // the swing. Each way takes half a second.
    t->transform().setLocalScale(Vec3(1));
    Tween::Scale(&t->transform(), 1.075f, 0.5f)
        .SetEase(Ease::InOutQuad)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true)
        .SetDelay(timeForPumpText);
}

// The pulse loops without end, so it has to be killed here and the scale put back. Cancelling the
// delayed call also stops a hint that was due to return.
void TutorialAimPanel::StopAnim() {
    delayCall.Cancel();
    if (Text* t = aimText.Get()) {
        Tween::Kill(&t->transform());
        t->transform().setLocalScale(Vec3(1));
    }
    Hide();
}

// Takes off what was added for one level. The level and death events are static and outlive it,
// while the mover may already be gone, hence the check.
void TutorialAimPanel::Unsubscribe() {
    delayCall.Cancel();
    GameManager::OnStartLevel.RemoveAll(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    EnemyHealth::OnSomeDeath.RemoveAll(this);
    if (MoveController* m = moveController.Get()) {
        m->OnStartMove.RemoveAll(this);
        m->OnEndMove.RemoveAll(this);
    }
}

void TutorialAimPanel::OnPrepareLevel(int level) {
    // Whatever the last level left behind (its mover is gone with its scene).
    Unsubscribe();
    // Comes after Unsubscribe, which needs the old reference to detach from a mover that still
    // exists.
    moveController.Reset();
    teaching = level == 0;
    if (!teaching) {
        StopAnim();
        return;
    }
    moveController = FindObjectOfType<MoveController>();
    firstZone = false;
    Show(0);
    Ref<TutorialAimPanel> self(this);
    // The mover only sets off at the level start; listening from now on means
    // its first start is seen whichever of the two hears the level start first.
    if (MoveController* m = moveController.Get()) {
        m->OnStartMove.AddUnique(this, [self] {
            if (TutorialAimPanel* p = self.Get()) p->OnStartMove();
        });
        m->OnEndMove.AddUnique(this, [self] {
            if (TutorialAimPanel* p = self.Get()) p->OnEndMove();
        });
    }
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (TutorialAimPanel* p = self.Get()) p->OnStartLevel();
    });
    GameManager::OnFinishLevel.AddUnique(this, [self](int) {
        if (TutorialAimPanel* p = self.Get()) p->OnFinishLevel();
    });
}

void TutorialAimPanel::OnStartLevel() {
    Ref<TutorialAimPanel> self(this);
    // Deaths are listened to only once the level has started, so one during preparation can't set
    // off the hint.
    EnemyHealth::OnSomeDeath.AddUnique(this, [self] {
        if (TutorialAimPanel* p = self.Get()) p->OnSomeDeath();
    });
}

void TutorialAimPanel::OnStartMove() {
    // The first move after preparation only sets the flag, which keeps the opening hint up during
    // the walk to the first stop. From the second move on, each start hides it.
    if (!firstZone) {
        firstZone = true;
        return;
    }
    StopAnim();
}

void TutorialAimPanel::OnEndMove() {
    if (AnyEnemyAlive()) PlayAnim();
}

// Every death restarts the half-second wait: with deaths at 0 and 0.3 seconds, PlayAnim runs once,
// at 0.8. If the mover sets off before then, OnStartMove cancels it through StopAnim.
void TutorialAimPanel::OnSomeDeath() {
    delayCall.Cancel();
    StopAnim();
    Ref<TutorialAimPanel> self(this);
    delayCall = DelayCallManager::DelayCall(
        [self] {
            if (TutorialAimPanel* p = self.Get()) p->PlayAnim();
        },
        0.5f, true);
}

void TutorialAimPanel::OnFinishLevel() {
    if (MoveController* m = moveController.Get()) {
        m->OnStartMove.RemoveAll(this);
        m->OnEndMove.RemoveAll(this);
    }
    EnemyHealth::OnSomeDeath.RemoveAll(this);
    // A death in the last half second may have left a return pending, which would bring the hint
    // back over the finished level.
    delayCall.Cancel();
    Hide();
}
