#pragma once
// Samples the frame rate during a level, for the level's result record: a
// low sample, a second low sample and the average. Fed by the frame hub.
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

    // The sampler, one call per frame (public for tests that drive it directly).
    static void Sample(float unscaledDelta, float gameDelta);
    static const std::vector<int>& SamplesSoFar() { return fpsS; }
    static void AddSampleForTests(int fps) { fpsS.push_back(fps); }
    static void ResetForTests();

private:
    static inline float deltaTime = 0;
    static inline float writeDelay = 1;
    static inline std::vector<int> fpsS;
    static inline int lastFps = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool fpsDisplayReset = engine::ResetRegistry::Add(&FPSDisplay::ResetForTests);
