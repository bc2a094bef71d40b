/*
 * Derives a rectangle's size and position from its parent's rectangle and stores the position in
 * the object's Transform. The anchored position is not stored: it is the local position minus a
 * reference point computed from the parent's rectangle, the anchors and the pivot. Sizes are
 * recomputed up the parent chain on each call, while positions are corrected by a sync that
 * compares the current reference with the last one recorded. Getters that depend on position
 * therefore sync the chain from the top down first.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace engine {

RectTransform& EnsureRectTransform(GameObject& go) {
    if (auto* r = go.GetComponent<RectTransform>()) return *r;
    return *go.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

void RectTransform::Awake() {
    lastRef = AnchorReference();
    lastParent = transform().parent();
    synced = true;
}

Vec2 RectTransform::size() const {
    RectTransform* p = parentRect();
    const Vec2 parentSize = p ? p->size() : Vec2(0);
    // With a parent 800 wide, anchors 0.25 to 0.75 and a delta of 20, the width is 800 * 0.5 + 20
    // = 420. Equal anchors cancel the parent's share.
    return parentSize * (aMax - aMin) + sizeD;
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    return Rect(-piv.x * s.x, -piv.y * s.y, s.x, s.y);
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return Vec2(0);
    const Rect pr = p->rect();
    // The parent's origin is its own pivot, hence the start at pr.min(). Parent 800 wide with
    // pivot 0.5, anchors 0 to 1 and own pivot 0.25: -400 + 800 * 0.25 = -200.
    return pr.min() + pr.size() * (aMin + (aMax - aMin) * piv);
}

Vec2 RectTransform::anchoredPosition() const {
    SyncChain();
    return Vec2(transform().localPosition()) - AnchorReference();
}

void RectTransform::setAnchoredPosition(Vec2 v) {
    const Vec2 ref = AnchorReference();
    const Vec3 lp = transform().localPosition();
    transform().setLocalPosition(Vec3(ref + v, lp.z));
    // Recording the reference used here keeps the next SyncLayout from shifting the new position
    // again.
    lastRef = ref;
    lastParent = transform().parent();
    synced = true;
}

void RectTransform::setAnchorMin(Vec2 v) {
    // Must be read before the anchor changes, because the getter subtracts a reference computed
    // from the current anchors.
    const Vec2 ap = anchoredPosition();
    aMin = v;
    setAnchoredPosition(ap);
}
void RectTransform::setAnchorMax(Vec2 v) {
    const Vec2 ap = anchoredPosition();
    aMax = v;
    setAnchoredPosition(ap);
}
void RectTransform::setAnchors(Vec2 mn, Vec2 mx) {
    const Vec2 ap = anchoredPosition();
    aMin = mn;
    aMax = mx;
    setAnchoredPosition(ap);
}
void RectTransform::setPivot(Vec2 v) {
    const Vec2 ap = anchoredPosition();
    piv = v;
    setAnchoredPosition(ap);
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeD * piv; }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeD * (Vec2(1) - piv); }

void RectTransform::setOffsetMin(Vec2 v) {
    // The opposite edge is read first so that it stays put. Offsets 10 and 110 with the minimum
    // set to 30 give a size of 80 and, at pivot 0.5, a position of 70.
    const Vec2 omax = offsetMax();
    sizeD = omax - v;
    setAnchoredPosition(v + sizeD * piv);
}
void RectTransform::setOffsetMax(Vec2 v) {
    const Vec2 omin = offsetMin();
    sizeD = v - omin;
    setAnchoredPosition(omin + sizeD * piv);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float value) {
    RectTransform* p = parentRect();
    const Vec2 parentSize = p ? p->size() : Vec2(0);
    // Solves size() for the delta: parent 800, anchors 0 to 0.5 and value 500 give 100.
    sizeD[axis] = value - parentSize[axis] * (aMax[axis] - aMin[axis]);
}

void RectTransform::Stretch() {
    aMin = Vec2(0);
    aMax = Vec2(1);
    sizeD = Vec2(0);
    setAnchoredPosition(Vec2(0));
}

void RectTransform::SyncLayout() {
    const Vec2 ref = AnchorReference();
    const Transform* parent = transform().parent();
    // A first call has no earlier reference, and after reparenting the old one belongs to another
    // space, so both only record. Otherwise a reference moving from 100 to 150 shifts the local
    // position by 50.
    if (synced && parent == lastParent && ref != lastRef) {
        const Vec3 lp = transform().localPosition();
        transform().setLocalPosition(lp + Vec3(ref - lastRef, 0));
    }
    lastRef = ref;
    lastParent = parent;
    synced = true;
}

void RectTransform::SyncChain() const {
    auto* self = const_cast<RectTransform*>(this);
    // Parents go first, since each reference depends on the parent's size.
    if (RectTransform* p = parentRect()) p->SyncChain();
    else if (Canvas* c = gameObject().GetComponent<Canvas>()) c->UpdateRootTransform();
    self->SyncLayout();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    SyncChain();
    const Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    const Vec2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i], 0, 1));
}

Rect RectTransform::screenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (auto& p : c) lo = glm::min(lo, Vec2(p)), hi = glm::max(hi, Vec2(p));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

Vec2 RectTransform::ScreenToLocal(Vec2 s) const {
    SyncChain();
    const Mat4 inv = glm::inverse(transform().localToWorldMatrix());
    return Vec2(inv * Vec4(s, 0, 1));
}

bool RectTransform::ContainsScreenPoint(Vec2 s) const { return rect().Contains(ScreenToLocal(s)); }

} // namespace engine
