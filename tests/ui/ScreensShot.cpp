// Opens the game's window on a real level and saves a frame of one of its
// screens, to look at them as a player sees them:
//   flick_screens_shot --state revive --level 4 --seconds 2 --screenshot /tmp/revive.png
// States: start (the start screen), play (the HUD while the built-in player
// plays), completed, failed, revive (the countdown); the start screen's
// windows: gift (the daily gift of day --gift), unwrap (its claim playing),
// skin (the free-gift skin screen after a skin gift), quests (the quest panel
// with a quest to claim), rate (the rate prompt), settings (the settings
// panel), pausesettings (the settings opened from the pause overlay),
// pause (the overlay) and shop (the shop, the worn hand selected). The level is put in the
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
#include "shop/ShopPanel.h"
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
#include "support/ShotProgram.h"

using namespace engine;

using namespace testing_support;

namespace {
bool RunUntil(const std::function<bool()>& done, double maxSeconds) { return RunFramesUntil(done, maxSeconds); }
void RunFor(double seconds) { RunFramesFor(seconds); }
void PrintRect(const char* name, const Component* w) { PrintScreenRect(name, w); }
void TapCentre() {
    // At TAP TO PLAY, low on the screen: the upgrade cards sit across the middle.
    StartLevelPanel* start = StartLevelPanel::Instance();
    TapAt(start && start->TapText() ? ui::ScreenCentre(start->TapText())
                                    : Vec2(Screen::width() * 0.5f, Screen::height() * 0.15f));
}
} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Flick screens screenshot"};
    std::string state = "start", screenshot, window = "540x960";
    int level = 0;
    float seconds = 1.0f;
    int giftDay = 1;
    app.add_option("--state", state, "start, skilloffer, play, paused, completed, failed, revive, gift, unwrap, "
                                     "skin, quests, rate, settings, pausesettings, pause or shop")
        ->check(CLI::IsMember({"start", "skilloffer", "play", "paused", "completed", "failed", "revive", "gift",
                               "unwrap", "skin", "quests", "rate", "settings", "pausesettings", "pause", "shop"}));
    auto* giftOption = app.add_option("--gift", giftDay,
                                      "with gift, unwrap, skin: the day of the gift on offer (1 to 3; skin: 3, the skin gift, "
                                      "unless given)");
    auto* levelOption = app.add_option("--level", level, "zero-based level index to play (gift states: 1 unless given)");
    app.add_option("--seconds", seconds, "seconds after the state was reached");
    app.add_option("--screenshot", screenshot, "write the frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    bool fill = false;
    app.add_flag("--fill", fill, "lay the window out as full screen does (the view fills it)");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (!ParseWindowSize(window, w, h)) return 2;
    const auto dataDir = FreshDataDir("flick_screens_shot_" + std::to_string(getpid()));
    App::SetDataDir(dataDir);
    if (!OpenProgramWindow(w, h)) return 3;
    if (auto store = SqlitePrefsStore::Open(dataDir)) Prefs::Set(std::move(store));
    const bool giftState = state == "gift" || state == "unwrap" || state == "skin";
    // The daily gift waits out the first level (the tutorial), so its screens show from the second one.
    if (giftState && levelOption->count() == 0) level = 1;
    if (state == "skin" && giftOption->count() == 0) giftDay = 3;
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, level);
    // A player who has had today's daily gift, so the screens show without it
    // over them; or one back after a day, with the gift of giftDay on offer.
    const int today = WallDate::Today().day;
    Save::SaveLoadDataManager::Save(RetentionSave::SaveKey,
                                    giftState ? RetentionSave{giftDay - 1, today == 1 ? 2 : today - 1}
                                              : RetentionSave{1, today});
    if (state == "quests") Save::SaveLoadDataManager::Save(QuestSave::SaveKey, QuestSave{0, 5});
    // The revive offer needs a rewarded advertisement that is ready; the plain failure needs none.
    kit::VessikIntegration::SetAdMode(state == "failed" ? kit::AdMode::None : kit::AdMode::Instant);
    BootGame(true);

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
                             state == "pausesettings" || state == "pause" || state == "shop";
    if (windowState && status == 0) {
        RunFor(0.6);
        if (state == "unwrap" || state == "skin") {
            if (RetentionWindow* w = RetentionWindow::Instance()) w->OnClaimButton();
            if (state == "skin") RunUntil([] { return SkinRewardPanel::Instance() && SkinRewardPanel::Instance()->IsOpen(); }, 10);
        } else if (state == "quests") {
            if (QuestButton* q = QuestButton::Instance()) q->QuestButtonClick();
        } else if (state == "rate") {
            if (RateGamePanel* r = RateGamePanel::Instance()) r->ShowPanel(nullptr);
        } else if (state == "shop") {
            ShopPanel::ShowPanel(HandView::Default);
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
    Engine::Frame(kShotStep);
    if (!screenshot.empty() && !SaveScreenshot(screenshot)) status = 5;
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
