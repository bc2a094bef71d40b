// Baking the shipped levels: each level scene is built as the game builds it
// and its navigation mesh baked from scratch (the bake cache emptied first),
// then once more as a replay of the level finds it (from the cache). The
// summary gives the worst and the median fresh bake over all levels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

std::map<std::string, double>& FreshMs() {
    static std::map<std::string, double> ms;
    return ms;
}

void Load(const std::string& scene) {
    Engine::ResetForTests();
    App::SetHeadless(true);
    content::LevelBuilder::Build(content::LevelFile::Load(content::LevelFile::PathFor(scene)));
}

void BM_BakeLevel(benchmark::State& state, const std::string& scene) {
    Load(scene);
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        NavMesh::ClearBakeCache();
        benchmark::DoNotOptimize(NavMesh::Bake());
        total += NavMesh::LastBakeMilliseconds();
        ++n;
    }
    FreshMs()[scene] = total / std::max(n, 1);
    state.counters["polys"] = NavMesh::PolygonCount();
    Engine::ResetForTests();
}

void BM_BakeLevelCached(benchmark::State& state, const std::string& scene) {
    Load(scene);
    NavMesh::Bake();
    for (auto _ : state) {
        benchmark::DoNotOptimize(NavMesh::Bake());
        if (!NavMesh::LastBakeWasCached()) state.SkipWithError("the second bake was not taken from the cache");
    }
    Engine::ResetForTests();
}

} // namespace

int main(int argc, char** argv) {
    App::SetAssetDir(FLICK_ASSET_DIR);
    App::SetResourceDir(FLICK_RESOURCE_DIR);
    const auto scenes = content::LevelFile::ShippedSceneNames();
    for (const std::string& s : scenes) {
        benchmark::RegisterBenchmark(("BM_BakeLevel/" + s).c_str(), BM_BakeLevel, s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_BakeLevelCached/" + s).c_str(), BM_BakeLevelCached, s)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::vector<std::pair<double, std::string>> fresh;
    for (const auto& [scene, ms] : FreshMs()) fresh.emplace_back(ms, scene);
    if (fresh.empty()) return 0;
    std::sort(fresh.begin(), fresh.end());
    std::printf("fresh bake over %zu levels: median %.2f ms, worst %.2f ms (%s)\n", fresh.size(),
                fresh[fresh.size() / 2].first, fresh.back().first, fresh.back().second.c_str());
    return 0;
}
