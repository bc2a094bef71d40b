// Tearing a level down: unloading a scene whose objects hang under one parent
// (the level's geometry node) or stand at its root. The time per object must
// stay flat as the level grows: a teardown that searched lists per object took
// minutes on a large level.
#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

using namespace engine;

namespace {

class Piece : public Behaviour {
public:
    void Update() override {}
};

void BM_UnloadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool underOneParent = state.range(1) != 0;
    App::SetHeadless(true);
    Engine::ResetForTests();
    SceneManager::RegisterBuilder("Big", [&](Scene&) {
        GameObject* parent = underOneParent ? GameObject::Create("Geometry") : nullptr;
        for (int i = 0; i < objects; ++i)
            GameObject::Create("piece", parent ? &parent->transform() : nullptr)->AddComponent<Piece>();
    });
    SceneManager::RegisterBuilder("Empty", [](Scene&) {});
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::LoadSceneAsync("Big");
        Engine::Frame(1.0 / 120);
        Engine::Frame(1.0 / 120);
        state.ResumeTiming();
        SceneManager::LoadSceneAsync("Empty");
        Engine::Frame(1.0 / 120);
        Engine::Frame(1.0 / 120);
    }
    state.SetItemsProcessed(state.iterations() * objects);
    Engine::ResetForTests();
}

} // namespace

BENCHMARK(BM_UnloadScene)
    ->ArgsProduct({{1000, 8000, 64000}, {0, 1}})
    ->ArgNames({"objects", "oneParent"})
    ->Unit(benchmark::kMillisecond);
