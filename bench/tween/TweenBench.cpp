// Cost of the tween engine's frame update with many running tweens, and of
// making tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace engine;

// Heap allocations so far (AllocationCounter.cpp), to show that a frame
// update makes none.
long AllocationCount();

namespace {

// Fixed step given to both arguments of Update, so the simulated time per iteration doesn't depend
// on how fast the machine runs: a 0.3 s tween spans 36 updates.
constexpr float kFrame = 1.0f / 120.0f;

// The returned pointers don't own anything; callers reset the engine before making the objects and
// again when they are done.
std::vector<Transform*> MakeTransforms(int n) {
    std::vector<Transform*> out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.push_back(&GameObject::Create("t")->transform());
    return out;
}

// n endless local moves (the commonest tween), one per transform.
void BM_UpdateLocalMoves(benchmark::State& state) {
    Engine::ResetForTests();
    const int n = static_cast<int>(state.range(0));
    // Endless loops keep the number of running tweens at n however many iterations the benchmark
    // picks, so the per-item figure stays comparable.
    for (Transform* t : MakeTransforms(n)) Tween::LocalMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, LoopType::Yoyo);
    TweenSystem& sys = TweenSystem::Get();
    sys.Update(kFrame, kFrame);  // starts them
    for (auto _ : state) sys.Update(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * n);
    Engine::ResetForTests();
}
BENCHMARK(BM_UpdateLocalMoves)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A mix like a busy screen: moves, scales, rotations, colours through a
// setter, punches, shakes and a few paths.
void BM_UpdateMixed(benchmark::State& state) {
    Engine::ResetForTests();
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> ts = MakeTransforms(n);
    // Sized once up front because the colour tweens keep pointers to its elements: resizing it
    // while they run would leave those pointers dangling, and it must outlive the last Update.
    std::vector<Vec4> colours(static_cast<size_t>(n), Vec4(1));
    for (int i = 0; i < n; ++i) {
        Transform* t = ts[static_cast<size_t>(i)];
        Vec4* c = &colours[static_cast<size_t>(i)];
        // Deals the kinds out in equal shares: with n = 5000, each case gets 625 tweens.
        switch (i % 8) {
        case 0: Tween::LocalMove(t, {1, 0, 0}, 1).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tween::Scale(t, 1.2f, 0.75f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo); break;
        case 2: Tween::Rotate(t, {0, 360, 0}, 3, RotateMode::FastBeyond360).SetLoops(-1); break;
        case 3:
            // The lambdas capture c by value, so each tween keeps its own element's address after
            // this loop iteration ends.
            Tween::To(&t->gameObject(), [c] { return *c; }, [c](Vec4 v) { *c = v; }, Vec4(1, 0, 0, 0.5f), 0.5f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        case 4: Tween::PunchScale(t, Vec3(0.2f), 0.4f, 10, 1).SetLoops(-1); break;
        case 5: Tween::ShakePosition(t, 0.5f, 0.1f, 10, 90, true).SetLoops(-1); break;
        case 6: Tween::LocalMoveY(t, 0.5f, 0.3f).SetRelative().SetLoops(-1, LoopType::Yoyo).SetUpdate(true); break;
        case 7:
            Tween::MovePath(t, {{0, 0, 5}, {3, 1, 9}, {6, 0, 12}, {0, 0, 20}}, 4)
                .SetEase(Ease::Linear)
                .SetLookAhead(0.4f)
                .SetLoops(-1, LoopType::Yoyo);
            break;
        }
    }
    TweenSystem& sys = TweenSystem::Get();
    // Runs before the counter is read, so allocations made on the tweens' first update stay out of
    // allocs_per_update.
    sys.Update(kFrame, kFrame);
    const long before = AllocationCount();
    for (auto _ : state) sys.Update(kFrame, kFrame);
    // Both sides are converted to double before dividing, so a rare allocation still shows: 5 over
    // 1000 updates gives 0.005, not 0.
    state.counters["allocs_per_update"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    Engine::ResetForTests();
}
BENCHMARK(BM_UpdateMixed)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Endless sequences (the interface's idle pulses).
void BM_UpdateSequences(benchmark::State& state) {
    Engine::ResetForTests();
    const int n = static_cast<int>(state.range(0));
    for (Transform* t : MakeTransforms(n)) {
        Sequence s = Tween::NewSequence();
        // The steps run one after another: 0.25 + 0.15 + 0.15 + 0.2 = 0.75 s a loop, or 90
        // updates.
        s.Append(Tween::Scale(t, 1.15f, 0.25f))
            .Append(Tween::Scale(t, 0.85f, 0.15f))
            .Append(Tween::Scale(t, 1.0f, 0.15f))
            .AppendInterval(0.2f);
        s.SetLoops(-1);
    }
    TweenSystem& sys = TweenSystem::Get();
    sys.Update(kFrame, kFrame);
    for (auto _ : state) sys.Update(kFrame, kFrame);
    // An item is a whole sequence, not each of its three scale tweens.
    state.SetItemsProcessed(state.iterations() * n);
    Engine::ResetForTests();
}
BENCHMARK(BM_UpdateSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Making, starting and killing tweens (e.g. a screen's show: kill and fade).
void BM_CreateStartKill(benchmark::State& state) {
    Engine::ResetForTests();
    const int n = static_cast<int>(state.range(0));
    std::vector<Transform*> ts = MakeTransforms(n);
    TweenSystem& sys = TweenSystem::Get();
    for (auto _ : state) {
        // One update of 1/120 s cannot finish a 0.3 s tween, so each is still running when KillAll
        // comes.
        for (Transform* t : ts) Tween::Scale(t, 1.2f, 0.3f).SetUpdate(true).OnComplete([] {});
        sys.Update(kFrame, kFrame);
        // Without this, every iteration would pile n more tweens onto the same transforms and
        // later iterations would measure a growing load.
        Tween::KillAll();
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::ResetForTests();
}
BENCHMARK(BM_CreateStartKill)->Arg(5000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
