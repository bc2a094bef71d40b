/*
 * Builds the common cartoon look by layering fills from back to front: a grown copy in the outline
 * colour goes down first, and the shape then covers its middle, leaving a rim. Gradients span the
 * shape's own box, so they fit whatever its size.
 */
#include "spritegen/Art.h"

#include <algorithm>

namespace flick::sprites {

using namespace kit;

void DropShadow(Canvas& c, const Shape& s, float dy, float blur) { c.Shadow(s, {0, dy}, blur, palette::kShadow); }

Paint TopLit(const Shape& s, Color base, float light, float dark) {
  return Vertical(s.bounds.y0, Lighten(base, light), s.bounds.y1, Darken(base, dark));
}

void Glossy(Canvas& c, const Shape& s, Color base, float outline, float gloss) {
  if (outline > 0) c.Fill(Grow(s, outline), palette::kOutline);
  c.Fill(s, TopLit(s, base));
  if (gloss > 0) {
    const Box& b = s.bounds;
    float h = b.y1 - b.y0;
    float inset = std::max(3.0f, h * 0.07f);
    // The box overshoots the shape on three sides, so only its lower edge cuts. A shape 100 high
    // gets an inset of 7 and a band ending 45 below its top.
    Shape band = Intersect(Grow(s, -inset), RoundRectBox({b.x0 - 10, b.y0 - 10, b.x1 + 10, b.y0 + h * 0.45f}, 4));
    c.Fill(band, Vertical(b.y0, WithAlpha(palette::kWhite, gloss), b.y0 + h * 0.45f, WithAlpha(palette::kWhite, 0.0f)));
  }
}

void Flat(Canvas& c, const Shape& s, Color fill, float outline) {
  if (outline > 0) c.Fill(Grow(s, outline), palette::kOutline);
  c.Fill(s, fill);
}

void Glyph(Canvas& c, const Shape& s, Color fill, float outline) {
  DropShadow(c, Grow(s, outline), 7, 10);
  c.Fill(Grow(s, outline), palette::kOutline);
  c.Fill(s, Vertical(s.bounds.y0, fill, s.bounds.y1, Darken(fill, 0.08f)));
}

}  // namespace flick::sprites
