/*
 * Turns raw 64-bit draws into ranges, points and rotations. The public ranges share the RangeOn
 * helpers and differ only in the stream they pass, while the vector and rotation functions draw on
 * the game's stream. Each draw moves its stream on, so adding, removing or reordering calls
 * changes what a seed produces afterwards.
 */
#include "platform/app/Random.h"

#include <cmath>

namespace engine {

// Own arithmetic on raw 64-bit draws instead of the standard distributions,
// whose results differ between standard libraries: a seed must replay the
// same game everywhere.
static double UnitFrom(std::mt19937_64& e) { return static_cast<double>(e() >> 11) * 0x1.0p-53; }

int Random::RangeOn(std::mt19937_64& e, int min, int max) {
    // An empty range returns without drawing, so the stream does not move.
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow an int. For 3 to 7 the span is 4, and a
    // draw of 10 gives 3 + 10 % 4 = 5.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(e() % span));
}

float Random::RangeOn(std::mt19937_64& e, float min, float max) {
    if (max <= min) return min;
    // Inclusive of max: draw on [0, 1] with 2^53 + 1 possible values.
    double u = static_cast<double>(e() % ((1ull << 53) + 1)) * 0x1.0p-53;
    return static_cast<float>(min + (max - min) * u);
}

int Random::Range(int min, int max) { return RangeOn(engine(), min, max); }
float Random::Range(float min, float max) { return RangeOn(engine(), min, max); }
int Random::CosmeticRange(int min, int max) { return RangeOn(cosmeticEngine(), min, max); }
float Random::CosmeticRange(float min, float max) { return RangeOn(cosmeticEngine(), min, max); }

Vec3 Random::insideUnitSphere() {
    // Points of the enclosing cube that fall outside the sphere are thrown away, which keeps the
    // spread even; the number of draws therefore varies from call to call.
    for (;;) {
        Vec3 v(UnitFrom(engine()) * 2 - 1, UnitFrom(engine()) * 2 - 1, UnitFrom(engine()) * 2 - 1);
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec2 Random::insideUnitCircle() {
    for (;;) {
        Vec2 v(UnitFrom(engine()) * 2 - 1, UnitFrom(engine()) * 2 - 1);
        if (glm::dot(v, v) <= 1.0f) return v;
    }
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        Vec3 v = insideUnitSphere();
        float l = glm::length(v);
        // A point very near the centre is drawn again, as dividing by its tiny length would be
        // inexact or divide by zero.
        if (l > 1e-3f) return v / l;
    }
}

Quat Random::rotation() {
    // Uniform random rotation (Shoemake).
    double u1 = UnitFrom(engine()), u2 = UnitFrom(engine()) * 2 * M_PI, u3 = UnitFrom(engine()) * 2 * M_PI;
    double a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quat(static_cast<float>(a * std::sin(u2)), static_cast<float>(a * std::cos(u2)),
                               static_cast<float>(b * std::sin(u3)), static_cast<float>(b * std::cos(u3))));
}

} // namespace engine
