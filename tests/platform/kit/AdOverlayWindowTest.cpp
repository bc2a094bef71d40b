// The advertisement view in a real window under Xvfb (Mesa's software GL),
// over the showcase scene: the saved frame must show the dimmed backdrop,
// the light card, the red close button only once the countdown has ended,
// and the light banner strip with the scene above it when no advertisement
// is up. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <stb_image.h>

#include "support/TempDir.h"
#include "support/Window.h"

namespace {

using testing_support::HaveXvfb;

struct Shot {
    int status = -1;
    std::string output;
    std::map<std::string, std::array<int, 4>> rects;  // printed by the program, origin bottom-left
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    // Mean colour of a square around a point given with origin bottom-left.
    std::array<int, 3> At(int x, int y, int r = 2) const {
        std::array<long, 3> sum{};
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const int xx = std::clamp(x + dx, 0, w - 1), yy = std::clamp(h - 1 - (y + dy), 0, h - 1);
                const unsigned char* p = &px[(size_t(yy) * w + xx) * 3];
                for (int i = 0; i < 3; ++i) sum[i] += p[i];
                ++n;
            }
        return {int(sum[0] / n), int(sum[1] / n), int(sum[2] / n)};
    }
};

Shot RunShot(const std::string& args) {
    Shot s;
    // A folder of its own: tests run in parallel, in other checkouts too.
    const testutil::TempDir dir;
    const auto png = dir.path() / "shot.png";
    const testing_support::RunResult run = testing_support::RunCommand(
        testing_support::InXvfb() + FLICK_AD_SHOT_BINARY + " " + args + " --screenshot " + png.string());
    s.status = run.status;
    s.output = run.output;
    for (const char* what : {"card", "banner", "closebutton"}) {
        const auto pos = s.output.find(std::string(what) + " ");
        std::array<int, 4> r{};
        if (pos != std::string::npos &&
            std::sscanf(s.output.c_str() + pos + std::strlen(what), "%d %d %d %d", &r[0], &r[1], &r[2], &r[3]) == 4)
            s.rects[what] = r;
    }
    int n = 0;
    if (unsigned char* data = stbi_load(png.c_str(), &s.w, &s.h, &n, 3)) {
        s.px.assign(data, data + size_t(s.w) * s.h * 3);
        stbi_image_free(data);
    }
    return s;
}

bool Dark(std::array<int, 3> c) { return c[0] < 80 && c[1] < 80 && c[2] < 100; }
bool Light(std::array<int, 3> c) { return c[0] > 215 && c[1] > 215 && c[2] > 215; }
bool Red(std::array<int, 3> c) { return c[0] > 180 && c[1] < 110 && c[2] < 110; }

TEST(AdOverlayWindow, CountdownThenCloseButtonOverADimmedScreen) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* kind : {"rewarded", "interstitial"}) {
        SCOPED_TRACE(kind);
        for (float seconds : {1.5f, 5.5f}) {
            const bool closeShown = seconds > 5;
            const Shot s = RunShot(std::string("--kind ") + kind + " --seconds " + std::to_string(seconds));
            ASSERT_EQ(s.status, 0) << s.output;
            ASSERT_EQ(s.w, 540) << s.output;
            ASSERT_EQ(s.h, 960);
            ASSERT_TRUE(s.rects.count("card") && s.rects.count("closebutton")) << s.output;
            // Backdrop in the corners and over the banner.
            for (auto [x, y] : {std::pair{4, 955}, std::pair{4, 300}, std::pair{535, 600}, std::pair{270, 20}})
                EXPECT_TRUE(Dark(s.At(x, y))) << x << "," << y;
            // The card: light near its left edge, half-way down.
            const auto card = s.rects.at("card");
            EXPECT_TRUE(Light(s.At(card[0] + 20, card[1] + card[3] / 2))) << s.output;
            // The close button's red ring (left of its white X) only after the countdown.
            const auto b = s.rects.at("closebutton");
            const auto ring = s.At(b[0] + b[2] / 5, b[1] + b[3] / 2, 1);
            EXPECT_EQ(Red(ring), closeShown) << ring[0] << "," << ring[1] << "," << ring[2];
        }
    }
}

TEST(AdOverlayWindow, BannerAloneLeavesTheSceneVisible) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Shot s = RunShot("--advert false --seconds 1");
    ASSERT_EQ(s.status, 0) << s.output;
    ASSERT_EQ(s.w, 540) << s.output;
    ASSERT_TRUE(s.rects.count("banner")) << s.output;
    const auto banner = s.rects.at("banner");
    EXPECT_NEAR(banner[3], 960 * 0.08, 1.0);
    // The strip is light between its icon and its button; above it the scene (the sky at the top is not dark).
    EXPECT_TRUE(Light(s.At(330, banner[3] - 10)));
    EXPECT_FALSE(Dark(s.At(4, 955)));
}

} // namespace
