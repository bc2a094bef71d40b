#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace engine {

void Engine::AddSystem(EngineSystem* s) {
    if (std::find(systems.begin(), systems.end(), s) == systems.end()) systems.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) { std::erase(systems, s); }

void Engine::Frame(double realDelta) {
    Time::BeginFrame(realDelta);
    World& world = World::Get();
    // Copy: systems may register others while running.
    const std::vector<EngineSystem*> sys = systems;

    for (auto* s : sys) s->PollInput();
    world.RunStarts();

    // Fixed steps on game time. The step length follows slow motion (it is
    // tied to the time scale), so a frame runs about as many steps in slow
    // motion as at full speed; a length of 0 runs none and keeps nothing.
    lastFixedSteps = 0;
    const float step = Time::fixedDeltaTime();
    if (step > 0) {
        accumulator += Time::deltaTime();
        while (accumulator + 1e-7 >= step && lastFixedSteps < maxFixedStepsPerFrame) {
            accumulator -= step;
            ++lastFixedSteps;
            Time::SetInFixedStep(true);
            world.RunFixedUpdate();
            for (auto* s : sys) s->PhysicsStep(step);
            Time::SetInFixedStep(false);
        }
        if (lastFixedSteps == maxFixedStepsPerFrame) accumulator = std::min<double>(accumulator, step);
    } else {
        accumulator = 0;
    }

    world.RunStarts();
    world.RunUpdate();
    world.RunRoutines();
    for (auto* s : sys) s->Animate();
    for (auto* s : sys) s->UpdateTweens();
    world.RunLateUpdate();
    for (auto* s : sys) s->AfterLateUpdate();
    world.EndOfFrame();
    for (auto* s : sys) s->EndOfFrame();
    for (auto* s : sys) s->Render();
}

void Engine::ResetForTests() {
    for (auto* s : systems) s->Shutdown();
    World::Reset();
    Time::Reset();
    accumulator = 0;
    lastFixedSteps = 0;
}

} // namespace engine
