// Frame time at 540x960 drawn by whatever GL the machine has (Mesa's software
// GL under Xvfb here), each scene against the floor: a frame that only clears
// and swaps, measured in the same run just before and after the scene, so a
// busy shared machine moves both alike. Scenes: 60 rigid-part characters with
// 200 particles and a screen full of interface; the characters alone; the
// interface alone (no world camera); and a real shipped level played by the
// built-in player, whose busiest frames (the 99th percentile while it plays)
// count. Each prints median and 99th percentile, the ratio to the floor
// ("x_floor"), draw calls and triangles of a frame; cpu_p5_ms, the processor
// time of the quickest twentieth of the frames, compares two builds on a busy
// machine, where the median moves with whatever else runs.
// Needs a display (run under xvfb-run); skips without one. With the
// environment variable FLICK_RENDER_BENCH_SHOTS naming a folder, each scene's
// last frame is written there as a PNG named after the scene, to compare
// pictures before and after a change to the renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/LevelBuilder.h"
#include "diag/AutoPlayer.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "save/SaveLoadDataManager.h"
#include "support/showcase/Showcase.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

bool OpenWindow(benchmark::State& state) {
    std::string error;
    Display::SetWindowSize(540, 960);
    if (Display::Open(0, 0, &error)) return true;
    state.SkipWithError(("no display: " + error).c_str());
    for (auto _ : state) {
    }
    return false;
}

void AddSystems() {
    Engine::AddSystem(&InputSystem::Instance());
    Engine::AddSystem(&UISystem::Instance());
    Engine::AddSystem(&Renderer::Instance());
}

// The processor time of the whole process (every thread: the software GL
// draws on its own threads), in ms. Unlike the wall clock it hardly moves
// when other programs load the machine.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}
double lastCpuMs = 0;  // the processor time of the last timed frame

// One whole frame as the window runs it: the engine's frame, then the
// present. Returns its wall time; lastCpuMs gets its processor time.
double TimedFrame(double dt) {
    const double c0 = ProcessCpuMs();
    const auto t0 = Clock::now();
    Engine::Frame(dt);
    Display::Present();
    const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    lastCpuMs = ProcessCpuMs() - c0;
    return wall;
}

// The last frame drawn, as the player saw it, when pictures are asked for.
void SaveShot(const std::string& name) {
    const char* dir = std::getenv("FLICK_RENDER_BENCH_SHOTS");
    if (!dir || !*dir) return;
    std::string error;
    if (!Renderer::Screenshot((std::filesystem::path(dir) / (name + ".png")).string(), &error))
        std::fprintf(stderr, "render bench: %s\n", error.c_str());
}

double Percentile(std::vector<double> v, int pct) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * size_t(pct) / 100)];
}

struct Floor {
    double wallMs = 0, cpuMs = 0;
};
Floor Average(const Floor& a, const Floor& b) { return {0.5 * (a.wallMs + b.wallMs), 0.5 * (a.cpuMs + b.cpuMs)}; }

// The floor: an empty world, so the frame only clears the window and swaps.
Floor MeasureFloor(int frames = 150) {
    Engine::ResetForTests();
    Time::setTargetFrameRate(0);
    for (int i = 0; i < 10; ++i) TimedFrame(1.0 / 120);
    std::vector<double> ms, cpu;
    for (int i = 0; i < frames; ++i) {
        ms.push_back(TimedFrame(1.0 / 120));
        cpu.push_back(lastCpuMs);
    }
    return {Percentile(ms, 50), Percentile(cpu, 50)};
}

// Wall and processor times of the frames against the floor's: x_floor is
// the wall-clock ratio, x_floor_cpu the processor-time ratio (the steadier
// one on a loaded machine). busiestPercentile 50 compares medians.
void Report(benchmark::State& state, const std::vector<double>& ms, const std::vector<double>& cpu, Floor floor,
            int busiestPercentile) {
    state.counters["median_ms"] = Percentile(ms, 50);
    state.counters["p99_ms"] = Percentile(ms, 99);
    state.counters["cpu_ms"] = Percentile(cpu, busiestPercentile);
    state.counters["cpu_p5_ms"] = Percentile(cpu, 5);
    state.counters["floor_ms"] = floor.wallMs;
    state.counters["floor_cpu_ms"] = floor.cpuMs;
    state.counters["x_floor"] = Percentile(ms, busiestPercentile) / std::max(1e-6, floor.wallMs);
    state.counters["x_floor_cpu"] = Percentile(cpu, busiestPercentile) / std::max(1e-6, floor.cpuMs);
}

void FrameTime(benchmark::State& state, int characters, int particles, bool ui, bool world, int samples = 4) {
    if (!OpenWindow(state)) return;
    AddSystems();
    Renderer::SetAntiAliasing(samples);
    const Floor floorBefore = MeasureFloor();
    showcase::BuildBenchmarkScene(characters, particles, ui, world);
    for (int i = 0; i < 10; ++i) TimedFrame(1.0 / 120);  // warm up: uploads, atlas, first layout
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        ms.push_back(TimedFrame(1.0 / 120));
        cpu.push_back(lastCpuMs);
    }
    const Renderer::Stats s = Renderer::LastFrameStats();
    SaveShot("characters" + std::to_string(characters) + "_particles" + std::to_string(particles) + (ui ? "_ui" : "") +
             (world ? "_world" : "") + "_samples" + std::to_string(samples));
    const Floor floorAfter = MeasureFloor();
    Report(state, ms, cpu, Average(floorBefore, floorAfter), 50);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["mesh_instances"] = s.meshInstances;
    Engine::ResetForTests();
    Renderer::SetAntiAliasing(4);
}

// A shipped level from its start screen to its end, played by the built-in
// player at 60 frames a second of game time. Only the frames of play count
// (from the tap on the start screen to the level's result); x_floor is their
// 99th percentile against the floor, the busiest frames of the level's fights.
void LevelFrames(benchmark::State& state, int levelIndex) {
    if (!OpenWindow(state)) return;
    const auto dataDir = std::filesystem::temp_directory_path() / ("flick_render_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    App::SetResourceDir(FLICK_RESOURCE_DIR);
    App::SetAssetDir(FLICK_ASSET_DIR);
    App::SetDataDir(dataDir);
    AddSystems();
    const Floor floorBefore = MeasureFloor();
    if (auto store = SqlitePrefsStore::Open(dataDir)) Prefs::Set(std::move(store));
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, levelIndex);
    kit::VessikIntegration::SetAdMode(kit::AdMode::None);
    kit::InstallAdOverlayView(true);
    content::RegisterGameScenes();
    SceneManager::LoadSceneAsync("Boot");
    AutoPlayer::Install();
    bool finished = false;
    GameManager::OnLevelResultReady.Add(&finished, [&finished](const LevelResult&) { finished = true; });
    std::vector<double> ms, cpu;
    int maxDraws = 0, maxTriangles = 0;
    constexpr double kStep = 1.0 / 60;
    for (auto _ : state) {
        ms.clear();
        cpu.clear();
        for (double t = 0; t < 600 && !finished && !App::QuitRequested(); t += kStep) {
            const double frameMs = TimedFrame(kStep);
            if (!GameManager::IsGameStarted) continue;
            ms.push_back(frameMs);
            cpu.push_back(lastCpuMs);
            maxDraws = std::max(maxDraws, Renderer::LastFrameStats().drawCalls);
            maxTriangles = std::max(maxTriangles, Renderer::LastFrameStats().triangles);
        }
    }
    SaveShot("level" + std::to_string(levelIndex + 1));
    GameManager::OnLevelResultReady.RemoveAll(&finished);
    Engine::Shutdown();
    const Floor floorAfter = MeasureFloor();
    Report(state, ms, cpu, Average(floorBefore, floorAfter), 99);
    state.counters["frames"] = double(ms.size());
    state.counters["max_draw_calls"] = maxDraws;
    state.counters["max_triangles"] = maxTriangles;
    std::filesystem::remove_all(dataDir);
}

} // namespace

// The floor on its own: its x_floor is 1 by definition, its time the yardstick.
static void FloorFrame(benchmark::State& state) {
    if (!OpenWindow(state)) return;
    AddSystems();
    MeasureFloor(10);  // an empty world, warmed up, as the timed frames below need
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        ms.push_back(TimedFrame(1.0 / 120));
        cpu.push_back(lastCpuMs);
    }
    Report(state, ms, cpu, {Percentile(ms, 50), Percentile(cpu, 50)}, 50);
}
BENCHMARK(FloorFrame)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(FrameTime, level_60_characters_200_particles_full_ui, 60, 200, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK_CAPTURE(FrameTime, scene_only_60_characters, 60, 0, false, true)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(FrameTime, interface_only, 0, 0, true, false)->Unit(benchmark::kMillisecond)->Iterations(300);
// The characters in low quality (no multisampling): what the game falls back to on a slow machine.
BENCHMARK_CAPTURE(FrameTime, scene_only_60_characters_low_quality, 60, 0, false, true, 0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
// Level 40 (index 39): the boss level closing the fourth block, its last
// fight the biggest of the shipped levels (14 enemies at once).
BENCHMARK_CAPTURE(LevelFrames, shipped_level_40_boss, 39)->Unit(benchmark::kMillisecond)->Iterations(1);
// Levels 39 and 31: after level 40 their climaxes bring the most characters,
// effects and interface on screen at once of the shipped levels.
BENCHMARK_CAPTURE(LevelFrames, shipped_level_39, 38)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(LevelFrames, shipped_level_31, 30)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
