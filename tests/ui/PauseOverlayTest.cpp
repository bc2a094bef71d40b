// The pause overlay: Esc stops the game behind it and goes on from there; it
// never ends a stop it did not make; the window's focus loss opens it.
#include <gtest/gtest.h>

#include "flow/PauseManager.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "save/SaveEvent.h"
#include "support/EngineFixture.h"
#include "ui/PauseOverlay.h"

using namespace engine;

namespace {

// These tests open and close the overlay by the Escape key, by direct calls and by the
// application's pause event, then check game time, the pause state and the number of saves. The
// save handler is a plain function, so its counter lives at file scope and SetUp zeroes it for
// each test.
int saves = 0;
void CountSave() { ++saves; }

class PauseOverlayTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::AddSystem(&InputSystem::Instance());
        overlay = GameObject::Create("Boot")->AddComponent<PauseOverlay>();
        saves = 0;
        Save::SaveEvent::Add(&CountSave);
        Step();
    }
    void TearDown() override {
        // The flag is static and would carry over into later tests; resetting it here also covers
        // a test that stops at a failed assertion.
        PauseOverlay::openOnFocusLoss = false;
        EngineFixture::TearDown();
    }
    void Escape() {
        ScriptedInput::Tap(KeyCode::Escape);
        Step(3);
    }
    PauseOverlay* overlay = nullptr;
};

TEST_F(PauseOverlayTest, EscapeStopsTheGameBehindItAndEscapeGoesOn) {
    Step(60);
    Escape();
    ASSERT_TRUE(overlay->IsOpen());
    EXPECT_EQ(saves, 1) << "the save event runs as it opens";
    const double t = Time::time();
    Step(120);
    // Frames still run during these 120 steps; only game time must not move.
    EXPECT_DOUBLE_EQ(Time::time(), t) << "game time stands still behind the overlay";
    Escape();
    EXPECT_FALSE(overlay->IsOpen());
    Step(60);
    EXPECT_GT(Time::time(), t);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseOverlayTest, OverAStoppedWorldItLeavesTheStopAlone) {
    PauseManager::Pause();  // what the revive offer does
    overlay->Open();
    overlay->Resume();
    // The stop was there before the overlay opened, so Resume must not lift it.
    EXPECT_TRUE(PauseManager::isPause());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    PauseManager::Unpause();
}

TEST_F(PauseOverlayTest, TheWindowGoingToTheBackgroundOpensItInWindowedRuns) {
    App::OnApplicationPause.Invoke(true);
    EXPECT_FALSE(overlay->IsOpen()) << "headless: a pause is only the save event";
    PauseOverlay::openOnFocusLoss = true;
    // The same event as above now opens the overlay, so the flag alone makes the difference.
    App::OnApplicationPause.Invoke(true);
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_TRUE(PauseManager::isPause());
    App::OnApplicationPause.Invoke(false);  // coming back keeps the overlay until the player resumes
    EXPECT_TRUE(overlay->IsOpen());
}

TEST_F(PauseOverlayTest, QuitEndsTheRun) {
    overlay->Open();
    overlay->Quit();
    // Quit leaves a request that can be read afterwards; it does not end the process on the spot.
    EXPECT_TRUE(App::QuitRequested());
}

} // namespace
