#pragma once
// The main loop. Engine facilities (input, physics, animation, navigation,
// tweens, audio, rendering) plug in as systems; Frame() calls them at their
// place in the frame order:
//   input → Start → fixed steps (FixedUpdate, physics step + callbacks)
//   → Start → Update → timed routines → animators and agents → tweens
//   → LateUpdate → end of frame (destruction, scene loads) → audio → render
// A physics step length of 0 (full stop) runs no fixed step at all.
#include <vector>

namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}
    // One physics step of dt game seconds, after every behaviour's FixedUpdate.
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void Animate() {}
    virtual void UpdateTweens() {}
    virtual void AfterLateUpdate() {}
    virtual void EndOfFrame() {}
    virtual void Render() {}
    // The world is being reset (tests) or the program ends.
    virtual void Shutdown() {}
};

class Engine {
public:
    static void AddSystem(EngineSystem* s);
    static void RemoveSystem(EngineSystem* s);
    // Runs one frame with this much real time elapsed since the previous one.
    static void Frame(double realDeltaSeconds);
    // Number of fixed steps the last frame ran.
    static int LastFixedSteps() { return lastFixedSteps; }
    // Game time accumulated towards the next fixed step.
    static double FixedAccumulator() { return accumulator; }
    // Resets the world, time and the fixed-step accumulator (systems stay registered).
    static void ResetForTests();
    // At exit: every system shuts down and every object is destroyed, so
    // pending routines and calls end cleanly.
    static void Shutdown() { ResetForTests(); }

    // Upper bound of fixed steps in one frame, so a slow frame cannot spiral.
    static constexpr int maxFixedStepsPerFrame = 8;

private:
    static inline std::vector<EngineSystem*> systems;
    static inline double accumulator = 0;
    static inline int lastFixedSteps = 0;
};

} // namespace engine
