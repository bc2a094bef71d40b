// Starts the game in its window several times and reports how long it took
// from the start of the process to the first frame of the start screen that
// reached the window (median, lowest, highest), and the median second at
// which each start-up stage ended, as the game's own report notes them.
// Needs a display (run it under xvfb-run on a machine without one).
//
//   bench_startup [runs] [other-flick]   (default: 5 runs)
//
// With another build of the game as the second argument its starts are
// interleaved with this build's, so both see the same load on the machine;
// a build that notes no stages shows its total only. Each run after a first,
// unmeasured one starts from the store the first one left, as a player's
// second start does.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct Build {
    std::string binary;
    std::filesystem::path dir;
    std::vector<double> totals;
    std::vector<std::string> stageOrder;
    std::map<std::string, std::vector<double>> stages;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One start: a few frames, then quit. False when the game failed or wrote no startup time.
bool Start(Build& b, bool measured) {
    const auto report = b.dir / "report.json";
    std::filesystem::remove(report);
    const std::string cmd = b.binary + " --frames 8 --ads none --data-dir " + b.dir.string() + " --report " +
                            report.string() + " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) return false;
    std::ifstream in(report);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("startupSeconds")) return false;
    if (!measured) return true;
    b.totals.push_back(doc["startupSeconds"].get<double>());
    if (doc.contains("startupStages"))
        for (const auto& s : doc["startupStages"]) {
            const std::string name = s["stage"].get<std::string>();
            if (!b.stages.count(name)) b.stageOrder.push_back(name);
            b.stages[name].push_back(s["atSeconds"].get<double>());
        }
    return true;
}

void Print(const Build& b) {
    std::printf("%s\n", b.binary.c_str());
    double before = 0;
    for (const std::string& name : b.stageOrder) {
        const double at = Median(b.stages.at(name));
        std::printf("  %-28s at %6.3f s  (+%.3f)\n", name.c_str(), at, at - before);
        before = at;
    }
    const auto [lo, hi] = std::minmax_element(b.totals.begin(), b.totals.end());
    std::printf("  start screen shown: median %.3f s, lowest %.3f s, highest %.3f s over %zu runs\n", Median(b.totals),
                *lo, *hi, b.totals.size());
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "bench_startup: no display (run it under xvfb-run)\n");
        return 1;
    }
    std::vector<Build> builds{{FLICK_BINARY, {}, {}, {}, {}}};
    if (argc > 2) builds.push_back({argv[2], {}, {}, {}, {}});
    for (size_t i = 0; i < builds.size(); ++i) {
        builds[i].dir = std::filesystem::temp_directory_path() / ("flick-startup-bench-" + std::to_string(i));
        std::filesystem::remove_all(builds[i].dir);
        std::filesystem::create_directories(builds[i].dir);
        if (!Start(builds[i], false)) {
            std::fprintf(stderr, "bench_startup: %s did not start in a window\n", builds[i].binary.c_str());
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r)
        for (Build& b : builds)
            if (!Start(b, true)) {
                std::fprintf(stderr, "bench_startup: run %d of %s failed\n", r + 1, b.binary.c_str());
                return 1;
            }
    for (const Build& b : builds) Print(b);
    return 0;
}
