// The run report's frame statistics: read from a fixed-size histogram, so a
// run of any length costs the same memory, and still within 1 % of the exact
// median and 99th percentile.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "diag/RunReport.h"
#include "platform/app/StartupTrace.h"
#include "flow/GameManager.h"
#include "flow/LevelResult.h"
#include "support/EngineFixture.h"

namespace {

class RunReportTest : public testing_support::EngineFixture {};

TEST_F(RunReportTest, FrameStatisticsMatchTheExactOnesWithinOnePercent) {
    struct Case {
        const char* name;
        std::vector<double> frames;
    };
    std::vector<double> spread, spikes, fast;
    for (int i = 0; i < 20000; ++i) spread.push_back(0.05 + (i * 7919 % 20000) * 0.001);  // 0.05 .. 20 ms, shuffled
    for (int i = 0; i < 5000; ++i) spikes.push_back(i % 50 == 0 ? 250.0 + i * 0.01 : 0.18);
    for (int i = 0; i < 3000; ++i) fast.push_back(i % 3 == 0 ? 0.0 : 0.0004);  // below the first bin
    const Case cases[] = {{"Spread", spread}, {"Spikes", spikes}, {"Fast", fast}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunReport::ResetForTests();
        // Processor time given beside the wall time: a tenth of it plus a
        // rank-dependent share, so both orders and both sets of figures differ.
        std::vector<double> cpu;
        for (size_t i = 0; i < c.frames.size(); ++i) cpu.push_back(c.frames[i] * 0.1 + double(i % 7) * 0.01);
        for (size_t i = 0; i < c.frames.size(); ++i) RunReport::AddFrame(c.frames[i], cpu[i]);
        std::sort(cpu.begin(), cpu.end());
        const RunReport::FrameStats k = RunReport::CpuFrames();
        EXPECT_EQ(k.count, cpu.size());
        EXPECT_DOUBLE_EQ(k.max, cpu.back());
        const double cpuMedian = cpu[cpu.size() / 2];
        const double cpuP99 = cpu[std::min(cpu.size() - 1, static_cast<size_t>(cpu.size() * 0.99))];
        EXPECT_NEAR(k.median, cpuMedian, std::max(cpuMedian * 0.01, 0.001));
        EXPECT_NEAR(k.p99, cpuP99, std::max(cpuP99 * 0.01, 0.001));
        std::vector<double> sorted = c.frames;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        const double p99 = sorted[std::min(sorted.size() - 1, static_cast<size_t>(sorted.size() * 0.99))];
        const RunReport::FrameStats s = RunReport::Frames();
        EXPECT_EQ(s.count, c.frames.size());
        EXPECT_DOUBLE_EQ(s.max, sorted.back());
        EXPECT_NEAR(s.median, median, std::max(median * 0.01, 0.001));
        EXPECT_NEAR(s.p99, p99, std::max(p99 * 0.01, 0.001));
        EXPECT_LE(s.p99, s.max);
    }
}

TEST_F(RunReportTest, NoFramesGiveZeros) {
    RunReport::ResetForTests();
    const RunReport::FrameStats s = RunReport::Frames();
    EXPECT_EQ(s.count, 0u);
    EXPECT_EQ(s.median, 0);
    EXPECT_EQ(s.max, 0);
}

TEST_F(RunReportTest, ProcessorTimesAppearOnlyWhenGiven) {
    RunReport::ResetForTests();
    for (int i = 0; i < 100; ++i) RunReport::AddFrame(1.0);
    EXPECT_EQ(RunReport::CpuFrames().count, 0u);
    auto frames = nlohmann::json::parse(RunReport::ToJson())["frames"];
    EXPECT_FALSE(frames.contains("cpuP99Ms"));
    RunReport::ResetForTests();
    for (int i = 0; i < 100; ++i) RunReport::AddFrame(2.0, i < 98 ? 0.5 : 1.5);
    frames = nlohmann::json::parse(RunReport::ToJson())["frames"];
    ASSERT_TRUE(frames.contains("cpuP99Ms"));
    EXPECT_NEAR(frames["cpuMedianMs"].get<double>(), 0.5, 0.01);
    EXPECT_NEAR(frames["cpuP99Ms"].get<double>(), 1.5, 0.02);
    EXPECT_DOUBLE_EQ(frames["cpuMaxMs"].get<double>(), 1.5);
    EXPECT_NEAR(frames["p99Ms"].get<double>(), 2.0, 0.02);
}


// A windowed run reports each level's busiest frame (from the level's start
// to its result), the start-up time and the memory; a headless one has no
// frames drawn and says nothing about them, but still reports the memory.
TEST_F(RunReportTest, WindowedLevelsReportTheirBusiestFrameAndEveryRunItsMemory) {
    struct Case {
        const char* name;
        bool windowed;
    };
    for (const Case c : {Case{"Headless", false}, Case{"Windowed", true}}) {
        SCOPED_TRACE(c.name);
        RunReport::ResetForTests();
        RunReport::Begin();
        auto frame = [&](int draws, int triangles) {
            if (c.windowed) RunReport::AddRenderFrame(draws, triangles);
        };
        frame(90, 90000);  // the start screen, before the level starts: not the level's
        engine::StartupTrace::ResetForTests();
        engine::StartupTrace::Mark("window open");
        engine::StartupTrace::Mark("scene Level0 built");
        if (c.windowed) RunReport::SetStartupSeconds(0.25);
        GameManager::OnBeforeSceneLoad.Invoke(0);
        GameManager::OnStartLevel.Invoke(0);
        frame(10, 1000);
        frame(40, 500);
        frame(20, 800);
        LevelResult r;
        GameManager::OnLevelResultReady.Invoke(r);
        frame(70, 70000);  // the end screen and the next start screen
        GameManager::OnBeforeSceneLoad.Invoke(1);
        GameManager::OnStartLevel.Invoke(1);
        frame(5, 50);
        GameManager::OnLevelResultReady.Invoke(r);

        const auto doc = nlohmann::json::parse(RunReport::ToJson());
        ASSERT_EQ(doc["levels"].size(), 2u);
        if (c.windowed) {
            EXPECT_EQ(doc["levels"][0]["render"]["maxDrawCalls"], 40);
            EXPECT_EQ(doc["levels"][0]["render"]["maxTriangles"], 1000);
            EXPECT_EQ(doc["levels"][1]["render"]["maxDrawCalls"], 5);
            EXPECT_EQ(doc["levels"][1]["render"]["maxTriangles"], 50);
            EXPECT_DOUBLE_EQ(doc["startupSeconds"].get<double>(), 0.25);
            const auto& stages = doc["startupStages"];
            ASSERT_EQ(stages.size(), 2u) << "where the start's time went, stage by stage";
            EXPECT_EQ(stages[0]["stage"], "window open");
            EXPECT_EQ(stages[1]["stage"], "scene Level0 built");
            EXPECT_LE(stages[0]["atSeconds"].get<double>(), stages[1]["atSeconds"].get<double>());
        } else {
            EXPECT_FALSE(doc["levels"][0].contains("render"));
            EXPECT_FALSE(doc.contains("startupSeconds"));
            EXPECT_FALSE(doc.contains("startupStages"));
        }
        const auto& memory = doc["memory"];
        EXPECT_GT(memory["peakRssMB"].get<double>(), 0.0);
        EXPECT_GT(memory["firstLevelRssMB"].get<double>(), 0.0);
        EXPECT_GT(memory["lastLevelRssMB"].get<double>(), 0.0);
        EXPECT_LE(memory["lastLevelRssMB"].get<double>(), memory["peakRssMB"].get<double>() + 0.01);
    }
}

} // namespace
