// The screens in a real window under Xvfb (Mesa's software GL), over a real
// level: each saved frame must show its screen's key widget in its colour
// where the screen says it is. Skipped where xvfb-run is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <stb_image.h>

namespace {

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

struct Case {
    const char* state;
    int level;
    float seconds;
    const char* widget;  // printed by the program: x y w h, origin bottom-left
    float atX, atY;      // where to look, as fractions of the widget's size from its bottom-left
    // The colour expected there: each channel within its range.
    std::array<int, 2> r, g, b;
};

TEST(ScreensWindow, EachScreenShowsItsKeyWidget) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const Case cases[] = {
        {"start", 9, 1.0f, "donepoint", 0.5f, 0.5f, {0, 120}, {180, 255}, {0, 110}},   // a done level: green
        {"completed", 3, 1.6f, "x3", 0.3f, 0.3f, {200, 255}, {140, 230}, {0, 110}},  // the triple offer: yellow
        {"failed", 3, 1.0f, "restart", 0.5f, 0.18f, {190, 255}, {0, 130}, {0, 130}},  // Restart: red
        {"revive", 3, 1.0f, "revive", 0.5f, 0.18f, {0, 150}, {150, 255}, {0, 140}},   // Revive: green
        {"play", 3, 2.0f, "levelbadge", 0.2f, 0.5f, {0, 140}, {160, 255}, {0, 140}},  // the level bar's badge: green
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const auto png = std::filesystem::temp_directory_path() / (std::string("flick_screens_window_") + c.state + ".png");
        std::filesystem::remove(png);
        const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 1080x1920x24\" ") +
                                FLICK_SCREENS_SHOT_BINARY + " --state " + c.state + " --level " +
                                std::to_string(c.level) + " --seconds " + std::to_string(c.seconds) +
                                " --screenshot " + png.string() + " 2>/dev/null";
        std::string out;
        int status = -1;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 512> buf{};
            while (fgets(buf.data(), int(buf.size()), p)) out += buf.data();
            status = pclose(p);
        }
        ASSERT_EQ(status, 0) << out;
        const auto pos = out.find(std::string(c.widget) + " ");
        ASSERT_NE(pos, std::string::npos) << out;
        int x = 0, y = 0, w = 0, h = 0;
        ASSERT_EQ(std::sscanf(out.c_str() + pos + std::strlen(c.widget), "%d %d %d %d", &x, &y, &w, &h), 4);
        int iw = 0, ih = 0, n = 0;
        unsigned char* px = stbi_load(png.string().c_str(), &iw, &ih, &n, 3);
        ASSERT_NE(px, nullptr);
        const int sx = x + int(w * c.atX), sy = y + int(h * c.atY);
        ASSERT_TRUE(sx >= 0 && sx < iw && sy >= 0 && sy < ih) << sx << "," << sy;
        const unsigned char* p = &px[(size_t(ih - 1 - sy) * iw + sx) * 3];
        EXPECT_TRUE(p[0] >= c.r[0] && p[0] <= c.r[1] && p[1] >= c.g[0] && p[1] <= c.g[1] && p[2] >= c.b[0] &&
                    p[2] <= c.b[1])
            << "colour " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << " at " << sx << "," << sy;
        stbi_image_free(px);
        std::filesystem::remove(png);
    }
}

} // namespace
