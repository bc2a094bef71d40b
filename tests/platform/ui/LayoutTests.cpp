// Rect layout: anchors, pivots, offsets, canvas scaling, screen resizes, safe area.
#include "UiFixture.h"

namespace engine::test {

using Layout = UiFixture;

// Checks where interface rectangles land on the screen: the tests build them with the fixture's
// Rect() and compare screenRect(), in pixels from the bottom-left, with numbers worked out by
// hand. The fixture starts each test at 540x960, where one canvas unit is half a pixel. Rectangles
// are read straight after they are built or changed; after a screen resize or a cleared safe area,
// a frame is stepped before rectangles are read.
struct RectCase {
    const char* what;
    Vec2 aMin, aMax, pos, size, pivot;
    ::engine::Rect expected;  // screen pixels (bottom-left), at 540x960 = scale 0.5
};

TEST_F(Layout, ScreenRectFollowsAnchorsPivotAndOffsets) {
    // For the top-left case the anchor is pixel (0, 960); the offset (20, -30) halves to (10,
    // -15), so the pivot lands at (10, 945). The size halves to 50x30 and hangs below that pivot,
    // which puts the bottom-left at (10, 915). With stretched anchors the size is added to the
    // parent's: 540 - 40 = 500 wide.
    const RectCase cases[] = {
        {"centred", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100), Vec2(0.5f), {220, 455, 100, 50}},
        {"moved right and up", Vec2(0.5f), Vec2(0.5f), Vec2(100, 40), Vec2(200, 100), Vec2(0.5f), {270, 475, 100, 50}},
        {"top-left corner, pivot top-left", Vec2(0, 1), Vec2(0, 1), Vec2(20, -30), Vec2(100, 60), Vec2(0, 1),
         {10, 915, 50, 30}},
        {"bottom-right corner, pivot bottom-right", Vec2(1, 0), Vec2(1, 0), Vec2(-10, 10), Vec2(80, 80), Vec2(1, 0),
         {495, 5, 40, 40}},
        {"stretched with a 40 inset", Vec2(0), Vec2(1), Vec2(0), Vec2(-80, -80), Vec2(0.5f), {20, 20, 500, 920}},
        {"top strip", Vec2(0, 1), Vec2(1, 1), Vec2(0, -50), Vec2(0, 100), Vec2(0.5f), {0, 910, 540, 50}},
    };
    for (const RectCase& c : cases) {
        RectTransform* rt = Rect(c.what, c.aMin, c.aMax, c.pos, c.size, nullptr, c.pivot);
        const ::engine::Rect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.expected.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y, c.expected.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, c.expected.width, 0.01f) << c.what;
        EXPECT_NEAR(r.height, c.expected.height, 0.01f) << c.what;
        // The position must read back in canvas units as it was set, whatever the anchors and
        // pivot.
        EXPECT_NEAR(rt->anchoredPosition().x, c.pos.x, 1e-3f) << c.what;
        EXPECT_NEAR(rt->anchoredPosition().y, c.pos.y, 1e-3f) << c.what;
    }
}

TEST_F(Layout, NestedRectsUseTheParentsRectangleAndScale) {
    RectTransform* panel = Rect("Panel", Vec2(0.5f), Vec2(0.5f), Vec2(0, 0), Vec2(400, 400));
    panel->transform().setLocalScale(Vec3(2, 2, 1));
    RectTransform* child = Rect("Child", Vec2(1, 1), Vec2(1, 1), Vec2(-50, -50), Vec2(100, 100), &panel->transform());
    // Panel covers 400 canvas units scaled by 2 and by the canvas' 0.5: 400 px square around the centre.
    const ::engine::Rect pr = panel->screenRect();
    EXPECT_NEAR(pr.width, 400, 0.01f);
    const ::engine::Rect cr = child->screenRect();
    // 100 units times the panel's 2 and the canvas' 0.5 make 100 px. The centre sits 50 units
    // inside the corner and half the size is 50, so the two corners meet.
    EXPECT_NEAR(cr.width, 100, 0.01f);
    EXPECT_NEAR(cr.x + cr.width, pr.x + pr.width, 0.01f);  // flush with the panel's top-right corner
    EXPECT_NEAR(cr.y + cr.height, pr.y + pr.height, 0.01f);
}

TEST_F(Layout, RotationAboutZTurnsTheCorners) {
    RectTransform* rt = Rect("Rotated", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(200, 100));
    rt->transform().setLocalEulerAngles(Vec3(0, 0, 90));
    const ::engine::Rect r = rt->screenRect();
    // screenRect() bounds the turned corners, so the unturned 100x50 px become 50x100.
    EXPECT_NEAR(r.width, 50, 0.01f);
    EXPECT_NEAR(r.height, 100, 0.01f);
    // The centre is (270, 480). After the turn 45 px up lies within the half height of 50, and 45
    // px right lies beyond the half width of 25; without the turn both answers would swap.
    EXPECT_TRUE(rt->ContainsScreenPoint(Vec2(270, 480 + 45)));
    EXPECT_FALSE(rt->ContainsScreenPoint(Vec2(270 + 45, 480)));
}

TEST_F(Layout, AnchoredPositionSurvivesScreenResize) {
    RectTransform* corner = Rect("Corner", Vec2(1, 1), Vec2(1, 1), Vec2(-60, -60), Vec2(80, 80));
    RectTransform* stretched = Rect("Stretch", Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    Screen::SetSize(1080, 1920);  // scale 1
    Step();
    const ::engine::Rect r = corner->screenRect();
    // At scale 1 the 60 units are 60 px, where they were 30 before the resize.
    EXPECT_NEAR(r.center().x, 1080 - 60, 0.01f);
    EXPECT_NEAR(r.center().y, 1920 - 60, 0.01f);
    EXPECT_NEAR(corner->anchoredPosition().x, -60, 1e-3f);
    const ::engine::Rect s = stretched->screenRect();
    EXPECT_NEAR(s.width, 1080, 0.01f);
    EXPECT_NEAR(s.height, 1920, 0.01f);
}

TEST_F(Layout, SettingTheWorldPositionMovesThePivotToThatScreenPoint) {
    RectTransform* arrow = Rect("Arrow", Vec2(0), Vec2(0), Vec2(0), Vec2(60, 60));
    // World positions on this canvas are screen pixels. The anchor is the bottom-left corner, so x
    // = 100 px reads back as 100 / 0.5 = 200 units.
    arrow->transform().setPosition(Vec3(100, 700, 0));
    const ::engine::Rect r = arrow->screenRect();
    EXPECT_NEAR(r.center().x, 100, 0.01f);
    EXPECT_NEAR(r.center().y, 700, 0.01f);
    EXPECT_NEAR(arrow->anchoredPosition().x, 200, 1e-3f);  // canvas units at scale 0.5
}

struct ScaleCase {
    int w, h;
    float match, expected;
};

TEST_F(Layout, CanvasScaleMatchesWidthHeightOrBlend) {
    // Match 0 takes the width's ratio to 1080, match 1 the height's to 1920. The blend is
    // geometric: at 1080x1080 the ratios are 1 and 0.5625, and halfway is sqrt(0.5625) = 0.75, not
    // the mean 0.78125.
    const ScaleCase cases[] = {
        {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.0f, 0.5f},   {540, 960, 1.0f, 0.5f},
        {1080, 1080, 0.0f, 1.0f}, {1080, 1080, 1.0f, 0.5625f}, {1080, 1080, 0.5f, 0.75f},
    };
    for (const ScaleCase& c : cases) {
        Screen::SetSize(c.w, c.h);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(Layout, SafeAreaFitsItsRectToTheScreensSafeArea) {
    Screen::SetSafeArea(::engine::Rect(0, 40, 540, 860));
    RectTransform* rt = Rect("Safe", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10));
    rt->gameObject().AddComponent<SafeArea>();
    const ::engine::Rect r = rt->screenRect();
    // No frame has run since the component was added, yet the 10-unit square must already fill the
    // area, 40 px up from the bottom.
    EXPECT_NEAR(r.y, 40, 0.01f);
    EXPECT_NEAR(r.height, 860, 0.01f);
    EXPECT_NEAR(r.width, 540, 0.01f);
    // A change of the safe area is picked up on the next frame.
    Screen::ClearSafeArea();
    Step();
    EXPECT_NEAR(rt->screenRect().height, 960, 0.01f);
}

} // namespace engine::test
