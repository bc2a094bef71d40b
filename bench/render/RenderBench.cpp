// Frame time at 540x960 with 60 rigid-part characters, 200 particles and a
// screen full of interface, drawn by whatever GL the machine has. Reports the
// median and 99th percentile frame time and the draw calls of a frame.
// Needs a display (run under xvfb-run); skips without one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "support/showcase/Showcase.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

using namespace engine;

static void FrameTime(benchmark::State& state, int characters, int particles, bool ui) {
    std::string error;
    Display::SetWindowSize(540, 960);
    if (!Display::Open(0, 0, &error)) {
        state.SkipWithError(("no display: " + error).c_str());
        for (auto _ : state) {
        }
        return;
    }
    Engine::AddSystem(&InputSystem::Instance());
    Engine::AddSystem(&UISystem::Instance());
    Engine::AddSystem(&Renderer::Instance());
    Engine::ResetForTests();
    Time::setTargetFrameRate(0);
    showcase::BuildBenchmarkScene(characters, particles, ui);
    for (int i = 0; i < 10; ++i) {  // warm up: uploads, atlas, first layout
        Engine::Frame(1.0 / 120);
        Display::Present();
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Frame(1.0 / 120);
        Display::Present();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
    const auto& s = Renderer::LastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["mesh_instances"] = s.meshInstances;
    Engine::ResetForTests();
}

BENCHMARK_CAPTURE(FrameTime, level_60_characters_200_particles_full_ui, 60, 200, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(FrameTime, scene_only_60_characters, 60, 0, false)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(FrameTime, interface_only, 0, 0, true)->Unit(benchmark::kMillisecond)->Iterations(300);

BENCHMARK_MAIN();
