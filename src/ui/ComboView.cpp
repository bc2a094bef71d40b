#include "ui/ComboView.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "combat/ComboManager.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr Color kOutline = Color(0.16f, 0.05f, 0.22f, 0.95f);
// The multiplier's own colour: a hot yellow that reads over every level style.
constexpr Color kMultiplier = Color(1.0f, 0.86f, 0.12f, 1.0f);

// The multiplier's shake: `jumps` offsets of size `strength` in the plane,
// each the reverse of the one before turned by up to `randomness` degrees,
// shrinking to nothing towards the end, then back to the rest point. Its
// own generator: a cosmetic shake must not move the game's random stream
// (a seed replays the same game whether or not a combo was shown).
struct ShakePath {
    std::vector<Vec2> points;  // rest (0), the jumps, rest again

    ShakePath(uint32_t seed, float strength, int jumps, float randomness) {
        std::minstd_rand gen(seed + 1);
        std::uniform_real_distribution<float> turn(-randomness, randomness), start(0.0f, 360.0f);
        float angle = start(gen);
        points.push_back(Vec2(0));
        for (int i = 1; i <= jumps; ++i) {
            const float size = strength * (1.0f - static_cast<float>(i - 1) / static_cast<float>(jumps));
            const float rad = angle * Deg2Rad;
            points.push_back(Vec2(std::cos(rad), std::sin(rad)) * size);
            angle += 180.0f + turn(gen);
        }
        points.push_back(Vec2(0));
    }
    // The offset a fraction t (0..1) of the way through.
    Vec2 At(float t) const {
        const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(points.size() - 1);
        const size_t i = std::min(static_cast<size_t>(x), points.size() - 2);
        return glm::mix(points[i], points[i + 1], x - static_cast<float>(i));
    }
};

void FadeTo(Text* t, float alpha, float seconds) {
    Tween::To(t, [t] { return t->alpha(); }, [t](float a) { t->setAlpha(a); }, alpha, seconds);
}

} // namespace

const std::map<int, ComboView::DeathLevel>& ComboView::DeathLevels() {
    static const std::map<int, DeathLevel> levels = {
        {3, {"Cool", Color(1, 1, 1, 1)}},
        {4, {"Awesome", Color(1, 1, 1, 1)}},
        {5, {"Amazing!!!", Color32(255, 235, 4, 255)}},
        {6, {"Mega kill", Color32(255, 118, 0, 255)}},
        {7, {"Raaaaampage", Color(1, 0, 0, 1)}},
        {8, {"Unstoppable", Color32(175, 0, 255, 255)}},
    };
    return levels;
}

const ComboView::DeathLevel& ComboView::LevelFor(int comboX) {
    const auto& levels = DeathLevels();
    auto it = levels.find(comboX);
    return it != levels.end() ? it->second : std::prev(levels.end())->second;
}

int ComboView::HitComboFontSize(int comboX) {
    const float scale = std::min(MaxScale, 1.0f + 0.05f * static_cast<float>(comboX));
    return static_cast<int>(std::lround(scale * DefaultSize));
}

ComboView* ComboView::Instance() {
    if (!instance) instance = FindObjectOfType<ComboView>();
    return instance.Get();
}

void ComboView::Awake() {
    instance = this;
    Build();
    if (Text* label = deathComboText.Get()) label->setAlpha(0);
    Ref<ComboView> self(this);
    ComboManager::OnDeathCombo.AddUnique(this, [self](int comboX) {
        if (ComboView* v = self.Get()) v->OnDeathCombo(comboX);
    });
    // A lost level freezes the game, and the pending hides wait in game time:
    // clear the texts at once so none lingers over the end screen.
    GameManager::OnFinishLevel.AddUnique(this, [self](int) {
        if (ComboView* v = self.Get()) v->Clear();
    });
}

void ComboView::Clear() {
    hitComboHideDelay.Cancel();
    deathComboHideDelay.Cancel();
    for (Text* t : {hitComboText.Get(), deathComboText.Get()}) {
        if (!t) continue;
        Tween::Kill(t);
        Tween::Kill(&t->transform());
        t->setAlpha(0);
    }
}

void ComboView::OnDestroy() {
    ComboManager::OnDeathCombo.RemoveAll(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    hitComboHideDelay.Cancel();
    deathComboHideDelay.Cancel();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void ComboView::Build() {
    GameObject* canvas = nullptr;
    Transform* safe = ui::MakeOverlayCanvas("ComboCanvas", sortingOrder, &canvas);
    root = canvas;
    // Over the upper middle of the view: clear of the crosshair in the centre
    // and of the hand at the bottom, under the HUD along the top.
    GameObject* box = ui::Rect("Combo", safe, Vec2(0.5f, 1), Vec2(0, -600), Vec2(640, 420));
    // The texts keep their font sizes; the whole group is drawn larger so a
    // chain reads at a glance over the scene.
    box->transform().setLocalScale(Vec3(displayScale));
    container = box;
    // The multiplier rests at (1, 1) of its holder and shakes about there; its
    // box takes it at the largest size (2.2 x 72).
    GameObject* holder = ui::Rect("HitCombo", &box->transform(), Vec2(0.5f), Vec2(0, 70), Vec2(420, 170));
    Text* hit = ui::OverlayLabel("HitComboText", &holder->transform(), "", static_cast<int>(DefaultSize), Vec2(1, 1),
                                 Vec2(420, 170), kOutline);
    hit->setColor(kMultiplier);
    hit->outlineWidth = 8;
    hit->setAlpha(0);
    hitComboText = hit;
    Text* label = ui::OverlayLabel("DeathComboText", &box->transform(), "", static_cast<int>(DefaultSize), Vec2(0, -75),
                                   Vec2(620, 110), kOutline);
    label->outlineWidth = 7;
    deathComboText = label;
}

void ComboView::ShowText(Text* text) {
    text->setAlpha(0);
    Tween::Kill(text);
    Tween::Kill(&text->transform());
    text->transform().setLocalScale(Vec3(1));
    text->resizeTextMaxSize = static_cast<int>(DefaultSize);
    text->fontSize = static_cast<int>(DefaultSize);
    text->setAlpha(1);
}

void ComboView::HideText(Ref<Text> which) {
    // Stopping the transforms' tweens also ends the multiplier's shake.
    if (Text* h = hitComboText.Get()) Tween::Kill(&h->transform());
    if (Text* d = deathComboText.Get()) Tween::Kill(&d->transform());
    if (Text* t = which.Get()) FadeTo(t, 0, 0.5f);
}

void ComboView::OnHitByOtherCombo(int comboX) {
    Text* hit = hitComboText.Get();
    if (!hit) return;
    // Back to its rest point (the shake left it anywhere). The interface is
    // flat: depth stays 0, as the interface pass clips what leaves its plane.
    hit->transform().setLocalPosition(Vec3(1, 1, 0));
    hit->transform().setLocalScale(Vec3(1));
    Tween::Kill(hit);
    hit->setText("x" + std::to_string(comboX));
    ShowText(hit);
    // An endless shake about the rest point: 0.5 s per shake, strength 15,
    // 10 jumps, turns of up to 90 degrees, fading out, linear, back and forth.
    auto path = std::make_shared<ShakePath>(static_cast<uint32_t>(comboX), 15.0f, 10, 90.0f);
    Transform* tr = &hit->transform();
    const Vec3 rest = tr->localPosition();
    auto phase = std::make_shared<float>(0.0f);
    Tween::To(
        tr, [phase] { return *phase; },
        [phase, path, tr, rest](float t) {
            *phase = t;
            tr->setLocalPosition(rest + Vec3(path->At(t), 0));
        },
        1.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo);
    const int size = HitComboFontSize(comboX);
    hit->resizeTextMaxSize = size;
    hit->fontSize = size;
    hitComboHideDelay.Cancel();
    Ref<ComboView> self(this);
    hitComboHideDelay = DelayCallManager::DelayCall(
        [self] {
            if (ComboView* v = self.Get()) v->HideText(v->hitComboText);
        },
        hitComboShowTime, true);
}

void ComboView::OnDeathCombo(int comboX) {
    OnHitByOtherCombo(comboX);
    if (comboX < 3) return;
    Text* label = deathComboText.Get();
    if (!label) return;
    const DeathLevel& level = LevelFor(comboX);
    label->setText(level.label);
    label->setColor(level.color);
    ShowText(label);
    auto swell = Tween::NewSequence();
    swell.Append(Tween::Scale(&label->transform(), 1.3f, 0.3f).SetEase(Ease::Linear))
        .Append(Tween::Scale(&label->transform(), 1.0f, 0.15f).SetEase(Ease::Linear));
    swell.SetUpdate(true);
    deathComboHideDelay.Cancel();
    Ref<ComboView> self(this);
    deathComboHideDelay = DelayCallManager::DelayCall(
        [self] {
            if (ComboView* v = self.Get()) v->HideText(v->deathComboText);
        },
        deathComboShowTime, true);
}
