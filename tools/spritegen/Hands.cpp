// The hand skins' shop pictures: one cartoon hand, palm towards the viewer,
// fingers up, tilted a little for life, dressed per skin (colour, sleeve,
// glove and a motif). The silhouette and white variants are cut from these
// pictures by the generator, so they always share the picture's outline.
#include <cmath>
#include <vector>

#include "kit/Synth.h"
#include "spritegen/Art.h"

namespace flick::sprites {

using namespace kit;

namespace {

// Every part of a hand tilts about this one point; a part turned about another would drift away
// from the rest.
constexpr Vec2 kPivot{126, 150};
constexpr float kTilt = -8;
// The hands are drawn on a 256 grid and framed in 300 units, leaving room for
// claws, blades and sparkles that reach past the fingers.
constexpr Vec2 kFrame{30, 32};

// Geometry of one hand, already tilted: code that starts from these points must not pass them
// through Turn again. The four vectors run in parallel, so index i means the same finger in each,
// and there are three or four entries depending on the style.
struct HandParts {
  std::vector<Shape> fingers;
  std::vector<Vec2> tips;      // finger tip centres
  std::vector<Vec2> tipDirs;   // unit directions base -> tip
  std::vector<float> radii;
  Shape thumb, palm, sleeve;
  Vec2 thumbTip, thumbDir;
  bool hasSleeve = true;
};

// Positions turn about the pivot, while directions (TurnDir) only rotate, since moving them by the
// pivot would spoil their unit length.
Vec2 Turn(Vec2 p) { return kPivot + Rotate(p - kPivot, kTilt); }
Vec2 TurnDir(Vec2 d) { return Rotate(d, kTilt); }
Shape TurnShape(Shape s) { return RotateAbout(std::move(s), kPivot, kTilt); }
// Divides by the length, so the vector must not be zero.
Vec2 Normalized(Vec2 v) { return v * (1.0f / Length(v)); }

struct FingerDef {
  Vec2 base, tip;
  float r;
};

// `fat` thickens every finger (gloves); `cartoon` uses three fingers and a
// thumb, the way cartoon gloves are drawn.
HandParts MakeHand(float fat, bool cartoon, Vec2 sleeveHalf = {52, 26}) {
  // Lays the hand out upright on the 256 grid, y down, and tilts each part as it is stored. Finger
  // bases lie inside the palm, which later covers their round lower ends.
  std::vector<FingerDef> defs;
  if (cartoon) {
    defs = {{{96, 118}, {88, 44}, 19}, {{126, 112}, {128, 32}, 20}, {{156, 118}, {166, 48}, 19}};
  } else {
    defs = {{{92, 118}, {86, 46}, 15}, {{118, 112}, {120, 30}, 16}, {{144, 114}, {152, 40}, 15},
            {{166, 124}, {180, 70}, 13}};
  }
  HandParts h;
  for (const auto& d : defs) {
    // Extra thickness changes the radius only; the tip centres stay put. With fat = 3 a finger of
    // radius 15 becomes 18 and reaches 3 units higher, while fat = -2 makes it 13.
    float r = d.r + fat;
    h.fingers.push_back(TurnShape(Capsule(d.base, d.tip, r)));
    h.tips.push_back(Turn(d.tip));
    h.tipDirs.push_back(TurnDir(Normalized(d.tip - d.base)));
    h.radii.push_back(r);
  }
  h.thumb = TurnShape(TaperedCapsule({92, 162}, {46, 120}, 21 + fat, 15 + fat));
  h.thumbTip = Turn({46, 120});
  h.thumbDir = TurnDir(Normalized(Vec2{46, 120} - Vec2{92, 162}));
  // The palm takes half of the extra thickness on each side, so fat = 3 gives a half width of
  // 51.5.
  h.palm = TurnShape(RoundRect({126, 146}, {50 + fat * 0.5f, 46}, 28));
  h.sleeve = TurnShape(RoundRect({126, 216}, sleeveHalf, 12));
  return h;
}

// Joins the parts into one outline. DrawHand grows this union for the outer rim, so a part left
// out here would lose its share of that rim.
Shape Silhouette(const HandParts& h) {
  std::vector<Shape> parts = h.fingers;
  parts.push_back(h.thumb);
  parts.push_back(h.palm);
  if (h.hasSleeve) parts.push_back(h.sleeve);
  return Union(std::move(parts));
}

// Colours and optional hooks that turn the common hand into one skin. DrawHand tests each hook
// before calling it, so a skin sets just those it needs.
struct Look {
  Color skin;
  Color sleeve;
  Color outline = palette::kOutline;
  std::function<void(Canvas&, const HandParts&)> onHand;    // drawn over the hand, under the sleeve
  std::function<void(Canvas&, const HandParts&)> onSleeve;  // drawn over the sleeve
  std::function<void(Canvas&, const HandParts&)> extra;     // drawn before everything (sticks out of the outline)
};

// Paints from back to front, and the order carries the depth: outer rim, fingers, palm over the
// finger roots, thumb over the palm, then the skin's own details and finally the sleeve over the
// wrist. Whatever look.extra draws is covered by the rim and the hand, so only what reaches past
// them shows.
void DrawHand(Canvas& c, const HandParts& h, const Look& look) {
  Shape all = Silhouette(h);
  if (look.extra) look.extra(c, h);
  c.Fill(Grow(all, 8), look.outline);
  // One gradient in fixed coordinates serves fingers, palm and thumb, so the shading runs on
  // across their joins instead of restarting in each part.
  Paint skin = Linear({60, 20}, Lighten(look.skin, 0.22f), {190, 210}, Darken(look.skin, 0.16f));
  for (const auto& f : h.fingers) {
    // This thinner rim parts neighbouring fingers, as the outer rim only follows the union. The
    // palm fill that comes next hides it at the roots.
    c.Fill(Grow(f, 4), look.outline);
    c.Fill(f, skin);
  }
  c.Fill(h.palm, skin);
  // Soft light on the palm and the finger pads.
  c.Fill(TurnShape(Ellipse({132, 138}, 30, 26)), Radial(Turn({132, 138}), 32, WithAlpha(palette::kWhite, 0.22f),
                                                        WithAlpha(palette::kWhite, 0.0f)));
  // Each highlight sits a little behind the tip centre and scales with the finger: radius 20 puts
  // a spot of radius 9 at 7 units back.
  for (size_t i = 0; i < h.fingers.size(); ++i)
    c.Fill(Circle(h.tips[i] - h.tipDirs[i] * (h.radii[i] * 0.35f), h.radii[i] * 0.45f),
           WithAlpha(palette::kWhite, 0.18f));
  c.Fill(Grow(h.thumb, 4), look.outline);
  c.Fill(h.thumb, skin);
  if (look.onHand) look.onHand(c, h);
  if (h.hasSleeve) {
    c.Fill(Grow(h.sleeve, 4), look.outline);
    c.Fill(h.sleeve, TopLit(h.sleeve, look.sleeve, 0.2f, 0.2f));
    if (look.onSleeve) look.onSleeve(c, h);
  }
}

// A band across the sleeve (cuffs, stripes), clipped to it.
void SleeveBand(Canvas& c, const HandParts& h, float y0, float y1, Color col) {
  // The y range is given for the upright hand and tilted here. The box is wider than the sleeve,
  // so clipping shapes the sides; it also trims the height, and a band from 186 on the default
  // sleeve shows only from its top edge at 190.
  c.FillClipped(TurnShape(RoundRectBox({40, y0, 212, y1}, 0)), h.sleeve, Solid(col));
}

void Nails(Canvas& c, const HandParts& h, Color col, float length = 0.9f) {
  for (size_t i = 0; i < h.tips.size(); ++i) {
    // Sizes follow the finger radius. For radius 15 the nail's front lies 1.5 beyond the tip
    // centre, its back 13.5 behind that, and its half width is 7.5.
    Vec2 tip = h.tips[i] + h.tipDirs[i] * (h.radii[i] * 0.1f);
    Vec2 back = tip - h.tipDirs[i] * (h.radii[i] * length);
    Shape nail = Capsule(back, tip, h.radii[i] * 0.5f);
    c.Fill(nail, TopLit(nail, col));
    c.Fill(Circle(tip - h.tipDirs[i] * (h.radii[i] * 0.3f) + Vec2{-2, -2}, h.radii[i] * 0.18f),
           WithAlpha(palette::kWhite, 0.6f));
  }
}

void Cufflink(Canvas& c, Color metal) {
  Vec2 p = Turn({152, 203});
  c.Fill(Circle(p, 8), palette::kOutline);
  c.Fill(Circle(p, 5.5f), TopLit(Circle(p, 5.5f), metal, 0.5f, 0.2f));
}

// Suit sleeve with a white shirt cuff showing above it.
void SuitSleeve(Canvas& c, const HandParts& h, Color metal) {
  // The order matters: the white band first, then the dark line over its lower edge, then the link
  // on top of both. The line is not clipped, but it overshoots the default sleeve by only 2 units
  // a side, within the sleeve's 4 unit rim.
  SleeveBand(c, h, 186, 204, Hex(0xF4F6FF));
  c.Fill(TurnShape(RoundRectBox({72, 203, 180, 206}, 1)), WithAlpha(palette::kOutline, 0.7f));
  Cufflink(c, metal);
  // Suit buttons.
  for (float x : {100.f, 116.f}) c.Fill(Circle(Turn({x, 228}), 5), Hex(0x11131A));
}

void Sparkle4(Canvas& c, Vec2 p, float r, Color col) {
  // Two crossed diamonds, each a quarter as wide as it is long: r = 14 gives arms of 14 and a half
  // width of 3.5. The point is used as given, without tilting.
  Shape s = Union(Polygon({{p.x, p.y - r}, {p.x + r * 0.25f, p.y}, {p.x, p.y + r}, {p.x - r * 0.25f, p.y}}),
                  Polygon({{p.x - r, p.y}, {p.x, p.y - r * 0.25f}, {p.x + r, p.y}, {p.x, p.y + r * 0.25f}}));
  c.Fill(Grow(s, 3), palette::kOutline);
  c.Fill(s, col);
}

// Wraps a look in a Drawing. Everything is captured by value because the caller's Look is a local
// that is gone by the time the sprite is drawn; the geometry is rebuilt on each draw.
Drawing Hand(Look look, float fat = 0, bool cartoon = false, Vec2 sleeveHalf = {52, 26}) {
  return {300, [=](Canvas& c, const Art&) {
            HandParts h = MakeHand(fat, cartoon, sleeveHalf);
            DrawHand(c, h, look);
          }, kFrame};
}

// Cartoon glove: fat fingers, a rolled cuff instead of a sleeve, stitch lines.
Drawing CartoonGlove(Color glove, Color stitch, Color cuffShade) {
  return {300, [=](Canvas& c, const Art&) {
            HandParts h = MakeHand(0, true, {64, 22});
            // Replaces the sleeve before DrawHand runs, so the silhouette and its rim follow the
            // rolled cuff too.
            h.sleeve = TurnShape(RoundRect({126, 210}, {64, 24}, 22));
            Look look;
            look.skin = glove;
            look.sleeve = glove;
            look.onHand = [=](Canvas& cc, const HandParts&) {
              for (float x : {106.f, 126.f, 146.f}) {
                // The slant grows with the distance from the middle line: x = 106 leans 3 units
                // left at the top, 126 stays straight and 146 leans 3 right, so the stitches fan
                // out.
                Shape line = TurnShape(Capsule({x, 150}, {x + (x - 126) * 0.15f, 116}, 2.5f));
                cc.Fill(line, stitch);
              }
            };
            look.onSleeve = [=](Canvas& cc, const HandParts& hh) {
              cc.FillClipped(TurnShape(RoundRectBox({40, 214, 212, 240}, 0)), hh.sleeve, Solid(cuffShade));
              cc.FillClipped(TurnShape(RoundRectBox({40, 205, 212, 208}, 0)), hh.sleeve,
                             Solid(WithAlpha(stitch, 0.6f)));
            };
            DrawHand(c, h, look);
          }, kFrame};
}

// Builds its own three shapes instead of using HandParts, as it has no separate fingers, but
// follows the same layering: common rim, fist, thumb, then cuff, the last two with a thin rim of
// their own.
Drawing BoxingGlove() {
  return {300, [](Canvas& c, const Art&) {
            Color red = Hex(0xFF3B3B);
            Shape fist = TurnShape(RoundRect({132, 108}, {76, 72}, 62));
            Shape thumb = TurnShape(Ellipse({64, 136}, 30, 40));
            Shape cuff = TurnShape(RoundRect({130, 210}, {58, 34}, 16));
            Shape all = Union({fist, thumb, cuff});
            c.Fill(Grow(all, 8), palette::kOutline);
            Paint glove = Linear({60, 30}, Lighten(red, 0.25f), {200, 200}, Darken(red, 0.25f));
            c.Fill(fist, glove);
            // Finger ridges across the top of the glove.
            for (float x : {104.f, 136.f, 166.f})
              c.FillClipped(TurnShape(Capsule({x, 44}, {x + 2, 86}, 3)), fist, Solid(Darken(red, 0.3f)));
            c.Fill(Grow(thumb, 4), palette::kOutline);
            c.Fill(thumb, glove);
            c.Fill(TurnShape(Ellipse({116, 72}, 34, 18)), WithAlpha(palette::kWhite, 0.35f));
            c.Fill(Grow(cuff, 4), palette::kOutline);
            c.Fill(cuff, TopLit(cuff, Hex(0xF6F7FB), 0.1f, 0.15f));
            c.FillClipped(TurnShape(RoundRectBox({60, 184, 200, 194}, 0)), cuff, Solid(red));
            // Laces.
            for (int i = 0; i < 3; ++i) {
              // Three crosses start at 202, 215 and 228, each 8 units tall, which keeps them below
              // the red band that ends at 194.
              float y = 202 + i * 13.0f;
              c.Fill(TurnShape(Capsule({112, y}, {148, y + 8}, 3)), Hex(0x9AA2B8));
              c.Fill(TurnShape(Capsule({112, y + 8}, {148, y}, 3)), Hex(0x9AA2B8));
            }
          }, kFrame};
}

}  // namespace

// Each block fills a local Look and stores a Drawing that owns a copy of it. RegisterAppIcons
// fetches "DefaultHand" with at(), which throws if the entry is missing, so this has to run before
// it.
void RegisterHands(Registry& r) {
  const Color skin = palette::kSkin;
  const Color darkSkin = Hex(0x9A6036);

  {
    Look l;
    l.skin = skin;
    l.sleeve = palette::kBlue;
    l.onSleeve = [](Canvas& c, const HandParts& h) { SleeveBand(c, h, 190, 200, Hex(0xFFFFFF)); };
    r["DefaultHand"] = Hand(l);
  }
  {
    Look l;
    l.skin = Hex(0x3A3D4A);
    l.sleeve = Hex(0x22242E);
    l.outline = Hex(0x0E0F14);
    l.onSleeve = [](Canvas& c, const HandParts& h) { SleeveBand(c, h, 196, 204, Hex(0xE8ECF5)); };
    // The negative thickness makes thin limbs: the little finger's radius goes from 13 to 11.
    r["StickmanHand"] = Hand(l, -2);
  }
  {
    Look l;
    l.skin = Hex(0xFFD3B8);
    l.sleeve = Hex(0xFF6FB5);
    l.onHand = [](Canvas& c, const HandParts& h) {
      Nails(c, h, Hex(0xFF2D55));
      // A ring on the ring finger.
      Vec2 p = h.tips[2] - h.tipDirs[2] * 44;
      // Swapping the direction's coordinates and negating one gives the vector across the finger,
      // so the ring stays square to it whatever the tilt. Index 2 needs a hand with at least three
      // fingers.
      Shape ring = Capsule(p - Vec2{h.tipDirs[2].y, -h.tipDirs[2].x} * 14, p + Vec2{h.tipDirs[2].y, -h.tipDirs[2].x} * 14, 4);
      c.Fill(Grow(ring, 2), palette::kOutline);
      c.Fill(ring, palette::kGold);
      c.Fill(Circle(p - Vec2{0, 5}, 6), Hex(0x7FE9FF));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      // Ruffled cuff.
      for (int i = 0; i < 7; ++i) {
        // Centres run from 80 to 173 in steps of 15.5 with radius 10, so neighbours overlap and
        // each rim shows against the previous scallop. They are left unclipped to stand out above
        // the sleeve's top edge at 190.
        Shape scallop = TurnShape(Circle({80 + i * 15.5f, 194}, 10));
        c.Fill(Grow(scallop, 3), palette::kOutline);
        c.Fill(scallop, Hex(0xFFC2E0));
      }
      SleeveBand(c, h, 222, 228, Hex(0xFFE066));
    };
    r["WomanHand"] = Hand(l);
  }
  r["BoxingHand"] = BoxingGlove();
  {
    Look l;
    l.skin = skin;
    l.sleeve = Hex(0x33456E);
    l.onSleeve = [](Canvas& c, const HandParts& h) { SuitSleeve(c, h, palette::kGold); };
    r["NewsmanHand"] = Hand(l);
  }
  {
    Look l;
    l.skin = Hex(0xFFA9CC);
    l.sleeve = Hex(0xE4A458);
    l.onHand = [](Canvas& c, const HandParts& h) {
      // Sprinkles.
      const Color cols[] = {Hex(0xFFFFFF), Hex(0x5AD1FF), Hex(0xFFE45C), Hex(0x7CE36A), Hex(0xB06BFF)};
      Noise n(7);
      for (int i = 0; i < 22; ++i) {
        // Values in a braced list are evaluated left to right, so x is drawn before y. Turning
        // this into a plain function call with two arguments would leave the order open and could
        // change the pattern.
        Vec2 p = Turn({n.Uniform(84, 170), n.Uniform(40, 180)});
        // Distance is negative inside the shape, so a sprinkle needs its centre at least 6 units
        // in. Rejected points are not retried: 22 is the upper limit, not the number drawn.
        if (Silhouette(h).Distance(p) > -6) continue;
        float a = n.Uniform(0, 180);
        Vec2 d = Rotate({5, 0}, a);
        c.Fill(Capsule(p - d, p + d, 2.6f), cols[i % 5]);
      }
      // Chocolate drip on the fingertips.
      for (size_t i = 0; i < h.tips.size(); ++i)
        c.FillClipped(Circle(h.tips[i] + h.tipDirs[i] * 4, h.radii[i] * 0.9f), h.fingers[i],
                      Solid(Hex(0x8A4B2B)));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      // Waffle cone cross-hatch.
      for (int i = -4; i < 8; ++i) {
        // The strokes slant by 60 units, so the row begins well left of the sleeve to fill its
        // corner as well; clipping trims the rest.
        float x = 60 + i * 16.0f;
        c.FillClipped(TurnShape(Capsule({x, 186}, {x + 60, 250}, 2)), h.sleeve, Solid(Hex(0xB87535)));
        c.FillClipped(TurnShape(Capsule({x + 60, 186}, {x, 250}, 2)), h.sleeve, Solid(Hex(0xB87535)));
      }
    };
    r["IcecreamHand"] = Hand(l, 1);
  }
  {
    Look l;
    l.skin = Hex(0x7EDB6A);
    l.sleeve = Hex(0x2E9E4F);
    // Hand() does not pass Art on to the hooks, and the dollar sign needs its font, so the hooks
    // are set at draw time. The lambda is mutable because it writes them into its own captured
    // Look.
    r["MoneyHand"] = {300, [l](Canvas& c, const Art& art) mutable {
                        HandParts h = MakeHand(0, false);
                        // Capturing art by reference works because DrawHand calls the hook before
                        // this draw returns, and the next draw sets a new one.
                        l.onHand = [&art](Canvas& cc, const HandParts&) {
                          Shape dollar = TurnShape(art.font.Text("$", {128, 150}, 50));
                          cc.Fill(Grow(dollar, 4), Hex(0x1F6B35));
                          cc.Fill(dollar, Hex(0xE9FFE0));
                        };
                        l.onSleeve = [](Canvas& cc, const HandParts& hh) {
                          SleeveBand(cc, hh, 188, 198, palette::kGold);
                          // Banknote pattern: rounded frames on the sleeve.
                          for (float x : {88.f, 128.f, 168.f})
                            cc.FillClipped(TurnShape(Ring({x, 222}, 9, 3)), hh.sleeve, Solid(Hex(0x9FEFA5)));
                        };
                        DrawHand(c, h, l);
                      }, kFrame};
  }
  {
    Look l;
    l.skin = skin;
    l.sleeve = Hex(0xFFD23F);
    // Six petals 60 degrees apart, with the centre drawn last to cover their inner ends. For r =
    // 26 the petals have radius 10.9 at 16.1 from the middle, and the centre has radius 9.4.
    auto daisy = [](Canvas& c, Vec2 p, float r, Color petal) {
      for (int i = 0; i < 6; ++i) {
        Vec2 d = Rotate({r * 0.62f, 0}, i * 60.0f);
        c.Fill(Circle(p + d, r * 0.42f), petal);
      }
      c.Fill(Circle(p, r * 0.36f), Hex(0xFF9F1C));
    };
    l.onHand = [daisy](Canvas& c, const HandParts& h) {
      daisy(c, Turn({130, 146}), 26, Hex(0xFF7EB6));
      daisy(c, Turn({100, 172}), 14, Hex(0xFFFFFF));
      c.Fill(TurnShape(Capsule({130, 170}, {118, 188}, 3)), Hex(0x3CB44B));
      (void)h;
    };
    l.onSleeve = [daisy](Canvas& c, const HandParts&) {
      daisy(c, Turn({92, 224}), 12, Hex(0xFFFFFF));
      daisy(c, Turn({128, 212}), 12, Hex(0xFFFFFF));
      daisy(c, Turn({162, 228}), 12, Hex(0xFFFFFF));
    };
    r["FlowersHand"] = Hand(l);
  }
  r["MickyWhiteHand"] = CartoonGlove(Hex(0xFAFBFF), Hex(0x3A3F5C), Hex(0xDCE1EE));
  {
    Look l;
    l.skin = darkSkin;
    l.sleeve = Hex(0x1E1F26);
    l.onSleeve = [](Canvas& c, const HandParts& h) { SuitSleeve(c, h, Hex(0xDDE3F0)); };
    r["NewsmanHandBlack"] = Hand(l);
  }
  r["MickyBlackHand"] = CartoonGlove(Hex(0x30323D), Hex(0x9AA0B5), Hex(0x1C1D24));
  {
    Look l;
    l.skin = Hex(0xD8D5EE);
    l.sleeve = Hex(0x23202E);
    l.extra = [](Canvas& c, const HandParts& h) {
      // Long pointed nails stick out past the fingers.
      for (size_t i = 0; i < h.tips.size(); ++i) {
        // n is d turned by a quarter, so the claw's base lies across the finger. For radius 14 the
        // base is 19.6 wide and the point lies 34 from the tip centre, 20 past the finger's end.
        Vec2 d = h.tipDirs[i], n{-d.y, d.x};
        Vec2 base = h.tips[i];
        float r = h.radii[i];
        // The base starts at the tip centre, inside the finger, so the hand painted afterwards
        // hides it and the claw seems to grow from behind.
        Shape claw = Polygon({base + n * (r * 0.7f), base + d * (r + 20), base - n * (r * 0.7f)});
        c.Fill(Grow(claw, 6), palette::kOutline);
        c.Fill(claw, Hex(0xC3122F));
      }
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) { SleeveBand(c, h, 188, 200, Hex(0xD81E3A)); };
    r["VampireHand"] = Hand(l, -1);
  }
  {
    Look l;
    l.skin = skin;
    l.sleeve = Hex(0x6B6F7E);
    l.onHand = [](Canvas& c, const HandParts& h) {
      // Fingerless knitted glove: stripes over the palm and finger roots.
      std::vector<Shape> parts = {h.palm, h.thumb};
      // Cuts the fingers off above y = 82, before the tilt, leaving the tips bare. The box is
      // generous on the other sides so that only this edge matters.
      for (const auto& f : h.fingers) parts.push_back(Intersect(f, TurnShape(RoundRectBox({40, 82, 220, 200}, 0))));
      Shape glove = Union(parts);
      for (int i = 0; i < 9; ++i) {
        // Nine stripes of 14 cover 82 to 208, past the palm's lower edge at 192.
        float y = 82 + i * 14.0f;
        c.FillClipped(TurnShape(RoundRectBox({30, y, 226, y + 14}, 0)), glove,
                      Solid(i % 2 ? Hex(0x8C2F39) : Hex(0x5B6170)));
      }
      // Knit stitches.
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
          // Odd rows shift by 6, about half the spacing of 13, for a staggered knit. Rows are 14
          // apart like the stripes, so each stays 8 units below its stripe's top.
          Vec2 p = Turn({84 + col * 13.0f + (row % 2) * 6, 90 + row * 14.0f});
          if (glove.Distance(p) < -3) c.Fill(Circle(p, 1.8f), WithAlpha(palette::kWhite, 0.25f));
        }
      // Edge of the glove across the fingers.
      for (size_t i = 0; i < h.fingers.size(); ++i)
        c.FillClipped(TurnShape(RoundRectBox({30, 80, 226, 84}, 0)), h.fingers[i], Solid(palette::kOutline));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      for (int i = 0; i < 4; ++i) SleeveBand(c, h, 194 + i * 14.0f, 200 + i * 14.0f, Hex(0x565A67));
    };
    r["BomjHand"] = Hand(l, 1);
  }
  {
    Look l;
    l.skin = skin;
    l.sleeve = Hex(0x6A3FD1);
    l.extra = [](Canvas& c, const HandParts& h) {
      // The offsets are added to tilted points and are not tilted themselves. Index 3 needs the
      // four-finger hand, so this look does not fit the cartoon style.
      Sparkle4(c, h.tips[1] + Vec2{-28, -6}, 14, Hex(0xFFE45C));
      Sparkle4(c, h.tips[3] + Vec2{22, -14}, 11, Hex(0xFFFFFF));
      Sparkle4(c, h.thumbTip + Vec2{-8, -30}, 10, Hex(0x7FE9FF));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      SleeveBand(c, h, 188, 196, palette::kGold);
      for (Vec2 p : {Vec2{96, 220}, Vec2{138, 214}, Vec2{160, 234}}) {
        Shape s = TurnShape(StarShape(p, 9, 4, 5));
        c.FillClipped(s, h.sleeve, Solid(palette::kGold));
      }
    };
    r["NakedHand"] = Hand(l);
  }
  {
    Look l;
    l.skin = Hex(0xB9C3D6);
    l.sleeve = Hex(0x4B5670);
    l.onHand = [](Canvas& c, const HandParts& h) {
      // Joints across the fingers.
      for (size_t i = 0; i < h.fingers.size(); ++i) {
        Vec2 d = h.tipDirs[i], n{-d.y, d.x};
        // Distances back from the tip centre. Even the shortest finger, about 56 from base to tip,
        // has room for the joint at 46; the bars are longer than the finger is wide and clipping
        // trims them.
        for (float k : {22.f, 46.f}) {
          Vec2 p = h.tips[i] - d * k;
          c.FillClipped(Capsule(p - n * 20, p + n * 20, 2.5f), h.fingers[i], Solid(Hex(0x59627A)));
        }
      }
      Vec2 core = Turn({130, 146});
      c.Fill(Circle(core, 20), palette::kOutline);
      c.Fill(Circle(core, 16), Radial(core, 16, Hex(0xE8FDFF), Hex(0x22C7FF)));
      for (Vec2 p : {Vec2{92, 112}, Vec2{166, 112}, Vec2{92, 180}, Vec2{166, 180}}) {
        c.Fill(Circle(Turn(p), 5), Hex(0x59627A));
        // The offset is applied after the turn, so the glint stays towards the upper left of the
        // picture rather than tilting with the hand.
        c.Fill(Circle(Turn(p) - Vec2{1, 1}, 2.5f), Hex(0xE6EBF5));
      }
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      for (int i = -2; i < 8; ++i) {
        // Stripes 11 wide repeat every 22, which leaves equal gaps, and lean 10 units over their
        // height of 14. The run overshoots the sleeve on both sides and is clipped.
        float x = 60 + i * 22.0f;
        c.FillClipped(TurnShape(Polygon({{x, 196}, {x + 11, 196}, {x + 1, 210}, {x - 10, 210}})), h.sleeve,
                      Solid(palette::kYellow));
      }
      c.Fill(Circle(Turn({126, 228}), 7), Hex(0x22C7FF));
    };
    r["RobotHand"] = Hand(l, 1);
  }
  {
    Look l;
    l.skin = Hex(0x9BEA3A);
    l.sleeve = Hex(0x25262E);
    l.onHand = [](Canvas& c, const HandParts& h) {
      for (size_t i = 0; i < h.fingers.size(); ++i) {
        Vec2 d = h.tipDirs[i];
        c.FillClipped(Capsule(h.tips[i] - d * 34, h.tips[i] - d * 12, 5), h.fingers[i], Solid(Hex(0x25262E)));
      }
      Shape pad = TurnShape(RoundRect({128, 150}, {36, 28}, 16));
      c.Fill(pad, Hex(0xF3F5FA));
      c.Fill(TurnShape(RoundRect({128, 150}, {24, 6}, 3)), Hex(0x9BEA3A));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      SleeveBand(c, h, 200, 214, Hex(0xF3F5FA));
      c.Fill(TurnShape(RoundRect({128, 207}, {12, 9}, 3)), Hex(0x9BEA3A));
    };
    // The sleeve grows along with the thicker fingers, from half sizes 52 by 26 to 58 by 28.
    r["GoalkeeperHand"] = Hand(l, 3, false, {58, 28});
  }
  {
    Look l;
    l.skin = Hex(0x8A5531);
    l.sleeve = Hex(0xC8322F);
    l.onHand = [](Canvas& c, const HandParts& h) {
      // Blades strapped along the fingers, reaching well past the tips.
      for (size_t i = 0; i < h.tips.size(); ++i) {
        Vec2 d = h.tipDirs[i], n{-d.y, d.x};
        // The blade starts 22 behind the tip centre and is 62 long, so it ends 40 beyond that
        // centre, or 24 past the end of a finger of radius 16. It is drawn unclipped over the
        // hand, with its own rim.
        Vec2 b = h.tips[i] - d * 22;
        Shape blade = Polygon({b + n * 5.0f, b + d * 62 + n * 1.0f, b - n * 5.0f});
        c.Fill(Grow(blade, 5), palette::kOutline);
        c.Fill(blade, Linear(b + n * 4, Hex(0xF4F7FF), b - n * 4, Hex(0x8C95AA)));
      }
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      for (int i = 0; i < 3; ++i) SleeveBand(c, h, 196 + i * 18.0f, 205 + i * 18.0f, Hex(0x2F7A3A));
    };
    r["FreddyHand"] = Hand(l);
  }
  {
    Look l;
    l.skin = Hex(0xF4B92C);
    l.sleeve = Hex(0xC98A12);
    l.onHand = [](Canvas& c, const HandParts& h) {
      const Color gems[] = {Hex(0x3F7BFF), Hex(0xFF3B3B), Hex(0xB04BFF), Hex(0x2EE06A)};
      // Colours are picked by finger index, so gems needs at least as many entries as the hand has
      // fingers, here four.
      for (size_t i = 0; i < h.fingers.size(); ++i) {
        Vec2 d = h.tipDirs[i], n{-d.y, d.x};
        // The gem sits 50 behind the tip centre and the groove below is at 26, so the two do not
        // touch.
        Vec2 p = h.tips[i] - d * 50;
        c.FillClipped(Capsule(h.tips[i] - d * 26 - n * 20, h.tips[i] - d * 26 + n * 20, 2), h.fingers[i],
                      Solid(Hex(0x9C6A0B)));
        Shape gem = Ellipse(p, 7, 9);
        c.Fill(Grow(gem, 3), palette::kOutline);
        c.Fill(gem, Radial(p - Vec2{2, 3}, 10, Lighten(gems[i], 0.5f), gems[i]));
      }
      Vec2 big = Turn({128, 150});
      Shape stone = RegularPolygon(big, 15, 6);
      c.Fill(Grow(stone, 4), palette::kOutline);
      c.Fill(stone, Radial(big - Vec2{4, 4}, 18, Hex(0xFFF3A0), Hex(0xFF9A1F)));
      // Drawn after the stone, this frame stays clear of it: the half sizes are 38 by 34, against
      // a stone of radius 15 plus its 4 unit rim.
      c.Stroke(TurnShape(RoundRect({128, 150}, {38, 34}, 18)), 3, Hex(0x9C6A0B));
    };
    l.onSleeve = [](Canvas& c, const HandParts& h) {
      SleeveBand(c, h, 204, 207, Hex(0x7A5208));
      SleeveBand(c, h, 222, 225, Hex(0x7A5208));
    };
    r["ThanosHand"] = Hand(l, 2);
  }
}

}  // namespace flick::sprites
