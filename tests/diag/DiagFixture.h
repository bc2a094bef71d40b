#pragma once
// Boots the game headless as the program does, optionally with the debug
// controls, and taps the start screen of the first level.
#include "content/LevelBuilder.h"
#include "diag/DebugControls.h"
#include "flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "support/EngineFixture.h"
#include "ui/GameOverPanel.h"

namespace testing_support {

// An end screen that stays open until the test closes it, so the finished
// level's scene (and its tools) stay while the result is shown.
class HeldEndScreen : public GameOverPanel {
public:
    std::function<void()> close;
    void Show(std::function<void()> onClose, const LevelResult&) override { close = std::move(onClose); }
};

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
    HeldEndScreen* HoldEndScreen() {
        engine::GameObject* ui = engine::GameObject::Create("EndScreen");
        engine::GameObject::DontDestroyOnLoad(ui);
        return ui->AddComponent<HeldEndScreen>();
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
