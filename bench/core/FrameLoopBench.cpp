// The frame loop's own cost: one frame with many live behaviours (each with
// a little work per Update) and running tweens, on the virtual clock.
#include <benchmark/benchmark.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += Time::deltaTime() * 90.0f; }
};

void BM_Frame(benchmark::State& state) {
    const int behaviours = static_cast<int>(state.range(0));
    const int tweens = static_cast<int>(state.range(1));
    App::SetHeadless(true);
    Engine::ResetForTests();
    std::vector<Transform*> targets;
    for (int i = 0; i < behaviours; ++i) {
        GameObject* go = GameObject::Create("b");
        go->AddComponent<Spinner>();
        if (i < tweens) targets.push_back(&go->transform());
    }
    for (size_t i = 0; i < targets.size(); ++i)
        Tween::LocalMove(targets[i], Vec3(static_cast<float>(i % 7), 1, 2), 2.0f).SetLoops(-1, LoopType::Yoyo);
    Engine::Frame(1.0 / 120);  // Start everything
    for (auto _ : state) Engine::Frame(1.0 / 120);
    state.counters["behaviours"] = behaviours;
    state.counters["tweens"] = tweens;
    Engine::ResetForTests();
}

} // namespace

BENCHMARK(BM_Frame)->Args({10000, 5000})->Args({1000, 500})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
