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
