// Interface icons: white outlined glyphs for buttons (settings, sound, play...)
// and small coloured objects (heart, star, gift, key, lock...), all on a
// 256-unit grid, plus the figures that pictures reuse (fist, chicken, sheep).
#include <cmath>
#include <numbers>

#include "spritegen/Art.h"

namespace flick::sprites {

using namespace kit;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Runs corner to corner through the grid centre, since (62 + 194) / 2 = 128. A glyph centred on
// 128 is therefore crossed through its middle.
Shape Slash() { return Capsule({62, 62}, {194, 194}, 13); }

// A red "off" bar across a glyph.
void OffBar(Canvas& c) {
  // Must be called after the glyph has been painted, because later fills cover earlier ones. The
  // wider dark copy goes down first and leaves a 9-unit rim that separates the red from the white
  // glyph.
  Shape bar = Slash();
  c.Fill(Grow(bar, 9), palette::kOutline);
  c.Fill(bar, TopLit(bar, palette::kRed));
}

Shape Speaker() {
  // The second argument holds half extents, so this box spans x 46 to 98. The cone's left edge at
  // 84, grown by 6, reaches 78 and overlaps the box, which makes the union one solid piece.
  Shape box = RoundRect({72, 128}, {26, 30}, 8);
  Shape cone = Grow(Polygon({{84, 104}, {134, 64}, {134, 192}, {84, 152}}), 6);
  return Union(box, cone);
}

Shape SoundWaves() {
  // Angles are in degrees, with 0 pointing right and 16 as the full band width. The bands cover
  // radii 32 to 48 and 64 to 80, so a gap as wide as a band stays between them.
  return Union(Arc({132, 128}, 40, 16, -48, 48), Arc({132, 128}, 72, 16, -48, 48));
}

Shape MusicNote() {
  Shape head1 = RotateAbout(Ellipse({88, 182}, 30, 22), {88, 182}, -20);
  Shape head2 = RotateAbout(Ellipse({180, 160}, 30, 22), {180, 160}, -20);
  Shape stem1 = Capsule({112, 174}, {112, 64}, 8);
  Shape stem2 = Capsule({204, 152}, {204, 42}, 8);
  // The beam's sides match the outer edges of the stems: 112 - 8 = 104 and 204 + 8 = 212. Both
  // stem tops end inside the beam, so their round caps don't show. Move a stem and the beam has to
  // follow.
  Shape beam = Polygon({{104, 52}, {212, 28}, {212, 66}, {104, 90}});
  return Union({head1, head2, stem1, stem2, beam});
}

Shape Phone() { return RoundRect({128, 128}, {40, 68}, 14); }

Shape Zigzags() {
  std::vector<Shape> parts;
  for (float side : {-1.f, 1.f}) {
    float x = 128 + side * 66;
    // The sign of side is carried into w, so the left zigzag mirrors the right one. For side = 1,
    // x is 194 and the line swings between 206 and 191.6; for side = -1 it starts at 62 and swings
    // between 50 and 64.4.
    float w = side * 12;
    std::vector<Vec2> pts = {{x, 80}, {x + w, 100}, {x - w * 0.2f, 120}, {x + w, 140}, {x - w * 0.2f, 160}, {x + w * 0.4f, 178}};
    // Joins neighbouring points, so six points give five capsules. The test on i + 1 keeps pts[i +
    // 1] in range, and the shared end points with equal radii make round joints.
    for (size_t i = 0; i + 1 < pts.size(); ++i) parts.push_back(Capsule(pts[i], pts[i + 1], 7));
  }
  return Union(std::move(parts));
}

Shape Gear() {
  std::vector<Shape> parts = {Circle({128, 128}, 70)};
  // The tooth is built at the top and turned about the gear's centre in 45-degree steps. It spans
  // y 18 to 70 while the disc starts at y 58, so 12 units of overlap root it in the disc.
  for (int i = 0; i < 8; ++i) parts.push_back(RotateAbout(RoundRect({128, 44}, {20, 26}, 8), {128, 128}, i * 45.0f));
  // The hole is cut after the union, so it goes through the finished gear rather than through one
  // part of it.
  return Subtract(Union(std::move(parts)), Circle({128, 128}, 30));
}

// Traces a parametric heart curve in 72 steps of 5 degrees and scales it about c. The curve is 16
// units wide to either side, so size is a little more than the half width: size 100 gives 16 * 100
// / 17, about 94.
Shape HeartShape(Vec2 c, float size) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 72; ++i) {
    float t = i * 2 * kPi / 72;
    // The exponent has to stay a whole number. std::pow gives NaN for a negative base with a
    // fractional exponent, and the sine is negative for half of the loop; with 3 the sign survives
    // and forms the left lobe.
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // Canvas y grows downwards, so the curve is flipped to put the tip at the bottom. The extra -2
    // balances it around c: the tip at y = -17 lands 15 below, and the lobes, at almost 12, land
    // about 14 above.
    pts.push_back(c + Vec2{x, -y - 2} * (size / 17));
  }
  return Polygon(std::move(pts));
}

// With one point up, such a star reaches 104 above its centre but just 104 * cos 36°, about 84,
// below it. Centring it at y 138 gives 34 to 222, which is balanced around 128.
Shape StarGlyph() { return Grow(StarShape({128, 138}, 104, 48, 5), 8); }

// Fixes the design size at 256 and stores the painter for later. The function outlives the call
// that registers it, so whatever it captures must be held by value.
Drawing Icon(std::function<void(Canvas&, const Art&)> f) { return {256, std::move(f)}; }

}  // namespace

Shape BurstShape(Vec2 c, float outer, float inner, int points) { return Grow(StarShape(c, outer, inner, points), 4); }

// Two thin diamonds, each 0.22 r wide to either side of its axis, cross to form a four-pointed
// glint. The rim scales with r but never drops below 2 units: r = 18 gives 2.16, while r = 10
// would give 1.2 and is raised to 2.
void DrawSparkle(Canvas& c, Vec2 p, float r, Color col) {
  Shape s = Union(Polygon({{p.x, p.y - r}, {p.x + r * 0.22f, p.y}, {p.x, p.y + r}, {p.x - r * 0.22f, p.y}}),
                  Polygon({{p.x - r, p.y}, {p.x, p.y - r * 0.22f}, {p.x + r, p.y}, {p.x, p.y + r * 0.22f}}));
  c.Fill(Grow(s, std::max(2.0f, r * 0.12f)), palette::kOutline);
  c.Fill(s, col);
}

// The fist is laid out on the 256 grid and placed through at: P converts points and S converts
// lengths. Any number added here has to go through one of them, or it will not follow when the
// fist is moved or scaled.
void DrawFist(Canvas& c, Place at, Color skin) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  auto S = [&](float v) { return at.S(v); };
  Shape palm = RoundRect(P(132, 150), {S(74), S(62)}, S(34));
  std::vector<Shape> fingers;
  // Centres lie 36 apart but each finger is 40 wide, so neighbours overlap by 4 and leave no gaps
  // in the silhouette.
  for (int i = 0; i < 4; ++i) fingers.push_back(RoundRect(P(78 + i * 36.0f, 104), {S(20), S(36)}, S(19)));
  Shape thumb = Capsule(P(70, 168), P(150, 150), S(22));
  Shape all = Union({palm, Union(fingers), thumb});
  DropShadow(c, Grow(all, S(8)), S(8), S(12));
  // The outer rim comes from the union of all parts, so it runs around the whole fist without
  // cutting through the places where parts meet.
  c.Fill(Grow(all, S(9)), palette::kOutline);
  // One paint with fixed end points serves palm, fingers and thumb, so the shading runs on from
  // part to part instead of starting again in each.
  Paint paint = Linear(P(60, 60), Lighten(skin, 0.2f), P(200, 220), Darken(skin, 0.18f));
  c.Fill(palm, paint);
  // Painting from left to right lets a finger's dark rim fall on the finger before it, which draws
  // the line between them. The thumb and its rim come after this loop, so that it lies across the
  // fingers.
  for (const auto& f : fingers) {
    c.Fill(Grow(f, S(4)), palette::kOutline);
    c.Fill(f, paint);
  }
  for (int i = 0; i < 4; ++i) c.Fill(Ellipse(P(74 + i * 36.0f, 86), S(9), S(12)), WithAlpha(palette::kWhite, 0.3f));
  c.Fill(Grow(thumb, S(4)), palette::kOutline);
  c.Fill(thumb, paint);
}

// Parts are painted from back to front. Legs, comb and wattle go down before body and head, which
// hide their inner ends; the beak, wing and eye come last because they sit on top.
void DrawChicken(Canvas& c, Place at) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  auto S = [&](float v) { return at.S(v); };
  Shape body = Ellipse(P(136, 160), S(78), S(62));
  Shape head = Circle(P(96, 94), S(44));
  Shape tail = Polygon({P(196, 128), P(236, 88), P(230, 150), P(206, 176)});
  Shape comb = Union({Circle(P(80, 50), S(16)), Circle(P(100, 44), S(17)), Circle(P(118, 54), S(14))});
  Shape beak = Polygon({P(54, 88), P(26, 102), P(56, 114)});
  Shape wattle = Ellipse(P(62, 126), S(10), S(15));
  Shape legs = Union(Capsule(P(116, 214), P(110, 240), S(7)), Capsule(P(156, 214), P(162, 240), S(7)));
  Shape all = Union({body, head, tail, comb, beak, wattle, legs});
  DropShadow(c, Grow(all, S(8)), S(8), S(12));
  c.Fill(Grow(all, S(9)), palette::kOutline);
  c.Fill(legs, Hex(0xFFA928));
  c.Fill(comb, TopLit(comb, Hex(0xFF3B3B)));
  c.Fill(wattle, Hex(0xFF3B3B));
  // A vertical gradient needs canvas y values, so the design heights 40 and 230 pass through P and
  // the x given there has no effect. Tail, body and head share this paint and so shade as one
  // bird.
  Paint white = Vertical(at.P(0, 40).y, Hex(0xFFFFFF), at.P(0, 230).y, Hex(0xE3E7F2));
  c.Fill(tail, white);
  c.Fill(body, white);
  // Head and body have the same white paint, so this rim is what separates them. It also covers
  // the lower part of the comb, which was painted earlier.
  c.Fill(Grow(head, S(4)), palette::kOutline);
  c.Fill(head, white);
  c.Fill(beak, TopLit(beak, Hex(0xFFC21F)));
  Shape wing = RotateAbout(Ellipse(P(146, 160), S(40), S(26)), P(146, 160), -15);
  c.Fill(Grow(wing, S(4)), palette::kOutline);
  c.Fill(wing, Hex(0xEEF1F8));
  c.Fill(Circle(P(92, 88), S(9)), palette::kOutline);
  c.Fill(Circle(P(89, 85), S(3)), palette::kWhite);
}

void DrawSheep(Canvas& c, Place at) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  auto S = [&](float v) { return at.S(v); };
  std::vector<Shape> puffs;
  const float cx[] = {96, 132, 168, 196, 184, 146, 108, 80};
  const float cy[] = {118, 104, 110, 140, 176, 188, 184, 156};
  // Both arrays must keep eight entries in matching order, because this loop and the curl loop
  // further down index them together.
  for (int i = 0; i < 8; ++i) puffs.push_back(Circle(P(cx[i], cy[i]), S(34)));
  // Fills the middle of the ring of puffs, so that neither the wool nor the outline grown from it
  // has a hole there.
  puffs.push_back(Ellipse(P(138, 148), S(70), S(50)));
  Shape wool = Union(std::move(puffs));
  Shape legs = Union({Capsule(P(104, 190), P(104, 236), S(9)), Capsule(P(128, 196), P(128, 238), S(9)),
                      Capsule(P(160, 196), P(160, 238), S(9)), Capsule(P(184, 190), P(184, 234), S(9))});
  Shape face = RotateAbout(Ellipse(P(66, 126), S(30), S(38)), P(66, 126), 20);
  Shape ears = Union(RotateAbout(Ellipse(P(48, 96), S(18), S(8)), P(48, 96), -30),
                     RotateAbout(Ellipse(P(96, 96), S(18), S(8)), P(96, 96), 30));
  Shape all = Union({wool, legs, face, ears});
  DropShadow(c, Grow(all, S(8)), S(8), S(12));
  c.Fill(Grow(all, S(9)), palette::kOutline);
  c.Fill(legs, Hex(0x3A3448));
  c.Fill(wool, Radial(P(120, 110), S(130), Hex(0xFFFFFF), Hex(0xE6E1EF)));
  // Draws a curl of radius 22 inside each puff of radius 34. The circles are rebuilt from cx and
  // cy because puffs was moved into the wool shape and can no longer be relied on.
  for (int i = 0; i < 8; ++i) c.Stroke(Circle(P(cx[i], cy[i]), S(22)), S(2.5f), WithAlpha(Hex(0xCFC8DD), 0.8f));
  // Ears go before the face, so that the face and its rim cover their roots. Rims are needed here
  // because ears and face are nearly the same dark colour.
  c.Fill(Grow(ears, S(4)), palette::kOutline);
  c.Fill(ears, Hex(0x4A4158));
  c.Fill(Grow(face, S(4)), palette::kOutline);
  c.Fill(face, TopLit(face, Hex(0x4A4158)));
  c.Fill(Circle(P(56, 118), S(7)), palette::kWhite);
  c.Fill(Circle(P(80, 120), S(7)), palette::kWhite);
  c.Fill(Circle(P(57, 119), S(3.5f)), palette::kOutline);
  c.Fill(Circle(P(81, 121), S(3.5f)), palette::kOutline);
  c.Fill(Union(Circle(P(50, 70), S(14)), Circle(P(74, 64), S(16))), Hex(0xFFFFFF));
}

// Horns change two things: they join the silhouette, so shadow and outline follow them, and they
// add red pupils. Without them the sockets stay dark.
void DrawSkull(Canvas& c, Place at, bool horns) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  auto S = [&](float v) { return at.S(v); };
  Shape head = Union(Circle(P(128, 112), S(80)), RoundRect(P(128, 184), {S(50), S(38)}, S(16)));
  Shape hornShape = Union(Polygon({P(64, 76), P(20, 18), P(98, 52)}), Polygon({P(192, 76), P(236, 18), P(158, 52)}));
  Shape all = horns ? Union(head, hornShape) : head;
  DropShadow(c, Grow(all, S(8)), S(8), S(12));
  c.Fill(Grow(all, S(9)), palette::kOutline);
  // Painted before the head, which hides the horn bases. The corner (64, 76), for instance, lies
  // about 73 from the centre of the skull's circle, inside its radius of 80.
  if (horns) c.Fill(hornShape, Vertical(P(0, 18).y, Hex(0xFFE2A8), P(0, 80).y, Hex(0xD9963B)));
  c.Fill(head, Vertical(P(0, 32).y, Hex(0xFFFFFF), P(0, 222).y, Hex(0xD9DDE8)));
  Color hole = palette::kOutline;
  c.Fill(Ellipse(P(94, 116), S(26), S(28)), hole);
  c.Fill(Ellipse(P(162, 116), S(26), S(28)), hole);
  c.Fill(Polygon({P(128, 144), P(114, 170), P(142, 170)}), hole);
  // Three slits mark the teeth. With their round ends they cover y 184 to 218 and so stay above
  // the jaw's lower edge at 184 + 38 = 222.
  for (float x : {106.f, 128.f, 150.f}) c.Fill(Capsule(P(x, 188), P(x, 214), S(4)), hole);
  if (horns) {
    c.Fill(Circle(P(94, 120), S(8)), Hex(0xFF3B3B));
    c.Fill(Circle(P(162, 120), S(8)), Hex(0xFF3B3B));
  }
}

void DrawBolt(Canvas& c, Place at, Color fill) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  // The rounding, rim and shadow sizes all go through at.S, so a bolt drawn at scale 0.52 on
  // another icon keeps its proportions: a rim of 9 becomes about 4.7.
  Shape bolt = Grow(Polygon({P(150, 20), P(64, 140), P(120, 140), P(100, 236), P(192, 106), P(134, 106)}), at.S(4));
  DropShadow(c, Grow(bolt, at.S(8)), at.S(8), at.S(12));
  Glossy(c, bolt, fill, at.S(9), 0.4f);
}

void DrawCoin(Canvas& c, Place at) {
  auto P = [&](float x, float y) { return at.P(x, y); };
  auto S = [&](float v) { return at.S(v); };
  Shape rim = Circle(P(128, 128), S(108));
  DropShadow(c, Grow(rim, S(8)), S(8), S(12));
  c.Fill(Grow(rim, S(9)), palette::kOutline);
  // Gradient ends match the shape they fill: 128 - 108 = 20 and 128 + 108 = 236 here, 46 and 210
  // for the face of radius 82. Change a radius and its gradient ends should change too.
  c.Fill(rim, Vertical(P(0, 20).y, Hex(0xFFE27A), P(0, 236).y, Hex(0xE59A12)));
  Shape face = Circle(P(128, 128), S(82));
  c.Fill(face, Vertical(P(0, 46).y, Hex(0xFFD23F), P(0, 210).y, Hex(0xF7B21B)));
  c.Stroke(face, S(5), Hex(0xC97E0C));
  Shape star = Grow(StarShape(P(128, 134), S(56), S(26), 5), S(4));
  // A dark copy 5 units lower makes the star look raised. The shift is a length, so it uses S; P
  // would treat it as a position.
  c.Fill(Translate(star, {0, S(5)}), Hex(0xC97E0C));
  c.Fill(star, Hex(0xFFF1B0));
  // Clipping to the rim stops the left end of the wide highlight from spilling over the coin's
  // curved edge.
  c.Fill(Intersect(rim, Ellipse(P(100, 66), S(60), S(26))), WithAlpha(palette::kWhite, 0.35f));
}

// Stores painters under their sprite names and draws nothing itself; each lambda body runs when
// its Drawing is painted. Coordinates inside are on the 256 grid, and the Art argument is needed
// just where an icon has text.
void RegisterIcons(Registry& r) {
  r["IconPlay"] = Icon([](Canvas& c, const Art&) {
    // Centred by weight, not by its box: the corners average (96 + 190 + 96) / 3, about 127 in x,
    // although the middle of the box is at 143. Growing by 16 thickens the triangle on all sides.
    Glyph(c, Grow(Polygon({{96, 72}, {190, 128}, {96, 184}}), 16));
  });
  r["IconClose"] = Icon([](Canvas& c, const Art&) {
    Glyph(c, Union(Capsule({70, 70}, {186, 186}, 22), Capsule({186, 70}, {70, 186}, 22)));
  });
  r["IconSettings"] = Icon([](Canvas& c, const Art&) { Glyph(c, Gear()); });
  r["IconSoundOn"] = Icon([](Canvas& c, const Art&) { Glyph(c, Union(Speaker(), SoundWaves())); });
  r["IconSoundOff"] = Icon([](Canvas& c, const Art&) {
    Glyph(c, Union(Speaker(), SoundWaves()));
    OffBar(c);
  });
  r["IconMusicOn"] = Icon([](Canvas& c, const Art&) { Glyph(c, MusicNote()); });
  r["IconMusicOff"] = Icon([](Canvas& c, const Art&) {
    Glyph(c, MusicNote());
    OffBar(c);
  });
  auto vibration = [](Canvas& c) {
    Glyph(c, Union(Phone(), Zigzags()));
    c.Fill(RoundRect({128, 122}, {26, 46}, 6), Hex(0x5AB8FF));
    c.Fill(Circle({128, 182}, 7), Hex(0x5AB8FF));
  };
  // Captures a copy of the shared painter, since the local variable is gone once registration
  // returns. A capture by reference would dangle when the icon is drawn.
  r["IconVibrationOn"] = Icon([vibration](Canvas& c, const Art&) { vibration(c); });
  r["IconVibrationOff"] = Icon([vibration](Canvas& c, const Art&) {
    vibration(c);
    OffBar(c);
  });
  r["IconAd"] = Icon([](Canvas& c, const Art& art) {
    Shape body = RoundRect({112, 132}, {82, 62}, 22);
    // The lens starts at 196 - 4 = 192 after growing, while the body ends at 112 + 82 = 194. This
    // small overlap joins the two under one outline.
    Shape lens = Grow(Polygon({{196, 112}, {236, 84}, {236, 180}, {196, 152}}), 4);
    Shape all = Union(body, lens);
    DropShadow(c, Grow(all, 9));
    Glossy(c, all, palette::kOrange, 9);
    Shape text = art.font.Text("AD", {112, 132}, 56);
    c.Fill(Grow(text, 6), Hex(0xB85A00));
    c.Fill(text, palette::kWhite);
  });
  r["IconNoAds"] = {256, [](Canvas& c, const Art& art) {
                      // The badge fills just the upper part of the square, y 14 to 110, and the
                      // rest stays empty. The text uses the badge's centre at y 62 rather than
                      // that of the canvas.
                      Shape badge = RoundRect({128, 62}, {116, 48}, 26);
                      DropShadow(c, Grow(badge, 6), 6, 10);
                      Glossy(c, badge, palette::kRed, 6);
                      c.Stroke(Grow(badge, -7), 4, WithAlpha(palette::kWhite, 0.8f));
                      Shape text = art.font.Text("NO ADS", {128, 62}, 38);
                      c.Fill(Grow(text, 5), Hex(0x9C1B1B));
                      c.Fill(text, palette::kWhite);
                    }};
  r["IconX3"] = Icon([](Canvas& c, const Art& art) {
    Shape burst = BurstShape({128, 128}, 118, 88, 14);
    DropShadow(c, Grow(burst, 9));
    Glossy(c, burst, palette::kYellow, 9);
    Shape text = art.font.Text("x3", {128, 128}, 82);
    c.Fill(Grow(text, 9), palette::kOutline);
    c.Fill(text, palette::kWhite);
  });
  r["IconLock"] = Icon([](Canvas& c, const Art&) {
    // The arc ends at 128 - 46 = 82 and 128 + 46 = 174, exactly where the straight legs begin, and
    // its width of 24 is twice their radius of 12. The legs run down to y 140, behind the body
    // that starts at 106.
    Shape shackle = Union({Arc({128, 104}, 46, 24, 180, 360), Capsule({82, 104}, {82, 140}, 12),
                           Capsule({174, 104}, {174, 140}, 12)});
    Shape body = RoundRect({128, 166}, {76, 60}, 20);
    DropShadow(c, Grow(Union(shackle, body), 9));
    c.Fill(Grow(shackle, 9), palette::kOutline);
    c.Fill(shackle, Vertical(40, Hex(0xE9EDF5), 140, Hex(0x9AA3B8)));
    Glossy(c, body, palette::kGold, 9);
    c.Fill(Union(Circle({128, 158}, 15), Polygon({{118, 160}, {138, 160}, {134, 196}, {122, 196}})), palette::kOutline);
  });
  r["IconTick"] = Icon([](Canvas& c, const Art&) {
    Shape tick = Union(Capsule({62, 134}, {106, 180}, 22), Capsule({106, 180}, {196, 78}, 22));
    DropShadow(c, Grow(tick, 9));
    Glossy(c, tick, palette::kGreen, 9);
  });
  r["Star"] = Icon([](Canvas& c, const Art&) {
    Shape s = StarGlyph();
    DropShadow(c, Grow(s, 9));
    Glossy(c, s, palette::kYellow, 9, 0.45f);
  });
  r["StarEmpty"] = Icon([](Canvas& c, const Art&) {
    Shape s = StarGlyph();
    DropShadow(c, Grow(s, 9));
    c.Fill(Grow(s, 9), palette::kOutline);
    c.Fill(s, Vertical(30, Hex(0xF2F5FB), 240, Hex(0xC9D0DE)));
    // Shrinking the star by 20 gives a greyer inner star, which makes it look hollow. The outer
    // shape and shadow are those of the filled star, so the two line up when swapped.
    c.Fill(Grow(s, -20), WithAlpha(Hex(0xB7BFD0), 0.7f));
  });
  r["IconGift"] = Icon([](Canvas& c, const Art&) {
    Shape bowL = RotateAbout(Ellipse({98, 62}, 34, 20), {98, 62}, 25);
    Shape bowR = RotateAbout(Ellipse({158, 62}, 34, 20), {158, 62}, -25);
    Shape lid = RoundRect({128, 104}, {96, 24}, 8);
    Shape box = RoundRect({128, 172}, {82, 58}, 10);
    Shape all = Union({bowL, bowR, lid, box});
    DropShadow(c, Grow(all, 9));
    c.Fill(Grow(all, 9), palette::kOutline);
    Color ribbon = palette::kYellow;
    c.Fill(bowL, TopLit(bowL, ribbon));
    c.Fill(bowR, TopLit(bowR, ribbon));
    c.Fill(Circle({128, 74}, 16), Darken(ribbon, 0.1f));
    c.Fill(box, TopLit(box, palette::kRed));
    c.Fill(Grow(lid, 5), palette::kOutline);
    c.Fill(lid, TopLit(lid, Lighten(palette::kRed, 0.1f)));
    // The ribbon is 32 wide and centred on x 128. Its box runs on to y 240, but the clip ends it
    // at the gift's lower edge, y 230. Painted last, it also crosses the dark seam under the lid.
    c.FillClipped(RoundRectBox({112, 80, 144, 240}, 0), Union(lid, box), Solid(ribbon));
  });
  r["IconKey"] = Icon([](Canvas& c, const Art&) {
    // The hole sits up and to the left of the ring's centre, which leaves more metal where the
    // shaft joins. The shaft begins about 54 from the hole's centre, well over 20 + 16, so it does
    // not fill the hole again.
    Shape bow = Subtract(Circle({88, 92}, 52), Circle({80, 84}, 20));
    Shape shaft = Capsule({118, 122}, {206, 210}, 16);
    Shape teeth = Union(RotateAbout(RoundRect({176, 206}, {22, 12}, 4), {176, 206}, 45),
                        RotateAbout(RoundRect({150, 180}, {18, 12}, 4), {150, 180}, 45));
    Shape key = Union({bow, shaft, teeth});
    DropShadow(c, Grow(key, 9));
    Glossy(c, key, palette::kGold, 9);
  });
  r["IconSkull"] = Icon([](Canvas& c, const Art&) { DrawSkull(c, {{0, 6}, 0.95f}, false); });
  r["IconHeart"] = Icon([](Canvas& c, const Art&) {
    Shape h = HeartShape({128, 136}, 100);
    DropShadow(c, Grow(h, 9));
    Glossy(c, h, Hex(0xFF3D5A), 9, 0.45f);
  });
  r["IconFist"] = Icon([](Canvas& c, const Art&) { DrawFist(c, {{8, 8}, 0.92f}); });
  r["IconShop"] = Icon([](Canvas& c, const Art&) {
    Shape handle = Arc({128, 98}, 40, 16, 180, 360);
    Shape bag = Grow(Polygon({{60, 100}, {196, 100}, {210, 224}, {46, 224}}), 6);
    DropShadow(c, Grow(Union(handle, bag), 9));
    c.Fill(Grow(handle, 9), palette::kOutline);
    c.Fill(handle, Hex(0xE9EDF5));
    Glossy(c, bag, palette::kPurple, 9);
    c.Fill(Circle({96, 128}, 8), palette::kOutline);
    c.Fill(Circle({160, 128}, 8), palette::kOutline);
    c.Fill(StarShape({128, 176}, 28, 13, 5), palette::kYellow);
  });
  r["IconRestart"] = Icon([](Canvas& c, const Art&) {
    // A circular arrow running clockwise, with a gap at the top.
    const Vec2 centre{128, 136};
    // Arc takes degrees but std::cos and std::sin take radians, so the end angle appears twice,
    // here and as 240 in the Arc call. Change both together or the head leaves the band.
    const float radius = 70, end = 240 * kPi / 180;
    Shape arc = Arc(centre, radius, 28, -50, 240);
    // n points outwards from the centre at the arc's end and t points along the clockwise
    // direction of travel. At 240 degrees n is (-0.5, -0.87) and t is (0.87, -0.5), so the head's
    // tip lands near (128, 55), in the gap.
    Vec2 n{std::cos(end), std::sin(end)}, t{-std::sin(end), std::cos(end)};
    Vec2 e = centre + n * radius;
    Shape head = Grow(Polygon({e + n * 30, e + t * 40, e - n * 30}), 5);
    Glyph(c, Union(arc, head));
  });
  r["IconHuman"] = Icon([](Canvas& c, const Art&) {
    Shape head = Circle({128, 72}, 40);
    Shape body = RoundRect({128, 186}, {72, 56}, 44);
    DropShadow(c, Grow(Union(head, body), 9));
    c.Fill(Grow(Union(head, body), 9), palette::kOutline);
    c.Fill(body, TopLit(body, palette::kBlue));
    c.Fill(Grow(head, 5), palette::kOutline);
    c.Fill(head, TopLit(head, palette::kSkin));
    // The hair is an ellipse cut to the head's outline. Growing the head by 1 first lets the hair
    // cover its edge, so no thin line of skin shows around it.
    c.Fill(Intersect(Grow(head, 1), Ellipse({128, 40}, 46, 22)), Hex(0x6B3F22));
  });
  r["IconStickman"] = Icon([](Canvas& c, const Art&) {
    Shape head = Circle({128, 60}, 30);
    Shape figure = Union({head, Capsule({128, 90}, {128, 160}, 12), Capsule({128, 108}, {76, 142}, 11),
                          Capsule({128, 108}, {184, 84}, 11), Capsule({128, 160}, {94, 224}, 12),
                          Capsule({128, 160}, {168, 222}, 12)});
    DropShadow(c, Grow(figure, 9));
    // White rim and dark body, the reverse of the button glyphs, which keeps the thin figure
    // visible on dark backgrounds.
    c.Fill(Grow(figure, 9), palette::kWhite);
    c.Fill(figure, Hex(0x1E1F26));
  });
  r["IconChicken"] = Icon([](Canvas& c, const Art&) { DrawChicken(c, {{0, 0}, 1}); });
  r["IconSheep"] = Icon([](Canvas& c, const Art&) { DrawSheep(c, {{4, 0}, 0.98f}); });
  r["IconFlickPower"] = Icon([](Canvas& c, const Art&) {
    Shape burst = BurstShape({128, 128}, 120, 84, 10);
    Glossy(c, burst, palette::kOrange, 8);
    DrawFist(c, {{40, 40}, 0.66f});
  });
  r["IconSkillCharge"] = Icon([](Canvas& c, const Art&) {
    Shape body = RoundRect({120, 136}, {92, 58}, 18);
    Shape cap = RoundRect({222, 136}, {14, 26}, 6);
    DropShadow(c, Grow(Union(body, cap), 9));
    c.Fill(Grow(Union(body, cap), 9), palette::kOutline);
    c.Fill(cap, Hex(0xDDE3EE));
    c.Fill(body, Hex(0xF3F6FB));
    c.Fill(RoundRect({120, 136}, {76, 42}, 10), Hex(0x2C3354));
    // The charge spans x 46 to 150 in a window from 44 to 196, so the battery reads as about two
    // thirds full.
    Shape charge = RoundRect({98, 136}, {52, 34}, 8);
    c.Fill(charge, TopLit(charge, palette::kGreen));
    DrawBolt(c, {{62, 58}, 0.52f});
  });
  r["IconSuperFlickPower"] = Icon([](Canvas& c, const Art&) {
    Shape disc = Circle({128, 128}, 110);
    DropShadow(c, Grow(disc, 8));
    Glossy(c, disc, palette::kPurple, 8);
    DrawBolt(c, {{44, 40}, 0.66f});
    Shape arrow = Grow(Polygon({{200, 150}, {238, 196}, {214, 196}, {214, 236}, {186, 236}, {186, 196}, {162, 196}}), 3);
    c.Fill(Grow(arrow, 7), palette::kOutline);
    c.Fill(arrow, TopLit(arrow, palette::kGreen));
  });
  r["Crosshair"] = Icon([](Canvas& c, const Art&) {
    Shape s = Union({Ring({128, 128}, 72, 16), Capsule({128, 18}, {128, 68}, 9), Capsule({128, 188}, {128, 238}, 9),
                     Capsule({18, 128}, {68, 128}, 9), Capsule({188, 128}, {238, 128}, 9), Circle({128, 128}, 12)});
    // The parts are joined before this fill because it is translucent. Filled one by one, they
    // would show darker patches wherever two overlap.
    c.Fill(Grow(s, 7), WithAlpha(palette::kOutline, 0.85f));
    c.Fill(s, palette::kWhite);
  });
  r["IndicatorArrow"] = Icon([](Canvas& c, const Art&) {
    Shape arrow = Grow(Polygon({{40, 96}, {140, 96}, {140, 50}, {224, 128}, {140, 206}, {140, 160}, {40, 160}}), 8);
    DropShadow(c, Grow(arrow, 9));
    Glossy(c, arrow, palette::kRed, 9);
  });
  r["Notification"] = Icon([](Canvas& c, const Art&) {
    Shape dot = Circle({128, 128}, 104);
    Glossy(c, dot, palette::kRed, 16);
    // The bar ends at 140 + 20 = 160 and the dot starts at 188 - 20 = 168, which leaves an 8-unit
    // gap between them.
    Shape mark = Union(Capsule({128, 64}, {128, 140}, 20), Circle({128, 188}, 20));
    c.Fill(mark, palette::kWhite);
  });
  r["LevelPoint"] = Icon([](Canvas& c, const Art&) {
    Shape dot = Circle({128, 128}, 104);
    c.Fill(Grow(dot, 16), palette::kOutline);
    c.Fill(dot, Vertical(24, Hex(0xFFFFFF), 232, Hex(0xDDE2EC)));
    c.Fill(Ellipse({110, 86}, 50, 26), WithAlpha(palette::kWhite, 0.7f));
  });
  r["WhiteCircle"] = Icon([](Canvas& c, const Art&) { c.Fill(Circle({128, 128}, 124), palette::kWhite); });
  r["Coin"] = Icon([](Canvas& c, const Art&) { DrawCoin(c, {{0, 0}, 0.97f}); });
  r["Gem"] = Icon([](Canvas& c, const Art&) {
    Shape gem = Polygon({{76, 50}, {180, 50}, {234, 104}, {128, 222}, {22, 104}});
    DropShadow(c, Grow(gem, 9));
    c.Fill(Grow(gem, 9), palette::kOutline);
    c.Fill(gem, Vertical(50, Hex(0x7DF3FF), 222, Hex(0x2C7BFF)));
    // From here six facets tile the outline exactly, sharing the corners (96, 104), (160, 104) and
    // (128, 222). A shared corner must be moved in every facet that uses it, or the fill beneath
    // shows through.
    c.Fill(Polygon({{76, 50}, {180, 50}, {160, 104}, {96, 104}}), Hex(0xB8FAFF));
    c.Fill(Polygon({{22, 104}, {96, 104}, {128, 222}}), Hex(0x4FB3FF));
    c.Fill(Polygon({{234, 104}, {160, 104}, {128, 222}}), Hex(0x2A63E0));
    c.Fill(Polygon({{96, 104}, {160, 104}, {128, 222}}), Hex(0x45A0FF));
    c.Fill(Polygon({{76, 50}, {96, 104}, {22, 104}}), Hex(0x9CEBFF));
    c.Fill(Polygon({{180, 50}, {234, 104}, {160, 104}}), Hex(0x62C8FF));
    DrawSparkle(c, {92, 70}, 18, palette::kWhite);
  });
}

}  // namespace flick::sprites
