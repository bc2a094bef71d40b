/*
 * Lends out arrows that sit near the screen's edge and point towards enemies. Show returns a
 * handle, UpdateIndicatorPos places that handle's arrow for an enemy position, and UnShow gives it
 * back; an arrow moves between the map of those in use and a pool for reuse. Level start and
 * finish, and the player's death and revival, switch the container that holds all arrows. Nothing
 * here tests whether an enemy is already in view: that choice lies with the caller.
 */
#include "ui/EnemyLocationPanel.h"

#include <cmath>

#include "combat/PlayerDeath.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// The default arrow: a red pointer aimed along the arrow's +x, and behind
// it, towards the middle of the screen, a white disc with a stickman.
EnemyLocationArrow* MakeArrow(Transform* parent) {
    // Two nested objects: the outer one carries the component and is moved, the inner one is
    // turned and switched on and off.
    GameObject* go = ui::Rect("EnemyArrow", parent, Vec2(0), Vec2(0), Vec2(10));
    GameObject* shown = ui::Rect("Arrow", &go->transform(), Vec2(0.5f), Vec2(0), Vec2(10));
    ui::PlainPicture("Pointer", &shown->transform(), "IndicatorArrow", Vec2(5, 0), Vec2(110), ui::Fit::KeepAspect);
    // The icon must stay the second child, as UpdatePosition finds it by index 1 to keep it
    // upright.
    GameObject* icon = ui::Rect("Icon", &shown->transform(), Vec2(0.5f), Vec2(-78, 0), Vec2(100));
    ui::PlainPicture("Disc", &icon->transform(), "WhiteCircle", Vec2(0), Vec2(96), ui::Fit::KeepAspect);
    ui::PlainPicture("Enemy", &icon->transform(), "IconStickman", Vec2(0), Vec2(78), ui::Fit::KeepAspect);
    auto* arrow = go->AddComponent<EnemyLocationArrow>();
    arrow->container = shown;
    // Hidden here as well as in Awake, because the container is assigned only after the component
    // has been added.
    shown->SetActive(false);
    return arrow;
}

} // namespace

// ---- arrow ----------------------------------------------------------------

void EnemyLocationArrow::Awake() {
    if (GameObject* c = container.Get()) c->SetActive(false);
    MeasureScreen();
}

// The bounds are half extents measured from the centre. At 1000 pixels wide, a factor of 0.9 would
// give 450 to each side.
void EnemyLocationArrow::MeasureScreen() {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    sreenCenter = Vec3(w / 2, h / 2, 0);
    screenBounds = Vec3(w / 2 * screenBoundsOffset, h / 2 * screenBoundsOffset, 0);
}

Vec2 EnemyLocationArrow::EdgePoint(Vec2 d, Vec2 bounds) {
    // Along d until the first side of the rectangle. Straight up or down
    // (dx = 0) meets the top or bottom; no direction at all points right.
    const float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax == 0 && ay == 0) return Vec2(bounds.x, 0);
    // Compares the slope of d with that of the rectangle's corner by cross-multiplying, which
    // avoids dividing by a zero component. For d (200, 100) and bounds (500, 900), 180000 exceeds
    // 50000, so the side is met first: k is 2.5 and the point (500, 250). A short d is stretched
    // too, so the result lies on the edge even for an enemy near the centre.
    const float k = ax * bounds.y > ay * bounds.x ? bounds.x / ax : bounds.y / ay;
    return d * k;
}

void EnemyLocationArrow::UpdatePosition(const Vec3& enemyPos) {
    const Camera* cam = Camera::main();
    GameObject* shown = container.Get();
    if (!cam || !shown) return;
    // The window may have been resized since the last placement.
    MeasureScreen();
    const Vec3 s = cam->WorldToScreenPoint(enemyPos);
    Vec2 d(s.x - sreenCenter.x, s.y - sreenCenter.y);
    // Behind the camera the projection comes out mirrored through the centre.
    if (s.z < 0) d = -d;
    // A projection without a finite result leaves the arrow as it was last placed, instead of
    // writing an unusable position.
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return;
    // Degrees counter-clockwise from +x, the way the pointer is drawn: straight up gives 90. A
    // zero direction gives 0, which agrees with EdgePoint's choice of the right side.
    const float angle = std::atan2(d.y, d.x) * Rad2Deg;
    const Vec2 p = EdgePoint(d, Vec2(screenBounds));
    shown->transform().setLocalEulerAngles(Vec3(0, 0, angle));
    // The icon stays upright whichever way the pointer turns.
    if (shown->transform().childCount() > 1) shown->transform().GetChild(1)->setRotation(Quat(1, 0, 0, 0));
    transform().setPosition(Vec3(sreenCenter.x + p.x, sreenCenter.y + p.y, 0));
    // Switched on only after it has been placed, so a reused arrow does not appear at its former
    // spot.
    if (!shown->activeSelf()) shown->SetActive(true);
}

// Only hides the arrow; the object lives on for the pool.
void EnemyLocationArrow::Destroy() {
    if (GameObject* c = container.Get()) c->SetActive(false);
}

// Also false while the panel's container is hidden, even if this arrow itself is switched on.
bool EnemyLocationArrow::IsShown() const {
    const GameObject* c = container.Get();
    return c && c->activeInHierarchy();
}

// ---- panel ----------------------------------------------------------------

EnemyLocationPanel* EnemyLocationPanel::Instance() {
    if (!instance) instance = FindObjectOfType<EnemyLocationPanel>();
    return instance.Get();
}

void EnemyLocationPanel::Awake() {
    instance = this;
    // A template set before Awake is kept; the default only fills a gap.
    if (!arrowTemplate) arrowTemplate = MakeArrow;
    Build();
    arrows.clear();
    pool.clear();
    // Show increments before use, so the first handle is 1 and 0 is free to mean failure.
    index = 0;
    Ref<EnemyLocationPanel> self(this);
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (EnemyLocationPanel* p = self.Get()) p->OnStartLevel();
    });
    GameManager::OnFinishLevel.AddUnique(this, [self](int) {
        if (EnemyLocationPanel* p = self.Get()) p->OnFinishLevel();
    });
}

void EnemyLocationPanel::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    // The player may already be gone when the panel is destroyed.
    if (PlayerDeath* player = PlayerDeath::Instance()) {
        player->OnPlayerDeath.RemoveAll(this);
        player->OnPlayerRevive.RemoveAll(this);
    }
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void EnemyLocationPanel::Build() {
    GameObject* canvas = nullptr;
    Transform* safe = ui::MakeOverlayCanvas("EnemyLocationCanvas", sortingOrder, &canvas);
    root = canvas;
    // Arrows are placed in screen pixels: the container covers the screen.
    GameObject* c = GameObject::Create("Arrows", safe->parent());
    // Its parent is the safe area's parent, so the stretch is not narrowed by the safe area.
    c->AddComponent<RectTransform>()->Stretch();
    container = c;
    c->SetActive(false);
}

void EnemyLocationPanel::SetContainerShown(bool on) {
    if (GameObject* c = container.Get()) c->SetActive(on);
}

bool EnemyLocationPanel::IsContainerShown() const {
    const GameObject* c = container.Get();
    return c && c->activeInHierarchy();
}

void EnemyLocationPanel::OnStartLevel() {
    if (GameManager::BonusLevelType != BonusLevelType::None) {
        SetContainerShown(false);
        return;
    }
    SetContainerShown(true);
    PlayerDeath* player = PlayerDeath::Instance();
    // Without a player the container stays shown, but death and revival will not switch it.
    if (!player) return;
    Ref<EnemyLocationPanel> self(this);
    player->OnPlayerDeath.AddUnique(this, [self] {
        if (EnemyLocationPanel* p = self.Get()) p->SetContainerShown(false);
    });
    player->OnPlayerRevive.AddUnique(this, [self] {
        if (EnemyLocationPanel* p = self.Get()) p->SetContainerShown(true);
    });
}

// After this the handles given out are unknown, and UpdateIndicatorPos and UnShow ignore them.
void EnemyLocationPanel::OnFinishLevel() {
    SetContainerShown(false);
    ReleaseAll();
}

void EnemyLocationPanel::ReleaseAll() {
    // Take the map first: releasing must not change it while it is walked.
    auto inUse = std::move(arrows);
    // A map that has been moved from is valid but its content is unspecified; clearing makes it
    // surely empty.
    arrows.clear();
    for (auto& [handle, ref] : inUse)
        if (EnemyLocationArrow* a = ref.Get()) {
            a->Destroy();
            pool.push_back(ref);
        }
}

int EnemyLocationPanel::Show() {
    EnemyLocationArrow* arrow = nullptr;
    // Pool entries whose arrow no longer exists are dropped on the way to the first live one.
    while (!arrow && !pool.empty()) {
        arrow = pool.front().Get();
        pool.erase(pool.begin());
    }
    if (!arrow) {
        GameObject* c = container.Get();
        if (!c || !arrowTemplate) return 0;
        arrow = arrowTemplate(&c->transform());
        if (!arrow) return 0;
    }
    arrow->Destroy();  // hidden until its first placement
    // Handles keep counting up and are not reused when an arrow is, so an old handle cannot steer
    // an arrow that now serves another enemy.
    ++index;
    arrows[index] = arrow;
    return index;
}

EnemyLocationArrow* EnemyLocationPanel::Arrow(int i) const {
    auto it = arrows.find(i);
    return it != arrows.end() ? it->second.Get() : nullptr;
}

void EnemyLocationPanel::UpdateIndicatorPos(int i, const Vec3& enemyPos) {
    if (EnemyLocationArrow* a = Arrow(i)) a->UpdatePosition(enemyPos);
}

// A second call with the same handle finds nothing, which keeps an arrow from entering the pool
// twice.
void EnemyLocationPanel::UnShow(int i) {
    auto it = arrows.find(i);
    if (it == arrows.end()) return;
    // Copied before the erase, which destroys the map's own reference.
    Ref<EnemyLocationArrow> ref = it->second;
    arrows.erase(it);
    if (EnemyLocationArrow* a = ref.Get()) {
        a->Destroy();
        pool.push_back(ref);
    }
}
