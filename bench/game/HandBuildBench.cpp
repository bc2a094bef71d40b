// Building the first-person hand with all its skins, as every level scene
// does, and one skin's preview model, as the shop does on each selection.
#include <benchmark/benchmark.h>

#include "combat/HandView.h"
#include "content/HandPrefab.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

using namespace engine;

static void BM_MakeHandWithAllSkins(benchmark::State& state) {
    App::SetHeadless(true);
    for (auto _ : state) {
        Engine::ResetForTests();
        GameObject* cam = GameObject::Create("Camera");
        benchmark::DoNotOptimize(content::MakeHand(&cam->transform()));
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_MakeHandWithAllSkins)->Unit(benchmark::kMillisecond);

static void BM_MakeOneSkinModel(benchmark::State& state) {
    App::SetHeadless(true);
    for (auto _ : state) {
        Engine::ResetForTests();
        GameObject* parent = GameObject::Create("Studio");
        benchmark::DoNotOptimize(content::MakeSkinModel(&parent->transform(), HandView::Thanos));
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_MakeOneSkinModel)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
