// One animation frame for 200 characters of 12 rigid parts, each running a
// shared controller (idle and walk loops, a cross-fade between them, a clip
// event per loop).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

using namespace engine;

namespace {

// A parent must stand before its children, because the build loop looks each parent up by path
// among the parts already made. The clips key their curves by these same strings.
const char* kParts[12] = {"Pelvis", "Pelvis/Chest", "Pelvis/Chest/Head", "Pelvis/Chest/ArmL", "Pelvis/Chest/ArmL/ForeArmL",
                          "Pelvis/Chest/ArmR", "Pelvis/Chest/ArmR/ForeArmR", "Pelvis/LegL", "Pelvis/LegL/ShinL",
                          "Pelvis/LegR", "Pelvis/LegR/ShinR", "Pelvis/Chest/Hat"};

std::shared_ptr<AnimationClip> Loop(const std::string& name, float amplitude) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, true);
    // Nine keys per part, at 0, 0.125 and so on to 1; the last repeats the first up to rounding,
    // so the loop closes without a jump. With amplitude 30, p = 0 and k = 2, a is 30, giving Euler
    // (30, 0, 15) and height 0.12.
    for (int p = 0; p < 12; ++p)
        for (int k = 0; k <= 8; ++k) {
            float t = k / 8.0f;
            float a = amplitude * std::sin(6.2831853f * t + p);
            c->AddEuler(kParts[p], t, Vec3(a, 0, a * 0.5f));
            c->AddPosition(kParts[p], t, Vec3(0, 0.1f + 0.02f * a / 30, 0));
        }
    c->AddEvent(0.5f, "OnStep");
    return c;
}

void BM_Animator200x12(benchmark::State& state) {
    Engine::ResetForTests();
    Time::setFixedDeltaTime(0);
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("Move", AnimatorParameterType::Bool);
    ctrl->AddState("Idle", Loop("Idle", 5));
    ctrl->AddState("Walk", Loop("Walk", 30));
    ctrl->AddTransition("Idle", "Walk").When("Move").duration = 0.25f;
    ctrl->AddTransition("Walk", "Idle").When("Move", AnimatorConditionMode::IfNot).duration = 0.25f;
    std::vector<Animator*> animators;
    int steps = 0;
    for (int i = 0; i < 200; ++i) {
        GameObject* root = GameObject::Create("enemy");
        for (const char* path : kParts) {
            std::string p = path;
            size_t slash = p.rfind('/');
            // "Pelvis/Chest/Head" gives parent path "Pelvis/Chest" and name "Head"; a path without
            // a slash hangs directly under the root.
            Transform* parent = slash == std::string::npos ? &root->transform() : root->transform().Find(p.substr(0, slash));
            GameObject::Create(slash == std::string::npos ? p : p.substr(slash + 1), parent);
        }
        // The handler holds a reference to the local steps, so it must not run after this function
        // returns.
        AnimationEventHandlers::For(*root).Add("OnStep", [&steps] { ++steps; });
        auto* an = root->AddComponent<Animator>();
        an->setRuntimeAnimatorController(ctrl);
        animators.push_back(an);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 90 frames (1.5 game seconds) the even-indexed half flips: Move is true at frame
        // 90, false at 180. The other half keeps its initial value, so fading and steady animators
        // are measured together.
        if (++frame % 90 == 0)
            for (size_t i = 0; i < animators.size(); i += 2) animators[i]->SetBool("Move", (frame / 90) % 2 == 1);
        Engine::Frame(1.0 / 60);
    }
    state.counters["events"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    Engine::ResetForTests();
}
BENCHMARK(BM_Animator200x12)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
