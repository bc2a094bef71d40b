// Buttons, panels, cards, slots, tabs and bars. These are drawn at pixel
// scale (design unit = pixel) so their 9-slice borders are exact: every
// rounded corner, shadow and bevel stays inside the borders listed in
// ResourceNames.h, and the middle rows and columns are uniform along the
// stretch direction. Sprites the game tints (cards, slots, tabs, the rounded
// white square) are drawn in white and greys so a tint colours them.
#include "spritegen/Art.h"

namespace flick::sprites {

using namespace kit;

namespace {

// A pill button: a darker base under the face gives it a pressed-in 3D edge.
Drawing Button(Color base) {
  // The base colour is captured by value because the painter runs after this function has
  // returned.
  return {320, [base](Canvas& c, const Art&) {
            Box face{8, 6, 312, 100};
            Shape top = RoundRectBox(face, 40);
            // The same box moved down by 12, so once the face covers it a 12-pixel strip stays
            // visible along the bottom. With its rim the button takes up x 4 to 316 and y 2 to
            // 116.
            Shape edge = RoundRectBox({face.x0, face.y0 + 12, face.x1, face.y1 + 12}, 40);
            c.Shadow(edge, {0, 6}, 10, palette::kShadow);
            c.Fill(Grow(edge, 4), palette::kOutline);
            // Both rims go down before either colour. If the face's rim were painted after the
            // edge, it would draw a dark line across the strip between them.
            c.Fill(Grow(top, 4), palette::kOutline);
            c.Fill(edge, Darken(base, 0.32f));
            c.Fill(top, Vertical(face.y0, Lighten(base, 0.22f), face.y1, Darken(base, 0.06f)));
            // Gloss band on the upper half.
            Shape gloss = RoundRectBox({face.x0 + 14, face.y0 + 8, face.x1 - 14, face.y0 + 40}, 16);
            c.Fill(gloss, Vertical(face.y0 + 8, WithAlpha(palette::kWhite, 0.45f), face.y0 + 40, WithAlpha(palette::kWhite, 0.05f)));
          }};
}

Drawing RoundButton(Color base) {
  return {160, [base](Canvas& c, const Art&) {
            Shape edge = Circle({80, 84}, 66);
            Shape top = Circle({80, 76}, 66);
            c.Shadow(edge, {0, 6}, 10, palette::kShadow);
            c.Fill(Grow(edge, 4), palette::kOutline);
            c.Fill(Grow(top, 4), palette::kOutline);
            c.Fill(edge, Darken(base, 0.32f));
            // The gradient ends are the face's top and bottom, 76 - 66 = 10 and 76 + 66 = 142. The
            // edge circle sits 8 lower and shows as a crescent below.
            c.Fill(top, Vertical(10, Lighten(base, 0.22f), 142, Darken(base, 0.06f)));
            c.Fill(Ellipse({80, 42}, 42, 20), Vertical(22, WithAlpha(palette::kWhite, 0.5f), 62, WithAlpha(palette::kWhite, 0.05f)));
          }};
}

// A raised panel: face, darker lip at the bottom, soft shadow.
void RaisedPanel(Canvas& c, Box face, float radius, Color base, float lip, float outline) {
  Shape top = RoundRectBox(face, radius);
  // The lip is a darker copy of the face, shifted down by lip pixels. The drawing therefore ends
  // at face.y1 + lip + outline, before its shadow: 488 + 12 + 6 = 506 for a face ending at 488.
  // Check that sum when changing any of the three.
  Shape bottom = RoundRectBox({face.x0, face.y0 + lip, face.x1, face.y1 + lip}, radius);
  c.Shadow(bottom, {0, 4}, 8, palette::kShadow);
  // An outline of 0 leaves out the rim. Otherwise both rims are painted before both fills, so that
  // no dark line separates face and lip.
  if (outline > 0) {
    c.Fill(Grow(bottom, outline), palette::kOutline);
    c.Fill(Grow(top, outline), palette::kOutline);
  }
  c.Fill(bottom, Darken(base, 0.22f));
  c.Fill(top, Vertical(face.y0, Lighten(base, 0.12f), face.y1, Darken(base, 0.04f)));
}

// A bar: a rounded trough or fill with a highlight on its upper half.
void Bar(Canvas& c, Box b, Color base, bool trough) {
  const float r = 16;
  Shape s = RoundRectBox(b, r);
  if (trough) {
    c.Fill(Grow(s, 5), palette::kOutline);
    // Dark at the top and lighter below makes the trough look sunken. The fill in the other branch
    // runs from light to dark and looks raised.
    c.Fill(s, Vertical(b.y0, Darken(base, 0.3f), b.y1, base));
  } else {
    c.Fill(s, Vertical(b.y0, Lighten(base, 0.25f), b.y1, Darken(base, 0.18f)));
    // The highlight covers the bar down to 42% of its height. For a bar from y 6 to 50 that is 44
    // * 0.42, about 18.5, so it runs from y 10 to 24.5.
    Shape gloss = RoundRectBox({b.x0 + 10, b.y0 + 4, b.x1 - 10, b.y0 + (b.y1 - b.y0) * 0.42f}, 6);
    c.Fill(gloss, WithAlpha(palette::kWhite, 0.35f));
  }
}

}  // namespace

void RegisterInterface(Registry& r) {
  r["ButtonGreen"] = Button(palette::kGreen);
  r["ButtonBlue"] = Button(palette::kBlue);
  r["ButtonYellow"] = Button(palette::kYellow);
  r["ButtonRed"] = Button(palette::kRed);
  r["ButtonGrey"] = Button(palette::kGrey);
  r["ButtonPurple"] = Button(palette::kPurple);
  r["ButtonRoundBlue"] = RoundButton(palette::kBlue);
  r["ButtonRoundGreen"] = RoundButton(palette::kGreen);
  r["ButtonRoundRed"] = RoundButton(palette::kRed);

  r["Panel"] = {512, [](Canvas& c, const Art&) {
                  RaisedPanel(c, {12, 10, 500, 488}, 48, Hex(0xF3F6FF), 12, 6);
                  // This inner line lies 14 pixels inside the face on all four sides: 12 + 14 = 26
                  // and 500 - 14 = 486, and likewise in y. Its box has to move with the face.
                  c.Stroke(RoundRectBox({26, 24, 486, 474}, 36), 3, Hex(0xD5DCEF));
                }};
  r["PanelDark"] = {512, [](Canvas& c, const Art&) {
                      // Uses the same boxes, radii, lip and outline as the light panel, so one set
                      // of slice borders fits both.
                      RaisedPanel(c, {12, 10, 500, 488}, 48, Hex(0x34407A), 12, 6);
                      c.Stroke(RoundRectBox({26, 24, 486, 474}, 36), 3, Hex(0x4D5BA0));
                    }};
  r["PanelHeader"] = {512, [](Canvas& c, const Art&) {
                        RaisedPanel(c, {10, 8, 502, 104}, 36, palette::kBlue, 10, 5);
                        c.Fill(RoundRectBox({28, 16, 484, 44}, 12), WithAlpha(palette::kWhite, 0.3f));
                      }};
  r["Ribbon"] = {512, [](Canvas& c, const Art&) {
                   Color red = Hex(0xFF4F5E);
                   // Folded tails behind the band.
                   Shape tailL = Polygon({{8, 56}, {112, 56}, {112, 136}, {8, 136}, {44, 96}});
                   // Mirrored about x 256, the middle of the 512 canvas, so the left tail's 8 to
                   // 112 becomes 400 to 504. Edit the left shapes and the right ones follow.
                   Shape tailR = MirrorX(tailL, 256);
                   Shape foldL = Polygon({{80, 112}, {112, 112}, {112, 136}});
                   Shape foldR = MirrorX(foldL, 256);
                   Shape band = RoundRectBox({80, 20, 432, 112}, 10);
                   c.Shadow(Union({tailL, tailR, band}), {0, 6}, 10, palette::kShadow);
                   // The rim is grown from the union, so it surrounds the whole ribbon and leaves
                   // no line where the band meets the tails. The fold triangles lie within the
                   // tails and need no place in it.
                   c.Fill(Grow(Union({tailL, tailR, band}), 5), palette::kOutline);
                   c.Fill(tailL, Darken(red, 0.2f));
                   c.Fill(tailR, Darken(red, 0.2f));
                   c.Fill(foldL, Darken(red, 0.5f));
                   c.Fill(foldR, Darken(red, 0.5f));
                   // Painted after tails and folds, so the band hides the tails' inner ends. They
                   // remain visible outside its sides and for 24 pixels below it, from y 112 to
                   // 136.
                   c.Fill(band, Vertical(20, Lighten(red, 0.2f), 112, Darken(red, 0.05f)));
                   c.Fill(RoundRectBox({96, 28, 416, 54}, 8), WithAlpha(palette::kWhite, 0.28f));
                 }};
  r["Card"] = {256, [](Canvas& c, const Art&) {
                 // Here 256 matches the card's width, not its height: face, lip and outline reach
                 // down to 300 + 10 + 5 = 315.
                 RaisedPanel(c, {10, 8, 246, 300}, 34, Hex(0xFFFFFF), 10, 5);
                 c.Stroke(RoundRectBox({22, 20, 234, 288}, 24), 3, WithAlpha(Hex(0xCBD2E2), 0.8f));
               }};
  r["CardTitle"] = {256, [](Canvas& c, const Art&) { RaisedPanel(c, {8, 6, 248, 58}, 22, Hex(0xFFFFFF), 6, 3); }};
  r["CardBack"] = {256, [](Canvas& c, const Art& art) {
                     Box face{10, 8, 246, 300};
                     RaisedPanel(c, face, 34, Hex(0x4E6BFF), 10, 5);
                     Shape inner = RoundRectBox({26, 24, 230, 284}, 22);
                     // Stripes 16 wide repeat every 32 and lean 260 across over 260 down, which is
                     // 45 degrees. The range overshoots both sides on purpose: i = -8 ends at x 4
                     // to 20, left of the inner box at 26, and i = 11 starts at 352, past its
                     // right side at 230.
                     for (int i = -8; i < 12; ++i) {
                       float x = i * 32.0f;
                       c.FillClipped(Polygon({{x, 24}, {x + 16, 24}, {x + 16 + 260, 284}, {x + 260, 284}}), inner,
                                     Solid(WithAlpha(palette::kWhite, 0.12f)));
                     }
                     // Stroked after the stripes, so the frame covers their cut ends.
                     c.Stroke(inner, 4, WithAlpha(palette::kWhite, 0.6f));
                     Shape q = art.font.Text("?", {128, 156}, 120);
                     c.Fill(Grow(q, 9), palette::kOutline);
                     c.Fill(q, Vertical(90, Hex(0xFFF3A0), 220, palette::kYellow));
                   }};
  r["Slot"] = {192, [](Canvas& c, const Art&) {
                 RaisedPanel(c, {8, 6, 184, 176}, 28, Hex(0xFFFFFF), 8, 4);
                 c.Fill(RoundRectBox({20, 16, 172, 44}, 12), WithAlpha(palette::kWhite, 0.5f));
               }};
  r["SlotBorder"] = {192, [](Canvas& c, const Art&) {
                       // Subtracting the inner box leaves a frame 12 pixels wide with an empty
                       // middle, through which the slot below can be seen. Growing this ring
                       // widens it inwards as well, so both edges get a dark rim.
                       Shape ring = Subtract(RoundRectBox({4, 4, 188, 188}, 32), RoundRectBox({16, 16, 176, 176}, 22));
                       c.Fill(Grow(ring, 3), palette::kOutline);
                       c.Fill(ring, Vertical(4, Hex(0xFFF3A0), 188, palette::kOrange));
                     }};
  r["Tab"] = {256, [](Canvas& c, const Art&) {
                RaisedPanel(c, {8, 6, 248, 80}, 26, Hex(0xFFFFFF), 6, 4);
                c.Fill(RoundRectBox({22, 14, 234, 34}, 10), WithAlpha(palette::kWhite, 0.5f));
              }};
  r["PriceTag"] = {160, [](Canvas& c, const Art&) {
                     Shape tag = RoundRectBox({6, 6, 154, 56}, 18);
                     c.Fill(Grow(tag, 3), palette::kOutline);
                     c.Fill(tag, Vertical(6, Hex(0x3B4576), 56, Hex(0x252C52)));
                     c.Stroke(Grow(tag, -4), 2, WithAlpha(palette::kWhite, 0.25f));
                   }};
  r["RoundedWhite"] = {64, [](Canvas& c, const Art&) { c.Fill(RoundRectBox({2, 2, 62, 62}, 16), palette::kWhite); }};
  r["ProgressBarFrame"] = {512, [](Canvas& c, const Art&) { Bar(c, {8, 8, 504, 52}, Hex(0x2A3160), true); }};
  // The fill is 44 high, from 6 to 50, like the trough of the frame, from 8 to 52. It has no rim,
  // so it can reach closer to the canvas edge. The orange version uses the same box and can
  // replace it directly.
  r["ProgressBarFill"] = {512, [](Canvas& c, const Art&) { Bar(c, {4, 6, 508, 50}, palette::kGreen, false); }};
  r["ProgressBarFillOrange"] = {512, [](Canvas& c, const Art&) { Bar(c, {4, 6, 508, 50}, palette::kOrange, false); }};
  r["SkillButton"] = {256, [](Canvas& c, const Art&) {
                        // The disc is centred 4 above the middle of the canvas, which leaves more
                        // room below for the shadow that falls 10 lower.
                        Shape disc = Circle({128, 124}, 104);
                        c.Shadow(disc, {0, 10}, 16, palette::kShadow);
                        c.Fill(Grow(disc, 8), palette::kOutline);
                        c.Fill(disc, Vertical(20, Hex(0x6FC3FF), 228, Hex(0x2F6BEA)));
                        c.Stroke(Circle({128, 124}, 90), 10, WithAlpha(palette::kWhite, 0.85f));
                        c.Fill(Ellipse({128, 70}, 60, 26), WithAlpha(palette::kWhite, 0.3f));
                      }};
  r["SkillBar"] = {256, [](Canvas& c, const Art&) {
                     // A closed ring with an empty middle. The gradient runs corner to corner,
                     // from yellow at the top left to orange at the bottom right.
                     Shape ring = Ring({128, 128}, 108, 22);
                     c.Fill(Grow(ring, 5), palette::kOutline);
                     c.Fill(ring, Linear({20, 20}, Hex(0xFFF07A), {236, 236}, Hex(0xFF8A1F)));
                   }};
}

}  // namespace flick::sprites
