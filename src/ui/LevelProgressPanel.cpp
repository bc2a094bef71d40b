/*
 * Listens to the level start and finish events and shows or hides a bar it builds itself in Awake.
 * A start empties the bar, sets the two level numbers and fades the panel in; zone updates then
 * glide the fill towards the cleared share, and the finish fades the panel out. The canvas is a
 * separate object, so it is destroyed along with the component.
 */
#include "ui/LevelProgressPanel.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "ui/UiKit.h"

using namespace engine;

LevelProgressPanel* LevelProgressPanel::Instance() {
    // The search is needed only when no panel has registered itself in Awake, or when the earlier
    // one is gone.
    if (!instance) instance = FindObjectOfType<LevelProgressPanel>();
    return instance.Get();
}

void LevelProgressPanel::Awake() {
    instance = this;
    Build();
}

void LevelProgressPanel::Start() {
    // The handlers capture this and are registered under it as the key, so OnDestroy must remove
    // them with the same key.
    GameManager::OnStartLevel.AddUnique(this, [this](int level) { OnStartLevel(level); });
    GameManager::OnFinishLevel.AddUnique(this, [this](int level) { OnFinishLevel(level); });
    if (Image* bar = barImage.Get()) bar->setFillAmount(0);
}

void LevelProgressPanel::OnDestroy() {
    GameManager::OnStartLevel.Remove(this);
    GameManager::OnFinishLevel.Remove(this);
    // Cleared only if it still points here, so that destroying an old panel does not unregister a
    // newer one.
    if (instance.Get() == this) instance.Reset();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
}

void LevelProgressPanel::Build() {
    GameObject* canvas = ui::MakeCanvas("LevelProgressCanvas", sortingOrder);
    root = canvas;
    CanvasGroup* group = canvas->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    canvasGroup = group;
    GameObject* safe = ui::Fill("SafeArea", &canvas->transform());
    safe->AddComponent<SafeArea>();
    GameObject* box = ui::Rect("Container", &safe->transform(), Vec2(0.5f, 1), Vec2(0, -92), Vec2(500, 100));
    container = box;
    Transform* b = &box->transform();
    // Narrow enough to leave the top-right corner to the balance display.
    ui::Bar bar = ui::MakeBar("Bar", b, "ProgressBarFill", Vec2(0), Vec2(290, 48));
    barImage = bar.fill;
    // A badge is a navy disc of 86 with a coloured one of 71 on it, which leaves a rim of 7.5
    // around the face.
    auto badge = [&](const char* name, float x, Color c) {
        Image* disc = ui::Picture(name, b, "WhiteCircle", Vec2(x, 0), Vec2(86), ui::kNavy);
        ui::Picture("Face", &disc->transform(), "WhiteCircle", Vec2(0), Vec2(71), c);
        return ui::Label("Number", &disc->transform(), "1", 46, Vec2(0, 2), Vec2(68, 56));
    };
    currentLevelText = badge("CurrentLevel", -180, ui::kGreen);
    nextLevelText = badge("NextLevel", 180, ui::kBlue);
}

bool LevelProgressPanel::CanShowPanel() { return GameManager::BonusLevelType == BonusLevelType::None; }

void LevelProgressPanel::OnStartLevel(int level) {
    if (!CanShowPanel()) return;
    if (Image* bar = barImage.Get()) {
        // A glide left over from the previous level would otherwise refill the bar after it is
        // emptied.
        Tween::Kill(bar);
        bar->setFillAmount(0);
    }
    // Levels are counted from zero but displayed from one: level 4 shows 5 on the left and 6 on
    // the right.
    if (Text* t = currentLevelText.Get()) t->setText(std::to_string(level + 1));
    if (Text* t = nextLevelText.Get()) t->setText(std::to_string(level + 2));
    Show();
}

void LevelProgressPanel::OnFinishLevel(int) { Hide(); }

void LevelProgressPanel::Show() { ui::Fade(canvasGroup.Get(), 1.0f, showSeconds, true, false, true); }

void LevelProgressPanel::Hide() { ui::Fade(canvasGroup.Get(), 0.0f, hideSeconds, false, false, true); }

void LevelProgressPanel::UpdatePanel(int zoneCount, int zoneEndCount) {
    Image* bar = barImage.Get();
    if (!bar) return;
    // No zones: nothing to show progress of; the bar stays empty.
    const float target = zoneCount > 0 ? float(zoneEndCount) / float(zoneCount) : 0.0f;
    // With 2 of 5 zones cleared the target is 0.4. The new glide starts from the current fill, so
    // zones cleared in quick succession do not make the bar jump.
    Tween::Kill(bar);
    Tween::To(bar, [bar] { return bar->fillAmount(); }, [bar](float f) { bar->setFillAmount(f); }, target,
              glideSeconds);
}
