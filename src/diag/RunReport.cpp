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
#include "ui/GameOverPanel.h"
#include "ui/UiKit.h"
#include "flow/LevelsManager.h"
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
    });
    GameManager::OnBeforeSceneLoad.AddUnique(&reportKey, [](int) { settled = LevelsFinished(); });
    GameManager::OnLevelResultReady.AddUnique(&reportKey, [](const LevelResult& r) {
        levels.push_back({r, WallNow() - startWall, Time::time() - startGame, PlayStats::CurrentIndex()});
    });
}

void RunReport::AddFrame(double ms) {
    if (frameBins.empty()) frameBins.assign(kBins, 0);
    const double v = std::max(ms, kFirstBinMs);
    const size_t bin = std::min(kBins - 1, static_cast<size_t>(std::log(v / kFirstBinMs) / std::log(kBinGrowth)));
    ++frameBins[bin];
    ++frameCount;
    frameMax = std::max(frameMax, ms);
}

RunReport::FrameStats RunReport::Frames() {
    FrameStats s;
    s.count = frameCount;
    if (frameCount == 0) return s;
    // The frame at a rank, as the middle of its bin (never above the slowest frame).
    auto at = [](size_t rank) {
        size_t seen = 0;
        for (size_t i = 0; i < frameBins.size(); ++i) {
            seen += frameBins[i];
            if (seen > rank) return std::min(frameMax, kFirstBinMs * std::pow(kBinGrowth, static_cast<double>(i) + 0.5));
        }
        return frameMax;
    };
    s.median = at(frameCount / 2);
    s.p99 = at(std::min(frameCount - 1, static_cast<size_t>(static_cast<double>(frameCount) * 0.99)));
    s.max = frameMax;
    return s;
}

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
    frameBins.clear();
    frameCount = 0;
    frameMax = 0;
    settled = 0;
}

namespace {
// Looks a few times a second for an offer to decline, for the whole run.
void DeclineShopOffers() {
    if (TestSkinPanel* t = TestSkinPanel::Instance(); t && t->IsOpen()) t->ThanksButton();
    if (SkinRewardPanel* r = SkinRewardPanel::Instance(); r && r->IsOpen()) r->ThanksButton();
    DelayCallManager::DelayCall([] { DeclineShopOffers(); }, 0.25f, true);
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
} // namespace

void ScriptedClear::Begin(float clearAfter, float giveUpAfter) {
    GameManager::OnLevelResultReady.AddUnique(&finishKey, [](const LevelResult&) { TapEndScreenWhenUp(120); });
    // The tap on the start screen, a few frames after it opens.
    GameManager::OnPrepareLevel.AddUnique(&finishKey, [](int) {
        // The offers between levels are declined (they would wait for a tap forever).
        static bool declining = false;
        if (!declining) DeclineShopOffers();
        declining = true;
        const uint64_t f = Time::frameCount();
        const engine::Vec2 centre(270, 480);
        engine::ScriptedInput::Press(centre, f + 10);
        engine::ScriptedInput::Release(centre, f + 12);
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
        static int started = 0;
        const int thisLevel = ++started;
        DelayCallManager::DelayCall(
            [thisLevel] {
                if (thisLevel == started) GameManager::FinishLevel();
            },
            giveUpAfter, true);
    });
}
