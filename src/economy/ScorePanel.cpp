/*
 * Builds the counter on a canvas of its own and keeps its text equal to ScoreManager's balance.
 * Awake registers the panel as the one instance and hooks PanelUpdate, through which later changes
 * reach UpdatePanel; OnDestroy undoes both.
 */
#include "economy/ScorePanel.h"

#include "economy/ScoreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "ui/UiKit.h"

using namespace engine;

ScorePanel* ScorePanel::Instance() {
    if (!instance) instance = FindObjectOfType<ScorePanel>();
    return instance.Get();
}

void ScorePanel::Awake() {
    instance = this;
    Build();
    ScoreManager::PanelUpdate = [] {
        if (ScorePanel* p = Instance()) p->UpdatePanel();
    };
    // The balance as it stands, without a punch.
    if (Text* t = coinText.Get()) t->setText(CoinText(ScoreManager::GetTotalCoins()));
}

void ScorePanel::OnDestroy() {
    // Only the registered panel clears the hook: if a later panel's Awake has taken over,
    // destroying this one must leave that display connected.
    if (instance.Get() == this) {
        instance.Reset();
        ScoreManager::PanelUpdate = nullptr;
    }
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
}

void ScorePanel::Build() {
    GameObject* canvas = ui::MakeCanvas("ScoreCanvas", sortingOrder);
    root = canvas;
    canvasGroup = canvas->AddComponent<CanvasGroup>();
    GameObject* safe = ui::Fill("SafeArea", &canvas->transform());
    safe->AddComponent<SafeArea>();
    // The counter sits in the top-right corner, clear of the level bar in the middle.
    GameObject* box = ui::Rect("Container", &safe->transform(), Vec2(1, 1), Vec2(-140, -92), Vec2(260, 96));
    container = box;
    Transform* b = &box->transform();
    Image* back = ui::Picture("Back", b, "PriceTag", Vec2(14, 0), Vec2(236, 78), Color(1, 1, 1, 0.92f));
    back->pixelsPerUnitMultiplier = 0.8f;
    ui::Picture("Coin", b, "Coin", Vec2(-100, 0), Vec2(96));
    Text* t = ui::Label("CoinText", b, "0", 58, Vec2(30, 2), Vec2(160, 76));
    coinText = t;
}

void ScorePanel::UpdatePanel() {
    if (Text* t = coinText.Get()) t->setText(CoinText(ScoreManager::GetTotalCoins()));
    GameObject* c = container.Get();
    if (!c) return;
    Transform* t = &c->transform();
    // A change can arrive while the last punch still runs. Ending that tween and restoring scale 1
    // gives the new punch a known start, so interrupted punches cannot add up to a wrong size.
    Tween::Kill(t);
    t->setLocalScale(Vec3(1));
    Tween::PunchScale(t, Vec3(punchStrength) * transform().localScale(), punchSeconds, 1, 1).SetUpdate(true);
}

void ScorePanel::Show() {
    if (CanvasGroup* g = canvasGroup.Get()) g->setAlpha(1);
}

// Only the alpha changes, so a hidden counter still takes balance updates and is current when
// shown again.
void ScorePanel::Hide() {
    if (CanvasGroup* g = canvasGroup.Get()) g->setAlpha(0);
}
