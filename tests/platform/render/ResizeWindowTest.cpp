// A real window under Xvfb resized through a table of shapes: the game's view stays 9:16 and centred with black bars, the
// interface's safe area and canvas scale follow it, the anti-aliased scene
// target is remade at each size, and a press in a bar reaches nothing while
// one in the view lands on the button at the view's centre. (Full screen is
// not tried here: Xvfb runs no window manager, so the window never changes
// size for it; the filling view's layout is covered by the viewport tests.)
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "support/Window.h"

namespace {

using testing_support::HaveXvfb;
using testing_support::RunResult;

// One printed line, as key=value pairs after the label.
struct Line {
    std::string label;
    std::map<std::string, std::string> v;
};

std::map<std::string, Line> ParseLines(const std::string& out) {
    std::map<std::string, Line> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream words(text);
        Line l;
        words >> l.label;
        std::string kv;
        while (words >> kv) {
            const auto eq = kv.find('=');
            if (eq != std::string::npos) l.v[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        if (l.v.count("view")) lines[l.label] = l;
    }
    return lines;
}

struct Expect {
    const char* label;
    const char* window;
    const char* view;  // x,y,WxH, worked out by hand
    const char* screen;
    bool bars;
};

void CheckLine(const Line& l, const Expect& e) {
    SCOPED_TRACE(e.label);
    EXPECT_EQ(l.v.at("window"), e.window);
    EXPECT_EQ(l.v.at("view"), e.view);
    EXPECT_EQ(l.v.at("screen"), e.screen);
    // The interface's safe area is the whole view (no banner here).
    int sw = 0, sh = 0;
    ASSERT_EQ(std::sscanf(e.screen, "%dx%d", &sw, &sh), 2);
    EXPECT_EQ(l.v.at("safe"), "0,0," + std::string(e.screen));
    // Canvas scale from the 1080x1920 reference.
    EXPECT_NEAR(std::stod(l.v.at("scale")), sh / 1920.0, 0.01 * sh / 1920.0);
    // The button covering the safe area shows at the view's centre; the bars are black.
    EXPECT_EQ(l.v.at("centre"), "255,0,0");
    if (e.bars) EXPECT_EQ(l.v.at("bar"), "0,0,0");
    if (e.bars && std::string(e.view).rfind("0,", 0) != 0) EXPECT_EQ(l.v.at("side"), "0,0,0");
    // Presses: the centre's clicks the button once, the bar's reach nothing.
    EXPECT_EQ(l.v.at("insideClicks"), "1");
    EXPECT_EQ(l.v.at("insidePresses"), "1");
    if (e.bars) {
        EXPECT_EQ(l.v.at("barClicks"), "0");
        EXPECT_EQ(l.v.at("barPresses"), "0");
    }
    // The pointer at the view's centre, in view pixels.
    float px = 0, py = 0;
    ASSERT_EQ(std::sscanf(l.v.at("pointer").c_str(), "%f,%f", &px, &py), 2);
    EXPECT_NEAR(px, sw / 2, 1.5);
    EXPECT_NEAR(py, sh / 2, 1.5);
}

TEST(ResizeWindow, TheViewStaysNineBySixteenWithTheInterfaceInsideIt) {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const RunResult run = testing_support::RunCommand(testing_support::InXvfb("2100x2100x24") +
                                                      FLICK_RESIZE_PROBE_BINARY +
                                                      " 1280x720 1080x1920 720x1280 1920x1080 500x2000 300x300 540x960");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto lines = ParseLines(run.output);
    const Expect table[] = {
        {"open", "540x960", "0,0,540x960", "540x960", false},
        {"1280x720", "1280x720", "437,0,405x720", "405x720", true},
        {"1080x1920", "1080x1920", "0,0,1080x1920", "1080x1920", false},
        {"720x1280", "720x1280", "0,0,720x1280", "720x1280", false},
        {"1920x1080", "1920x1080", "656,0,608x1080", "608x1080", true},
        {"500x2000", "500x2000", "0,555,500x889", "500x889", true},
        {"300x300", "300x300", "65,0,169x300", "169x300", true},
        {"540x960", "540x960", "0,0,540x960", "540x960", false},
    };
    for (const Expect& e : table) {
        ASSERT_TRUE(lines.count(e.label)) << e.label << " missing in:\n" << run.output;
        CheckLine(lines.at(e.label), e);
        // The anti-aliased target is remade at each size rather than left at the old one.
        const std::string samples = lines.at(e.label).v.at("samples");
        EXPECT_TRUE(samples == "4" || samples == "0") << samples;
    }
}

} // namespace
