// Larger pictures: the elevator call button, skill icons, reward pictures,
// the start screen's map tiles and level-type icons, and soft effect sprites.
#include <cmath>

#include "kit/Synth.h"
#include "spritegen/Art.h"

namespace flick::sprites {

using namespace kit;

namespace {

// The elevator's call button: a steel plate with a round push button.
void ElevatorButton(Canvas& c, bool lit) {
  // The plate spans 32 to 224 across and 16 to 240 down, since RoundRect takes half sizes. Each
  // part here is painted back to front: a grown copy in the outline colour, then the shape itself
  // on top, which leaves the difference showing as a rim. Filling in the other order would bury
  // the shape under its own outline.
  Shape plate = RoundRect({128, 128}, {96, 112}, 26);
  DropShadow(c, Grow(plate, 8));
  c.Fill(Grow(plate, 8), palette::kOutline);
  c.Fill(plate, Linear({40, 20}, Hex(0xF1F4F8), {220, 240}, Hex(0x9CA5B6)));
  c.Stroke(Grow(plate, -10), 3, WithAlpha(palette::kWhite, 0.7f));
  for (Vec2 p : {Vec2{56, 40}, Vec2{200, 40}, Vec2{56, 216}, Vec2{200, 216}}) {
    c.Fill(Circle(p, 8), Hex(0x7D8699));
    // The slot of each screw runs diagonally, 4 units either way from the centre, so it stays
    // inside the head of radius 8.
    c.Fill(Capsule(p - Vec2{4, 4}, p + Vec2{4, 4}, 1.5f), Hex(0xE6EAF0));
  }
  Shape bezel = Circle({128, 128}, 70);
  c.Fill(Grow(bezel, 6), palette::kOutline);
  c.Fill(bezel, Linear({70, 70}, Hex(0x8A93A6), {190, 190}, Hex(0xE9EDF3)));
  Shape button = Circle({128, 128}, 54);
  if (lit) {
    // The halo has radius 64, less than the bezel's 70, so the glow stays on the metal ring around
    // the button. It goes under the button face, so only the outer 10 units show.
    c.Fill(Grow(button, 10), WithAlpha(Hex(0xFFE27A), 0.6f));
    c.Fill(button, Radial({116, 110}, 70, Hex(0xFFF7C2), Hex(0xFF9F1C)));
  } else {
    c.Fill(button, Radial({116, 110}, 70, Hex(0xF4F6FA), Hex(0xAEB6C6)));
  }
  c.Stroke(button, 4, lit ? Hex(0xE07A00) : Hex(0x7D8699));
  Shape arrow = Grow(Polygon({{128, 92}, {166, 140}, {90, 140}}), 5);
  Shape stem = RoundRect({128, 150}, {12, 18}, 3);
  // Arrow and stem are joined before they are outlined, so the dark rim runs around the whole
  // glyph and no line crosses it where the two parts meet.
  Shape glyph = Union(arrow, stem);
  c.Fill(Grow(glyph, 4), lit ? Hex(0xC45F00) : Hex(0x5E6678));
  c.Fill(glyph, lit ? palette::kWhite : Hex(0x8E97A9));
  // The shine comes last because it must also pass over the arrow: it covers 86 to 110 down, and
  // the arrow's tip lies within that range.
  c.Fill(Ellipse({112, 98}, 26, 12), WithAlpha(palette::kWhite, lit ? 0.5f : 0.6f));
}

// A wizard's magic circle behind a figure.
void MagicBackdrop(Canvas& c, Color base) {
  // With its 8 unit rim the disc reaches radius 120, which leaves 8 units to the edge of the 256
  // canvas. Callers paint this first and put the figure and sparkles on top.
  Shape disc = Circle({128, 128}, 112);
  DropShadow(c, Grow(disc, 8));
  Glossy(c, disc, base, 8, 0.3f);
  c.Stroke(Circle({128, 128}, 94), 4, WithAlpha(palette::kWhite, 0.35f));
}

// A map tile: a rounded sheet of paper showing a bit of land, a dashed route and a flag.
struct MapLook {
  // The looks are built from braces by position, so the order of these colours is part of the
  // contract: inserting or swapping one recolours the tiles without a compile error. The decor
  // colour goes to palm leaves or tree crowns, and decor2 to the rock drawn when palms is false.
  Color sea, land, land2, path, decor, decor2;
  bool palms = false;
  // Switches from the island to a horizon view. The round trees keep positions meant for the
  // island, one of them at height 94, which is sky in this view, so a sunset look should also set
  // palms.
  bool sunset = false;
};

void MapTile(Canvas& c, const MapLook& m) {
  Shape tile = RoundRect({128, 128}, {112, 112}, 30);
  DropShadow(c, Grow(tile, 8));
  c.Fill(Grow(tile, 8), palette::kOutline);
  if (m.sunset) {
    c.Fill(tile, Vertical(16, Hex(0xFF7A59), 150, Hex(0xFFD36E)));
    // The sun is centred on 118, exactly where the sea begins. The sea is filled after it and
    // hides the lower half, leaving a half disc on the horizon.
    c.FillClipped(Circle({128, 118}, 42), tile, Solid(Hex(0xFFF2B0)));
    c.FillClipped(RoundRectBox({0, 118, 256, 256}, 0), tile, Vertical(118, m.sea, 256, Darken(m.sea, 0.25f)));
    // Reflections of the sun, narrowing towards the viewer: the four bars are 60, 48, 36 and 24
    // units long between their end points, all centred on 128.
    for (int i = 0; i < 4; ++i)
      c.FillClipped(Capsule({98 + i * 6.0f, 130 + i * 10.0f}, {158 - i * 6.0f, 130 + i * 10.0f}, 2.5f), tile,
                    Solid(WithAlpha(Hex(0xFFF2B0), 0.7f)));
    // The beach is the top of a large ellipse whose centre lies below the canvas. Its crest is at
    // 262 - 78 = 184, the height where the gradient starts, and clipping trims the rest to the
    // tile's rounded corners.
    c.FillClipped(Ellipse({128, 262}, 170, 78), tile, Vertical(184, m.land, 256, m.land2));
  } else {
    c.Fill(tile, Vertical(16, Lighten(m.sea, 0.1f), 240, Darken(m.sea, 0.12f)));
    // Wave marks on the water.
    for (Vec2 p : {Vec2{48, 44}, Vec2{204, 62}, Vec2{40, 206}, Vec2{212, 214}})
      c.FillClipped(Arc(p, 12, 4, 200, 340), tile, Solid(WithAlpha(palette::kWhite, 0.5f)));
    // Three nested fills make the shore: pale foam grown by 8, a dark edge grown by 3, then the
    // land, so 5 units of foam remain visible. Even with the foam the island stays inside the
    // tile, which is why plain Fill is enough; a larger island would need FillClipped.
    Shape island = Union({Ellipse({120, 136}, 92, 70), Circle({176, 106}, 46), Circle({84, 170}, 44)});
    c.Fill(Grow(island, 8), WithAlpha(palette::kWhite, 0.55f));
    c.Fill(Grow(island, 3), Darken(m.land, 0.3f));
    c.Fill(island, Vertical(60, Lighten(m.land, 0.1f), 220, m.land));
    c.Fill(Ellipse({150, 150}, 40, 24), m.land2);
    c.Fill(Ellipse({90, 112}, 26, 16), m.land2);
  }
  // Decorations: trees, rocks, or palm trees on the beach.
  if (m.palms) {
    // The feet move with the view: on the island they stand at 150 and 118, while at sunset they
    // drop to 210 and 214 to reach the sand, which begins at 184 at its highest.
    for (Vec2 base : {Vec2{66, m.sunset ? 210.f : 150.f}, Vec2{196, m.sunset ? 214.f : 118.f}}) {
      c.Fill(Grow(Capsule(base, base + Vec2{10, -56}, 6), 3), palette::kOutline);
      c.Fill(Capsule(base, base + Vec2{10, -56}, 6), Hex(0x9B6A3C));
      Vec2 top = base + Vec2{10, -58};
      // The leaves are 50 degrees apart. Each is outlined and filled before the next, so a later
      // leaf's outline cuts across the earlier one and keeps them distinct.
      for (float a : {-160.f, -110.f, -60.f, -10.f}) {
        Vec2 d = Rotate({30, 0}, a);
        Shape leaf = Capsule(top, top + d, 8);
        c.Fill(Grow(leaf, 3), palette::kOutline);
        c.Fill(leaf, m.decor);
      }
    }
  } else {
    for (Vec2 p : {Vec2{70, 120}, Vec2{176, 94}, Vec2{196, 120}, Vec2{110, 184}}) {
      Shape tree = Circle(p, 15);
      c.Fill(Grow(tree, 3), palette::kOutline);
      // The light centre sits 4 left and 5 up from the middle of the crown, which makes a flat
      // circle read as a ball.
      c.Fill(tree, Radial(p - Vec2{4, 5}, 18, Lighten(m.decor, 0.25f), m.decor));
    }
    c.Fill(Ellipse({150, 176}, 12, 8), m.decor2);
  }
  // Dashed route to a flag.
  Vec2 pts[] = {{60, 196}, {92, 150}, {128, 150}, {150, 118}, {170, 84}};
  // Five points give four segments with three dashes each, twelve in all. The 5 is the number of
  // points and has to change along with the array.
  for (int i = 0; i + 1 < 5; ++i)
    for (int k = 0; k < 3; ++k) {
      // Each segment is cut in thirds and a dash fills 0.15 to 0.45 of its third: for k = 1 that
      // is about 0.38 to 0.48 of the segment. Dashes therefore scale with segment length, and none
      // touches a corner of the route.
      Vec2 a = Lerp(pts[i], pts[i + 1], (k + 0.15f) / 3.0f), b = Lerp(pts[i], pts[i + 1], (k + 0.45f) / 3.0f);
      c.Fill(Capsule(a, b, 4.0f), m.path);
    }
  // The foot of the pole is the last point of the route, and the ring below sits on the first.
  // These coordinates are repeated by hand, so moving an end of the route means changing them too.
  Shape pole = Capsule({170, 84}, {170, 40}, 4);
  Shape flag = Polygon({{172, 40}, {206, 52}, {172, 64}});
  c.Fill(Grow(Union(pole, flag), 4), palette::kOutline);
  c.Fill(pole, Hex(0xF2F4F8));
  c.Fill(flag, palette::kRed);
  c.Fill(Circle({60, 196}, 9), palette::kOutline);
  c.Fill(Circle({60, 196}, 5.5f), palette::kWhite);
}

Drawing Map(MapLook m) {
  // The look is captured by value because the drawing is kept in the registry and runs long after
  // this call has returned; a reference to the parameter would dangle.
  return {256, [m](Canvas& c, const Art&) { MapTile(c, m); }};
}

}  // namespace

// Keys must match the names in the sprite list, as main stops on a drawing without a listed name.
// Assigning to a key that is already present replaces the earlier drawing.
void RegisterPictures(Registry& r) {
  r["Elevator_bttn"] = {256, [](Canvas& c, const Art&) { ElevatorButton(c, false); }};
  r["Elevator_bttn_on"] = {256, [](Canvas& c, const Art&) { ElevatorButton(c, true); }};

  r["SuperFlick"] = {256, [](Canvas& c, const Art&) {
                       Shape burst = BurstShape({128, 128}, 122, 86, 12);
                       DropShadow(c, Grow(burst, 8));
                       Glossy(c, burst, palette::kOrange, 8, 0.3f);
                       // Same centre and same 12 points as the orange burst, with both radii cut
                       // to about three quarters, so the spikes line up and leave an orange
                       // border.
                       c.Fill(BurstShape({128, 128}, 92, 66, 12), Hex(0xFFD23F));
                       DrawFist(c, {{44, 48}, 0.66f});
                       DrawBolt(c, {{150, 4}, 0.42f});
                       DrawBolt(c, {{8, 120}, 0.34f});
                     }};
  r["TransChick"] = {256, [](Canvas& c, const Art&) {
                       MagicBackdrop(c, palette::kPurple);
                       DrawChicken(c, {{36, 40}, 0.72f});
                       DrawSparkle(c, {52, 56}, 20, Hex(0xFFE45C));
                       DrawSparkle(c, {212, 196}, 16, palette::kWhite);
                       DrawSparkle(c, {206, 60}, 12, Hex(0x7FE9FF));
                     }};
  r["TransSheep"] = {256, [](Canvas& c, const Art&) {
                       MagicBackdrop(c, Hex(0x2FBF8F));
                       DrawSheep(c, {{38, 42}, 0.72f});
                       DrawSparkle(c, {206, 56}, 20, Hex(0xFFE45C));
                       DrawSparkle(c, {48, 200}, 16, palette::kWhite);
                       DrawSparkle(c, {52, 58}, 12, Hex(0xFF9BD2));
                     }};

  r["Money"] = {256, [](Canvas& c, const Art&) {
                  // A stack of coins with two standing in front.
                  for (int i = 0; i < 4; ++i) {
                    // Coins are painted from the bottom up. The step of 22 equals the height of a
                    // side, y - 10 to y + 12, so neighbours meet exactly: coin 0 covers 166 to 188
                    // and coin 1 covers 144 to 166.
                    float y = 176 - i * 22.0f;
                    Shape side = Union(RoundRectBox({54, y - 10, 170, y + 12}, 4), Ellipse({112, y + 12}, 58, 16));
                    Shape top = Ellipse({112, y - 10}, 58, 16);
                    // Only the bottom coin casts a shadow; one from a higher coin would darken the
                    // coins already painted beneath it.
                    if (i == 0) DropShadow(c, Grow(side, 8));
                    c.Fill(Grow(Union(side, top), 6), palette::kOutline);
                    c.Fill(side, Vertical(y - 10, Hex(0xF7B21B), y + 28, Hex(0xC97E0C)));
                    c.Fill(top, Vertical(y - 26, Hex(0xFFE27A), y + 6, Hex(0xFFC93A)));
                    c.Stroke(Ellipse({112, y - 10}, 40, 10), 3, Hex(0xE59A12));
                  }
                  DrawCoin(c, {{118, 110}, 0.5f});
                  DrawCoin(c, {{26, 150}, 0.36f});
                }};
  r["ExtraMoney"] = {256, [](Canvas& c, const Art& art) {
                       // A bulging money bag with coins spilling out.
                       Shape sack = Union(Ellipse({128, 168}, 92, 76), Polygon({{96, 96}, {160, 96}, {176, 130}, {80, 130}}));
                       Shape neck = Union(Ellipse({100, 70}, 26, 22), Ellipse({156, 70}, 26, 22));
                       Shape tie = RoundRect({128, 98}, {44, 10}, 6);
                       DropShadow(c, Grow(Union(sack, neck), 8));
                       c.Fill(Grow(Union({sack, neck, tie}), 8), palette::kOutline);
                       c.Fill(neck, TopLit(neck, Hex(0x9BD86A)));
                       c.Fill(sack, Radial({104, 140}, 120, Hex(0xA8E27A), Hex(0x3E9A3A)));
                       // The tie goes on after both bag parts to hide the gap between them: the
                       // neck ends at 92, the sack starts at 96, and the tie covers 88 to 108.
                       c.Fill(Grow(tie, 3), palette::kOutline);
                       c.Fill(tie, TopLit(tie, palette::kGold));
                       Shape dollar = art.font.Text("$", {128, 172}, 74);
                       c.Fill(Grow(dollar, 6), Hex(0x2A6E2A));
                       c.Fill(dollar, Hex(0xF4FFE8));
                       DrawCoin(c, {{10, 170}, 0.3f});
                       DrawCoin(c, {{174, 176}, 0.3f});
                       DrawCoin(c, {{182, 20}, 0.24f});
                       DrawSparkle(c, {50, 60}, 16, palette::kWhite);
                     }};
  r["Mystery"] = {256, [](Canvas& c, const Art& art) {
                    // A crate with a question mark.
                    Shape front = RoundRect({116, 150}, {86, 76}, 14);
                    // The top and side faces share the edge from (202, 80) to (236, 46), so a
                    // change to one corner must be made in both.
                    Shape topFace = Polygon({{30, 80}, {70, 46}, {236, 46}, {202, 80}});
                    Shape sideFace = Polygon({{202, 80}, {236, 46}, {236, 184}, {202, 222}});
                    Shape all = Union({front, topFace, sideFace});
                    DropShadow(c, Grow(all, 8));
                    c.Fill(Grow(all, 8), palette::kOutline);
                    Color box = Hex(0xE03FE6);
                    c.Fill(topFace, Lighten(box, 0.3f));
                    c.Fill(sideFace, Darken(box, 0.3f));
                    // The front is painted after the other faces, and its outline covers the seams
                    // where they meet it.
                    c.Fill(Grow(front, 4), palette::kOutline);
                    c.Fill(front, TopLit(front, box));
                    c.Stroke(Grow(front, -10), 4, WithAlpha(palette::kWhite, 0.4f));
                    Shape q = art.font.Text("?", {116, 154}, 96);
                    c.Fill(Grow(q, 8), palette::kOutline);
                    c.Fill(q, Vertical(100, Hex(0xFFF3A0), 210, palette::kYellow));
                    DrawSparkle(c, {226, 22}, 16, palette::kWhite);
                  }};

  r["MapLightGreen"] = Map({Hex(0x59C8FF), Hex(0x8BE36A), Hex(0x6FCF55), Hex(0xFFFFFF), Hex(0x2FA24A), Hex(0x9AA3B8)});
  // The land is nearly white here, so the route takes the sea's blue; the white used by the other
  // island looks would hardly show.
  r["MapBlue"] = Map({Hex(0x3E7BFF), Hex(0xDDF2FF), Hex(0xB8E2FF), Hex(0x3E7BFF), Hex(0x2E9E8F), Hex(0x8FA7C8)});
  r["MapYellow"] = Map({Hex(0x4FB8FF), Hex(0xFFD966), Hex(0xF2B84A), Hex(0xFFFFFF), Hex(0x6BBF3A), Hex(0xC98A3A)});
  r["MapViolet"] = Map({Hex(0x7A5CFF), Hex(0xD69CFF), Hex(0xBE7CF5), Hex(0xFFFFFF), Hex(0xFF6FB5), Hex(0x8F6BD8)});
  r["MapAqua"] = Map({Hex(0x2AD3C8), Hex(0x9CF0C4), Hex(0x7BE0AE), Hex(0xFFFFFF), Hex(0x23A37A), Hex(0x6FA8A0)});
  {
    MapLook beach{Hex(0x32C5F0), Hex(0xFFE2A0), Hex(0xF6CC7C), Hex(0xD0873A), Hex(0x3CB44B), Hex(0xC98A3A)};
    beach.palms = true;
    r["MapBeach"] = Map(beach);
    // Copied after palms is set, so the evening look inherits the trees and sand colours and
    // changes only what differs.
    MapLook sunset = beach;
    sunset.sea = Hex(0x4A6BDB);
    sunset.sunset = true;
    sunset.path = Hex(0xFFFFFF);
    r["MapBeach1"] = Map(sunset);
  }

  r["ChickTrick"] = {256, [](Canvas& c, const Art&) {
                       Shape badge = Circle({128, 128}, 112);
                       Glossy(c, badge, palette::kYellow, 10, 0.3f);
                       DrawChicken(c, {{30, 30}, 0.76f});
                     }};
  r["BossFight"] = {256, [](Canvas& c, const Art&) {
                      Shape badge = Circle({128, 132}, 112);
                      Glossy(c, badge, palette::kRed, 10, 0.3f);
                      DrawSkull(c, {{38, 42}, 0.7f}, true);
                    }};
  r["Event"] = {256, [](Canvas& c, const Art&) {
                  Shape badge = Circle({128, 128}, 112);
                  Glossy(c, badge, palette::kPurple, 10, 0.3f);
                  // A five-pointed star reaches 80 above its centre but only about 65 below, so
                  // the centre sits at 136 to make it look level in the badge.
                  Shape star = Grow(StarShape({128, 136}, 80, 38, 5), 6);
                  c.Fill(Grow(star, 8), palette::kOutline);
                  c.Fill(star, Vertical(50, Hex(0xFFF3A0), 210, palette::kOrange));
                  DrawSparkle(c, {62, 60}, 18, palette::kWhite);
                  DrawSparkle(c, {198, 70}, 12, palette::kWhite);
                }};

  r["Glow"] = {256, [](Canvas& c, const Art&) {
                 // The fade reaches zero alpha at the same radius as the circle, so no hard rim
                 // shows. Change both radii together.
                 c.Fill(Circle({128, 128}, 126), Radial({128, 128}, 126, WithAlpha(palette::kWhite, 0.9f), WithAlpha(palette::kWhite, 0.0f)));
               }};
  r["Sparkle"] = {256, [](Canvas& c, const Art&) {
                    c.Fill(Circle({128, 128}, 120), Radial({128, 128}, 120, WithAlpha(palette::kWhite, 0.55f), WithAlpha(palette::kWhite, 0.0f)));
                    Shape s = Union(Polygon({{128, 8}, {150, 128}, {128, 248}, {106, 128}}), Polygon({{8, 128}, {128, 106}, {248, 128}, {128, 150}}));
                    // Drawn as a shadow without offset in place of a fill, which gives the crossed
                    // diamonds blurred edges.
                    c.Shadow(s, {0, 0}, 14, WithAlpha(palette::kWhite, 0.85f));
                  }};
  r["Puff"] = {256, [](Canvas& c, const Art&) {
                 Shape cloud = Union({Circle({128, 140}, 70), Circle({80, 150}, 48), Circle({178, 150}, 46), Circle({112, 96}, 50),
                                      Circle({160, 104}, 44)});
                 // The lobes are merged first, as separate translucent circles would brighten
                 // where they overlap. The second, shrunken pass thickens the middle: 0.8 and then
                 // 0.4 gives about 0.88 alpha.
                 c.Shadow(cloud, {0, 0}, 40, WithAlpha(palette::kWhite, 0.8f));
                 c.Shadow(Grow(cloud, -30), {0, 0}, 30, WithAlpha(palette::kWhite, 0.4f));
               }};
}

}  // namespace flick::sprites
