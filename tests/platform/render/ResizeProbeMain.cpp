// Resizes a real window through a table of shapes and prints, for each, the
// view the game draws in, the safe area and canvas scale of the interface,
// the colours at the view's centre and in a bar, and where presses land: a
// press in the view clicks the button that covers the safe area, one on a
// bar reaches nothing. The anti-aliased scene target is on, so a resize
// also remakes it. Run under Xvfb by the window tests, which check the lines.
#include <SDL2/SDL.h>

#include <cstdio>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Viewport.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "support/Window.h"

using namespace engine;

namespace {

int clicks = 0;
int presses = 0;

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Engine::Frame(1.0 / 60);
        if (Input::GetMouseButtonDown(0)) ++presses;
        Display::Present();
    }
}

// A click at a window position (SDL's: points, top-left origin).
void Click(int x, int y) {
    SDL_Window* w = SDL_GL_GetCurrentWindow();
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(w);
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        Frames(2);
    }
}

// The colour at a window pixel (top-left origin), as "r,g,b".
void PrintPixel(const char* what, const std::vector<uint8_t>& px, int w, int h, int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        std::printf(" %s=none", what);
        return;
    }
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    std::printf(" %s=%d,%d,%d", what, p[0], p[1], p[2]);
}

void Report(const char* label) {
    Frames(3);
    const ViewRect v = WindowView::rect();
    const Rect safe = Screen::safeArea();
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    Renderer::ReadPixels(px, w, h);
    std::printf("%s window=%dx%d view=%d,%d,%dx%d screen=%dx%d safe=%g,%g,%gx%g scale=%g full=%d samples=%d", label,
                WindowView::windowWidth(), WindowView::windowHeight(), v.x, v.y, v.width, v.height, Screen::width(),
                Screen::height(), safe.x, safe.y, safe.width, safe.height, Canvas::RootCanvases()[0]->scaleFactor(),
                Screen::fullScreen() ? 1 : 0, Renderer::LastFrameStats().samples);
    // Pixel rows count from the top in the read-back image.
    const int cx = v.x + v.width / 2, cy = h - 1 - (v.y + v.height / 2);
    PrintPixel("centre", px, w, h, cx, cy);
    PrintPixel("bar", px, w, h, v.x > 1 ? v.x / 2 : cx, v.y > 1 ? h - 1 - v.y / 2 : (v.x > 1 ? cy : -1));
    PrintPixel("side", px, w, h, 2, cy);  // the window's left edge: a bar, or the world beside the interface
    // Presses: one at the view's centre, one in a bar (when there is one).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &ww, &wh);
    const float sx = float(ww) / float(w), sy = float(wh) / float(h);
    clicks = presses = 0;
    Click(int(cx * sx), int(cy * sy));
    const Vec2 at = Input::mousePosition();
    std::printf(" insideClicks=%d insidePresses=%d pointer=%g,%g", clicks, presses, at.x, at.y);
    clicks = presses = 0;
    if (v.x > 1) Click(int(v.x / 2 * sx), int(cy * sy));
    else if (v.y > 1) Click(int(cx * sx), int((h - 1 - v.y / 2) * sy));
    else presses = clicks = -1;
    std::printf(" barClicks=%d barPresses=%d\n", clicks, presses);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (!testing_support::OpenProgramWindow()) return 3;
    Renderer::SetAntiAliasing(4);

    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Colors::white;

    // The interface: a canvas and, in its safe area, a red button covering it.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* safe = GameObject::Create("SafeArea", &canvasObject->transform());
    safe->AddComponent<SafeArea>();
    GameObject* buttonObject = GameObject::Create("Button", &safe->transform());
    RectTransform& rt = EnsureRectTransform(*buttonObject);
    rt.setAnchors(Vec2(0), Vec2(1));
    rt.setSizeDelta(Vec2(0));
    Image* image = buttonObject->AddComponent<Image>();
    image->setColor(Colors::red);
    Button* button = buttonObject->AddComponent<Button>();
    button->onClick.Add([] { ++clicks; });

    Report("open");
    // Each argument is a size WxH, or "full" to toggle full screen.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        int w = 0, h = 0;
        if (a == "full") Display::ToggleFullscreen();
        else if (std::sscanf(a.c_str(), "%dx%d", &w, &h) == 2) Display::ResizeWindow(w, h);
        Report(a.c_str());
    }
    Engine::Shutdown();
    Display::Close();
    return 0;
}
