#include <gtest/gtest.h>

#include "platform/app/Random.h"
#include "platform/core/Math.h"

using namespace engine;

// Euler angles apply Z, then X, then Y, and read back in 0..360.
TEST(MathTest, EulerRoundTripsInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},        {{0, 90, 0}, {0, 90, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{30, 45, 60}, {30, 45, 60}},  {{-20, 370, 0}, {340, 10, 0}}, {{10, 200, 350}, {10, 200, 350}},
    };
    for (const auto& c : cases) {
        Vec3 e = QuatToEuler(EulerToQuat(c.in));
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(e[i], c.out[i], 1e-3) << "axis " << i << " of " << c.in.x;
    }
}

TEST(MathTest, AxesFollowTheLeftHandedConvention) {
    // Yaw +90 turns forward (+Z) to the right (+X); pitch +90 looks down.
    Vec3 f = EulerToQuat({0, 90, 0}) * Vectors::forward;
    EXPECT_NEAR(f.x, 1, 1e-6);
    Vec3 d = EulerToQuat({90, 0, 0}) * Vectors::forward;
    EXPECT_NEAR(d.y, -1, 1e-6);
    // Roll is applied before pitch and yaw.
    Quat q = EulerToQuat({0, 90, 90});
    Vec3 up = q * Vectors::up;
    EXPECT_NEAR(up.z, 1, 1e-5);  // roll +90 tips up to -X; yaw +90 takes -X to +Z
}

TEST(MathTest, CosmeticDrawsLeaveTheGameStreamAsItWasAndFollowTheSeed) {
    Random::InitState(9);
    int plain[30];
    for (int& v : plain) v = Random::Range(0, 1000);
    Random::InitState(9);
    int looks1[30];
    for (int i = 0; i < 30; ++i) {
        looks1[i] = Random::CosmeticRange(0, 1000);
        EXPECT_EQ(Random::Range(0, 1000), plain[i]) << i;  // the game's sequence is untouched
        const float f = Random::CosmeticRange(0.2f, 0.4f);
        EXPECT_GE(f, 0.2f);
        EXPECT_LE(f, 0.4f);
    }
    // Another seed, other looks; the same seed, the same looks.
    Random::InitState(10);
    int differ = 0;
    for (int v : looks1) differ += Random::CosmeticRange(0, 1000) != v;
    EXPECT_GT(differ, 20);
    Random::InitState(9);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Random::CosmeticRange(0, 1000), looks1[i]);
        (void)Random::CosmeticRange(0.2f, 0.4f);
    }
    EXPECT_EQ(Random::CosmeticRange(-1, -1), -1);
}

TEST(MathTest, RandomRangesAndRepeatability) {
    Random::InitState(42);
    int a[20];
    for (int& v : a) v = Random::Range(0, 3);
    Random::InitState(42);
    for (int v : a) EXPECT_EQ(v, Random::Range(0, 3));
    for (int i = 0; i < 2000; ++i) {
        int n = Random::Range(2, 5);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 1), 5);
}
