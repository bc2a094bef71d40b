/*
 * Places the game's view in a window and turns window points into view points, keeping no state of
 * its own.
 */
#include "platform/core/Viewport.h"

#include <algorithm>
#include <cstdint>

namespace engine {

ViewRect FitView(int windowWidth, int windowHeight, ViewFit fit) {
    if (windowWidth <= 0 || windowHeight <= 0) return ViewRect{};
    if (fit == ViewFit::Fill) return ViewRect{0, 0, windowWidth, windowHeight};
    const int64_t w = windowWidth, h = windowHeight;
    ViewRect v;
    // Cross-multiplying compares the two shapes without rounding, and 64 bits keep the products
    // from overflowing.
    if (w * kViewAspectHeight >= h * kViewAspectWidth) {
        // Wider than the game: full height, bars left and right.
        v.height = windowHeight;
        // Adding half the divisor rounds to nearest: 1920x1080 gives (9720 + 8) / 16 = 608 wide
        // and x = 656. The clamp keeps at least one pixel.
        v.width = int(std::clamp<int64_t>((h * kViewAspectWidth + kViewAspectHeight / 2) / kViewAspectHeight, 1, w));
        v.x = (windowWidth - v.width) / 2;
    } else {
        // Taller: full width, bars above and below.
        v.width = windowWidth;
        v.height = int(std::clamp<int64_t>((w * kViewAspectHeight + kViewAspectWidth / 2) / kViewAspectWidth, 1, h));
        v.y = (windowHeight - v.height) / 2;
    }
    return v;
}

bool WindowToView(const ViewRect& view, Vec2 windowPoint, Vec2* viewPoint) {
    const Vec2 p = windowPoint - Vec2(float(view.x), float(view.y));
    // The offset is written even when the result is false.
    if (viewPoint) *viewPoint = p;
    if (view.empty()) return false;
    return p.x >= 0 && p.y >= 0 && p.x < float(view.width) && p.y < float(view.height);
}

} // namespace engine
