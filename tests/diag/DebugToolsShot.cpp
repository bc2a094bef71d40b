// Opens the game in a window with the debug controls, clicks the corner
// button of the performance test as a developer would, types a level number
// into the jump field and saves a frame. Used by the windowed test and to
// look at the window by hand:
//   flick_debug_tools_shot --screenshot /tmp/perf.png [--window 540x960] [--closed]
// Prints where the window's widgets are (screen pixels, origin bottom-left).
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "content/LevelBuilder.h"
#include "diag/DebugControls.h"
#include "diag/PerformenceTest.h"
#include "flow/GameManager.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "support/ShotProgram.h"

using namespace engine;

using namespace testing_support;

namespace {

void Frames(int n) { RunFrames(n); }

Vec2 Centre(const GameObject* go) {
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rt) return Vec2(-1);
    const Rect r = rt->screenRect();
    return Vec2(r.x + r.width / 2, r.y + r.height / 2);
}

void Click(Vec2 at) {
    ScriptedInput::Press(at);
    Frames(2);
    ScriptedInput::Release(at);
    Frames(2);
}

void Print(const char* what, const GameObject* go) { PrintScreenRect(what, go); }

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Flick performance-test window screenshot"};
    std::string screenshot, window = "540x960", typed = "12";
    bool closed = false;
    app.add_option("--screenshot", screenshot, "write the frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    app.add_option("--type", typed, "text typed into the jump field");
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "folder for the run's store (a fresh one by default)");
    app.add_flag("--closed", closed, "leave the window closed (the play view with the tools' buttons)");
    bool afterLevel = false;
    app.add_flag("--after-level", afterLevel, "finish a level with the next-level button first");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (!ParseWindowSize(window, w, h)) return 2;
    if (dataDir.empty()) dataDir = FreshDataDir("flick_debug_tools_shot").string();
    App::SetDataDir(dataDir);
    if (!OpenProgramWindow(w, h)) return 3;
    kit::VessikIntegration::SetAdMode(kit::AdMode::None);  // no interstitial between the levels
    DebugControls::SetEnabled(true);
    BootGame(false);
    Frames(30);

    if (afterLevel) {
        // Tap to play, wait a few seconds of samples, then the next-level button.
        Click(Vec2(w / 2.0f, h / 2.0f));
        Frames(4 * 60);
        Click(Centre(GameObject::Find("DebugNextLevelButton")));
        Frames(30);
    }
    // The developer's click on the corner button also taps the start screen.
    GameObject* perf = GameObject::Find("PerfButton");
    if (!perf) {
        std::fprintf(stderr, "no performance-test button in the level\n");
        return 4;
    }
    Click(Centre(perf));
    if (closed) {
        Frames(30);
        Click(Centre(GameObject::Find("Close")));  // the window's close button
    } else if (auto* test = FindObjectOfType<PerformenceTest>()) {
        if (InputField* field = test->level.Get()) {
            Click(Centre(&field->gameObject()));
            ScriptedInput::Text(typed);
            Frames(2);
            EventSystem::SetSelectedGameObject(nullptr);
        }
    }
    Frames(44);
    Engine::Frame(kShotStep);
    Print("perfbutton", perf);
    Print("panel", GameObject::Find("Panel"));
    Print("nextlevel", GameObject::Find("DebugNextLevelButton"));
    if (auto* test = FindObjectOfType<PerformenceTest>()) {
        std::printf("scene %s result %d\n", SceneManager::GetActiveScene() ? SceneManager::GetActiveScene()->name().c_str() : "-",
                    GameManager::GetLevelResult() ? 1 : 0);
        std::printf("open %d\n", test->container && test->container->activeSelf() ? 1 : 0);
        if (InputField* field = test->level.Get()) std::printf("typed %s\n", field->text().c_str());
    }
    int status = 0;
    if (!screenshot.empty() && !SaveScreenshot(screenshot)) status = 5;
    Engine::Shutdown();
    Display::Close();
    return status;
}
