#pragma once
// The reward screens' own random source. The roll and the roulette draw their
// outcomes, the order of the reel's cards and where on a card the reel stops
// from this stream, not from the game's shared one: a reward screen between
// two levels must not change what the next level's enemies, ragdolls and
// shakes draw. It is seeded from the game's seed (--seed), so a headless run
// and a replay still repeat exactly.
#include <cstdint>
#include <random>

#include "platform/core/ResetRegistry.h"

class RewardRandom {
public:
    // Seeds the stream from the game's seed (mixed, so it is not the game's own sequence).
    static void InitState(uint64_t gameSeed);
    // min <= n < max; min when max <= min.
    static int Range(int min, int max);
    // min <= x <= max.
    static float Range(float min, float max);

    static void ResetForTests() { InitState(1); }

private:
    static std::mt19937_64& Engine();
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool rewardRandomReset = engine::ResetRegistry::Add(&RewardRandom::ResetForTests);
