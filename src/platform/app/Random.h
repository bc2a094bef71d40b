#pragma once
// The game's one random source. Seedable (--seed) so a headless run is
// repeatable. Int ranges exclude the maximum, float ranges include it.
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace engine {

class Random {
public:
    // Seeds both streams: the game's and the cosmetic one.
    static void InitState(uint64_t seed) {
        engine().seed(seed);
        cosmeticEngine().seed(seed ^ 0xC05E71C5A11F00DDull);
    }
    // min <= n < max; returns min when max <= min.
    static int Range(int min, int max);
    // min <= x <= max.
    static float Range(float min, float max);
    // 0 <= x <= 1.
    static float value() { return Range(0.0f, 1.0f); }
    static Vec3 insideUnitSphere();
    static Vec2 insideUnitCircle();
    static Vec3 onUnitSphere();
    static Quat rotation();

    // A second stream, seeded from the same seed, for looks only (hats,
    // glasses, colours, faces, the tumble of a body flying off): draws on it
    // leave the game's own sequence, and so everything that follows in play,
    // as it was. Same ranges as above.
    static int CosmeticRange(int min, int max);
    static float CosmeticRange(float min, float max);

private:
    static std::mt19937_64& engine() {
        static std::mt19937_64 e{0x5EEDu};
        return e;
    }
    static std::mt19937_64& cosmeticEngine() {
        static std::mt19937_64 e{0x5EEDu ^ 0xC05E71C5A11F00DDull};
        return e;
    }
    static int RangeOn(std::mt19937_64& e, int min, int max);
    static float RangeOn(std::mt19937_64& e, float min, float max);
};

} // namespace engine
