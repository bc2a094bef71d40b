// The game's portrait view in windows of every shape: 9:16, centred, inside
// the window, bars only where the window's shape differs; presses mapped
// through the bars; and the interface (canvas scale, safe area) laid out in
// the view, or in the portrait column when the view fills a wide screen.
#include <gtest/gtest.h>

#include <cmath>

#include "../ui/UiFixture.h"
#include "platform/core/Viewport.h"

namespace engine::test {

struct FitCase {
    int w, h;
    ViewRect letterbox;  // worked out by hand: the largest 9:16 rectangle, centred
};

class FitViewTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitViewTable, KeepsNineBySixteenCentredInsideTheWindow) {
    const FitCase c = GetParam();
    const ViewRect v = FitView(c.w, c.h, ViewFit::Letterbox);
    EXPECT_EQ(v, c.letterbox) << c.w << "x" << c.h << " gave " << v.x << "," << v.y << " " << v.width << "x"
                              << v.height;
    // Whatever the numbers: inside the window, centred to the pixel, filling
    // one of its sides, and 9:16 to within the rounding of one pixel.
    ASSERT_FALSE(v.empty());
    EXPECT_GE(v.x, 0);
    EXPECT_GE(v.y, 0);
    EXPECT_LE(v.x + v.width, c.w);
    EXPECT_LE(v.y + v.height, c.h);
    EXPECT_LE(std::abs((c.w - v.width) - 2 * v.x), 1);
    EXPECT_LE(std::abs((c.h - v.height) - 2 * v.y), 1);
    EXPECT_TRUE(v.width == c.w || v.height == c.h);
    if (v.width > 1 && v.height > 1) {
        EXPECT_LE(std::fabs(double(v.width) * 16 - double(v.height) * 9), 16.0);
    }
    // Filling is the whole window.
    EXPECT_EQ(FitView(c.w, c.h, ViewFit::Fill), (ViewRect{0, 0, c.w, c.h}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, FitViewTable,
    ::testing::Values(FitCase{540, 960, {0, 0, 540, 960}},           // the default window: no bars
                      FitCase{1080, 1920, {0, 0, 1080, 1920}},       // the reference size
                      FitCase{720, 1280, {0, 0, 720, 1280}},         //
                      FitCase{1280, 720, {437, 0, 405, 720}},        // landscape: bars left and right
                      FitCase{1920, 1080, {656, 0, 608, 1080}},      // 607.5 rounds up
                      FitCase{500, 2000, {0, 555, 500, 889}},        // very tall: bars above and below
                      FitCase{1000, 1000, {218, 0, 563, 1000}},      // square
                      FitCase{1, 1, {0, 0, 1, 1}},                   // never less than a pixel
                      FitCase{1, 1000, {0, 499, 1, 2}},              //
                      FitCase{1000, 1, {499, 0, 1, 1}}));            //

TEST(FitView, AnEmptyWindowHasNoView) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 960}, std::pair{540, 0}, std::pair{-5, 100}})
        for (ViewFit fit : {ViewFit::Letterbox, ViewFit::Fill}) EXPECT_TRUE(FitView(w, h, fit).empty()) << w << "x" << h;
}

TEST(WindowToView, PressesOnTheBarsReachNothingAndInsideAreInViewPixels) {
    const ViewRect v = FitView(1280, 720, ViewFit::Letterbox);  // 437..842 across
    struct Case {
        Vec2 window;
        bool inside;
        Vec2 view;
    };
    const Case cases[] = {
        {{640, 360}, true, {203, 360}},   // the window's centre
        {{437, 0}, true, {0, 0}},         // the view's bottom-left pixel
        {{841.5f, 719.5f}, true, {404.5f, 719.5f}},
        {{436.9f, 360}, false, {}},       // the left bar
        {{842, 360}, false, {}},          // the first pixel of the right bar
        {{10, 10}, false, {}},
        {{1279, 719}, false, {}},
        {{640, 720}, false, {}},          // above the window
        {{640, -1}, false, {}},
    };
    for (const Case& c : cases) {
        Vec2 p(-99);
        EXPECT_EQ(WindowToView(v, c.window, &p), c.inside) << c.window.x << "," << c.window.y;
        // Outside, the point still comes back in view coordinates (a drag goes on past the edge).
        EXPECT_FLOAT_EQ(p.x, c.window.x - 437) << c.window.x;
        if (c.inside) EXPECT_EQ(p, c.view);
    }
    Vec2 p;
    EXPECT_FALSE(WindowToView(ViewRect{}, Vec2(0), &p)) << "no view, nothing inside";
}

// The interface in the view: the canvas scale follows the view, the safe area
// and everything fitted to it stay inside it.
class ViewLayout : public UiFixture {
protected:
    void TearDown() override {
        Screen::SetKeepPortraitColumn(false);
        Screen::SetReservedBottom(0);
        Screen::SetSize(540, 960);
        UiFixture::TearDown();
    }
};

TEST_F(ViewLayout, TheCanvasAndSafeAreaFollowTheViewThroughResizes) {
    RectTransform* safe = Rect("Safe", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10));
    safe->gameObject().AddComponent<SafeArea>();
    RectTransform* card = Rect("Card", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 200), Vec2(1000, 300), &safe->transform());
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1080, 1920}, std::pair{720, 1280}, std::pair{1920, 1080},
                               std::pair{500, 2000}, std::pair{1, 1}, std::pair{540, 960}}) {
        const ViewRect v = FitView(w, h, ViewFit::Letterbox);
        Screen::SetSize(v.width, v.height);
        Step();
        // The blend of width and height (they agree for a view of exactly 9:16).
        const float expected = std::sqrt(float(v.width) / 1080.0f * float(v.height) / 1920.0f);
        EXPECT_NEAR(canvas->scaleFactor(), expected, expected * 0.01f) << w << "x" << h;
        const ::engine::Rect s = safe->screenRect();
        EXPECT_NEAR(s.width, v.width, 0.01f) << w << "x" << h;
        EXPECT_NEAR(s.height, v.height, 0.01f) << w << "x" << h;
        // A 1000-unit card of the 1080-unit layout stays inside the view.
        const ::engine::Rect r = card->screenRect();
        EXPECT_GE(r.x, -0.01f) << w << "x" << h;
        EXPECT_LE(r.x + r.width, float(v.width) + 0.01f) << w << "x" << h;
    }
}

TEST_F(ViewLayout, AFullScreenViewWiderThanTheGameKeepsTheInterfaceInThePortraitColumn) {
    Screen::SetKeepPortraitColumn(true);
    Screen::SetSize(1920, 1080);
    Screen::SetReservedBottom(0.1f);  // the banner strip still counts
    const ::engine::Rect col = Screen::portraitColumn();
    EXPECT_EQ(col, ::engine::Rect(656, 0, 608, 1080));
    const ::engine::Rect safe = Screen::safeArea();
    EXPECT_EQ(safe, ::engine::Rect(656, 108, 608, 972));
    EXPECT_NEAR(canvas->scaleFactor(), 1080.0f / 1920.0f, 1e-3f) << "scaled to the column, not the wide screen";
    Step();
    // A safe-area fitted rectangle and a button anchored to its corner stay in the column.
    RectTransform* fitted = Rect("Safe", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10));
    fitted->gameObject().AddComponent<SafeArea>();
    RectTransform* corner = Rect("Corner", Vec2(0), Vec2(0), Vec2(190, 310), Vec2(260), &fitted->transform());
    Step();
    const ::engine::Rect f = fitted->screenRect();
    EXPECT_NEAR(f.x, 656, 0.5f);
    EXPECT_NEAR(f.width, 608, 0.5f);
    EXPECT_NEAR(f.y, 108, 0.5f);
    const ::engine::Rect c = corner->screenRect();
    EXPECT_NEAR(c.center().x, 656 + 190 * 1080.0f / 1920.0f, 0.5f);
    // The canvas itself still covers the whole screen (backgrounds, dimmers).
    const ::engine::Rect whole = canvasGo->GetComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(whole.width, 1920, 0.5f);
    EXPECT_NEAR(whole.height, 1080, 0.5f);

    // A screen as tall as the game or taller keeps its whole width.
    Screen::SetSize(1080, 2400);
    EXPECT_EQ(Screen::portraitColumn(), ::engine::Rect(0, 0, 1080, 2400));
    // Without the column (a window), the wide screen is all interface.
    Screen::SetKeepPortraitColumn(false);
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::portraitColumn(), ::engine::Rect(0, 0, 1920, 1080));
}

// F11 and back, as the display does it: a widget fitted to the safe area and
// anchored at its corner follows into the column and back out.
TEST_F(ViewLayout, TogglingFullScreenMovesTheInterfaceIntoTheColumnAndBack) {
    RectTransform* fitted = Rect("Safe", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10));
    fitted->gameObject().AddComponent<SafeArea>();
    RectTransform* corner = Rect("Corner", Vec2(0), Vec2(0), Vec2(190, 310), Vec2(260), &fitted->transform());
    struct Stage {
        int w, h;
        bool full;
        float safeX, safeWidth;
    };
    const Stage stages[] = {{608, 1080, false, 0, 608}, {1920, 1080, true, 656, 608}, {608, 1080, false, 0, 608}};
    for (const Stage& st : stages) {
        Screen::SetSize(st.w, st.h);
        Screen::SetKeepPortraitColumn(st.full);
        Step(2);  // the safe area refits in one frame, its children follow in the next layout pass
        const float scale = 1080.0f / 1920.0f;
        EXPECT_NEAR(fitted->screenRect().x, st.safeX, 0.5f) << st.w;
        EXPECT_NEAR(fitted->screenRect().width, st.safeWidth, 0.5f) << st.w;
        EXPECT_NEAR(corner->screenRect().center().x, st.safeX + 190 * scale, 0.5f) << st.w;
        EXPECT_NEAR(corner->screenRect().center().y, 310 * scale, 0.5f) << st.w;
    }
}

} // namespace engine::test

