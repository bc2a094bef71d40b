#pragma once
// Every test starts from a fresh run: an empty world, time at zero, and the
// static services reset. Step() advances whole frames on a virtual clock.
// Engine-layer tests use it as much as game tests: it needs only the core.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace testing_support {

// Resets every service the test program links (each registers its own reset
// next to its class, see ResetRegistry).
inline void ResetAllServices() { engine::ResetRegistry::ResetAll(); }

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::App::SetHeadless(true);
        engine::App::SetResourceDir(FLICK_RESOURCE_DIR);
        engine::App::SetAssetDir(FLICK_ASSET_DIR);
        engine::Engine::ResetForTests();
        engine::App::ResetForTests();
        ResetAllServices();
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        ResetAllServices();
    }
    static constexpr double kFrame = 1.0 / 120.0;
    static void Step(int frames = 1, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) engine::Engine::Frame(dt);
    }
    // Steps until pred holds or maxSeconds of real frame time passed; returns pred.
    template <typename P>
    static bool StepUntil(P pred, double maxSeconds, double dt = kFrame) {
        for (double t = 0; t < maxSeconds; t += dt) {
            if (pred()) return true;
            engine::Engine::Frame(dt);
        }
        return pred();
    }
};

} // namespace testing_support
