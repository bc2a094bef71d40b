// Opens the game's window on a real level and saves a frame of one of its
// screens, to look at them as a player sees them:
//   flick_screens_shot --state revive --level 4 --seconds 2 --screenshot /tmp/revive.png
// States: start (the start screen), play (the HUD while the built-in player
// plays), completed, failed, revive (the countdown); the start screen's
// windows: gift (the daily gift of day --gift), unwrap (its claim playing),
// skin (the free-gift skin screen after a skin gift), quests (the quest panel
// with a quest to claim), rate (the rate prompt), settings (the settings
// panel), pausesettings (the settings opened from the pause overlay) and
// pause (the overlay). The level is put in the
// store before boot; the player's death and the level's end are driven
// through the game's own operations. Frames run on a fixed clock.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/ComboManager.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "content/LevelBuilder.h"
#include "diag/AutoPlayer.h"
#include "flow/GameManager.h"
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
#include "platform/core/Viewport.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "save/SaveLoadDataManager.h"
#include "retention/RetentionWindow.h"
#include "retention/QuestManager.h"
#include "retention/QuestPanel.h"
#include "retention/RateGamePanel.h"
#include "audio/SettingsPanel.h"
#include "shop/SkinRewardPanel.h"
#include "ui/PauseOverlay.h"
#include "platform/time/WallDate.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/Widgets.h"
#include "ui/GameOverPanel.h"
#include "ui/LevelProgressPanel.h"
#include "shop/TestSkinPanel.h"
#include "skills/GetSkillPanel.h"
#include "ui/PauseOverlay.h"
#include "ui/StartLevelPanel.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {
constexpr double kStep = 1.0 / 60.0;

// Runs frames until done() holds (false after maxSeconds).
bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds && !App::QuitRequested(); t += kStep) {
        if (done()) return true;
        Engine::Frame(kStep);
        Display::Present();
    }
    return done();
}
void RunFor(double seconds) {
    RunUntil([] { return false; }, seconds);
}
// Prints a widget's screen rectangle (pixels, origin bottom-left) for the window test.
void PrintRect(const char* name, Component* w) {
    if (!w) return;
    RectTransform* rt = w->GetComponent<RectTransform>();
    if (!rt) return;
    rt->SyncChain();
    const Rect r = rt->screenRect();
    std::printf("%s %d %d %d %d\n", name, int(r.x), int(r.y), int(r.width), int(r.height));
}
void TapCentre() {
    // At TAP TO PLAY, low on the screen: the upgrade cards sit across the middle.
    StartLevelPanel* start = StartLevelPanel::Instance();
    const Vec2 at = start && start->TapText() ? ui::ScreenCentre(start->TapText())
                                              : Vec2(Screen::width() * 0.5f, Screen::height() * 0.15f);
    ScriptedInput::Press(at, Time::frameCount() + 1);
    ScriptedInput::Release(at, Time::frameCount() + 3);
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Flick screens screenshot"};
    std::string state = "start", screenshot, window = "540x960";
    int level = 0;
    float seconds = 1.0f;
    int giftDay = 1;
    app.add_option("--state", state, "start, skilloffer, play, paused, completed, failed, revive, gift, unwrap, "
                                     "skin, quests, rate, settings, pausesettings or pause")
        ->check(CLI::IsMember({"start", "skilloffer", "play", "paused", "completed", "failed", "revive", "gift",
                               "unwrap", "skin", "quests", "rate", "settings", "pausesettings", "pause"}));
    app.add_option("--gift", giftDay, "with gift, unwrap, skin: the day of the gift on offer (1 to 3)");
    app.add_option("--level", level, "zero-based level index to play");
    app.add_option("--seconds", seconds, "seconds after the state was reached");
    app.add_option("--screenshot", screenshot, "write the frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    bool fill = false;
    app.add_flag("--fill", fill, "lay the window out as full screen does (the view fills it)");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (std::sscanf(window.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "bad --window %s (expected WxH)\n", window.c_str());
        return 2;
    }
    const auto dataDir = std::filesystem::temp_directory_path() / ("flick_screens_shot_" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    App::SetResourceDir(FLICK_RESOURCE_DIR);
    App::SetAssetDir(FLICK_ASSET_DIR);
    App::SetDataDir(dataDir);
    Display::SetWindowSize(w, h);
    std::string error;
    if (!Display::Open(0, 0, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    if (auto store = SqlitePrefsStore::Open(dataDir)) Prefs::Set(std::move(store));
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, level);
    const bool giftState = state == "gift" || state == "unwrap" || state == "skin";
    // A player who has had today's daily gift, so the screens show without it
    // over them; or one back after a day, with the gift of giftDay on offer.
    const int today = WallDate::Today().day;
    Save::SaveLoadDataManager::Save(RetentionSave::SaveKey,
                                    giftState ? RetentionSave{giftDay - 1, today == 1 ? 2 : today - 1}
                                              : RetentionSave{1, today});
    if (state == "quests") Save::SaveLoadDataManager::Save(QuestSave::SaveKey, QuestSave{0, 5});
    // The revive offer needs a rewarded advertisement that is ready; the plain failure needs none.
    kit::VessikIntegration::SetAdMode(state == "failed" ? kit::AdMode::None : kit::AdMode::Instant);
    Engine::AddSystem(&InputSystem::Instance());
    Engine::AddSystem(&UISystem::Instance());
    Engine::AddSystem(&Renderer::Instance());
    kit::InstallAdOverlayView(true);
    content::RegisterGameScenes();
    SceneManager::LoadSceneAsync("Boot");

    int status = 0;
    auto startShown = [] {
        StartLevelPanel* s = StartLevelPanel::Instance();
        return s && s->IsShown();
    };
    if (!RunUntil(startShown, 10)) status = 6;
    if (fill) {
        // What the display does when F11 puts the window in full screen
        // (Xvfb has no window manager to make a real one): the view fills
        // the window, the interface keeps to the portrait column.
        WindowView::Set(FitView(w, h, ViewFit::Fill), w, h);
        Screen::SetSize(w, h);
        Screen::SetKeepPortraitColumn(true);
    }
    if (state == "skilloffer" && status == 0) {
        // The skill offer (nothing in the level flow opens it yet) over the start screen.
        if (GetSkillPanel* g = GetSkillPanel::Instance()) g->ShowPanel(nullptr, false);
    }
    const bool windowState = giftState || state == "quests" || state == "rate" || state == "settings" ||
                             state == "pausesettings" || state == "pause";
    if (windowState && status == 0) {
        RunFor(0.6);
        if (state == "unwrap" || state == "skin") {
            if (RetentionWindow* w = RetentionWindow::Instance()) w->OnClaimButton();
            if (state == "skin") RunUntil([] { return SkinRewardPanel::Instance() && SkinRewardPanel::Instance()->IsOpen(); }, 10);
        } else if (state == "quests") {
            if (QuestButton* q = QuestButton::Instance()) q->QuestButtonClick();
        } else if (state == "rate") {
            if (RateGamePanel* r = RateGamePanel::Instance()) r->ShowPanel(nullptr);
        } else if (state == "settings") {
            if (SettingsPanel* sp = SettingsPanel::Instance()) sp->OnMainButton();
        } else if (state == "pausesettings" || state == "pause") {
            TapCentre();
            RunUntil([] { return GameManager::IsGameStarted; }, 5);
            RunFor(1.5);
            if (PauseOverlay* o = PauseOverlay::Instance()) {
                o->Open();
                RunFor(0.3);
                if (state == "pausesettings") o->SettingsButton()->onClick.Invoke();
            }
        }
    } else if (state != "start" && state != "skilloffer" && status == 0) {
        RunFor(0.6);
        // An event level's start screen offers a trial hand first: declined.
        if (TestSkinPanel* t = TestSkinPanel::Instance(); t && t->IsOpen()) t->ThanksButton();
        if (state == "play") AutoPlayer::Install();
        else TapCentre();
        RunUntil([] { return GameManager::IsGameStarted; }, 5);
        if (state == "play") {
            RunFor(0);
        } else if (state == "paused") {
            // As Esc does in the window: the overlay over the level in play.
            RunFor(1.0);
            if (PauseOverlay* p = PauseOverlay::Instance()) p->Open();
        } else if (state == "completed") {
            RunUntil([] { return EnemyZone::GetCurrentZone() && EnemyZone::GetCurrentZone()->IsActivated(); }, 30);
            if (EnemyZone* z = EnemyZone::GetCurrentZone()) z->KillAll();
            ComboManager::OnHitByOtherEnemy();  // two knock-overs, to show the combo bonus
            ComboManager::OnHitByOtherEnemy();
            RunFor(0.5);
            GameManager::FinishLevel();
            RunUntil([] { return GameOverPanel::Instance() && GameOverPanel::Instance()->IsOpen(); }, 10);
        } else {
            RunUntil([] { return EnemyZone::GetCurrentZone() && EnemyZone::GetCurrentZone()->IsActivated(); }, 30);
            RunFor(0.3);
            // Four punches from the nearest enemy of the zone.
            Vec3 from = Vec3(0);
            if (EnemyZone* z = EnemyZone::GetCurrentZone())
                for (EnemyBehaviour* e : z->GetEnemies()) from = e->transform().position();
            for (int i = 0; i < 4; ++i)
                if (PlayerDeath* p = PlayerDeath::Instance()) p->OnDeath(from, EnemyType::Enemy, 0);
            RunUntil([] { return GameOverPanel::Instance() && GameOverPanel::Instance()->IsOpen(); }, 10);
        }
    }
    if (status == 0) RunFor(seconds);
    Engine::Frame(kStep);
    if (!screenshot.empty() && !Renderer::Screenshot(screenshot, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        status = 5;
    }
    Display::Present();
    if (StartLevelPanel* s = StartLevelPanel::Instance(); s && state == "start") PrintRect("donepoint", s->Point(0));
    if (GameOverPanel* g = GameOverPanel::Instance()) {
        if (state == "completed") PrintRect("x3", g->X3Button());
        if (state == "failed") PrintRect("restart", g->RestartButtonWidget());
        if (state == "revive") PrintRect("revive", g->ReviveButton());
    }
    if (LevelProgressPanel* p = LevelProgressPanel::Instance(); p && state == "play")
        PrintRect("levelbadge", p->CurrentLevelText()->transform().parent()->gameObject().GetComponent<RectTransform>());
    std::fflush(stdout);
    Engine::Shutdown();
    Display::Close();
    std::filesystem::remove_all(dataDir);
    return status;
}
