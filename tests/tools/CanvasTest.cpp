// The sprite rasteriser: coverage, anti-aliasing, scale, boolean shapes,
// gradients, text outlines and PNG output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include <stb/stb_image.h>

#include "kit/Canvas.h"

using namespace flick::kit;

namespace {

// Adding up alpha measures the covered area in pixels, because an edge pixel that is half covered
// contributes 0.5.
float AlphaSum(const Image& img) {
  double sum = 0;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) sum += img.At(x, y)[3];
  return static_cast<float>(sum);
}

float AlphaAt(const Canvas& c, int x, int y) { return c.Target().At(x, y)[3]; }

}  // namespace

TEST(Canvas, FilledCircleCoversItsArea) {
  struct Case {
    float radius;
    float designWidth;  // 64 = pixel scale, 128 = half scale
    float pixelRadius;
  };
  // The third case draws radius 40 in a design 128 units wide on 64 pixels, so the scale is 0.5
  // and it must cover the same area as radius 20: about 1257 pixels, give or take 1%.
  for (Case k : {Case{20, 64, 20}, Case{7.5f, 64, 7.5f}, Case{40, 128, 20}}) {
    Canvas c(64, 64, k.designWidth);
    float centre = k.designWidth / 2;
    c.Fill(Circle({centre, centre}, k.radius), Hex(0xFFFFFF));
    float expected = std::numbers::pi_v<float> * k.pixelRadius * k.pixelRadius;
    EXPECT_NEAR(AlphaSum(c.Target()), expected, expected * 0.01f) << "radius " << k.radius;
  }
}

TEST(Canvas, EdgesAreAntiAliased) {
  Canvas c(32, 8, 32);
  // The right edge at x = 10.5 passes through the centre of pixel 10.
  c.Fill(RoundRectBox({0, 0, 10.5f, 8}, 0), Hex(0xFFFFFF));
  // The centres of pixels 9 and 11 lie one whole pixel from the edge, so the soft ramp may not
  // reach either of them.
  EXPECT_NEAR(AlphaAt(c, 9, 4), 1.0f, 1e-4);
  EXPECT_NEAR(AlphaAt(c, 10, 4), 0.5f, 0.02f);
  EXPECT_NEAR(AlphaAt(c, 11, 4), 0.0f, 1e-4);
}

TEST(Canvas, SubtractLeavesAHoleAndUnionJoins) {
  Canvas c(64, 64, 64);
  c.Fill(Subtract(Circle({32, 32}, 24), Circle({32, 32}, 10)), Hex(0xFF0000));
  EXPECT_EQ(AlphaAt(c, 32, 32), 0.0f);
  // Pixel (32, 15) has its centre about 16.5 from the middle, between the hole's radius 10 and the
  // outer radius 24.
  EXPECT_NEAR(AlphaAt(c, 32, 15), 1.0f, 1e-4);

  Canvas u(64, 16, 64);
  u.Fill(Union(Circle({12, 8}, 6), Circle({52, 8}, 6)), Hex(0xFFFFFF));
  EXPECT_NEAR(AlphaAt(u, 12, 8), 1.0f, 1e-4);
  EXPECT_NEAR(AlphaAt(u, 52, 8), 1.0f, 1e-4);
  // The first circle ends at x = 18 and the second starts at x = 46, so the union must not fill
  // the gap between them.
  EXPECT_EQ(AlphaAt(u, 32, 8), 0.0f);
}

TEST(Canvas, TransformsMoveTheShape) {
  Shape dot = Circle({10, 10}, 3);
  struct Case {
    Shape shape;
    Vec2 expectInside, expectOutside;
  };
  // Each transform takes the dot's centre (10, 10) to the inside point: the half turn about (20,
  // 10) gives (30, 10), and scaling by 2 about the origin gives (20, 20) with radius 6, which no
  // longer reaches (10, 10).
  Case cases[] = {
      {Translate(dot, {20, 0}), {30, 10}, {10, 10}},
      {RotateAbout(dot, {20, 10}, 180), {30, 10}, {10, 10}},
      {MirrorX(dot, 20), {30, 10}, {10, 10}},
      {ScaleAbout(dot, {0, 0}, 2), {20, 20}, {10, 10}},
  };
  for (const Case& k : cases) {
    EXPECT_LT(k.shape.Distance(k.expectInside), 0);
    EXPECT_GT(k.shape.Distance(k.expectOutside), 0);
    // The bounding box has to move along with the distance function; its x range is checked here.
    EXPECT_LE(k.shape.bounds.x0, k.expectInside.x);
    EXPECT_GE(k.shape.bounds.x1, k.expectInside.x);
  }
}

TEST(Canvas, PolygonSignFollowsInsideAndOutside) {
  Shape tri = Polygon({{0, 0}, {10, 0}, {0, 10}});
  EXPECT_LT(tri.Distance({2, 2}), 0);
  EXPECT_GT(tri.Distance({8, 8}), 0);
  // The point is straight above the edge that lies on y = 0, so this checks the size of the
  // distance as well as its sign.
  EXPECT_NEAR(tri.Distance({5, -3}), 3.0f, 1e-4);
  // A contour inside another is a hole (even-odd).
  Shape frame = Path({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}});
  // (5, 5) is inside both contours and so counts as outside, while (1, 5) sits in the 3-unit
  // border.
  EXPECT_GT(frame.Distance({5, 5}), 0);
  EXPECT_LT(frame.Distance({1, 5}), 0);
}

TEST(Canvas, VerticalGradientRunsTopToBottom) {
  Canvas c(4, 100, 4);
  c.Fill(RoundRectBox({0, 0, 4, 100}, 0), Vertical(0, Hex(0xFF0000), 100, Hex(0x0000FF)));
  EXPECT_GT(c.Target().At(1, 1)[0], 0.95f);
  EXPECT_LT(c.Target().At(1, 1)[2], 0.05f);
  EXPECT_GT(c.Target().At(1, 98)[2], 0.95f);
  // The centre of row 50 is at y = 50.5, where a straight ramp leaves 49.5% red.
  EXPECT_NEAR(c.Target().At(1, 50)[0], 0.5f, 0.02f);
}

TEST(Canvas, ShadowIsSoftAndOffset) {
  Canvas c(64, 64, 64);
  c.Shadow(Circle({32, 32}, 12), {0, 8}, 10, Hex(0x000000, 0.5f));
  EXPECT_NEAR(AlphaAt(c, 32, 40), 0.5f, 0.01f);     // the moved centre is fully shaded
  // Half of the 0.5 opacity would be 0.25; the wide limits leave the exact form of the ramp open.
  float edge = AlphaAt(c, 32, 52);                   // on the moved edge: half of the ramp
  EXPECT_GT(edge, 0.1f);
  EXPECT_LT(edge, 0.4f);
}

TEST(Font, TextOutlineHasInkAndCounters) {
  Font font(FLICK_FONT_PATH);
  Shape o = font.Text("O", {50, 50}, 40);
  EXPECT_GT(o.Distance({50, 50}), 0) << "the counter of an O is a hole";
  EXPECT_LT(o.Distance({50 - 17, 50}), 0) << "the left stroke of the O is ink";
  Shape wide = font.Text("OOOO", {50, 50}, 40);
  // Four letters span three advances plus one letter's width, so a smaller result would mean that
  // the glyphs pile up.
  EXPECT_GT(wide.bounds.x1 - wide.bounds.x0, 3.5f * (o.bounds.x1 - o.bounds.x0));
  EXPECT_NEAR((wide.bounds.x0 + wide.bounds.x1) / 2, 50.0f, 3.0f) << "lines are centred";
}

TEST(Font, MissingFontFileNamesThePath) {
  try {
    Font font("/nonexistent/font.ttf");
    // Reached only if the constructor does not throw; FAIL then ends the test.
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/font.ttf"), std::string::npos);
  }
}

TEST(Png, RoundTripKeepsStraightColourAndAlpha) {
  Canvas c(8, 8, 8);
  c.Fill(RoundRectBox({0, 0, 8, 8}, 0), Color{0.2f, 0.4f, 0.6f, 0.5f});
  auto path = (std::filesystem::temp_directory_path() / "flick_canvas_roundtrip.png").string();
  ASSERT_TRUE(SavePng(c.Target(), path));
  int w, h, n;
  // The last argument forces four channels in the buffer, whatever channel count the file reports
  // in n.
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 8);
  // The file must hold straight colour: 0.2 * 255 = 51, whereas red multiplied by its alpha would
  // be about 26. Alpha 127.5 can round either way, hence the tolerance of 1.
  EXPECT_NEAR(px[(3 * 8 + 3) * 4 + 0], 51, 1);
  EXPECT_NEAR(px[(3 * 8 + 3) * 4 + 1], 102, 1);
  EXPECT_NEAR(px[(3 * 8 + 3) * 4 + 2], 153, 1);
  EXPECT_NEAR(px[(3 * 8 + 3) * 4 + 3], 128, 1);
  stbi_image_free(px);
  std::filesystem::remove(path);
}

TEST(Image, CompositeScalesDownByAveraging) {
  Image src(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) src.Blend(x, y, Hex(0xFFFFFF), 1);  // left half white, right half clear
  Image dst(1, 1);
  dst.Composite(src, 0, 0, 1, 1);
  // 8 of the 16 source pixels are opaque, so averaging gives 0.5, while picking a single pixel
  // would give 0 or 1.
  EXPECT_NEAR(dst.At(0, 0)[3], 0.5f, 1e-4);
}
