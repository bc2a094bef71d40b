// Opens the window on one level, lets the built-in player play it on a fixed
// frame clock (so a moment is the same in every run) and saves screenshots at
// the given game seconds after the level starts. Used by hand to look at the
// picture: flick_look_shots --level 13 --at 4,6.5,9 --out /tmp/shots/L13
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "content/LevelBuilder.h"
#include "diag/AutoPlayer.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/render/Display.h"
#include "support/ShotProgram.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Flick look screenshots"};
    int level = 0;
    std::string at = "1";
    std::string out = "shot";
    std::string window = "540x960";
    uint64_t seed = 1;
    bool bonus = false;
    bool passive = false;
    double maxSeconds = 120;
    app.add_option("--level", level, "zero-based level counter to start at");
    app.add_flag("--bonus", bonus, "play the bonus run that follows the level instead");
    app.add_flag("--passive", passive, "nobody plays: the level starts and the enemies come");
    app.add_option("--at", at, "comma-separated game seconds after the level starts");
    app.add_option("--out", out, "file prefix; each shot is PREFIX_SECONDS.png");
    app.add_option("--window", window, "window size");
    app.add_option("--seed", seed, "random seed");
    app.add_option("--max", maxSeconds, "give up after this many game seconds");
    CLI11_PARSE(app, argc, argv);

    std::vector<double> times;
    std::stringstream list(at);
    for (std::string item; std::getline(list, item, ',');)
        if (!item.empty()) times.push_back(std::stod(item));
    std::sort(times.begin(), times.end());

    int w = 540, h = 960;
    if (!testing_support::ParseWindowSize(window, w, h)) return 2;
    if (!testing_support::OpenProgramWindow(w, h)) return 3;
    char dir[] = "/tmp/flick_look_XXXXXX";
    if (!mkdtemp(dir)) return 4;
    App::SetDataDir(dir);
    Random::InitState(seed);
    kit::VessikIntegration::SetAdMode(kit::AdMode::None);
    kit::InstallAdOverlayView(true);
    content::RegisterGameScenes();
    if (!passive) AutoPlayer::Install();
    LevelsManager::SetCurrentLevel(bonus ? level + 1 : level);
    if (bonus) GameManager::BonusLevelType = BonusLevelType::Speed;

    double startedAt = -1;
    GameManager::OnStartLevel.Add([&](int) { startedAt = Time::time(); });
    SceneManager::LoadSceneAsync("Boot");

    const double dt = 1.0 / 120;
    size_t next = 0;
    // Far from a shot the picture is not drawn, so a late moment comes quickly.
    bool drawing = true;
    for (long frame = 0; next < times.size(); ++frame) {
        const double t = startedAt >= 0 ? Time::time() - startedAt : 0;
        const bool near = startedAt < 0 || times[next] - t < 0.5;
        if (near != drawing) {
            drawing = near;
            if (near) Engine::AddSystem(&Renderer::Instance());
            else Engine::RemoveSystem(&Renderer::Instance());
        }
        // Nobody plays: a tap on the start screen, as a player would, and then hands off.
        if (passive && startedAt < 0 && frame > 0 && frame % 60 == 0) ScriptedInput::Press(Vec2(270, 300));
        if (passive && startedAt < 0 && frame > 0 && frame % 60 == 2) ScriptedInput::Release(Vec2(270, 300));
        Engine::Frame(dt);
        if (startedAt >= 0) {
            const double t = Time::time() - startedAt;
            if (t >= times[next]) {
                char name[64];
                std::snprintf(name, sizeof name, "_%05.2f.png", times[next]);
                const std::string path = out + name;
                if (testing_support::SaveScreenshot(path)) std::printf("wrote %s\n", path.c_str());
                ++next;
            }
            if (t > maxSeconds) break;
        }
        Display::Present();
        if (frame > 120 * 600) break;
    }
    Engine::Shutdown();
    Display::Close();
    return 0;
}
