// The built-in player wins every level scene: indices 0 to 63 and every
// bonus level they unlock (86 levels in all), for several seeds, with
// rewarded advertisements that complete at once (the run also takes every
// offer the screens make: triple rewards, shop unlocks, skin rewards and
// trials, revives) and with none at all (no revive to fall back on). Its
// flawless run keeps the player busy: little of it is spent standing at a
// stop with nothing in reach. With a person's slips (--human) it still plays
// all 86 levels through, losing some and replaying them, and no level ever
// sticks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/LevelFile.h"

namespace {

constexpr int kLevels = 86;
// No level of a run lasts longer than this many game seconds: a level that
// does has stuck (an enemy out of reach, a screen nobody can leave).
constexpr double kStuckLevelSeconds = 300;
// The flawless run stands idle at its stops for under 5 % of its game time
// (4.4 to 4.9 % over the seeds here); a run above this share has slowed down.
constexpr double kMaxIdleShare = 0.05;

struct GameRun {
    int status = -1;
    nlohmann::json doc;
    std::string command;
};

GameRun PlayRun(int seed, const std::string& ads, bool human) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flick-e2e-" + ads + (human ? "-human-" : "-") + std::to_string(seed) + "-" +
                      std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto report = dir / "report.json";
    GameRun run;
    run.command = std::string(FLICK_BINARY) + " --headless --autoplay" + (human ? " --human" : "") + " --ads " + ads +
                  " --levels " + std::to_string(kLevels) + " --seed " + std::to_string(seed) +
                  // A person's game goes by the calendar (the daily gift): a fixed day keeps it repeatable.
                  (human ? " --today 2026-12-25" : "") + " --data-dir " +
                  dir.string() + " --report " + report.string() + " > " + (dir / "out.txt").string() + " 2>&1";
    run.status = std::system(run.command.c_str());
    std::ifstream in(report);
    run.doc = nlohmann::json::parse(in, nullptr, false);
    if (run.status == 0 && !run.doc.is_discarded()) std::filesystem::remove_all(dir);
    return run;
}

// What holds for every run, flawless or not: the levels all finished, none stuck,
// and the play record adds up.
void CheckRun(const GameRun& run) {
    ASSERT_EQ(run.status, 0) << run.command;
    ASSERT_FALSE(run.doc.is_discarded()) << run.command;
    ASSERT_EQ(run.doc["levels"].size(), static_cast<size_t>(kLevels)) << run.command;
    for (const auto& l : run.doc["levels"]) {
        const std::string name = l["LevelName"].get<std::string>();
        EXPECT_LE(l["gameSeconds"].get<double>(), kStuckLevelSeconds) << name << " (index " << l["Level"] << ") stuck";
        const auto& stats = l["stats"];
        EXPECT_LE(stats["misses"].get<int>(), stats["flicks"].get<int>()) << name;
        // Falls are for bodies flicked or knocked off an edge: no enemy walks off one.
        EXPECT_FALSE(stats.contains("walkedOffEdge")) << name << ": " << stats.dump();
        EXPECT_GE(stats["idleSeconds"].get<double>(), 0.0) << name;
        EXPECT_LE(stats["idleSeconds"].get<double>(), l["gameSeconds"].get<double>() + 1.0) << name;
    }
    EXPECT_GT(run.doc["frames"]["count"].get<size_t>(), 0u);
}

struct Flawless {
    int seed;
    const char* ads;
};

class EndToEnd : public ::testing::TestWithParam<Flawless> {};

TEST_P(EndToEnd, BuiltInPlayerWinsEveryLevel) {
    const GameRun run = PlayRun(GetParam().seed, GetParam().ads, false);
    CheckRun(run);
    if (HasFailure()) return;
    std::set<std::string> scenes;
    double game = 0, idle = 0;
    for (const auto& l : run.doc["levels"]) {
        const std::string name = l["LevelName"].get<std::string>();
        scenes.insert(name);
        EXPECT_TRUE(l["IsComplete"].get<bool>()) << name << " (index " << l["Level"] << ") lost: killed by "
                                                 << l["KilledByEnemyType"] << " in zone " << l["KilledInZoneId"];
        game += l["gameSeconds"].get<double>();
        idle += l["stats"]["idleSeconds"].get<double>();
        // The play record: in a won level every enemy spawned was killed, by some
        // cause, or turned into an animal (which was then killed in its turn),
        // except an army boss that fled once its zone was done.
        const auto& stats = l["stats"];
        int kills = 0;
        for (const auto& [cause, n] : stats["kills"].items()) kills += n.get<int>();
        const int fled = stats.value("bossesFled", 0);
        if (l["IsComplete"].get<bool>()) {
            EXPECT_EQ(kills + stats.value("transformed", 0) + fled, stats["enemies"].get<int>()) << name << ": " << stats.dump();
        }
        EXPECT_LE(stats["misses"].get<int>(), stats["flicks"].get<int>()) << name;
        // Falls are for bodies flicked or knocked off an edge: no enemy walks off one.
        EXPECT_FALSE(stats.contains("walkedOffEdge")) << name << ": " << stats.dump();
    }
    // Every scene the game ships was played at least once.
    for (const std::string& s : content::LevelFile::ShippedSceneNames()) EXPECT_TRUE(scenes.count(s)) << s;
    // The run's totals are the sum of its levels, and the pacing keeps the player busy.
    const auto& totals = run.doc["totals"];
    EXPECT_NEAR(totals["gameSeconds"].get<double>(), game, 0.1);
    EXPECT_NEAR(totals["idleSeconds"].get<double>(), idle, 0.1);
    EXPECT_LE(totals["idleShare"].get<double>(), kMaxIdleShare) << idle << " s idle of " << game << " s";
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndToEnd,
                         ::testing::Values(Flawless{1, "instant"}, Flawless{2, "instant"}, Flawless{3, "instant"},
                                           Flawless{1, "none"}, Flawless{2, "none"}, Flawless{3, "none"}),
                         [](const ::testing::TestParamInfo<Flawless>& info) {
                             return std::string(info.param.ads) + "_seed" + std::to_string(info.param.seed);
                         });

// Where a feature shows in a level's play record: a kill cause under "kills",
// an advertisement placement under "adsWatched" (any placement), or a counter
// of its own.
struct Feature {
    const char* name;  // as the failure names it
    const char* group;  // "kills", "adsWatched" or "" for a top-level counter
    const char* field;  // nullptr: every field of the group
};

int Tally(const nlohmann::json& stats, const Feature& f) {
    const nlohmann::json* where = &stats;
    if (*f.group) {
        if (!stats.contains(f.group)) return 0;
        where = &stats[f.group];
    }
    int n = 0;
    for (const auto& [key, value] : where->items())
        if ((f.field == nullptr || key == f.field) && value.is_number()) n += value.get<int>();
    return n;
}

// What a person meets and does over three games of 86 levels: the kill causes,
// every meta-game screen's action and the special enemies' tricks. "other" is
// left out: it is a death before any strike, which nothing in the game deals.
constexpr Feature kEveryFeature[] = {
    {"kills by flick", "kills", "flick"},
    {"kills by knock-over", "kills", "knockOver"},
    {"kills by fall", "kills", "fall"},
    {"kills by a thrown object", "kills", "thrown"},
    {"kills by the super flick", "kills", "superFlick"},
    {"kills by a fan", "kills", "fan"},
    {"kills by glass", "kills", "glass"},
    {"kills by an extinguisher", "kills", "extinguisher"},
    {"kills by an electric box", "kills", "electric"},
    {"kills by a jetpack", "kills", "jetpack"},
    {"kills by the idle timer", "kills", "idle"},
    {"kills of animals", "kills", "chicken"},
    {"skills used", "", "skillsUsed"},
    {"upgrades bought", "", "upgradesBought"},
    {"advertisements watched", "adsWatched", nullptr},
    {"reward rolls", "", "rewardRolls"},
    {"enemies transformed", "", "transformed"},
    {"objects thrown", "", "objectsThrown"},
    {"objects sent back", "", "objectsSentBack"},
    {"army waves sent", "", "wavesSent"},
    {"revives", "", "revives"},
    {"levels replayed", "", "replays"},
    {"quests claimed", "", "questRewards"},
    {"daily gifts", "", "dailyGifts"},
    {"flicks into a prop", "", "propShots"},
    {"looks away", "", "distractions"},
};

// A person's slips: three seeds, played side by side. Each run finishes its 86
// levels (a lost level is played again and counts), no level sticks, the slips
// show (flicks that miss, punches that land) and each seed plays its own game.
// Across the three games the player meets and uses every feature of the table
// above, and wears at least six hand skins, a wizard hand among them. A lost
// level is played again at once.
TEST(EndToEndHuman, EachSeedPlaysItsOwnGameToTheEnd) {
    std::vector<std::future<GameRun>> runs;
    for (int seed : {1, 2, 3}) runs.push_back(std::async(std::launch::async, PlayRun, seed, "instant", true));
    std::vector<std::string> games;
    int misses = 0, hits = 0, lost = 0;
    std::vector<int> tallies(std::size(kEveryFeature), 0);
    std::set<std::string> skins;
    for (auto& f : runs) {
        const GameRun run = f.get();
        CheckRun(run);
        if (HasFailure()) return;
        // The game a run played: what happened in each level, in order.
        nlohmann::json game = nlohmann::json::array();
        const auto& levels = run.doc["levels"];
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto& l = levels[i];
            const auto& s = l["stats"];
            misses += s["misses"].get<int>();
            hits += s["hitsTaken"].get<int>();
            game.push_back({l["LevelName"], l["IsComplete"], s["flicks"], s["misses"], s["hitsTaken"], s["revives"]});
            for (size_t k = 0; k < std::size(kEveryFeature); ++k) tallies[k] += Tally(s, kEveryFeature[k]);
            skins.insert(s["skin"].get<std::string>());
            // A lost level (not a bonus run, which is never replayed) comes next again, counted as a replay.
            if (!l["IsComplete"].get<bool>()) ++lost;
            const bool bonus = l["LevelName"].get<std::string>().ends_with("b");
            if (!l["IsComplete"].get<bool>() && !bonus && i + 1 < levels.size()) {
                const auto& next = levels[i + 1];
                EXPECT_EQ(next["LevelName"], l["LevelName"]) << run.command << ": level " << i << " lost, then not replayed";
                EXPECT_EQ(next["stats"].value("replays", 0), 1) << run.command << ": level " << i + 1 << " " << next["stats"].dump();
            } else if (i + 1 < levels.size()) {
                EXPECT_EQ(levels[i + 1]["stats"].value("replays", 0), 0) << run.command << ": level " << i + 1 << " is no replay";
            }
        }
        games.push_back(game.dump());
    }
    EXPECT_GT(misses, 0) << "a person's aim misses now and then";
    EXPECT_GT(hits, 0) << "a person's late reactions let punches land";
    EXPECT_GT(lost, 0) << "a person loses a level now and then";
    std::string unused;
    for (size_t k = 0; k < std::size(kEveryFeature); ++k)
        if (tallies[k] == 0) unused += std::string(unused.empty() ? "" : ", ") + kEveryFeature[k].name;
    EXPECT_TRUE(unused.empty()) << "never happened in three games: " << unused;
    std::string worn;
    for (const std::string& s : skins) worn += s + " ";
    EXPECT_GE(skins.size(), 6u) << "hand skins worn: " << worn;
    EXPECT_TRUE(skins.count("ChickenWizard") || skins.count("SheepWizard")) << "no wizard hand worn: " << worn;
    EXPECT_NE(games[0], games[1]);
    EXPECT_NE(games[0], games[2]);
    EXPECT_NE(games[1], games[2]);
}

} // namespace
