#pragma once
// The screen as the game sees it: size in pixels and the safe area (the part
// not covered by notches or rounded corners; the whole window on a desktop).
// With a window open the display keeps it current; headless runs use a
// virtual size (540x960 unless set, e.g. by --window).
//
// A strip along the bottom can be reserved (the advertising banner): the
// safe area then starts above it and screen cameras draw above it, so the
// banner never covers the first-person hand or a button.
//
// The screen is the game's view: in a window of another shape it is the 9:16
// part the window shows (see platform/core/Viewport.h). When the view fills a
// wider screen (full screen on a landscape display) the world is drawn across
// all of it, while the interface keeps to the centred portrait column: the
// safe area lies inside the column and canvases scale to it, so the buttons
// stay where a portrait layout puts them and keep their size.
#include "platform/render/Color.h"

namespace engine {

class Screen {
public:
    static int width() { return w; }
    static int height() { return h; }
    static Rect safeArea();
    // Height of the reserved bottom strip, as a fraction of the screen's (0 = none).
    static float reservedBottom() { return reserved; }
    static void SetReservedBottom(float fraction);
    static bool fullScreen() { return full; }
    // The part of the screen the interface is laid out in: the centred 9:16
    // column while the portrait column is kept and the screen is wider than
    // that, else the whole screen.
    static Rect portraitColumn();
    static void SetKeepPortraitColumn(bool on) { keepColumn = on; }
    static float dpi() { return 160.0f; }

    // Set by the display on open and on resize, or by the command line for headless runs.
    static void SetSize(int width, int height);
    // Overrides the safe area (tests, phones); cleared by ClearSafeArea.
    static void SetSafeArea(const Rect& r) { safe = r, hasSafeArea = true; }
    static void ClearSafeArea() { hasSafeArea = false; }
    static void SetFullScreenFlag(bool on) { full = on; }
    static void ResetForTests();

    static constexpr int defaultWidth = 540;
    static constexpr int defaultHeight = 960;

private:
    static inline int w = defaultWidth;
    static inline int h = defaultHeight;
    static inline Rect safe;
    static inline bool hasSafeArea = false;
    static inline bool full = false;
    static inline float reserved = 0;
    static inline bool keepColumn = false;
};

} // namespace engine
