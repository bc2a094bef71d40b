#include "platform/render/Screen.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Viewport.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    w = std::max(1, width);
    h = std::max(1, height);
}

Rect Screen::portraitColumn() {
    // A screen as tall as the game or taller keeps its whole width: its
    // interface is laid out top to bottom as on a phone.
    if (!keepColumn || int64_t(w) * kViewAspectHeight <= int64_t(h) * kViewAspectWidth)
        return Rect(0, 0, float(w), float(h));
    const ViewRect c = FitView(w, h, ViewFit::Letterbox);
    return Rect(float(c.x), float(c.y), float(c.width), float(c.height));
}

Rect Screen::safeArea() {
    Rect r = hasSafeArea ? safe : Rect(0, 0, float(w), float(h));
    {
        const Rect c = portraitColumn();
        const float x0 = std::max(r.x, c.x), x1 = std::min(r.x + r.width, c.x + c.width);
        const float y0 = std::max(r.y, c.y), y1 = std::min(r.y + r.height, c.y + c.height);
        r = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    const float floor = reserved * float(h);
    if (r.y < floor) {
        r.height = std::max(0.0f, r.height - (floor - r.y));
        r.y = floor;
    }
    return r;
}

void Screen::SetReservedBottom(float fraction) { reserved = std::clamp(fraction, 0.0f, 0.5f); }

void Screen::ResetForTests() {
    hasSafeArea = false;
    full = false;
    reserved = 0;
    keepColumn = false;
}

} // namespace engine
