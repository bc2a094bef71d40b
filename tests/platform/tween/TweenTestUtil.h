#pragma once
// A fresh world and frame clock for every tween test, and a clock that steps
// in binary-exact frames (1/64 s) so times add up without rounding.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "support/EngineFixture.h"

namespace tween_test {

inline constexpr double kDt = 1.0 / 64.0;

class TweenFixture : public testing_support::EngineFixture {
protected:
    static void Frames(int n, double dt = kDt) { Step(n, dt); }
    static void Seconds(double s, double dt = kDt) { Frames(static_cast<int>(std::lround(s / dt)), dt); }
    static engine::Transform* NewTransform(const char* name = "t") {
        return &engine::GameObject::Create(name)->transform();
    }
};

inline ::testing::AssertionResult Near(const engine::Vec3& a, const engine::Vec3& b, float tol) {
    if (glm::length(a - b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

} // namespace tween_test
