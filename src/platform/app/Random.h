#pragma once
// The game's one random source. Seedable (--seed) so a headless run is
// repeatable. Int ranges exclude the maximum, float ranges include it.
#include <cstdint>
#include <random>

#include "platform/core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed) { engine().seed(seed); }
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

private:
    static std::mt19937_64& engine() {
        static std::mt19937_64 e{0x5EEDu};
        return e;
    }
};

} // namespace engine
