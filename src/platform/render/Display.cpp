#include "platform/render/Display.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/core/Viewport.h"
#include "platform/core/World.h"
#include "platform/render/Lighting.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool gles = false;
bool paused = false;
std::chrono::steady_clock::time_point lastFrame;
bool lastFrameSet = false;

std::function<void(bool)> pauseObserver;
bool windowPausesApp = true;

void SetPaused(bool on) {
    if (paused == on || !windowPausesApp) return;
    paused = on;
    if (pauseObserver) pauseObserver(on);
    App::OnApplicationPause.Invoke(on);
    World::Get().BroadcastApplicationPause(on);
}

// The game's view follows the window: letterboxed to 9:16 in a window,
// filling the screen in full screen (the interface then keeps to its
// portrait column). A minimised window (no pixels) keeps the last view, so
// the layout does not collapse while nobody sees it.
void SyncScreenSize() {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    Screen::SetFullScreenFlag(full);
    const ViewRect view = FitView(w, h, full ? ViewFit::Fill : ViewFit::Letterbox);
    if (view.empty()) return;
    WindowView::Set(view, w, h);
    Screen::SetSize(view.width, view.height);
    Screen::SetKeepPortraitColumn(full);
}

// Window events are watched as they are queued, so they are handled whoever
// polls the queue (the input system does, every frame).
int WatchEvents(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_QUIT: App::Quit(); break;
    case SDL_KEYDOWN:
        if (e->key.keysym.sym == SDLK_F11 && !e->key.repeat) Display::ToggleFullscreen();
        break;
    case SDL_WINDOWEVENT:
        switch (e->window.event) {
        case SDL_WINDOWEVENT_CLOSE: App::Quit(); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: SyncScreenSize(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetPaused(false); break;
        default: break;
        }
        break;
    default: break;
    }
    return 0;
}

bool TryContext(bool es, int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    if (samples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    }
    context = SDL_GL_CreateContext(window);
    if (!context) return false;
    gles = es;
    return true;
}

} // namespace

void Display::SetWindowSize(int w, int h) {
    if (w > 0 && h > 0) {
        reqW = w, reqH = h;
        if (!window) Screen::SetSize(w, h);
    }
}

namespace {
// Breaks a long message at spaces into lines of about width characters: a
// dialog is as wide as its longest line and would run off a phone's screen.
std::string WrapLines(const std::string& text, size_t width) {
    std::string out;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n') lineStart = out.size();
        if (text[i] == ' ' && out.size() - lineStart >= width) {
            out.back() = '\n';
            lineStart = out.size();
        }
    }
    return out;
}
} // namespace

bool Display::ShowErrorDialog(const std::string& title, const std::string& message) {
    const std::string text = WrapLines(message, 48);
    // The game is over: its window goes, so nothing can cover the dialog.
    if (window) SDL_HideWindow(window);
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool Display::IsOpen() { return window && context; }
bool Display::IsGLES() { return gles; }

std::string Display::GLDescription() {
    if (!IsOpen()) return "no context";
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(v ? v : "?") + " / " + (r ? r : "?");
}

bool Display::Open(int w, int h, std::string* error) {
    if (IsOpen()) return true;
    if (w <= 0 || h <= 0) w = reqW, h = reqH;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        if (context) SDL_GL_DeleteContext(context), context = nullptr;
        if (window) SDL_DestroyWindow(window), window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    };
    // With no session bus, opening video makes D-Bus launch one by forking,
    // while the start-up workers (glyphs, sounds) may hold the allocator's
    // lock: the forked child can then wait on it for ever. A session that has
    // a bus is untouched; without one there is nothing to launch.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("no display available: ") + SDL_GetError());
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    window = SDL_CreateWindow("Flick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) return fail(std::string("cannot create a window: ") + SDL_GetError());
    // The renderer multisamples into its own target (switchable at run
    // time), so the window itself needs no samples.
    const int samples = 0;
    if (!TryContext(true, samples) && !TryContext(false, samples) && !(samples > 0 && (TryContext(true, 0) || TryContext(false, 0))))
        return fail(std::string("no OpenGL ES 3.0 or GL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(0);
    SDL_AddEventWatch(WatchEvents, nullptr);
    SyncScreenSize();
    App::SetHeadless(false);
    paused = false;
    lastFrameSet = false;
    FLICK_LOG("Display: " << w << "x" << h << " " << GLDescription());
    return true;
}

void Display::Close() {
    if (!window) return;
    Renderer::ContextLost();
    SDL_DelEventWatch(WatchEvents, nullptr);
    if (context) SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    WindowView::Set(ViewRect{}, 0, 0);
    Screen::SetKeepPortraitColumn(false);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::Present() {
    if (!IsOpen()) return;
    // A frame that would pop (a scene's very first, before its objects have
    // run) stays off screen: the window keeps showing the last one.
    if (!Renderer::PresentHeld()) SDL_GL_SwapWindow(window);
    // Keeps the window responsive (close, resize) even in a loop that reads
    // no input; queued events stay for the input system.
    SDL_PumpEvents();
}

double Display::PaceFrame() {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    if (!lastFrameSet) {
        lastFrame = now;
        lastFrameSet = true;
        return 1.0 / std::max(1, Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60);
    }
    const int fps = Time::targetFrameRate();
    if (fps > 0) {
        const auto target = lastFrame + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // Sleep most of the wait, spin the last bit (sleep granularity is coarse).
        while (now < target) {
            const auto left = target - now;
            if (left > std::chrono::milliseconds(2)) std::this_thread::sleep_for(left - std::chrono::milliseconds(1));
            else std::this_thread::yield();
            now = clock::now();
        }
    }
    const double dt = std::chrono::duration<double>(now - lastFrame).count();
    lastFrame = now;
    return dt;
}

void Display::ToggleFullscreen() {
    if (!window) return;
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SyncScreenSize();
}

void Display::ResizeWindow(int w, int h) {
    if (!window || w <= 0 || h <= 0) return;
    SDL_SetWindowSize(window, w, h);
    SDL_PumpEvents();
    SyncScreenSize();
}

void Display::SetTitle(const std::string& title) {
    if (window) SDL_SetWindowTitle(window, title.c_str());
}

void Display::SetPauseObserver(std::function<void(bool)> observer) { pauseObserver = std::move(observer); }
void Display::SetWindowPausesApp(bool on) { windowPausesApp = on; }

} // namespace engine
