// A small 2D vector rasteriser for the build-time sprite generator.
//
// Every shape is a signed distance function (negative inside) with a bounding
// box. Filling a shape turns the distance at each pixel centre into coverage
// (a one-pixel ramp across the edge), which gives anti-aliased edges for any
// shape, and makes outlines (a grown copy drawn underneath), soft shadows (a
// wider ramp) and boolean combinations (min/max of distances) one-liners.
// Drawing happens in "design units": a canvas maps design space to pixels by a
// uniform scale, so an icon can be drawn once on a 256-unit grid and rendered
// at any size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flick::kit {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
float Dot(Vec2 a, Vec2 b);
float Length(Vec2 a);
Vec2 Rotate(Vec2 p, float degrees);
Vec2 Lerp(Vec2 a, Vec2 b, float t);

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB with an alpha.
Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color WithAlpha(Color c, float alpha);
Color Lighten(Color c, float amount);  // towards white
Color Darken(Color c, float amount);   // towards black

// Axis-aligned box in design units.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  static Box Around(Vec2 c, float rx, float ry) { return {c.x - rx, c.y - ry, c.x + rx, c.y + ry}; }
  Box Grown(float d) const { return {x0 - d, y0 - d, x1 + d, y1 + d}; }
  Box United(const Box& o) const;
  Box Intersected(const Box& o) const;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// A shape: signed distance in design units (negative inside) and the box
// outside which the distance is known to be positive.
struct Shape {
  std::function<float(Vec2)> sdf;
  Box bounds;
  float Distance(Vec2 p) const { return sdf(p); }
};

// Primitives.
Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape RoundRect(Vec2 centre, Vec2 halfSize, float radius);
Shape RoundRectBox(Box box, float radius);
Shape Capsule(Vec2 a, Vec2 b, float radius);                    // a thick line with round caps
Shape TaperedCapsule(Vec2 a, Vec2 b, float ra, float rb);       // round-capped cone
Shape Polygon(std::vector<Vec2> points);                        // one closed contour
Shape Path(std::vector<std::vector<Vec2>> contours);            // several contours, even-odd fill
Shape Ring(Vec2 centre, float radius, float thickness);          // a circle's band
Shape Arc(Vec2 centre, float radius, float thickness, float fromDeg, float toDeg);  // band with round ends
Shape StarShape(Vec2 centre, float outer, float inner, int points, float rotationDeg = 0);
Shape RegularPolygon(Vec2 centre, float radius, int sides, float rotationDeg = 0);

// Combinations and transforms.
Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape a, Shape b);     // a without b
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape s, float by);        // outward offset (negative shrinks)
Shape Translate(Shape s, Vec2 by);
Shape RotateAbout(Shape s, Vec2 pivot, float degrees);
Shape ScaleAbout(Shape s, Vec2 pivot, float factor);
Shape MirrorX(Shape s, float axisX);

// How a fill is coloured.
struct Paint {
  enum class Kind { Solid, Linear, Radial };
  Kind kind = Kind::Solid;
  Color c0, c1;
  Vec2 p0, p1;     // linear: from p0 (c0) to p1 (c1); radial: centre p0
  float radius = 1;  // radial: distance at which c1 is reached
  Color At(Vec2 p) const;
};
Paint Solid(Color c);
Paint Linear(Vec2 from, Color c0, Vec2 to, Color c1);
Paint Vertical(float y0, Color top, float y1, Color bottom);
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);

// Premultiplied float RGBA image.
class Image {
 public:
  Image() = default;
  Image(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Premultiplied pixel access.
  float* At(int x, int y) { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  const float* At(int x, int y) const { return &px_[(static_cast<size_t>(y) * width_ + x) * 4]; }
  // Source-over blend of a straight colour with a coverage factor.
  void Blend(int x, int y, Color c, float coverage);
  // 8-bit straight RGBA rows, top row first.
  std::vector<uint8_t> ToRgba8() const;
  static Image FromRgba8(const uint8_t* data, int width, int height);
  // Draws another image onto this one at pixel offset (ox, oy), scaled by a box filter to w x h.
  void Composite(const Image& src, int ox, int oy, int w, int h);

 private:
  int width_ = 0, height_ = 0;
  std::vector<float> px_;
};

// Rasterises shapes into an image through a design-space scale.
class Canvas {
 public:
  // designWidth design units map onto the image's width.
  Canvas(int width, int height, float designWidth);
  Image& Target() { return image_; }
  const Image& Target() const { return image_; }
  float Scale() const { return scale_; }
  // Shifts the drawing: design point p lands where p + offset would have.
  void SetOffset(Vec2 offset) { offset_ = offset; }

  void Fill(const Shape& s, const Paint& paint, float opacity = 1.0f);
  void Fill(const Shape& s, Color c, float opacity = 1.0f) { Fill(s, Solid(c), opacity); }
  // A band of the given width centred on the shape's edge.
  void Stroke(const Shape& s, float width, Color c, float opacity = 1.0f);
  // A blurred copy of the shape (blur = width of the soft edge, design units).
  void Shadow(const Shape& s, Vec2 offset, float blur, Color c);
  // A shape outlined: the grown copy in outline colour, then the shape itself.
  void Outlined(const Shape& s, const Paint& paint, float outline, Color outlineColor);
  // Paints only where the clip shape is (both anti-aliased).
  void FillClipped(const Shape& s, const Shape& clip, const Paint& paint, float opacity = 1.0f);

 private:
  void Raster(const Box& bounds, const std::function<float(Vec2)>& coverage, const Paint& paint,
              float opacity);
  Image image_;
  float scale_;
  Vec2 offset_{};
};

// Text outlines from a TrueType font, as fillable shapes.
class Font {
 public:
  // Loads a .ttf file; throws std::runtime_error with the path on failure.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // The text's outline with its baseline centred at `centre`, cap height about `size`.
  // Horizontal squeeze < 1 narrows the glyphs.
  Shape Text(const std::string& text, Vec2 centre, float size, float squeeze = 1.0f) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Writes an image as PNG; returns false (and leaves no partial promise) on failure.
bool SavePng(const Image& image, const std::string& path);

}  // namespace flick::kit
