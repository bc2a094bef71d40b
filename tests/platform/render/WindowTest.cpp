// The showcase in a real window under Xvfb (Mesa's software GL): the saved
// frame must have the window's size, rich content, the sky in the corner and
// the stickman drawn where the camera projects him. Skipped where xvfb-run
// is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <stb_image.h>

#include "support/TempDir.h"
#include "support/Window.h"

namespace {

using testing_support::HaveXvfb;
using testing_support::RunResult;

RunResult RunShowcase(const std::string& args) {
    return testing_support::RunCommand(testing_support::InXvfb() + FLICK_SHOWCASE_BINARY + " " + args);
}

struct WindowCase {
    int w, h;
};

class ShowcaseWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ShowcaseWindow, ScreenshotShowsTheScene) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const WindowCase c = GetParam();
    const testutil::TempDir dir;  // tests run in parallel, in other checkouts too
    const auto png = dir.path() / "shot.png";
    const RunResult run = RunShowcase("--frames 120 --window " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                " --screenshot " + png.string());
    ASSERT_EQ(run.status, 0) << run.output;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG written: " << run.output;
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    auto at = [&](int x, int y) {  // y from the top
        const unsigned char* p = px + (size_t(y) * w + x) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // Many distinct colours: shading, text, sky gradient.
    std::set<int> colours;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) {
            auto p = at(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 800u);
    // The sky in the top-left corner: light blue.
    const auto sky = at(3, 3);
    EXPECT_GT(sky[2], 200) << sky[0] << "," << sky[1] << "," << sky[2];
    EXPECT_GT(sky[2], sky[0] + 40);
    // The stickman (black capsules) where the program says the camera sees his chest.
    int sx = -1, sy = -1;
    const auto pos = run.output.find("stickman ");
    ASSERT_NE(pos, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + pos, "stickman %d %d", &sx, &sy), 2);
    ASSERT_TRUE(sx > 0 && sx < w && sy > 0 && sy < h) << sx << "," << sy;
    int dark = 0, total = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            auto p = at(sx + dx, h - 1 - (sy + dy));
            dark += (p[0] < 70 && p[1] < 70 && p[2] < 80);
            ++total;
        }
    EXPECT_GT(dark, total * 2 / 3) << "stickman not drawn at " << sx << "," << sy;
    stbi_image_free(px);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShowcaseWindow, ::testing::Values(WindowCase{540, 960}, WindowCase{720, 1280}));

TEST(ShowcaseProgram, ReportsAMissingDisplayInsteadOfCrashing) {
    const RunResult run = testing_support::RunCommand(
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 ") +
        FLICK_SHOWCASE_BINARY + " --frames 1");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find("no display available"), std::string::npos) << run.output;
}

// Anti-aliasing: with 4 samples the edge of a turned box blends into the
// background; switched off (the low-quality setting) the edge is hard.
TEST(AntiAliasWindow, FourSamplesSmoothEdgesAndOffLeavesThemHard) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_AA_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string& out = run.output;
    int off = -1, offEdge = -1, on = -1, onEdge = -1, dark = 0;
    for (size_t at = out.find("asked="); at != std::string::npos; at = out.find("asked=", at + 1)) {
        int asked = 0, samples = 0, edge = 0;
        if (std::sscanf(out.c_str() + at, "asked=%d samples=%d edge=%d dark=%d", &asked, &samples, &edge, &dark) < 3) continue;
        if (asked == 0) off = samples, offEdge = edge;
        else on = samples, onEdge = edge;
    }
    ASSERT_GE(off, 0) << out;
    ASSERT_GE(on, 0) << out;
    EXPECT_EQ(off, 0);
    EXPECT_LT(offEdge, 20) << "off: only the box's colour and the background";
    if (on == 0) GTEST_SKIP() << "this GL offers no multisampling";
    EXPECT_EQ(on, 4);
    EXPECT_GT(onEdge, 150) << "the box's outline is blended";
}

// A frame held off the window (a scene's first) is drawn when held frames may
// be read back, and not drawn at all when the game skips them; the frames
// after it are drawn either way.
TEST(HeldFrameWindow, HeldFramesAreDrawnOnlyWhenTheyMayBeReadBack) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_HELD_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    int frames[2] = {0, 0}, held[2] = {0, 0}, shown[2] = {0, 0};
    const std::string& out = run.output;
    for (size_t at = out.find("drawHeld="); at != std::string::npos; at = out.find("drawHeld=", at + 1)) {
        int drawHeld = 0, isHeld = 0, calls = 0, dark = 0;
        ASSERT_EQ(std::sscanf(out.c_str() + at, "drawHeld=%d held=%d calls=%d dark=%d", &drawHeld, &isHeld, &calls, &dark), 4);
        ++frames[drawHeld];
        if (isHeld) {
            ++held[drawHeld];
            if (drawHeld) {
                EXPECT_GT(calls, 0) << "a held frame to read back is drawn\n" << out;
                EXPECT_GT(dark, 100) << "and holds the box\n" << out;
            } else {
                EXPECT_EQ(calls, 0) << "a skipped held frame draws nothing\n" << out;
            }
        } else {
            ++shown[drawHeld];
            EXPECT_GT(calls, 0) << out;
            EXPECT_GT(dark, 100) << "a shown frame holds the box\n" << out;
        }
    }
    for (int d : {0, 1}) {
        EXPECT_EQ(frames[d], 4) << out;
        EXPECT_GE(held[d], 1) << "the scene's first frame is held\n" << out;
        EXPECT_GE(shown[d], 2) << out;
    }
}

// Shared shapes: parts of many sizes cost a draw per kind of shape, not per
// size, and the picture is the one each size's own mesh draws.
TEST(ShapesWindow, PartsOfEverySizeShareTheirShapesDrawAndLookTheSame) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_SHAPES_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    int shared = 0, own = 0, differ = -1, covered = 0;
    const size_t at = run.output.find("shared=");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "shared=%d own=%d differ=%d covered=%d", &shared, &own, &differ, &covered), 4);
    // Thirty parts in 30 sizes of four shapes (sphere, smooth and faceted
    // capsule, cylinder): at most a full and a coarse draw per shape.
    EXPECT_GE(own, 30) << run.output;
    EXPECT_LE(shared, 8) << run.output;
    EXPECT_GT(covered, 5000) << "the parts are on screen";
    EXPECT_LE(differ, covered / 200) << "the shapes draw what the meshes would, up to rounding at the edges";
}

// Meshes without a texture of their own are lit by a program that reads
// none: plain, grey-scale, glowing, transparent, fogged and view-model parts
// must look exactly as they do wearing an all-white texture, and a coloured
// texture must still show through the textured program.
TEST(PlainColourWindow, PartsWithoutATextureLookAsWithAWhiteOne) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_PLAIN_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    int white = -1, red = -1, covered = 0;
    const size_t at = run.output.find("whiteDiffer=");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "whiteDiffer=%d redDiffer=%d covered=%d", &white, &red, &covered), 3);
    EXPECT_GT(covered, 5000) << "the parts are on screen";
    EXPECT_EQ(white, 0) << run.output;
    EXPECT_GT(red, covered / 2) << "a red texture tints the parts\n" << run.output;
}

// The interface's pieces drawn in planned calls give the picture painted in
// order: what lies on top stays on top, tints and grey-scale still apply, a
// widget faded to nothing leaves the background, and pieces of one texture
// that lie apart share a call.
TEST(InterfaceLayersWindow, PlannedCallsPaintAsInOrder) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_LAYERS_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    auto rgb = [&](const std::string& name) {
        const size_t at = run.output.find(name + "=");
        int r = -1, g = -1, b = -1;
        if (at != std::string::npos) std::sscanf(run.output.c_str() + at + name.size() + 1, "%d,%d,%d", &r, &g, &b);
        return std::array<int, 3>{r, g, b};
    };
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[size_t(i)] - want[size_t(i)]) > 3) return false;
        return true;
    };
    struct Expect {
        const char* name;
        std::array<int, 3> rgb;
    };
    const Expect expected[] = {
        {"sandwichTop", {255, 0, 0}}, {"sandwichMiddle", {0, 255, 0}}, {"sandwichBottom", {255, 0, 0}},
        {"blueLow", {0, 0, 255}},     {"yellow", {255, 255, 0}},       {"blueHigh", {0, 0, 255}},
        {"halfWhite", {128, 128, 128}}, {"greyRed", {76, 76, 76}},     {"faded", {0, 0, 0}},
        {"untextured", {0, 64, 128}},
    };
    for (const Expect& e : expected) {
        const auto got = rgb(e.name);
        EXPECT_TRUE(near(got, e.rgb)) << e.name << " is " << got[0] << "," << got[1] << "," << got[2] << "\n" << run.output;
    }
    int draws = -1, labelLit = -1;
    const size_t d = run.output.find("draws=");
    ASSERT_NE(d, std::string::npos) << run.output;
    std::sscanf(run.output.c_str() + d, "draws=%d", &draws);
    const size_t l = run.output.find("labelLit=");
    ASSERT_NE(l, std::string::npos) << run.output;
    std::sscanf(run.output.c_str() + l, "labelLit=%d", &labelLit);
    EXPECT_GT(labelLit, 100) << "the label shows over the blue square";
    // Twelve widgets, one faded out: eleven pieces, fewer calls.
    EXPECT_GE(draws, 1);
    EXPECT_LT(draws, 10) << run.output;
}

// The sky as drawn matches its colour worked out on the CPU for the ray
// through each pixel (its gradient by height, the horizon band, the clouds),
// looking up into the clouds, along the horizon and down below it.
TEST(SkyWindow, EachPixelIsTheSkysColourAlongItsRay) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_SKY_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    long compared = 0, off = -1, clouded = 0;
    int worst = -1;
    const size_t at = run.output.find("compared=");
    ASSERT_NE(at, std::string::npos) << run.output;
    ASSERT_EQ(std::sscanf(run.output.c_str() + at, "compared=%ld off=%ld worst=%d clouded=%ld", &compared, &off, &worst, &clouded), 4);
    EXPECT_GT(compared, 30000);
    EXPECT_GT(clouded, compared / 50) << "the view up shows clouds";
    EXPECT_LT(off, compared / 1000) << run.output;
    EXPECT_LE(worst, 6) << run.output;
}

// Each kind of fog (and none) hides a black wall in white fog as its formula
// says, at distances before, within and beyond the fog's reach.
TEST(FogWindow, EachKindOfFogFadesAsItsFormulaSays) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb() + FLICK_FOG_PROBE_BINARY);
    ASSERT_EQ(run.status, 0) << run.output;
    int lines = 0;
    bool kinds[4] = {};
    for (size_t at = run.output.find("fog="); at != std::string::npos; at = run.output.find("fog=", at + 1)) {
        int kind = -1, got = -1;
        long want = -1;
        float distance = 0;
        ASSERT_EQ(std::sscanf(run.output.c_str() + at, "fog=%d distance=%f got=%d want=%ld", &kind, &distance, &got, &want), 4);
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, 4);
        kinds[kind] = true;
        EXPECT_NEAR(got, want, 2) << "fog " << kind << " at " << distance;
        ++lines;
    }
    EXPECT_EQ(lines, 20) << run.output;
    for (bool k : kinds) EXPECT_TRUE(k);
}

} // namespace
