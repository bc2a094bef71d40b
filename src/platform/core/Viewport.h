#pragma once
// Where the game's portrait view sits in a window. The game is laid out for a
// 9:16 portrait screen; a desktop window can take any shape, so the view is
// the largest 9:16 rectangle centred in it with black bars beside or above it
// (letterbox), or the whole window when it is asked to fill (full screen).
// Window positions here are drawable pixels with a bottom-left origin, like
// the rest of the engine's screen positions.
#include "platform/core/Math.h"
#include "platform/core/ResetRegistry.h"

namespace engine {

struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const ViewRect&) const = default;
};

enum class ViewFit { Letterbox, Fill };

// The shape the game is made for.
inline constexpr int kViewAspectWidth = 9;
inline constexpr int kViewAspectHeight = 16;

// The view in a window of windowWidth x windowHeight pixels. An empty window
// (minimised, or not shown yet) gives an empty view; any other gives at least
// one pixel.
ViewRect FitView(int windowWidth, int windowHeight, ViewFit fit);

// A window point in view coordinates. False when the point lies outside the
// view (on a bar): such a press reaches nothing in the game.
bool WindowToView(const ViewRect& view, Vec2 windowPoint, Vec2* viewPoint);

// The view as the window shows it now, kept by the display on open and on
// every resize; empty while there is no window (headless runs).
class WindowView {
public:
    static const ViewRect& rect() { return view; }
    static int windowWidth() { return winW; }
    static int windowHeight() { return winH; }
    static void Set(const ViewRect& r, int windowW, int windowH) { view = r, winW = windowW, winH = windowH; }
    static void ResetForTests() { Set(ViewRect{}, 0, 0); }

private:
    static inline ViewRect view;
    static inline int winW = 0;
    static inline int winH = 0;
};
inline const bool windowViewReset = ResetRegistry::Add(&WindowView::ResetForTests);

} // namespace engine
