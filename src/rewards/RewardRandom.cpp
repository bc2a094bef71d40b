#include "rewards/RewardRandom.h"

namespace {

// A fixed odd constant and the splitmix64 finaliser: seed n of the game and
// seed n of the rewards never start the same sequence.
uint64_t Mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull ^ 0x52455741524453ull;  // "REWARDS"
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

std::mt19937_64& RewardRandom::Engine() {
    static std::mt19937_64 e{Mix(1)};
    return e;
}

void RewardRandom::InitState(uint64_t gameSeed) { Engine().seed(Mix(gameSeed)); }

// Own arithmetic on raw draws, as the game's source does: the standard
// distributions differ between standard libraries.
int RewardRandom::Range(int min, int max) {
    if (max <= min) return min;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Engine()() % span));
}

float RewardRandom::Range(float min, float max) {
    if (max <= min) return min;
    const double u = static_cast<double>(Engine()() % ((1ull << 53) + 1)) * 0x1.0p-53;
    return static_cast<float>(min + (max - min) * u);
}
