/*
 * Builds the tap hint in code and fades it in and out as levels are prepared and play begins.
 * Awake builds the canvas closed, at alpha 0; Start then subscribes to level preparation and opens
 * it. Show and Hide drive the same canvas group, so each kills the running fade before starting
 * its own. The hand and ring loops run by themselves from Build on.
 */
#include "ui/TutorialPanel.h"

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "ui/UiKit.h"

using namespace engine;

TutorialPanel* TutorialPanel::Instance() {
    if (!instance) instance = FindObjectOfType<TutorialPanel>();
    return instance.Get();
}

void TutorialPanel::Awake() {
    instance = this;
    Build();
}

void TutorialPanel::Start() {
    GameManager::OnPrepareLevel.AddUnique(this, [this](int) { Show(); });
    Show();
}

void TutorialPanel::OnDestroy() {
    GameManager::OnPrepareLevel.Remove(this);
    if (instance.Get() == this) instance.Reset();
    // The canvas is a root object kept across scene loads, not a child of this one, so it has to
    // be destroyed here.
    if (GameObject* c = container.Get()) GameObject::Destroy(c);
}

void TutorialPanel::Build() {
    GameObject* root = ui::MakeCanvas("TutorialOverlay", sortingOrder);
    container = root;
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    canvasGroup = group;
    GameObject* safe = ui::Fill("SafeArea", &root->transform());
    safe->AddComponent<SafeArea>();

    // A hand pressing the screen, a ring spreading from each press.
    GameObject* hint = ui::Rect("TapHint", &safe->transform(), Vec2(0.5f, 0), Vec2(0, 420), Vec2(220, 220));
    Transform* h = &hint->transform();
    Image* ring = ui::Picture("Ring", h, "SkillBar", Vec2(5, 30), Vec2(130), Color(1, 1, 1, 0.9f));
    Image* hand = ui::Picture("Hand", h, "DefaultHand", Vec2(34, -40), Vec2(190));
    hand->transform().setLocalEulerAngles(Vec3(0, 0, 18));
    // One press cycle lasts 0.22 + 0.3 + 0.4 = 0.92 s and one ring cycle 0.2 + 0.6 + 0.12 = 0.92
    // s, so the loops stay in step and the ring spreads just as the hand gets down. Change both
    // together.
    auto press = Tween::NewSequence();
    press.Append(Tween::LocalMoveY(&hand->transform(), -64, 0.22f).SetEase(Ease::InQuad))
        .Join(Tween::Scale(&hand->transform(), 0.9f, 0.22f))
        .Append(Tween::LocalMoveY(&hand->transform(), -40, 0.3f).SetEase(Ease::OutQuad))
        .Join(Tween::Scale(&hand->transform(), 1.0f, 0.3f))
        .AppendInterval(0.4f);
    press.SetLoops(-1).SetUpdate(true);
    Transform* rt = &ring->transform();
    auto ripple = Tween::NewSequence();
    ripple.AppendInterval(0.2f)
        .Append(Tween::Scale(rt, 1.6f, 0.6f).SetFrom(Vec3(0.3f)).SetEase(Ease::OutQuad))
        .Join(Tween::To(ring, [ring] { return ring->alpha(); }, [ring](float a) { ring->setAlpha(a); }, 0.0f, 0.6f)
                  .SetFrom(0.9f))
        .AppendInterval(0.12f);
    ripple.SetLoops(-1).SetUpdate(true);
}

void TutorialPanel::Show() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    g->setBlocksRaycasts(true);
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, fadeSeconds);
}

void TutorialPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    // Lets presses through at once, while the overlay is still fading.
    g->setBlocksRaycasts(false);
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 0.0f, fadeSeconds);
}

void TutorialPanel::HidePanel() {
    Hide();
    GameManager::OnTap();
}
