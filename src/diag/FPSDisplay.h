#pragma once
// Samples the frame rate during a level, for the level's result record: a
// low sample, a second low sample and the average. Fed by the frame hub with
// the frame clock's deltas: the real clock in a window, the virtual clock in
// a headless run (so there the figures are the same on every machine).
// Samples are counted down in game time, so none are taken while paused.
#include <vector>

#include "platform/core/ResetRegistry.h"

class FPSDisplay {
public:
    struct Samples {
        int perc1 = 0;  // third-lowest sample, 0 with 3 samples or fewer
        int perc5 = 0;  // sixth-lowest sample, 0 with 6 samples or fewer
        int avg = 0;    // rounded up, 0 without samples
    };

    static void StartWriteFPS();
    // Stops sampling and returns the level's figures.
    static Samples GetFPS();
    static int GetCurrentAverageFPS();
    static int LastFPS() { return lastFps; }

    // The sampler, one call per frame with the frame's real (unscaled) and
    // game deltas; the frame hub feeds it the clock's, tests their own.
    static void Sample(float unscaledDelta, float gameDelta);
    // Frames per second for a smoothed frame time, rounded up; 0 when the
    // time is 0 or less, not a number, or too small for an int rate.
    static int RateFromDelta(float smoothedDelta);
    static float SmoothedDelta() { return deltaTime; }
    static const std::vector<int>& SamplesSoFar() { return fpsS; }
    static void AddSampleForTests(int fps) { fpsS.push_back(fps); }
    static void ResetForTests();

    // Rates at or above this read 0 (no real frame is that short).
    static constexpr int maxRate = 1000000;
    // How far above a whole number a rate may be and still count as it.
    static constexpr double roundingSlack = 1e-3;

private:
    static inline float deltaTime = 0;
    static inline float writeDelay = 1;
    static inline std::vector<int> fpsS;
    static inline int lastFps = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool fpsDisplayReset = engine::ResetRegistry::Add(&FPSDisplay::ResetForTests);
