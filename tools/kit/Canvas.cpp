/*
 * Turns shape descriptions into pixels. The primitives build closures that return a distance, and
 * the combinations and transforms wrap those closures in new ones, so nothing is computed until a
 * canvas asks about a point. The canvas drawing methods each express their effect as a coverage
 * function and hand it to Raster, which visits the pixels inside the shape's box, asks the paint
 * for a colour and blends it into the image. Pixels stay premultiplied floats until ToRgba8
 * converts them for SavePng. Text takes the same route, since Font flattens glyph outlines into a
 * Path.
 */
#include "kit/Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>

#include <stb/stb_image_write.h>
#include <stb/stb_truetype.h>

namespace flick::kit {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Also works with e0 greater than e1, which gives a falling ramp; Shadow relies on this. With e0 =
// 2, e1 = -2 and x = 1, t is 0.25 and the result about 0.16. The two edges must differ, or the
// division is by zero.
float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
Box BoxOf(const std::vector<Vec2>& pts) {
  // Starts inside out so that the first point sets all four sides. An empty list leaves it that
  // way.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 p : pts) {
    b.x0 = std::min(b.x0, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}
}  // namespace

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Length(Vec2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
// Since y grows downwards in the image, positive angles turn clockwise on screen: (1, 0) by 90
// degrees becomes (0, 1), which points down.
Vec2 Rotate(Vec2 p, float degrees) {
  float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

Color Hex(uint32_t rgb, float alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
// t is not clamped here, so values outside 0..1 extrapolate; Paint::At clamps before calling.
Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// The target white takes the colour's own alpha, so only the colour channels move and transparency
// is kept.
Color Lighten(Color c, float amount) { return Mix(c, Color{1, 1, 1, c.a}, amount); }
Color Darken(Color c, float amount) { return Mix(c, Color{0, 0, 0, c.a}, amount); }

Box Box::United(const Box& o) const {
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}
// Boxes that do not overlap give a result with its sides crossed, which Empty() reports as true.
Box Box::Intersected(const Box& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

// ---------------------------------------------------------------- primitives

Shape Circle(Vec2 c, float r) {
  return {[=](Vec2 p) { return Length(p - c) - r; }, Box::Around(c, r, r)};
}

Shape Ellipse(Vec2 c, float rx, float ry) {
  // Distance estimate that is exact on the axes and close elsewhere; enough
  // for a one-pixel anti-aliasing ramp.
  return {[=](Vec2 p) {
            Vec2 q = p - c;
            float k0 = Length({q.x / rx, q.y / ry});
            float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
            // At the centre both lengths vanish and the formula below would be 0/0, so the true
            // depth, the smaller radius, is returned directly.
            if (k1 < 1e-6f) return -std::min(rx, ry);
            // On the x axis with rx = 4 and q.x = 6, k0 is 1.5 and k1 is 0.375, giving 1.5 * 0.5 /
            // 0.375 = 2, exactly 6 - 4.
            return k0 * (k0 - 1.0f) / k1;
          },
          Box::Around(c, rx, ry)};
}

Shape RoundRect(Vec2 c, Vec2 half, float r) {
  // A radius above the smaller half size would leave no room for the corner circles, so it is
  // capped; a very large radius therefore gives a pill.
  r = std::min({r, half.x, half.y});
  return {[=](Vec2 p) {
            // fabs folds the four corners into one, and q is measured from that corner's circle
            // centre. With half = (10, 5), r = 2 and a point 11 to the right, q is (3, -3), so the
            // result is 3 + 0 - 2 = 1.
            float qx = std::fabs(p.x - c.x) - half.x + r;
            float qy = std::fabs(p.y - c.y) - half.y + r;
            float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
          },
          Box::Around(c, half.x, half.y)};
}

Shape RoundRectBox(Box b, float r) {
  return RoundRect({(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2}, {(b.x1 - b.x0) / 2, (b.y1 - b.y0) / 2}, r);
}

Shape Capsule(Vec2 a, Vec2 b, float r) {
  Box box = BoxOf({a, b}).Grown(r);
  return {[=](Vec2 p) {
            Vec2 pa = p - a, ba = b - a;
            float den = Dot(ba, ba);
            // h is the position of the nearest point along the segment, held to its ends. When a
            // and b coincide it stays 0 and the capsule becomes a circle.
            float h = den > 0 ? Clamp01(Dot(pa, ba) / den) : 0.0f;
            return Length(pa - ba * h) - r;
          },
          box};
}

Shape TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb) {
  float h = Length(b - a);
  // If one circle (nearly) contains the other they have no usable common tangent, and the square
  // root below could receive a negative number. The union of the two circles is the right outline
  // then.
  if (h <= std::fabs(ra - rb) + 1e-3f) return Union(Circle(a, ra), Circle(b, rb));
  Vec2 dir = (b - a) * (1.0f / h);
  Vec2 perp{-dir.y, dir.x};
  // Sine and cosine of the slope of the straight sides. For radii 5 and 2 at a distance of 10, sb
  // is 0.3 and ca about 0.95.
  float sb = (ra - rb) / h;
  float ca = std::sqrt(1.0f - sb * sb);
  Box box = Box::Around(a, ra, ra).United(Box::Around(b, rb, rb));
  return {[=](Vec2 p) {
            Vec2 q = p - a;
            Vec2 l{std::fabs(Dot(q, perp)), Dot(q, dir)};
            // k is the position along the slanted side: below 0 the cap at a is nearest, beyond ca
            // * h the cap at b, and in between the side itself.
            float k = Dot(l, Vec2{-sb, ca});
            if (k < 0) return Length(l) - ra;
            if (k > ca * h) return Length(l - Vec2{0, h}) - rb;
            return Dot(l, Vec2{ca, sb}) - ra;
          },
          box};
}

Shape Path(std::vector<std::vector<Vec2>> contours) {
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  struct Edge {
    Vec2 a, e;  // start and direction to the end
    float invLen2;
  };
  // Shared, so copying the resulting Shape copies a pointer and not the whole edge list.
  auto edges = std::make_shared<std::vector<Edge>>();
  for (const auto& c : contours) {
    if (c.size() < 3) continue;
    box = box.United(BoxOf(c));
    // j trails i by one and starts at the last point, so the first edge pushed is the one that
    // closes the contour.
    for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
      Vec2 e = c[j] - c[i];
      float l2 = Dot(e, e);
      // Two equal neighbouring points give an edge of zero length; the 0 here makes the distance
      // code treat it as a single point instead of dividing by zero.
      edges->push_back({c[i], e, l2 > 0 ? 1.0f / l2 : 0.0f});
    }
  }
  if (edges->empty()) return {[](Vec2) { return 1e9f; }, Box{}};
  return {[edges](Vec2 p) {
            float d2 = 1e30f;
            bool inside = false;
            for (const Edge& ed : *edges) {
              Vec2 w = p - ed.a;
              float t = Clamp01(Dot(w, ed.e) * ed.invLen2);
              Vec2 b = w - ed.e * t;
              d2 = std::min(d2, Dot(b, b));
              Vec2 end = ed.a + ed.e;
              // Each edge covers a half-open range in y, so a vertex shared by two edges is not
              // counted twice. Every edge crossed on one side of the point flips inside, which is
              // why an inner contour cuts a hole whichever way it is wound.
              bool c1 = p.y >= ed.a.y, c2 = p.y < end.y, c3 = ed.e.x * w.y > ed.e.y * w.x;
              if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
            }
            float d = std::sqrt(d2);
            return inside ? -d : d;
          },
          box};
}

Shape Polygon(std::vector<Vec2> points) { return Path({std::move(points)}); }

Shape Ring(Vec2 c, float r, float t) {
  // With r = 10 and t = 4, a point 13 from the centre gives |13 - 10| - 2 = 1.
  return {[=](Vec2 p) { return std::fabs(Length(p - c) - r) - t / 2; }, Box::Around(c, r + t / 2, r + t / 2)};
}

Shape Arc(Vec2 c, float r, float t, float fromDeg, float toDeg) {
  float a0 = fromDeg * kDegToRad, a1 = toDeg * kDegToRad;
  // The angles are sorted, not wrapped: 350 to 10 draws the long way round, 340 degrees. For the
  // short arc across zero pass 350 to 370.
  if (a1 < a0) std::swap(a0, a1);
  Vec2 e0 = c + Vec2{std::cos(a0), std::sin(a0)} * r;
  Vec2 e1 = c + Vec2{std::cos(a1), std::sin(a1)} * r;
  constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
  return {[=](Vec2 p) {
            Vec2 q = p - c;
            float ang = std::atan2(q.y, q.x);
            // Bring the angle into [a0, a0 + 2pi).
            while (ang < a0) ang += kTwoPi;
            while (ang >= a0 + kTwoPi) ang -= kTwoPi;
            // Within the sweep the arc is a plain ring; outside it the nearer end point decides,
            // which produces the round ends.
            if (ang <= a1) return std::fabs(Length(q) - r) - t / 2;
            return std::min(Length(p - e0), Length(p - e1)) - t / 2;
          },
          Box::Around(c, r + t / 2, r + t / 2)};
}

Shape StarShape(Vec2 c, float outer, float inner, int n, float rot) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 2 * n; ++i) {
    // The -90 puts the first outer point at the top. Points step by half a spoke and alternate
    // radii: for n = 5 that is every 36 degrees.
    float a = (rot - 90.0f + i * 180.0f / n) * kDegToRad;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

Shape RegularPolygon(Vec2 c, float r, int sides, float rot) {
  std::vector<Vec2> pts;
  for (int i = 0; i < sides; ++i) {
    float a = (rot - 90.0f + i * 360.0f / sides) * kDegToRad;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return Polygon(std::move(pts));
}

// -------------------------------------------------------------- combinations

Shape Union(Shape a, Shape b) {
  // The box is taken before the captures below move a and b away; the other combinations and
  // transforms keep the same order.
  Box box = a.bounds.United(b.bounds);
  return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a.sdf(p), b.sdf(p)); }, box};
}

Shape Union(std::vector<Shape> shapes) {
  // An empty list gives a shape that covers nothing, and the guard also protects the access to
  // shapes[0].
  if (shapes.empty()) return {[](Vec2) { return 1e9f; }, Box{}};
  Box box = shapes[0].bounds;
  for (const auto& s : shapes) box = box.United(s.bounds);
  auto all = std::make_shared<std::vector<Shape>>(std::move(shapes));
  return {[all](Vec2 p) {
            float d = 1e30f;
            for (const auto& s : *all) d = std::min(d, s.sdf(p));
            return d;
          },
          box};
}

// Cutting can only remove area, so a's box still holds. The max of two distances can be too small
// outside near the new corners, so growing the result tends to keep those corners sharp instead of
// rounding them.
Shape Subtract(Shape a, Shape b) {
  Box box = a.bounds;
  return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.sdf(p), -b.sdf(p)); }, box};
}

Shape Intersect(Shape a, Shape b) {
  Box box = a.bounds.Intersected(b.bounds);
  return {[a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a.sdf(p), b.sdf(p)); }, box};
}

Shape Grow(Shape s, float by) {
  // Shrinking leaves the box as it was: larger than necessary, but still enclosing the shape.
  Box box = s.bounds.Grown(std::max(by, 0.0f));
  return {[s = std::move(s), by](Vec2 p) { return s.sdf(p) - by; }, box};
}

Shape Translate(Shape s, Vec2 by) {
  Box box{s.bounds.x0 + by.x, s.bounds.y0 + by.y, s.bounds.x1 + by.x, s.bounds.y1 + by.y};
  // Transforms move the query point backwards and leave the shape alone; the box is what moves
  // forwards.
  return {[s = std::move(s), by](Vec2 p) { return s.sdf(p - by); }, box};
}

Shape RotateAbout(Shape s, Vec2 pivot, float degrees) {
  const Box& b = s.bounds;
  std::vector<Vec2> corners{{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}};
  for (auto& c : corners) c = pivot + Rotate(c - pivot, degrees);
  // The box encloses the turned corners, so it loosens with each rotation: a 10 by 10 box turned
  // 45 degrees becomes about 14.1 wide.
  Box box = BoxOf(corners);
  return {[s = std::move(s), pivot, degrees](Vec2 p) { return s.sdf(pivot + Rotate(p - pivot, -degrees)); }, box};
}

Shape ScaleAbout(Shape s, Vec2 pivot, float f) {
  const Box& b = s.bounds;
  Box box{pivot.x + (b.x0 - pivot.x) * f, pivot.y + (b.y0 - pivot.y) * f, pivot.x + (b.x1 - pivot.x) * f,
          pivot.y + (b.y1 - pivot.y) * f};
  // Multiplying by f turns the distance back into design units, which keeps the anti-aliased edge
  // one pixel wide. A circle of radius 10 scaled by 2 and probed at 24 gives (12 - 10) * 2 = 4.
  // The factor must be positive.
  return {[s = std::move(s), pivot, f](Vec2 p) { return s.sdf(pivot + (p - pivot) * (1.0f / f)) * f; }, box};
}

Shape MirrorX(Shape s, float axis) {
  // Mirroring swaps left and right, so the new x0 comes from the old x1: for axis 50, 10..30
  // becomes 70..90.
  Box box{2 * axis - s.bounds.x1, s.bounds.y0, 2 * axis - s.bounds.x0, s.bounds.y1};
  return {[s = std::move(s), axis](Vec2 p) { return s.sdf({2 * axis - p.x, p.y}); }, box};
}

// -------------------------------------------------------------------- paints

Color Paint::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return c0;
    case Kind::Linear: {
      Vec2 d = p1 - p0;
      float den = Dot(d, d);
      // Beyond either end the gradient holds its end colour; if both ends coincide it is c0
      // throughout.
      float t = den > 0 ? Clamp01(Dot(p - p0, d) / den) : 0.0f;
      return Mix(c0, c1, t);
    }
    case Kind::Radial:
      return Mix(c0, c1, Clamp01(Length(p - p0) / radius));
  }
  return c0;
}

Paint Solid(Color c) { return {Paint::Kind::Solid, c, c, {}, {}, 1}; }
Paint Linear(Vec2 from, Color c0, Vec2 to, Color c1) { return {Paint::Kind::Linear, c0, c1, from, to, 1}; }
Paint Vertical(float y0, Color top, float y1, Color bottom) { return Linear({0, y0}, top, {0, y1}, bottom); }
Paint Radial(Vec2 c, float r, Color inner, Color outer) { return {Paint::Kind::Radial, inner, outer, c, c, r}; }

// --------------------------------------------------------------------- image

Image::Image(int w, int h) : width_(w), height_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

// The straight colour is premultiplied here as it is blended. Red at alpha 0.5 over opaque white
// gives (1, 0.5, 0.5) with alpha 1.
void Image::Blend(int x, int y, Color c, float coverage) {
  float a = Clamp01(c.a * coverage);
  if (a <= 0) return;
  float* d = At(x, y);
  float k = 1 - a;
  d[0] = c.r * a + d[0] * k;
  d[1] = c.g * a + d[1] * k;
  d[2] = c.b * a + d[2] * k;
  d[3] = a + d[3] * k;
}

std::vector<uint8_t> Image::ToRgba8() const {
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < out.size() / 4; ++i) {
    const float* s = &px_[i * 4];
    float a = Clamp01(s[3]);
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would fail, so
    // it is written as zeros.
    if (a <= 0) {
      out[i * 4 + 0] = out[i * 4 + 1] = out[i * 4 + 2] = out[i * 4 + 3] = 0;
      continue;
    }
    // Undoes the premultiplication: 0.25 stored at alpha 0.5 is a straight 0.5, written as 128.
    out[i * 4 + 0] = byte(s[0] / a);
    out[i * 4 + 1] = byte(s[1] / a);
    out[i * 4 + 2] = byte(s[2] / a);
    out[i * 4 + 3] = byte(a);
  }
  return out;
}

// data must hold w * h * 4 bytes. Colour stored under zero alpha is lost by the premultiplication.
Image Image::FromRgba8(const uint8_t* data, int w, int h) {
  Image img(w, h);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    float a = data[i * 4 + 3] / 255.0f;
    for (int c = 0; c < 3; ++c) img.px_[i * 4 + c] = data[i * 4 + c] / 255.0f * a;
    img.px_[i * 4 + 3] = a;
  }
  return img;
}

void Image::Composite(const Image& src, int ox, int oy, int w, int h) {
  if (w <= 0 || h <= 0) return;
  float sx = static_cast<float>(src.width_) / w, sy = static_cast<float>(src.height_) / h;
  for (int y = 0; y < h; ++y) {
    int ty = oy + y;
    if (ty < 0 || ty >= height_) continue;
    // The range of source rows behind this target row, at least one. Shrinking 256 to 64 averages
    // blocks of 4 by 4, while enlarging repeats source pixels without smoothing.
    int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
    for (int x = 0; x < w; ++x) {
      int tx = ox + x;
      if (tx < 0 || tx >= width_) continue;
      int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
      float acc[4] = {0, 0, 0, 0};
      int n = 0;
      for (int yy = y0; yy < std::min(y1, src.height_); ++yy)
        for (int xx = x0; xx < std::min(x1, src.width_); ++xx, ++n)
          for (int c = 0; c < 4; ++c) acc[c] += src.At(xx, yy)[c];
      if (n == 0) continue;
      float* d = At(tx, ty);
      float a = acc[3] / n;
      // The average is already premultiplied, so it is added as it is; multiplying by alpha again
      // would darken soft edges.
      for (int c = 0; c < 4; ++c) d[c] = acc[c] / n + d[c] * (1 - a);
    }
  }
}

// -------------------------------------------------------------------- canvas

Canvas::Canvas(int w, int h, float designWidth) : image_(w, h), scale_(w / designWidth) {}

void Canvas::Raster(const Box& bounds, const std::function<float(Vec2)>& coverage, const Paint& paint,
                    float opacity) {
  const Vec2 o = offset_;
  // The coverage ramp reaches half a pixel past the edge, so the box gets a pixel of margin before
  // it is clipped to the image.
  int x0 = std::max(0, static_cast<int>(std::floor((bounds.x0 + o.x) * scale_)) - 1);
  int y0 = std::max(0, static_cast<int>(std::floor((bounds.y0 + o.y) * scale_)) - 1);
  int x1 = std::min(image_.Width(), static_cast<int>(std::ceil((bounds.x1 + o.x) * scale_)) + 1);
  int y1 = std::min(image_.Height(), static_cast<int>(std::ceil((bounds.y1 + o.y) * scale_)) + 1);
  float inv = 1.0f / scale_;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // Takes the pixel centre back to design space and removes the offset, so shape and paint see
      // the same point and gradients travel with the shape. At scale 0.5 without offset, pixel 10
      // samples at 21.
      Vec2 q{(x + 0.5f) * inv - o.x, (y + 0.5f) * inv - o.y};
      float cov = coverage(q);
      if (cov <= 0) continue;
      image_.Blend(x, y, paint.At(q), cov * opacity);
    }
  }
}

void Canvas::Fill(const Shape& s, const Paint& paint, float opacity) {
  float sc = scale_;
  // The distance in pixels becomes coverage: 0.5 on the edge, 1 from half a pixel inside, 0 from
  // half a pixel outside.
  Raster(s.bounds, [&](Vec2 q) { return Clamp01(0.5f - s.sdf(q) * sc); }, paint, opacity);
}

void Canvas::Stroke(const Shape& s, float width, Color c, float opacity) {
  float sc = scale_;
  Raster(s.bounds.Grown(width), [&](Vec2 q) { return Clamp01(0.5f - (std::fabs(s.sdf(q)) - width / 2) * sc); },
         Solid(c), opacity);
}

void Canvas::Shadow(const Shape& s, Vec2 offset, float blur, Color c) {
  Shape moved = Translate(s, offset);
  // At least one pixel of blur keeps the edge anti-aliased and stops Smoothstep from dividing by
  // zero when blur is 0.
  float b = std::max(blur, 1.0f / scale_);
  // The ramp is centred on the edge: full colour from b / 2 inside, nothing from b / 2 outside.
  Raster(moved.bounds.Grown(b), [&](Vec2 q) { return Smoothstep(b / 2, -b / 2, moved.sdf(q)); }, Solid(c),
         1.0f);
}

void Canvas::Outlined(const Shape& s, const Paint& paint, float outline, Color outlineColor) {
  if (outline > 0) Fill(Grow(s, outline), outlineColor);
  Fill(s, paint);
}

void Canvas::FillClipped(const Shape& s, const Shape& clip, const Paint& paint, float opacity) {
  float sc = scale_;
  // The product of both coverages softens whichever edge is nearer. The clip box is grown so that
  // its partly covered border pixels are not cut off.
  Raster(s.bounds.Intersected(clip.bounds.Grown(1)),
         [&](Vec2 q) { return Clamp01(0.5f - s.sdf(q) * sc) * Clamp01(0.5f - clip.sdf(q) * sc); }, paint, opacity);
}

// ---------------------------------------------------------------------- text

struct Font::Impl {
  // stb_truetype keeps a pointer into these bytes, so they must live unchanged as long as info is
  // in use.
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float capHeight = 1;  // font units
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open font file " + path);
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(), 0))
    throw std::runtime_error("not a TrueType font: " + path);
  int x0, y0, x1, y1;
  // The top of 'H' serves as the cap height. A font without that glyph keeps the default of 1.
  if (stbtt_GetCodepointBox(&impl_->info, 'H', &x0, &y0, &x1, &y1)) impl_->capHeight = static_cast<float>(y1);
}

// Defined here because unique_ptr can only destroy Impl where the type is complete.
Font::~Font() = default;

// Each byte of the text is looked up as one code point, so this is meant for ASCII. The width is
// measured first, then the outlines are placed.
Shape Font::Text(const std::string& text, Vec2 centre, float size, float squeeze) const {
  const stbtt_fontinfo* info = &impl_->info;
  float scale = size / impl_->capHeight;
  // Total advance first, to centre the line.
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, text[i], &adv, &lsb);
    width += adv;
    if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(info, text[i], text[i + 1]);
  }
  float pen = centre.x - width * scale * squeeze / 2;
  // Puts capitals evenly around centre.y: with centre.y = 100 and size = 40 the baseline is at 120
  // and the top of an 'H' at 80.
  float baseline = centre.y + size / 2;
  std::vector<std::vector<Vec2>> contours;
  for (size_t i = 0; i < text.size(); ++i) {
    stbtt_vertex* v = nullptr;
    int n = stbtt_GetCodepointShape(info, text[i], &v);
    // Font units grow upwards and design units downwards, hence the minus. The squeeze acts on x
    // only.
    auto map = [&](float x, float y) { return Vec2{pen + x * scale * squeeze, baseline - y * scale}; };
    Vec2 last{};
    for (int k = 0; k < n; ++k) {
      Vec2 to = map(v[k].x, v[k].y);
      if (v[k].type == STBTT_vmove) {
        contours.emplace_back();
        contours.back().push_back(to);
      } else if (v[k].type == STBTT_vline) {
        contours.back().push_back(to);
      } else if (v[k].type == STBTT_vcurve) {
        Vec2 c = map(v[k].cx, v[k].cy);
        // Flattens the curve into 8 straight pieces. Counting starts at 1 because the start point
        // is already in the contour.
        for (int s = 1; s <= 8; ++s) {
          float t = s / 8.0f;
          contours.back().push_back(Lerp(Lerp(last, c, t), Lerp(c, to, t), t));
        }
      } else if (v[k].type == STBTT_vcubic) {
        Vec2 c1 = map(v[k].cx, v[k].cy), c2 = map(v[k].cx1, v[k].cy1);
        for (int s = 1; s <= 10; ++s) {
          float t = s / 10.0f;
          Vec2 a = Lerp(last, c1, t), b = Lerp(c1, c2, t), c = Lerp(c2, to, t);
          contours.back().push_back(Lerp(Lerp(a, b, t), Lerp(b, c, t), t));
        }
      }
      last = to;
    }
    stbtt_FreeShape(info, v);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, text[i], &adv, &lsb);
    // The pen must advance by the same widths and kerning as the measuring loop, or the line would
    // sit off centre.
    pen += adv * scale * squeeze;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(info, text[i], text[i + 1]) * scale * squeeze;
  }
  // Contours repeat their first point at the end; the path closes itself.
  for (auto& c : contours)
    if (c.size() > 1 && c.front().x == c.back().x && c.front().y == c.back().y) c.pop_back();
  // All glyphs go into one path, whose even-odd rule leaves the insides of letters such as 'O'
  // open.
  return Path(std::move(contours));
}

bool SavePng(const Image& image, const std::string& path) {
  std::vector<uint8_t> bytes = image.ToRgba8();
  return stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, bytes.data(), image.Width() * 4) != 0;
}

}  // namespace flick::kit
