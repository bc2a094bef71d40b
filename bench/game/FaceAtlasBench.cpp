// Painting the enemies' face atlas (once a run, when the first enemy is built)
// and building one face patch mesh.
#include <benchmark/benchmark.h>

#include "content/FaceArt.h"

static void BM_PaintFaceAtlas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::faces::PaintAtlas());
    state.counters["bytes"] = double(content::faces::kAtlasWidth * content::faces::kAtlasHeight * 4);
}
BENCHMARK(BM_PaintFaceAtlas)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
