#pragma once
// What the screenshot programs share: their --window option, the fixed clock
// their frames run on, the game booted in their window, taps, the frames they
// save and the widget rectangles they print for the windowed tests. The
// window itself opens with OpenProgramWindow (support/Window.h).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "combat/EnemyZone.h"
#include "content/LevelBuilder.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "support/Window.h"

namespace testing_support {

// The step of the programs' fixed clock: frames run as fast as they can be
// drawn, so a number of seconds picks the same moment on every run.
inline constexpr double kShotStep = 1.0 / 60.0;

// Reads a --window value "WxH"; says what is wrong on standard error (the
// program then exits with status 2).
inline bool ParseWindowSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    if (std::sscanf(text.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "bad --window %s (expected WxH)\n", text.c_str());
        return false;
    }
    width = w;
    height = h;
    return true;
}

// A fresh folder for a program's store, under the system's temporary folder
// (emptied first; the program removes it when it ends).
inline std::filesystem::path FreshDataDir(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    return dir;
}

// Boots the whole game in the window, as the game does at start: its scenes
// registered and the boot scene loading (frames then run it). With
// adOverlay, the local kit's advertisement view goes over the screens and
// closes its advertisements by itself.
inline void BootGame(bool adOverlay) {
    if (adOverlay) kit::InstallAdOverlayView(true);
    content::RegisterGameScenes();
    engine::SceneManager::LoadSceneAsync("Boot");
}

// One frame on the fixed clock, drawn and shown.
inline void ShotFrame(double dt = kShotStep) {
    engine::Engine::Frame(dt);
    engine::Display::Present();
}

// Runs frames until done() holds; false when it still does not after
// maxSeconds, or the window was closed first.
inline bool RunFramesUntil(const std::function<bool()>& done, double maxSeconds, double dt = kShotStep) {
    for (double t = 0; t < maxSeconds && !engine::App::QuitRequested(); t += dt) {
        if (done()) return true;
        ShotFrame(dt);
    }
    return done();
}

// Runs frames for this many seconds of the fixed clock.
inline void RunFramesFor(double seconds, double dt = kShotStep) {
    RunFramesUntil([] { return false; }, seconds, dt);
}

// Runs this many frames.
inline void RunFrames(int n) {
    for (int i = 0; i < n; ++i) ShotFrame();
}

// Runs frames until the level's first zone has woken (its stop reached), at
// most maxFrames.
inline void RunUntilFirstZoneWakes(int maxFrames = 1200) {
    for (int i = 0; i < maxFrames; ++i) {
        ShotFrame();
        const auto zones = EnemyZone::GetZones();
        if (!zones.empty() && zones[0]->IsActivated()) return;
    }
}

// A quick tap at a screen point (pixels, origin bottom-left): pressed on the
// next frame, released two frames later.
inline void TapAt(engine::Vec2 at) {
    engine::ScriptedInput::Press(at, engine::Time::frameCount() + 1);
    engine::ScriptedInput::Release(at, engine::Time::frameCount() + 3);
}

// Where the combat programs press for a flick: the middle of the screen,
// a little below the centre.
inline engine::Vec2 FlickPoint() {
    return engine::Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.45f);
}

// Writes the frame last drawn to a PNG; says what went wrong on standard error.
inline bool SaveScreenshot(const std::string& path) {
    std::string error;
    if (engine::Renderer::Screenshot(path, &error)) return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

// Saves the frame as dir/name.png and says so on standard output.
inline void SaveNamedShot(const std::string& dir, const std::string& name) {
    const std::string path = dir + "/" + name + ".png";
    if (SaveScreenshot(path)) std::printf("wrote %s\n", path.c_str());
}

// Prints a widget's rectangle on the screen ("name x y width height", pixels,
// origin bottom-left) for the windowed tests to read.
inline void PrintScreenRect(const char* name, engine::RectTransform* rt) {
    if (!rt) return;
    rt->SyncChain();
    const engine::Rect r = rt->screenRect();
    std::printf("%s %d %d %d %d\n", name, int(r.x), int(r.y), int(r.width), int(r.height));
}
inline void PrintScreenRect(const char* name, const engine::Component* widget) {
    if (widget) PrintScreenRect(name, widget->GetComponent<engine::RectTransform>());
}
inline void PrintScreenRect(const char* name, const engine::GameObject* go) {
    if (go) PrintScreenRect(name, go->GetComponent<engine::RectTransform>());
}

} // namespace testing_support
