#pragma once
// Rectangle layout of interface objects, beside the object's Transform.
//
// A rectangle is placed relative to its parent's: anchorMin/anchorMax pick
// a region of the parent (fractions 0..1), sizeDelta adds to that region's
// size, pivot is the point of the rectangle (fractions of its size) that
// anchoredPosition puts relative to the anchors. Rotation about Z and scale
// are the Transform's own (so tweens of scale and rotation just work).
//
// Interface transforms live in screen pixels: a root canvas places itself
// so that world positions of its children are pixel positions on the screen
// with the origin bottom-left. Setting transform().position() of an
// interface object to a screen point therefore puts its pivot there.
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

class RectTransform : public InterfaceElement {
public:
    Vec2 anchorMin() const { return aMin; }
    Vec2 anchorMax() const { return aMax; }
    Vec2 pivot() const { return piv; }
    Vec2 sizeDelta() const { return sizeD; }
    // Changing anchors or pivot keeps anchoredPosition.
    void setAnchorMin(Vec2 v);
    void setAnchorMax(Vec2 v);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 v);
    void setSizeDelta(Vec2 v) { sizeD = v; }

    // Pivot position relative to the anchor reference point, in parent units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 v);
    // Edges relative to the anchor corners (lower-left and upper-right).
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);

    // Size in the parent's units, and the rectangle in this object's own
    // space (origin at the pivot).
    Vec2 size() const;
    Rect rect() const;
    // Sets a size along 0 = x or 1 = y, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float value);
    // Anchors 0..1, no offsets: covers the parent exactly.
    void Stretch();

    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Axis-aligned screen rectangle around the corners.
    Rect screenRect() const;
    // Whether a screen point (pixels, bottom-left) lies inside the (possibly rotated) rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    // A screen point in this rectangle's own space.
    Vec2 ScreenToLocal(Vec2 screen) const;

    RectTransform* parentRect() const;

    // Keeps the anchored position when the parent's size changed since the
    // last call (the interface's layout pass calls it top-down).
    void SyncLayout();
    // Brings this rectangle and its parents up to date (root canvas first).
    void SyncChain() const;

    void Awake() override;

private:
    Vec2 AnchorReference() const;
    Vec2 aMin{0.5f}, aMax{0.5f}, piv{0.5f}, sizeD{100.0f};
    Vec2 lastRef{0};
    const Transform* lastParent = nullptr;
    bool synced = false;
};

// Adds a RectTransform when the object has none; returns it.
RectTransform& EnsureRectTransform(GameObject& go);

} // namespace engine
