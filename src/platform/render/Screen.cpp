#include "platform/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    w = std::max(1, width);
    h = std::max(1, height);
}

Rect Screen::safeArea() {
    Rect r = hasSafeArea ? safe : Rect(0, 0, float(w), float(h));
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
}

} // namespace engine
