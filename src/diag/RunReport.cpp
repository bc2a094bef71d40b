#include "diag/RunReport.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "combat/EnemyZone.h"
#include "diag/IdleMeter.h"
#include "diag/PlayStats.h"
#include "shop/SkinRewardPanel.h"
#include "shop/TestSkinPanel.h"
#include "flow/DelayCallManager.h"
#include "platform/input/InputSystem.h"
#include "flow/GameManager.h"
#include "retention/RateGamePanel.h"
#include "rewards/RewardRollPanel.h"
#include "rewards/RewardRoulettePanel.h"
#include "retention/RetentionWindow.h"
#include "ui/GameOverPanel.h"
#include "ui/StartLevelPanel.h"
#include "ui/Widgets.h"
#include "ui/UiKit.h"
#include "flow/LevelsManager.h"
#include "platform/app/ProcessStats.h"
#include "platform/app/StartupTrace.h"
#include "platform/time/Time.h"
#include "save/EasySerializer.h"

using engine::Time;

namespace {
char reportKey, finishKey;
double WallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

nlohmann::ordered_json StatsJson(const LevelStats& s) {
    nlohmann::ordered_json kills = nlohmann::ordered_json::object();
    for (const auto& [cause, n] : s.kills) kills[cause] = n;
    nlohmann::ordered_json j;
    j["enemies"] = s.enemies;
    j["kills"] = kills;
    j["flicks"] = s.flicks;
    j["misses"] = s.misses;
    j["knockOvers"] = s.knockOvers;
    j["hitsTaken"] = s.hitsTaken;
    j["coinsEarned"] = s.coinsEarned;
    j["coinsSpent"] = s.coinsSpent;
    j["maxCombo"] = s.maxCombo;
    j["revives"] = s.revives;
    j["idleSeconds"] = std::round(s.idleSeconds * 100.0) / 100.0;
    j["skin"] = s.skin;
    nlohmann::ordered_json ads = nlohmann::ordered_json::object();
    for (const auto& [placement, n] : s.adsWatched) ads[placement] = n;
    j["adsWatched"] = ads;
    for (const auto& [name, n] : s.counts) j[name] = n;
    return j;
}
} // namespace

void RunReport::Begin() {
    PlayStats::Begin();
    IdleMeter::Install();
    LevelsManager::Initialization();  // the catalogue hears the result first
    GameManager::OnStartLevel.AddUnique(&reportKey, [](int) {
        startWall = WallNow();
        startGame = Time::time();
        levelMaxDrawCalls = levelMaxTriangles = 0;  // the busiest frame from the level's start
    });
    GameManager::OnBeforeSceneLoad.AddUnique(&reportKey, [](int) { settled = LevelsFinished(); });
    GameManager::OnLevelResultReady.AddUnique(&reportKey, [](const LevelResult& r) {
        levels.push_back({r, WallNow() - startWall, Time::time() - startGame, PlayStats::CurrentIndex(),
                          rendered ? levelMaxDrawCalls : -1, rendered ? levelMaxTriangles : -1,
                          engine::ProcessStats::ResidentMegabytes()});
    });
}

void RunReport::AddRenderFrame(int drawCalls, int triangles) {
    rendered = true;
    levelMaxDrawCalls = std::max(levelMaxDrawCalls, drawCalls);
    levelMaxTriangles = std::max(levelMaxTriangles, triangles);
}

void RunReport::SetStartupSeconds(double seconds) { startupSeconds = seconds; }

RunReport::FrameHistogram RunReport::wallFrames, RunReport::cpuFrames;

void RunReport::FrameHistogram::Add(double ms) {
    if (bins.empty()) bins.assign(kBins, 0);
    const double v = std::max(ms, kFirstBinMs);
    const size_t bin = std::min(kBins - 1, static_cast<size_t>(std::log(v / kFirstBinMs) / std::log(kBinGrowth)));
    ++bins[bin];
    ++count;
    max = std::max(max, ms);
}

RunReport::FrameStats RunReport::FrameHistogram::Stats() const {
    FrameStats s;
    s.count = count;
    if (count == 0) return s;
    // The frame at a rank, as the middle of its bin (never above the slowest frame).
    auto at = [this](size_t rank) {
        size_t seen = 0;
        for (size_t i = 0; i < bins.size(); ++i) {
            seen += bins[i];
            if (seen > rank) return std::min(max, kFirstBinMs * std::pow(kBinGrowth, static_cast<double>(i) + 0.5));
        }
        return max;
    };
    s.median = at(count / 2);
    s.p99 = at(std::min(count - 1, static_cast<size_t>(static_cast<double>(count) * 0.99)));
    s.max = max;
    return s;
}

void RunReport::AddFrame(double ms, double cpuMs) {
    wallFrames.Add(ms);
    if (cpuMs >= 0) cpuFrames.Add(cpuMs);
}

RunReport::FrameStats RunReport::Frames() { return wallFrames.Stats(); }
RunReport::FrameStats RunReport::CpuFrames() { return cpuFrames.Stats(); }

std::string RunReport::ToJson() {
    nlohmann::ordered_json doc;
    doc["levels"] = nlohmann::ordered_json::array();
    for (const Level& l : levels) {
        // The result's own fields, by their names and in their order.
        auto entry = nlohmann::ordered_json::parse(Save::EasySerializer::Serialize(l.result));
        entry["wallSeconds"] = l.wallSeconds;
        entry["gameSeconds"] = l.gameSeconds;
        // Read when the report is written: the end screen pays after the result is ready.
        entry["stats"] = StatsJson(PlayStats::History().at(l.statsIndex));
        if (l.maxDrawCalls >= 0) entry["render"] = {{"maxDrawCalls", l.maxDrawCalls}, {"maxTriangles", l.maxTriangles}};
        doc["levels"].push_back(entry);
    }
    // The run as a whole: its game seconds and those stood idle at a stop.
    double game = 0, idle = 0;
    for (const Level& l : levels) {
        game += l.gameSeconds;
        idle += PlayStats::History().at(l.statsIndex).idleSeconds;
    }
    doc["totals"] = {{"gameSeconds", std::round(game * 100.0) / 100.0},
                     {"idleSeconds", std::round(idle * 100.0) / 100.0},
                     {"idleShare", game > 0 ? std::round(idle / game * 10000.0) / 10000.0 : 0.0}};
    FrameStats f = Frames();
    doc["frames"] = {{"count", f.count}, {"medianMs", f.median}, {"p99Ms", f.p99}, {"maxMs", f.max}};
    if (const FrameStats c = CpuFrames(); c.count > 0) {
        doc["frames"]["cpuMedianMs"] = c.median;
        doc["frames"]["cpuP99Ms"] = c.p99;
        doc["frames"]["cpuMaxMs"] = c.max;
    }
    if (startupSeconds >= 0) {
        doc["startupSeconds"] = startupSeconds;
        // Where the start's time went: each stage and the second it ended.
        auto stages = nlohmann::ordered_json::array();
        for (const engine::StartupTrace::Stage& s : engine::StartupTrace::Stages())
            stages.push_back({{"stage", s.name}, {"atSeconds", s.atSeconds}});
        doc["startupStages"] = stages;
    }
    nlohmann::ordered_json memory;
    memory["peakRssMB"] = engine::ProcessStats::PeakResidentMegabytes();
    if (!levels.empty()) {
        memory["firstLevelRssMB"] = levels.front().rssMB;
        memory["lastLevelRssMB"] = levels.back().rssMB;
    }
    doc["memory"] = memory;
    return doc.dump(2);
}

bool RunReport::Write(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << ToJson() << '\n';
    if (!out) {
        std::fprintf(stderr, "flick: cannot write the report to %s\n", path.c_str());
        return false;
    }
    return true;
}

void RunReport::ResetForTests() {
    PlayStats::ResetForTests();
    levels.clear();
    wallFrames = FrameHistogram();
    cpuFrames = FrameHistogram();
    settled = 0;
    levelMaxDrawCalls = levelMaxTriangles = 0;
    rendered = false;
    startupSeconds = -1;
}

namespace {
// Looks a few times a second for an offer to decline, for the whole run.
void DeclineShopOffers() {
    if (TestSkinPanel* t = TestSkinPanel::Instance(); t && t->IsOpen()) t->ThanksButton();
    // A skin given for free (the daily gift's) is taken at the start screen, not declined.
    if (SkinRewardPanel* r = SkinRewardPanel::Instance(); r && r->IsOpen()) {
        engine::Button* free = r->FreeButtonWidget();
        if (!free || !free->gameObject().activeSelf()) r->ThanksButton();
    }
    DelayCallManager::DelayCall([] { DeclineShopOffers(); }, 0.25f, true);
}

// Presses a button that is up, at its centre, as a person would.
void PressIfUp(engine::Button* b) {
    if (!b || !b->gameObject().activeInHierarchy() || !ui::Tappable(b)) return;
    const engine::Vec2 at = ui::ScreenCentre(b);
    const uint64_t f = Time::frameCount();
    engine::ScriptedInput::Press(at, f + 1);
    engine::ScriptedInput::Release(at, f + 3);
}

// The reward roll after the end screen (and the roulette) wait for a press:
// the roll is rolled, its card taken and the screen left; the roulette's
// first card turned and the screen left. Looks twice a second for the whole run.
void WorkRewardScreens() {
    if (RewardRollPanel* roll = RewardRollPanel::Instance(); roll && roll->IsOpen() && !roll->Rolling()) {
        if (ui::Tappable(roll->RollButtonWidget())) PressIfUp(roll->RollButtonWidget());
        else if (roll->AwaitingGet()) PressIfUp(roll->GetButtonWidget());
        else PressIfUp(roll->TapToContinueWidget());
    } else if (RewardRoulettePanel* r = RewardRoulettePanel::Instance(); r && r->IsOpen()) {
        if (!r->Opened() && r->Item(0)) PressIfUp(r->Item(0)->OpenButtonWidget());
        else if (r->Opened()) PressIfUp(r->TapButtonWidget());
    }
    DelayCallManager::DelayCall([] { WorkRewardScreens(); }, 0.5f, false);
}

// Taps the end screen's way out (Restart after a loss, else anywhere) once it
// is up, checking every half second of real time until it has closed.
void TapEndScreenWhenUp(int triesLeft) {
    if (triesLeft <= 0) return;
    GameOverPanel* end = GameOverPanel::Instance();
    if (end && end->IsOpen() && end->Group()->alpha() > 0.95f) {
        engine::Button* b = ui::Tappable(end->RestartButtonWidget()) ? end->RestartButtonWidget() : end->TapButton();
        if (ui::Tappable(b)) {
            const engine::Vec2 at = b == end->TapButton() ? engine::Vec2(270, 600) : ui::ScreenCentre(b);
            const uint64_t f = Time::frameCount();
            engine::ScriptedInput::Press(at, f + 1);
            engine::ScriptedInput::Release(at, f + 3);
            return;
        }
    }
    DelayCallManager::DelayCall([triesLeft] { TapEndScreenWhenUp(triesLeft - 1); }, 0.5f, false);
}
// Levels prepared so far in this run, and the one whose play began last:
// a check or a give-up timer of an earlier level stops once another level
// has been prepared.
int preparedLevels = 0;
int startedLevel = -1;

// Whether a button is up and takes a press now.
bool Up(engine::Button* b) { return b && b->gameObject().activeInHierarchy() && ui::Tappable(b); }

// Works the start screen of prepared level `serial` as a person would: a
// window over it first, through its own button (the daily gift is claimed,
// the free skin it gives is taken, the rate prompt rated), then the tap
// area. It looks again every half second of real time until play has begun:
// the daily gift opens from the same level preparation that starts this
// script, possibly after it, and a press that lands on a window is no start.
void TapStartScreenUntilPlay(int serial, int triesLeft) {
    if (triesLeft <= 0 || serial != preparedLevels || startedLevel == serial) return;
    engine::Button* b = nullptr;
    bool startScreen = false;
    SkinRewardPanel* skin = SkinRewardPanel::Instance();
    if (RetentionWindow* w = RetentionWindow::Instance(); w && w->IsOpen()) {
        if (Up(w->ClaimButton())) b = w->ClaimButton();  // else the gift is unwrapping
    } else if (skin && skin->IsOpen()) {
        if (Up(skin->FreeButtonWidget())) b = skin->FreeButtonWidget();  // a declined offer goes by itself
    } else if (RateGamePanel* r = RateGamePanel::Instance(); r && r->IsOpen()) {
        if (Up(r->RateButtonWidget())) b = r->RateButtonWidget();
    } else if (StartLevelPanel* start = StartLevelPanel::Instance(); start && start->IsShown()) {
        if (Up(start->TapArea())) b = start->TapArea();
        startScreen = true;
    }
    if (b) {
        // The start screen is pressed where it always was (its middle), a window's button at its centre.
        const engine::Vec2 at = startScreen ? engine::Vec2(270, 480) : ui::ScreenCentre(b);
        const uint64_t f = Time::frameCount();
        engine::ScriptedInput::Press(at, f + 1);
        engine::ScriptedInput::Release(at, f + 3);
    }
    DelayCallManager::DelayCall([serial, triesLeft] { TapStartScreenUntilPlay(serial, triesLeft - 1); }, 0.5f,
                                false);
}
} // namespace

void ScriptedClear::Begin(float clearAfter, float giveUpAfter) {
    GameManager::OnLevelResultReady.AddUnique(&finishKey, [](const LevelResult&) { TapEndScreenWhenUp(120); });
    // The tap on the start screen, a few frames after it opens.
    GameManager::OnPrepareLevel.AddUnique(&finishKey, [](int) {
        // The offers between levels are declined (they would wait for a tap forever).
        static bool declining = false;
        if (!declining) {
            DeclineShopOffers();
            WorkRewardScreens();
        }
        declining = true;
        const int serial = ++preparedLevels;
        // A few frames after the start screen opens.
        DelayCallManager::DelayCall([serial] { TapStartScreenUntilPlay(serial, 240); }, 0.1f, false);
    });
    GameManager::OnStartLevel.AddUnique(&finishKey, [clearAfter, giveUpAfter](int) {
        // The zone event is cleared when a level ends: subscribe again each level.
        EnemyZone::OnNewZoneActivate.AddUnique(&finishKey, [clearAfter] {
            DelayCallManager::DelayCall(
                [] {
                    if (EnemyZone* z = EnemyZone::GetCurrentZone()) z->KillAll();
                },
                clearAfter, true);
        });
        // Given up on only while this level is still the one prepared.
        const int thisLevel = startedLevel = preparedLevels;
        DelayCallManager::DelayCall(
            [thisLevel] {
                if (thisLevel == preparedLevels) GameManager::FinishLevel();
            },
            giveUpAfter, true);
    });
}
