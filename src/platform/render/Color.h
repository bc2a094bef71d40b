#pragma once
// Colours and screen rectangles. A colour is an RGBA vector with components in
// 0..1 (straight alpha), so tweens and lerps work on it like on any vector.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace engine {

using Color = Vec4;

// From 0..255 components.
constexpr Color Color32(int r, int g, int b, int a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}
// "#RRGGBB", "#RRGGBBAA" or an HTML-style colour name (red, green, blue,
// white, black, yellow, cyan, magenta, orange, grey/gray, purple, brown,
// lime, aqua, navy, teal, olive, maroon, silver, fuchsia, clear).
std::optional<Color> ParseColor(const std::string& text);
inline Color WithAlpha(Color c, float a) { return Color(c.r, c.g, c.b, a); }

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
inline constexpr Color red{1, 0, 0, 1};
inline constexpr Color green{0, 1, 0, 1};
inline constexpr Color blue{0, 0, 1, 1};
inline constexpr Color yellow{1, 0.92f, 0.016f, 1};
inline constexpr Color grey{0.5f, 0.5f, 0.5f, 1};
} // namespace Colors

// A rectangle by its bottom-left corner and size (pixels or normalised units).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

} // namespace engine
