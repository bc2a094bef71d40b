// The generated resource folders: every listed sprite and sound exists after
// the build, decodes, and looks and sounds like a finished asset rather than
// a blank or broken file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <memory>
#include <set>

#include <stb/stb_image.h>

#include "ResourceNames.h"
#include "kit/Synth.h"

namespace fs = std::filesystem;
using namespace flick::resources;

namespace {

// Both folders are set during static initialisation and read only from code that runs inside the
// tests, so the order across source files does not matter.
const fs::path kSpriteDir = fs::path(FLICK_RESOURCE_DIR) / "Sprites";
const fs::path kSoundDir = fs::path(FLICK_RESOURCE_DIR) / "Sounds";

// Pixels are stored row by row, four bytes each. An empty rgba marks a sprite that did not decode,
// so tests check it before using pixels; A and Px do no range check. In an image 10 wide, the
// alpha of (3, 2) is byte (2 * 10 + 3) * 4 + 3 = 95.
struct Png {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  uint8_t A(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
  const uint8_t* Px(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  size_t Count() const { return static_cast<size_t>(width) * height; }
};

Png Load(const std::string& name) {
  Png png;
  int n = 0;
  std::string path = (kSpriteDir / (name + ".png")).string();
  unsigned char* data = stbi_load(path.c_str(), &png.width, &png.height, &n, 4);
  // A failed load returns null and leaves rgba empty instead of stopping, so the test that asked
  // can report it. The decoder's buffer is copied and must be released with its own free function.
  if (data) {
    png.rgba.assign(data, data + static_cast<size_t>(png.width) * png.height * 4);
    stbi_image_free(data);
  }
  return png;
}

// All sprites decoded once for the whole program.
const std::map<std::string, Png>& Decoded() {
  static const std::map<std::string, Png> all = [] {
    std::map<std::string, Png> m;
    // Failed sprites get an entry too, so looking up a listed name with at() does not throw. The
    // map lives until the program ends, which keeps references into it valid across tests.
    for (const auto& s : AllSprites()) m[s.name] = Load(s.name);
    return m;
  }();
  return all;
}

struct AlphaStats {
  double clear = 0, solid = 0, partial = 0;  // fractions of the pixels
};

// Each pixel adds 1 / Count to exactly one of the three sums, so they total 1 apart from rounding.
// An empty image leaves all of them at 0.
AlphaStats Alpha(const Png& p) {
  AlphaStats s;
  for (size_t i = 0; i < p.Count(); ++i) {
    uint8_t a = p.rgba[i * 4 + 3];
    (a == 0 ? s.clear : a == 255 ? s.solid : s.partial) += 1.0 / p.Count();
  }
  return s;
}

// Distinct colours among the visible pixels, quantised to 5 bits a channel.
size_t DistinctColours(const Png& p) {
  std::set<int> colours;
  for (size_t i = 0; i < p.Count(); ++i) {
    const uint8_t* c = &p.rgba[i * 4];
    // Pixels below half opacity are left out, so faint edges and glows do not raise the count.
    if (c[3] < 128) continue;
    // Dropping the low three bits merges shades that are almost equal, and the three 5-bit values
    // are packed into one key: (255, 128, 8) becomes 31, 16 and 1, which is 32257.
    colours.insert(((c[0] >> 3) << 10) | ((c[1] >> 3) << 5) | (c[2] >> 3));
  }
  return colours.size();
}

}  // namespace

TEST(Sprites, EveryListedSpriteExistsAndDecodesAtItsSize) {
  for (const auto& s : AllSprites()) {
    SCOPED_TRACE(s.name);
    // The ASSERT checks end the whole test at the first missing or unreadable sprite, while a
    // wrong size is noted and the loop goes on.
    ASSERT_TRUE(fs::exists(kSpriteDir / (s.name + ".png")));
    const Png& p = Decoded().at(s.name);
    ASSERT_FALSE(p.rgba.empty()) << "does not decode";
    EXPECT_EQ(p.width, s.width);
    EXPECT_EQ(p.height, s.height);
  }
}

TEST(Sprites, NamesTheGameLooksUpAreListed) {
  std::set<std::string> names;
  for (const auto& s : AllSprites()) names.insert(s.name);
  for (const char* n : {"Elevator_bttn", "Elevator_bttn_on", "SuperFlick", "TransChick", "TransSheep", "Money",
                        "ExtraMoney", "Mystery", "MapLightGreen", "MapBlue", "MapYellow", "MapViolet", "MapAqua",
                        "MapBeach", "MapBeach1", "ChickTrick", "BossFight", "Event", "DefaultHand_Siluet",
                        "MickyBlackHand_White", "ThanosHand"})
    EXPECT_TRUE(names.count(n)) << n;
  // The set drops repeated names, so a duplicate makes it smaller than the list.
  EXPECT_EQ(names.size(), AllSprites().size()) << "a name is listed twice";
}

TEST(Sprites, ShapesAreDrawnWithColourAndTransparency) {
  for (const auto& s : AllSprites()) {
    SCOPED_TRACE(s.name);
    const Png& p = Decoded().at(s.name);
    if (p.rgba.empty()) continue;  // reported by the existence test
    AlphaStats a = Alpha(p);
    EXPECT_GT(a.clear, 0.0) << "no transparent pixel: not cut out";
    EXPECT_GT(a.partial, 0.0) << "no partly covered pixel: edges are not anti-aliased";
    // The limits depend on the kind. Flat kinds skip the colour count because they hold a single
    // colour by design, and FlatVariantsAreFlat checks that instead.
    switch (s.kind) {
      case SpriteKind::Shape:
      case SpriteKind::Panel:
      case SpriteKind::Skin:
        EXPECT_GT(a.solid, 0.1) << "mostly empty";
        EXPECT_GE(DistinctColours(p), 12u) << "too few colours to be a drawn picture";
        break;
      case SpriteKind::Silhouette:
      case SpriteKind::White:
      case SpriteKind::Tint:
        EXPECT_GT(a.solid, 0.1) << "mostly empty";
        break;
      case SpriteKind::Soft:
        // With 20% solid pixels, for example, more than 60% must be partly transparent.
        EXPECT_GT(a.partial, 3 * a.solid) << "a soft sprite should be mostly semi-transparent";
        break;
    }
  }
}

TEST(Sprites, FlatVariantsAreFlat) {
  for (const auto& s : AllSprites()) {
    if (s.kind != SpriteKind::Silhouette && s.kind != SpriteKind::White && s.kind != SpriteKind::Tint) continue;
    SCOPED_TRACE(s.name);
    const Png& p = Decoded().at(s.name);
    for (size_t i = 0; i < p.Count(); ++i) {
      const uint8_t* c = &p.rgba[i * 4];
      // The colour of a nearly clear pixel hardly shows, so it is not held to the rule.
      if (c[3] < 16) continue;
      // Integer brightness weighted 3:6:1 for red, green and blue: (100, 80, 60) gives 84, just
      // dark enough for the limit of 90.
      int luma = (c[0] * 3 + c[1] * 6 + c[2]) / 10;
      if (s.kind == SpriteKind::Silhouette) {
        // ASSERT stops at the first bad pixel; EXPECT could print a message for every pixel of the
        // sprite.
        ASSERT_LT(luma, 90) << "silhouette pixel " << i << " is not dark";
      } else {
        ASSERT_GE(std::min({c[0], c[1], c[2]}), 250) << "pixel " << i << " is not white";
      }
    }
  }
}

TEST(Sprites, SkinVariantsShareThePicturesOutline) {
  for (const auto& s : AllSprites()) {
    // Only variants name a base. That base must be a listed sprite itself, or at() below throws.
    if (s.base.empty()) continue;
    SCOPED_TRACE(s.name);
    const Png& variant = Decoded().at(s.name);
    const Png& base = Decoded().at(s.base);
    // Must hold before the loop, which indexes both images with the same i.
    ASSERT_EQ(variant.Count(), base.Count());
    int worst = 0;
    for (size_t i = 0; i < base.Count(); ++i)
      worst = std::max(worst, std::abs(variant.rgba[i * 4 + 3] - base.rgba[i * 4 + 3]));
    // A difference of one level is allowed for rounding; anything more means that the outline
    // itself has changed.
    EXPECT_LE(worst, 1) << "alpha differs from " << s.base;
  }
}

TEST(Sprites, EverySkinLooksDifferent) {
  std::vector<std::string> skins(kSkinSprites.begin(), kSkinSprites.end());
  // Starting j after i compares each pair once and never a skin with itself.
  for (size_t i = 0; i < skins.size(); ++i)
    for (size_t j = i + 1; j < skins.size(); ++j) {
      const Png& a = Decoded().at(skins[i]);
      const Png& b = Decoded().at(skins[j]);
      double diff = 0;
      for (size_t k = 0; k < a.rgba.size(); ++k) diff += std::abs(a.rgba[k] - b.rgba[k]);
      // Scales the sum to the range 0 to 1. The limit 0.01 means an average of about 2.5 levels
      // per byte, counted over clear pixels as well, so a small recoloured spot may not be enough.
      diff /= a.rgba.size() * 255.0;
      EXPECT_GT(diff, 0.01) << skins[i] << " and " << skins[j] << " are nearly identical";
    }
}

TEST(Sprites, NineSliceMiddleStretchesWithoutChange) {
  for (const auto& s : AllSprites()) {
    if (!s.slice.Sliced()) continue;
    SCOPED_TRACE(s.name);
    const Png& p = Decoded().at(s.name);
    // The margins must leave at least one middle column and row; without a middle column the
    // reference pixel below would already belong to the right border.
    ASSERT_LT(s.slice.left + s.slice.right, p.width);
    ASSERT_LT(s.slice.top + s.slice.bottom, p.height);
    // Along every row, the stretched middle columns repeat the first of them,
    // so widening the sprite changes nothing but its length.
    int worst = 0;
    for (int y = 0; y < p.height; ++y) {
      // With width 64 and margins of 20, columns 20 to 43 are compared with column 20, in every
      // row including those of the top and bottom borders.
      const uint8_t* ref = p.Px(s.slice.left, y);
      for (int x = s.slice.left; x < p.width - s.slice.right; ++x)
        for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(p.Px(x, y)[c] - ref[c]));
    }
    EXPECT_LE(worst, 3);
    // The corners hold the rounding: the outermost corner pixel is clear.
    EXPECT_EQ(p.A(0, 0), 0);
    EXPECT_EQ(p.A(p.width - 1, p.height - 1), 0);
  }
}

TEST(Sprites, SliceSidecarListsEverySlicedSprite) {
  std::ifstream in(fs::path(FLICK_RESOURCE_DIR) / "SpriteSlices.txt");
  ASSERT_TRUE(in) << "SpriteSlices.txt is missing";
  std::map<std::string, NineSlice> read;
  std::string line;
  while (std::getline(in, line)) {
    // Blank lines and lines starting with # carry no entry. Every other line must hold a name and
    // then left, top, right and bottom in that order.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name;
    NineSlice b;
    ASSERT_TRUE(fields >> name >> b.left >> b.top >> b.right >> b.bottom) << line;
    read[name] = b;
  }
  size_t sliced = 0;
  for (const auto& s : AllSprites()) {
    if (!s.slice.Sliced()) continue;
    ++sliced;
    // This has to come before the read[...] lookups, since operator[] would add an entry for a
    // missing name and upset the final count.
    ASSERT_TRUE(read.count(s.name)) << s.name;
    EXPECT_EQ(read[s.name].left, s.slice.left) << s.name;
    EXPECT_EQ(read[s.name].top, s.slice.top) << s.name;
    EXPECT_EQ(read[s.name].right, s.slice.right) << s.name;
    EXPECT_EQ(read[s.name].bottom, s.slice.bottom) << s.name;
  }
  // The loop proves that each sliced sprite is in the file; equal counts then prove that the file
  // names nothing else.
  EXPECT_EQ(read.size(), sliced);
}

// ------------------------------------------------------------------- sounds

namespace {

// Samples are interleaved, so a frame is one sample for each channel: 88200 stereo samples are
// 44100 frames, one second at 44100 Hz. With zero channels Frames returns 0 instead of dividing by
// zero.
struct Decoded16 {
  flick::kit::WavInfo wav;
  size_t Frames() const { return wav.channels ? wav.samples.size() / wav.channels : 0; }
};

// Reads every sound on the first call and keeps it for the later tests. A file that cannot be read
// still has its entry, so callers look at wav.ok.
const std::map<std::string, Decoded16>& Sounds() {
  static const std::map<std::string, Decoded16> all = [] {
    std::map<std::string, Decoded16> m;
    for (const auto& s : kSounds) m[std::string(s.name)].wav = flick::kit::ReadWav((kSoundDir / (std::string(s.name) + ".wav")).string());
    return m;
  }();
  return all;
}

double PeakDb(const std::vector<int16_t>& v) {
  int peak = 0;
  for (int16_t x : v) peak = std::max(peak, std::abs(static_cast<int>(x)));
  // Decibels relative to full scale: a peak of 16384 gives about -6. The floor of 1 keeps log10
  // away from zero, so silence comes out near -90.
  return 20 * std::log10(std::max(peak, 1) / 32768.0);
}

// Loudness in ten equal windows, relative to the loudest: a rough envelope.
std::vector<double> Envelope(const Decoded16& d) {
  std::vector<double> env(10, 0);
  // Up to nine samples left over at the end are ignored, and a sound shorter than ten samples
  // yields an envelope of zeros. Channels are not separated.
  size_t n = d.wav.samples.size() / 10;
  for (size_t w = 0; w < 10; ++w) {
    double acc = 0;
    for (size_t i = w * n; i < (w + 1) * n; ++i) acc += static_cast<double>(d.wav.samples[i]) * d.wav.samples[i];
    env[w] = std::sqrt(acc / std::max<size_t>(n, 1));
  }
  double top = *std::max_element(env.begin(), env.end());
  // Dividing by the loudest window removes overall volume, so only the shape is compared. The
  // minimum of 1 protects silent sounds from a division by zero.
  for (double& e : env) e /= std::max(top, 1.0);
  return env;
}

// Counts sign changes in the first channel, with zero taken as positive, as a cheap measure of
// brightness: a 440 Hz tone gives about 880. It divides by the length and the rate, so it is
// called only for sounds whose wav.ok is set.
double CrossingsPerSecond(const Decoded16& d) {
  const auto& s = d.wav.samples;
  size_t ch = d.wav.channels, crossings = 0;
  for (size_t i = ch; i < s.size(); i += ch) crossings += (s[i - ch] < 0) != (s[i] < 0);
  return crossings / (static_cast<double>(d.Frames()) / d.wav.rate);
}

}  // namespace

TEST(Sounds, EveryListedSoundIsAValidWav) {
  for (const auto& s : kSounds) {
    SCOPED_TRACE(std::string(s.name));
    const Decoded16& d = Sounds().at(std::string(s.name));
    ASSERT_TRUE(d.wav.ok) << d.wav.error;
    EXPECT_EQ(d.wav.rate, 44100);
    EXPECT_EQ(d.wav.bits, 16);
    EXPECT_EQ(d.wav.channels, s.channels);
    // One millisecond of slack is about 44 frames.
    EXPECT_NEAR(d.Frames() / 44100.0, s.seconds, 0.001);
  }
}

TEST(Sounds, NamesTheGameLooksUpAreListed) {
  std::set<std::string> names;
  for (const auto& s : kSounds) names.insert(std::string(s.name));
  for (const char* n : {"Hit2", "MissHit", "Hit", "Kus", "Elevator", "MinusDoor2", "ButtonClick", "ProgressBar",
                        "PressButton", "ElectricShock2", "PowerDown", "Fan", "Explosion3", "GlassBroke", "ThrowHit",
                        "HexPoof", "StaffCast", "SuperFlick2", "Boss1Attack", "ThrowLaugh", "Music"})
    EXPECT_TRUE(names.count(n)) << n;
  EXPECT_EQ(names.size(), std::size(kSounds)) << "a name is listed twice";
}

TEST(Sounds, LengthsSuitTheirUse) {
  for (const auto& s : kSounds) {
    SCOPED_TRACE(std::string(s.name));
    // Music has its own range; other loops have no length limit here, because their length does
    // not decide how long they play.
    if (std::string(s.name) == "Music") {
      EXPECT_GE(s.seconds, 8.0f);
      EXPECT_LE(s.seconds, 16.0f);
    } else if (!s.loop) {
      EXPECT_GE(s.seconds, 0.05f);
      EXPECT_LE(s.seconds, 1.5f);
    }
  }
}

TEST(Sounds, LoudButNotClipped) {
  for (const auto& s : kSounds) {
    SCOPED_TRACE(std::string(s.name));
    const Decoded16& d = Sounds().at(std::string(s.name));
    if (!d.wav.ok) continue;
    // The two limits put the highest sample roughly between 20675 and 26028.
    double peak = PeakDb(d.wav.samples);
    EXPECT_GT(peak, -4.0) << "too quiet";
    EXPECT_LT(peak, -2.0) << "no headroom";
    // A run of full-scale samples would be clipping.
    size_t atRail = std::count_if(d.wav.samples.begin(), d.wav.samples.end(), [](int16_t x) { return std::abs(x) >= 32700; });
    EXPECT_EQ(atRail, 0u);
    double energy = 0;
    for (int16_t x : d.wav.samples) energy += static_cast<double>(x) * x;
    // A single spike could satisfy the peak check, so the average level is measured too: -35 dB is
    // an RMS of about 583.
    double rmsDb = 20 * std::log10(std::sqrt(energy / d.wav.samples.size()) / 32768.0);
    EXPECT_GT(rmsDb, -35.0) << "nearly silent";
    double mean = 0;
    for (int16_t x : d.wav.samples) mean += x;
    // The samples should swing around zero; 100 is about 0.3% of full scale.
    EXPECT_LT(std::fabs(mean / d.wav.samples.size()), 100.0) << "constant offset wastes headroom";
  }
}

TEST(Sounds, OneShotsStartAndEndQuietly) {
  for (const auto& s : kSounds) {
    if (s.loop) continue;
    SCOPED_TRACE(std::string(s.name));
    const auto& v = Sounds().at(std::string(s.name)).wav.samples;
    if (v.empty()) continue;
    // 330 is about 1% of full scale. A larger first or last sample would be a sudden jump from or
    // to silence. Loops are skipped because their ends meet each other, which
    // LoopsJoinWithoutAJump checks.
    EXPECT_LT(std::abs(v.front()), 330) << "starts with a click";
    EXPECT_LT(std::abs(v.back()), 330) << "ends with a click";
  }
}

TEST(Sounds, LoopsJoinWithoutAJump) {
  for (const auto& s : kSounds) {
    if (!s.loop) continue;
    SCOPED_TRACE(std::string(s.name));
    const Decoded16& d = Sounds().at(std::string(s.name));
    const auto& v = d.wav.samples;
    size_t ch = d.wav.channels;
    // Guarantees that there are steps to rank and a last frame to read.
    ASSERT_GT(v.size(), 1000u);
    // The step from the last frame to the first must be no bigger than the
    // steps the sound makes anyway (99.9th percentile of its own steps).
    for (size_t c = 0; c < ch; ++c) {
      std::vector<int> steps;
      // Neighbours within a channel are ch samples apart: for the right channel of a stereo sound
      // the first step is v[3] - v[1].
      for (size_t i = ch + c; i < v.size(); i += ch) steps.push_back(std::abs(v[i] - v[i - ch]));
      // Only one rank is needed, so a full sort is avoided. Of 10000 steps, index 9990 is picked
      // and the nine above it are ignored, so a lone click inside the loop cannot raise the limit.
      std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
      int typical = steps[steps.size() * 999 / 1000];
      int seam = std::abs(v[c] - v[v.size() - ch + c]);
      EXPECT_LE(seam, typical) << "channel " << c;
    }
  }
}

TEST(Sounds, EverySoundIsDistinct) {
  struct Features {
    std::string name;
    std::vector<double> env;
    double crossings;
    double seconds;
  };
  std::vector<Features> all;
  for (const auto& s : kSounds) {
    const Decoded16& d = Sounds().at(std::string(s.name));
    // Unreadable sounds are left out; EveryListedSoundIsAValidWav reports them.
    if (d.wav.ok) all.push_back({std::string(s.name), Envelope(d), CrossingsPerSecond(d), s.seconds});
  }
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      double envDiff = 0;
      for (size_t k = 0; k < 10; ++k) envDiff += std::fabs(all[i].env[k] - all[j].env[k]);
      // The ratio is at least 1 unless both counts are below 1, and the floor prevents a division
      // by zero for a sound that never changes sign. 1000 against 1200 crossings gives 1.2, which
      // is enough to tell two sounds apart.
      double pitchRatio = std::max(all[i].crossings, all[j].crossings) / std::max(1.0, std::min(all[i].crossings, all[j].crossings));
      double lengthRatio = std::max(all[i].seconds, all[j].seconds) / std::min(all[i].seconds, all[j].seconds);
      // One clear difference suffices. An envelope sum of 0.5 is an average of 0.05 over the ten
      // windows, and lengths of 0.3 and 0.4 seconds give a ratio of 1.33.
      EXPECT_TRUE(envDiff > 0.5 || pitchRatio > 1.15 || lengthRatio > 1.3)
          << all[i].name << " and " << all[j].name << " have the same length, shape and brightness";
    }
}
