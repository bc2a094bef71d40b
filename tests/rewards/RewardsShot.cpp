// Opens the reward screens in the game's window over a real level and saves a
// frame, to look at them as a player sees them:
//   flick_rewards_shot --state roll --seconds 1.2 --screenshot /tmp/roll.png
// States: roll (the reel; --seconds after the roll button, or before it with
// a negative value), stopped (the won card, --seconds after the stop), taken
// (after the get button), roulette (--seconds after the middle card was
// turned; a negative value shows the cards face down). Frames run on a fixed clock.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include "content/LevelBuilder.h"
#include "combat/EnemyZone.h"
#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "ui/GameOverPanel.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "rewards/RewardRandom.h"
#include "rewards/RewardRollPanel.h"
#include "rewards/RewardRoulettePanel.h"
#include "save/SaveLoadDataManager.h"
#include "shop/TestSkinPanel.h"
#include "ui/StartLevelPanel.h"
#include "support/ShotProgram.h"

using namespace engine;

using namespace testing_support;

namespace {
bool RunUntil(const std::function<bool()>& done, double maxSeconds) { return RunFramesUntil(done, maxSeconds); }
void RunFor(double seconds) { RunFramesFor(seconds); }
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Flick reward screens screenshot"};
    std::string state = "roll", screenshot, window = "540x960";
    int level = 3;
    unsigned seed = 1;
    float seconds = 1.0f;
    app.add_option("--state", state, "roll, stopped, taken or roulette")
        ->check(CLI::IsMember({"roll", "stopped", "taken", "roulette"}));
    app.add_option("--level", level, "zero-based level index played (winning 3 leads to the skin level 4)");
    app.add_option("--seed", seed, "seed of the reward draws");
    app.add_option("--seconds", seconds, "seconds after the state was reached");
    app.add_option("--screenshot", screenshot, "write the frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (!ParseWindowSize(window, w, h)) return 2;
    const auto dataDir = FreshDataDir("flick_rewards_shot_" + std::to_string(getpid()));
    App::SetDataDir(dataDir);
    if (!OpenProgramWindow(w, h)) return 3;
    if (auto store = SqlitePrefsStore::Open(dataDir)) Prefs::Set(std::move(store));
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, level);
    RewardRandom::InitState(seed);
    kit::VessikIntegration::SetAdMode(kit::AdMode::Instant);
    BootGame(true);

    int status = 0;
    if (!RunUntil([] { return StartLevelPanel::Instance() && StartLevelPanel::Instance()->IsShown(); }, 10)) status = 6;
    if (status == 0) {
        RunFor(0.6);
        if (TestSkinPanel* t = TestSkinPanel::Instance(); t && t->IsOpen()) t->ThanksButton();
        // TAP TO PLAY, low on the screen: the level starts and the start screen goes.
        TapAt(Vec2(Screen::width() * 0.5f, Screen::height() * 0.22f));
        RunUntil([] { return GameManager::IsGameStarted; }, 5);
        RunFor(0.2);
        if (state == "roulette") {
            PauseManager::Pause();  // the roulette runs on real time over a still level
            RewardRoulettePanel::ShowPanel(nullptr);
            RewardRoulettePanel* p = RewardRoulettePanel::Instance();
            RunFor(0.7);
            if (p && seconds >= 0) p->Item(1)->OpenButtonWidget()->onClick.Invoke();
        } else {
            // Won at the first zone (its enemies cleared, so nothing attacks behind
            // the screens): the end screen, then its continue hands over to the roll.
            RunUntil([] { return EnemyZone::GetCurrentZone() && EnemyZone::GetCurrentZone()->IsActivated(); }, 30);
            if (EnemyZone* z = EnemyZone::GetCurrentZone()) z->KillAll();
            RunFor(0.5);
            GameManager::FinishLevel();
            RunUntil([] { return GameOverPanel::Instance() && GameOverPanel::Instance()->IsOpen(); }, 10);
            RunFor(1.5);
            if (GameOverPanel* g = GameOverPanel::Instance()) g->TapButton()->onClick.Invoke();
            RewardRollPanel* p = RewardRollPanel::Instance();
            if (!p || !p->IsOpen()) status = 7;
            RunFor(0.7);
            if (p && (state != "roll" || seconds >= 0)) p->RollButton();
            if (p && state != "roll") RunUntil([p] { return !p->Rolling(); }, 5);
            if (p && state == "taken") {
                RunFor(0.6);
                p->GetButton();
            }
        }
    }
    if (status == 0) RunFor(seconds < 0 ? 0 : seconds);
    Engine::Frame(kShotStep);
    if (!screenshot.empty() && !SaveScreenshot(screenshot)) status = 5;
    Display::Present();
    Engine::Shutdown();
    Display::Close();
    std::filesystem::remove_all(dataDir);
    return status;
}
