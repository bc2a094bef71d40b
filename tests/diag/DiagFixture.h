#pragma once
// Boots the game headless as the program does, optionally with the debug
// controls, and taps the start screen of the first level.
#include "content/LevelBuilder.h"
#include "diag/DebugControls.h"
#include "flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace testing_support {

class DiagFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Engine::AddSystem(&engine::InputSystem::Instance());
        content::RegisterGameScenes();
    }
    // Loads the boot scene and waits for the first level scene to load.
    void Boot(bool debug) {
        DebugControls::SetEnabled(debug);
        engine::SceneManager::LoadSceneAsync("Boot");
        Step(4);
    }
    void Tap() {
        engine::ScriptedInput::Press(engine::Vec2(270, 480));
        Step();
        engine::ScriptedInput::Release(engine::Vec2(270, 480));
        Step();
    }
    // A key pressed for one frame, and the frame it goes down in.
    void PressKey(engine::KeyCode key) {
        engine::ScriptedInput::Tap(key);
        Step();
    }
};

} // namespace testing_support
