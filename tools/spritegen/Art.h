// Shared style of the generated sprites: the palette, the "chunky cartoon"
// treatment (dark outline, top-lit gradient, gloss, soft drop shadow) and the
// registry that maps each sprite name to the routine that draws it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "kit/Canvas.h"

namespace flick::sprites {

using kit::Box;
using kit::Canvas;
using kit::Color;
using kit::Hex;
using kit::Shape;
using kit::Vec2;

struct Art {
  const kit::Font& font;
};

// A drawing routine and the width of its design space (drawing coordinates
// are in design units, y down; the canvas scales them to the sprite's pixels).
struct Drawing {
  float designWidth = 256;
  std::function<void(Canvas&, const Art&)> draw;
  Vec2 offset{};  // shift of the design space, to frame a drawing with margins
};
using Registry = std::map<std::string, Drawing>;

void RegisterHands(Registry& r);
void RegisterIcons(Registry& r);
void RegisterInterface(Registry& r);
void RegisterPictures(Registry& r);
// The application icon at every installed size (needs the hands registered first).
void RegisterAppIcons(Registry& r);

namespace palette {
inline const Color kOutline = Hex(0x26283F);
inline const Color kShadow = Hex(0x14162B, 0.28f);
inline const Color kWhite = Hex(0xFFFFFF);
inline const Color kGreen = Hex(0x43D14F);
inline const Color kBlue = Hex(0x3A9BFF);
inline const Color kYellow = Hex(0xFFC928);
inline const Color kRed = Hex(0xFF4A4A);
inline const Color kGrey = Hex(0xA4ABBD);
inline const Color kPurple = Hex(0xA45BFF);
inline const Color kOrange = Hex(0xFF9A2E);
inline const Color kGold = Hex(0xFFC93A);
inline const Color kSkin = Hex(0xFFC7A1);
}  // namespace palette

// Soft shadow below a shape.
void DropShadow(Canvas& c, const Shape& s, float dy = 8, float blur = 12);
// Outline, top-lit gradient and a gloss highlight over the upper part.
void Glossy(Canvas& c, const Shape& s, Color base, float outline = 8, float gloss = 0.35f);
// Outline and flat fill.
void Flat(Canvas& c, const Shape& s, Color fill, float outline = 8);
// A white glyph with outline and shadow, the style of the interface icons.
void Glyph(Canvas& c, const Shape& s, Color fill = palette::kWhite, float outline = 9);
// Vertical gradient from a lighter top to a darker bottom over the shape's box.
kit::Paint TopLit(const Shape& s, Color base, float light = 0.25f, float dark = 0.18f);

}  // namespace flick::sprites

namespace flick::sprites {

// Placement of a reusable figure: design point p of the figure's own 256 grid
// lands at origin + p * scale.
struct Place {
  Vec2 origin{0, 0};
  float scale = 1;
  Vec2 P(float x, float y) const { return origin + Vec2{x, y} * scale; }
  float S(float v) const { return v * scale; }
};

// Figures shared by icons and pictures, each drawn on its own 256 grid.
void DrawFist(Canvas& c, Place at, Color skin = palette::kSkin);
void DrawChicken(Canvas& c, Place at);
void DrawSheep(Canvas& c, Place at);
void DrawSkull(Canvas& c, Place at, bool horns);
void DrawBolt(Canvas& c, Place at, Color fill = palette::kYellow);
void DrawCoin(Canvas& c, Place at);
void DrawSparkle(Canvas& c, Vec2 centre, float radius, Color fill);
Shape BurstShape(Vec2 centre, float outer, float inner, int points);

}  // namespace flick::sprites
