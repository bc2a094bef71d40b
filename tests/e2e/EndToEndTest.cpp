// The built-in player wins every level scene: indices 0 to 63 and every
// bonus level they unlock (86 levels in all), for several seeds. Rewarded
// advertisements complete at once, so the run also takes every offer the
// screens make: triple rewards, shop unlocks, skin rewards and trials, revives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "content/LevelFile.h"

namespace {

class EndToEnd : public ::testing::TestWithParam<int> {};

TEST_P(EndToEnd, BuiltInPlayerWinsEveryLevel) {
    const int seed = GetParam();
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flick-e2e-" + std::to_string(seed) + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto report = dir / "report.json";
    const std::string cmd = std::string(FLICK_BINARY) + " --headless --autoplay --ads instant --levels 86 --seed " +
                            std::to_string(seed) + " --data-dir " + dir.string() + " --report " + report.string() +
                            " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(report);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    ASSERT_EQ(doc["levels"].size(), 86u);
    std::set<std::string> scenes;
    for (const auto& l : doc["levels"]) {
        const std::string name = l["LevelName"].get<std::string>();
        scenes.insert(name);
        EXPECT_TRUE(l["IsComplete"].get<bool>()) << name << " (index " << l["Level"] << ") lost: killed by "
                                                 << l["KilledByEnemyType"] << " in zone " << l["KilledInZoneId"];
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
    EXPECT_GT(doc["frames"]["count"].get<size_t>(), 0u);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndToEnd, ::testing::Values(1, 2, 3));

} // namespace
