#pragma once
// The frame clock as the game sees it: scaled and unscaled delta, the global
// time scale, the physics step length and the target frame rate. The main loop
// (platform/core/Engine) advances it once per frame.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time since the last frame: unscaledDeltaTime × timeScale.
    static float deltaTime() { return inFixed ? fixedDelta : delta; }
    static float unscaledDeltaTime() { return unscaledDelta; }
    // Game time since start-up (stands still at time scale 0).
    static double time() { return gameTime; }
    // Real time since start-up, as the frame clock counts it (virtual in --headless).
    static double unscaledTime() { return realTime; }
    static uint64_t frameCount() { return frames; }

    static float timeScale() { return scale; }
    static void setTimeScale(float s) { scale = s < 0 ? 0 : s; }

    // Length of one physics step in game seconds; 0 runs no physics step.
    static float fixedDeltaTime() { return fixedDelta; }
    static void setFixedDeltaTime(float s) { fixedDelta = s < 0 ? 0 : s; }
    // True while FixedUpdate routines run (deltaTime then reads the step length).
    static bool inFixedStep() { return inFixed; }

    static int targetFrameRate() { return targetFps; }
    static void setTargetFrameRate(int fps) { targetFps = fps; }

    // Called by the main loop.
    static void BeginFrame(double realDeltaSeconds);
    static void SetInFixedStep(bool on) { inFixed = on; }
    static void Reset();

    // Upper bound of one frame's game delta, so a stall does not explode physics.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;
    static constexpr float defaultFixedDeltaTime = 0.01f;

private:
    static inline float delta = 0;
    static inline float unscaledDelta = 0;
    static inline double gameTime = 0;
    static inline double realTime = 0;
    static inline uint64_t frames = 0;
    static inline float scale = 1;
    static inline float fixedDelta = defaultFixedDeltaTime;
    static inline bool inFixed = false;
    static inline int targetFps = 120;
};

} // namespace engine
