#pragma once
// The game's window: an SDL window with an OpenGL ES 3.0 context (desktop GL
// 3.3 core when ES is not available), portrait 540x960 by default,
// resizable, F11 for full screen, no vsync (the frame clock caps the rate).
// Closing the window asks the app to quit; minimising it or losing focus
// raises the app's pause notification, restoring raises the resume.
//
// The main loop, with a window:
//   Display::SetWindowSize(w, h);               // from --window WxH (optional)
//   std::string error;
//   if (!Display::Open(0, 0, &error)) { print error; fall back or exit }
//   register InputSystem, UISystem, Renderer with Engine::AddSystem
//   while (!App::QuitRequested()) {
//       Engine::Frame(Display::PaceFrame());
//       Display::Present();
//   }
//   Display::Close();
#include <functional>
#include <string>

namespace engine {

class Display {
public:
    // Window size to open with (and the virtual screen size when headless).
    static void SetWindowSize(int width, int height);
    static int requestedWidth() { return reqW; }
    static int requestedHeight() { return reqH; }

    // Opens the window; width/height <= 0 use the size set above. Returns
    // false with a one-line reason when there is no display or no usable GL.
    static bool Open(int width, int height, std::string* error);
    static bool IsOpen();
    static void Close();
    // Shows the frame just drawn.
    static void Present();
    // Waits so that frames come no faster than Time::targetFrameRate()
    // (<= 0: no cap) and returns the real seconds since the previous call.
    static double PaceFrame();
    static void ToggleFullscreen();
    // Resizes the open window (as a player dragging its edge would); the view
    // follows at once.
    static void ResizeWindow(int width, int height);
    static void SetTitle(const std::string& title);
    // Hides the window and shows a message in a modal error dialog, waiting
    // until the player closes it. Returns false when no dialog could be shown
    // (for example, no display).
    static bool ShowErrorDialog(const std::string& title, const std::string& message);

    // What a recording of the run needs of the window's pauses: the observer
    // hears each pause/resume the window raises, and a replay (which raises
    // the recorded ones itself) switches the window's own off.
    static void SetPauseObserver(std::function<void(bool)> observer);
    static void SetWindowPausesApp(bool on);

    // What the context turned out to be (for logs and tests).
    static bool IsGLES();
    static std::string GLDescription();

private:
    static inline int reqW = 540;
    static inline int reqH = 960;
};

} // namespace engine
