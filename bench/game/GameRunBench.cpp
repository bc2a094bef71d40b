// Runs the game headless with the built-in player through a number of levels
// and reports how much faster than real time it ran (game seconds per wall
// second, and per processor second of the game, the steadier figure on a
// machine busy with other work) and the frame work's median, 99th percentile
// and maximum, in wall time and in the game thread's processor time.
//
//   bench_game [levels] [seed]      (default: 86 levels, seed 1)
//
// Figures, 86 levels, seed 1, --ads instant, 2740.5 game seconds, 408,068
// frames; the two builds run side by side so they see the same load (load
// average in brackets; on this shared machine it moves by tens in a minute):
//   before the physics savings  69.9 s processor, 71.8 s wall: 39x, 38x  (9-12)
//   after                       64.7 s processor, 66.5 s wall: 42x, 41x
//   before                      63.5 s processor, 65.4 s wall: 43x, 42x  (10-13)
//   after                       60.5 s processor, 62.0 s wall: 45x, 44x
//   levels 37-39 alone, 5 runs each, processor seconds (about 50):
//     before 5.28 / 5.76 (least / median), after 4.43 / 5.05
//   frame work p99 0.62-0.72 ms, median 0.11-0.13 ms, before and after.
// Physics is half the processor time and Bullet's own narrowphase and solver
// most of it (see the savings in platform/physics/SimWorld.h); the play is the
// same before and after (scripts/same_play.py, seeds 1-3).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv) {
    const int levels = argc > 1 ? std::atoi(argv[1]) : 86;
    const int seed = argc > 2 ? std::atoi(argv[2]) : 1;
    const auto dir = std::filesystem::temp_directory_path() / ("flick-bench-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto report = dir / "report.json";
    const std::string cmd = std::string(FLICK_BINARY) + " --headless --autoplay --levels " + std::to_string(levels) +
                            " --seed " + std::to_string(seed) + " --data-dir " + dir.string() + " --report " +
                            report.string();
    const auto begin = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const double cpu = double(children.ru_utime.tv_sec) + double(children.ru_utime.tv_usec) * 1e-6 +
                       double(children.ru_stime.tv_sec) + double(children.ru_stime.tv_usec) * 1e-6;
    if (status != 0) {
        std::fprintf(stderr, "bench_game: the game exited with status %d\n", status);
        return 1;
    }
    std::ifstream in(report);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        std::fprintf(stderr, "bench_game: unreadable report %s\n", report.string().c_str());
        return 1;
    }
    double game = 0;
    int won = 0;
    for (const auto& l : doc["levels"]) {
        game += l["gameSeconds"].get<double>();
        won += l["IsComplete"].get<bool>() ? 1 : 0;
    }
    const auto& f = doc["frames"];
    std::printf("levels %zu (won %d)  game %.1f s  wall %.2f s  speed %.1fx real time\n", doc["levels"].size(), won,
                game, wall, game / wall);
    std::printf("processor %.2f s  speed %.1fx real time per processor second\n", cpu, cpu > 0 ? game / cpu : 0.0);
    std::printf("frame work: %zu frames, median %.3f ms, p99 %.3f ms, max %.3f ms\n", f["count"].get<size_t>(),
                f["medianMs"].get<double>(), f["p99Ms"].get<double>(), f["maxMs"].get<double>());
    if (f.contains("cpuP99Ms"))
        std::printf("frame work in processor time: median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                    f["cpuMedianMs"].get<double>(), f["cpuP99Ms"].get<double>(), f["cpuMaxMs"].get<double>());
    return 0;
}
