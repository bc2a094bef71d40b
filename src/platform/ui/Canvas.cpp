/*
 * Keeps root canvases fitted to the screen and lays out the trees below them. ForceUpdateCanvases
 * drives the pass: it takes the active roots from RootCanvases, sets each root's transform from
 * scaleFactor, then walks down its children. RootCanvases reads the registry that OnEnable and
 * OnDisable maintain. CanvasGroup::Effective and SafeArea work apart from that pass: one folds
 * group settings up the parent chain, the other refits anchors when the safe area changes.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/render/Screen.h"

namespace engine {

Canvas::~Canvas() { Registry<Canvas>::Remove(this); }
void Canvas::Awake() { EnsureRectTransform(gameObject()); }
void Canvas::OnEnable() { Registry<Canvas>::Add(this); }
void Canvas::OnDisable() { Registry<Canvas>::Remove(this); }

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor;
    // Scaled to the portrait column the interface keeps to (the whole
    // screen unless a full-screen view is wider than the game).
    const Rect column = Screen::portraitColumn();
    const float w = column.width, h = column.height;
    // Blending logarithms blends ratios: a column twice the reference width but of equal height
    // gives lw = 1, lh = 0, so a match of 0.5 scales by 2^0.5, about 1.41.
    const float lw = std::log2(w / std::max(1.0f, referenceResolution.x));
    const float lh = std::log2(h / std::max(1.0f, referenceResolution.y));
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::pow(2.0f, lw + (lh - lw) * m);
}

void Canvas::UpdateRootTransform() {
    if (!isRootCanvas()) return;
    RectTransform& rt = EnsureRectTransform(gameObject());
    const float s = scaleFactor();
    const float w = float(Screen::width()), h = float(Screen::height());
    Transform& t = transform();
    const Vec3 pos(w * 0.5f, h * 0.5f, 0);
    if (t.localPosition() != pos) t.setLocalPosition(pos);
    if (t.localScale() != Vec3(s, s, 1)) t.setLocalScale(Vec3(s, s, 1));
    if (t.localRotation() != IdentityQuat()) t.setLocalRotation(IdentityQuat());
    // The root is sized in canvas units, so size times scale covers the screen: 2160 pixels at
    // scale 2 become 1080 units.
    rt.setSizeDelta(Vec2(w, h) / s);
}

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Registry<Canvas>::All())
        if (c->isRootCanvas() && c->isActiveAndEnabled()) out.push_back(c);
    // Stable, so canvases with equal sortingOrder keep their registry order.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
void SyncTree(Transform& t) {
    if (auto* r = t.gameObject().GetComponent<RectTransform>()) r->SyncLayout();
    for (Transform* c : t.Children())
        if (c->gameObject().activeInHierarchy()) SyncTree(*c);
}
} // namespace

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : RootCanvases()) {
        c->UpdateRootTransform();
        SyncTree(c->transform());
    }
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& go) {
    State s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        std::vector<CanvasGroup*> groups = t->gameObject().GetComponents<CanvasGroup>();
        bool stop = false;
        for (CanvasGroup* g : groups) {
            // A disabled group is skipped whole, its ignoreParentGroups included.
            if (!g->enabled()) continue;
            s.alpha *= g->groupAlpha;
            s.interactable = s.interactable && g->groupInteractable;
            s.blocksRaycasts = s.blocksRaycasts && g->groupBlocks;
            if (g->ignoreParentGroups) stop = true;
        }
        // Tested after the inner loop, so every enabled group on the stopping object still counts.
        if (stop) break;
    }
    return s;
}

void SafeArea::Apply() {
    RectTransform& rt = EnsureRectTransform(gameObject());
    const Rect sa = Screen::safeArea();
    const Vec2 screen(float(Screen::width()), float(Screen::height()));
    // Anchors are fractions of the screen: a safe area from y 0 to 2280 on a 2400 pixel high
    // screen gives 0 and 0.95. The zero size and position below leave no offset from them.
    rt.setAnchors(sa.min() / screen, sa.max() / screen);
    rt.setSizeDelta(Vec2(0));
    rt.setAnchoredPosition(Vec2(0));
    applied = sa;
}

void SafeArea::Update() {
    if (!(Screen::safeArea() == applied)) Apply();
}

} // namespace engine

