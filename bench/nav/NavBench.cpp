// Navigation costs: baking a level of about forty boxes (a route of floor
// segments with walls and steps), and one crowd update with 50 agents walking.
// The shipped levels' own bake times are in LevelBakeBench.cpp.
#include <benchmark/benchmark.h>

#include <random>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

void Box(Vec3 pos, Vec3 size, float yaw = 0) {
    BuildScope s;
    GameObject* go = GameObject::Create("box");
    go->transform().SetPositionAndRotation(pos, AngleAxis(yaw, Vec3(0, 1, 0)));
    go->AddComponent<BoxCollider>()->setSize(size);
}

// Ten route segments of 8 × 12 m, each with walls, a crate and a step.
void Level() {
    for (int i = 0; i < 10; ++i) {
        float z = i * 12.0f;
        Box(Vec3(0, -0.5f, z), Vec3(8, 1, 12));
        Box(Vec3(-4.25f, 1, z), Vec3(0.5f, 2, 12));
        Box(Vec3(4.25f, 1, z), Vec3(0.5f, 2, 12));
        Box(Vec3((i % 3 - 1) * 2.0f, 0.5f, z + 2), Vec3(1, 1, 1), 20.0f * i);
    }
}

void BM_BakeLevel(benchmark::State& state) {
    Engine::ResetForTests();
    Level();
    for (auto _ : state) {
        NavMesh::ClearBakeCache();  // a fresh bake each time, not the kept one
        benchmark::DoNotOptimize(NavMesh::Bake());
    }
    state.counters["polys"] = NavMesh::PolygonCount();
    state.counters["boxes"] = 40;
    Engine::ResetForTests();
}
BENCHMARK(BM_BakeLevel)->Unit(benchmark::kMillisecond);

void BM_Crowd50(benchmark::State& state) {
    Engine::ResetForTests();
    Time::setFixedDeltaTime(0);  // no physics in this measurement
    Level();
    NavMesh::Bake();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-3, 3), z(0, 110);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 50; ++i) {
        BuildScope s;
        GameObject* go = GameObject::Create("enemy");
        go->transform().setPosition(Vec3(x(rng), 0, z(rng)));
        auto* a = go->AddComponent<NavMeshAgent>();
        a->speed = 2;
        a->radius = 0.3f;
        agents.push_back(a);
    }
    Engine::Frame(1.0 / 60);
    for (auto* a : agents) a->SetDestination(Vec3(0, 0, 60));
    int frame = 0;
    for (auto _ : state) {
        Engine::Frame(1.0 / 60);
        if (++frame % 600 == 0) {  // keep them walking
            state.PauseTiming();
            for (auto* a : agents) a->SetDestination(Vec3(x(rng), 0, z(rng)));
            state.ResumeTiming();
        }
    }
    Engine::ResetForTests();
}
BENCHMARK(BM_Crowd50)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
