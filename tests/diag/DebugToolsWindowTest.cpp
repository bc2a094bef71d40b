// The performance-test window in a real window under Xvfb: a click on the
// corner button opens it over the level, typed digits land in the jump
// field, and the frame shows the light panel over a dimmed level. Skipped
// where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <stb_image.h>

#include "support/TempDir.h"
#include "support/Window.h"

namespace {

using testing_support::RunResult;

// Runs the screenshot program with its own store and picture in the folder.
RunResult RunShot(const testutil::TempDir& dir, const std::string& args, const std::string& png) {
    const std::string data = (dir.path() / (png + ".data")).string();
    return testing_support::RunCommand("SDL_AUDIODRIVER=dummy " + testing_support::InXvfb() +
                                       FLICK_DEBUG_SHOT_BINARY + " " + args + " --data-dir " + data +
                                       " --screenshot " + (dir.path() / png).string());
}

// Brightness (0..255) at a point with the origin bottom-left.
int Brightness(const unsigned char* px, int w, int h, int x, int y) {
    const unsigned char* p = px + (size_t(h - 1 - y) * w + x) * 3;
    return (p[0] + p[1] + p[2]) / 3;
}

TEST(DebugToolsWindow, CornerButtonOpensTheWindowOverADimmedLevel) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    testutil::TempDir dir;
    const std::string open = (dir.path() / "open.png").string(), closed = (dir.path() / "closed.png").string();
    const RunResult a = RunShot(dir, "--window 360x640 --type 12", "open.png");
    ASSERT_EQ(a.status, 0) << a.output;
    EXPECT_NE(a.output.find("open 1"), std::string::npos) << a.output;
    EXPECT_NE(a.output.find("typed 12"), std::string::npos) << a.output;
    const RunResult b = RunShot(dir, "--window 360x640 --closed", "closed.png");
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_NE(b.output.find("open 0"), std::string::npos) << "the close button closes it: " << b.output;

    int w = 0, h = 0, n = 0, w2 = 0, h2 = 0;
    unsigned char* on = stbi_load(open.c_str(), &w, &h, &n, 3);
    unsigned char* off = stbi_load(closed.c_str(), &w2, &h2, &n, 3);
    ASSERT_TRUE(on && off);
    ASSERT_EQ(w, 360);
    ASSERT_EQ(h, 640);
    // Between the panel's rows of buttons, near the middle: the light panel.
    EXPECT_GT(Brightness(on, w, h, w / 2, h / 2 + 12), 200);
    // At the very bottom, below the panel: the level, dimmed by the backdrop.
    const int x = w / 4, y = 8;
    EXPECT_LT(Brightness(on, w, h, x, y) + 30, Brightness(off, w, h, x, y));
    stbi_image_free(on);
    stbi_image_free(off);
}

} // namespace
