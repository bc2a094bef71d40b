#pragma once
// Pauses and resumes the game through the global time scale. Nests one level
// deep: a second Pause does nothing, and the first Unpause restores the time
// scale that was in force before the first Pause (0.2 in slow motion, say).
#include <functional>

#include "platform/core/Event.h"
#include "platform/core/ResetRegistry.h"

class PauseManager {
public:
    static void Pause();
    static void Unpause();
    static bool isPause() { return paused; }
    // Sets the flag without touching the time scale.
    static void setIsPause(bool on) { paused = on; }
    static float currentTimeScale() { return rememberedScale; }

    static inline engine::Event<> OnPause;
    static inline engine::Event<> OnUnPause;

    static void ResetForTests();

private:
    static inline bool paused = false;
    static inline float rememberedScale = 1;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool pauseManagerReset = engine::ResetRegistry::Add(&PauseManager::ResetForTests);

// Slows the game down (0.2) or stops it (0), together with the physics step,
// so physics keeps its real-time rate in slow motion and stands still at a stop.
class SlowMotion {
public:
    static void StartSlowMotion(bool fullStop);
    static void StopSlowMotion();
    static constexpr float slowScale = 0.2f;
    static constexpr float baseFixedStep = 0.01f;
};

// The wall clock: seconds since 1 January 1970 00:00, both taken in local time.
class UnixTime {
public:
    static double TimeSeconds();
    static double TimeMilliSeconds() { return TimeSeconds() * 1000.0; }
    // Tests replace the clock; an empty function restores the real one.
    static void SetClockForTests(std::function<double()> clock) { testClock = std::move(clock); }

private:
    static inline std::function<double()> testClock;
};
