#pragma once
// Boots the game headless as the program does, optionally with the debug
// controls, and taps the start screen of the first level.
#include "content/LevelBuilder.h"
#include "diag/DebugControls.h"
#include "flow/GameManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "ui/GameOverPanel.h"

namespace testing_support {

// The game's end screen stays open until it is left, so the finished level's
// scene (and its tools) stay while the result is shown. close is true while
// the screen is up and, called, leaves it as the continue tap does.
class HeldEndScreen {
public:
    struct Close {
        explicit operator bool() const {
            GameOverPanel* p = GameOverPanel::Instance();
            return p && p->IsOpen();
        }
        void operator()() const {
            if (GameOverPanel* p = GameOverPanel::Instance()) p->OnButtonClick();
        }
    } close;
};

class DiagFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Engine::AddSystem(&engine::InputSystem::Instance());
        // The start and end screens take taps through the interface.
        engine::Engine::AddSystem(&engine::UISystem::Instance());
        engine::Screen::SetSize(540, 960);
        engine::Screen::ClearSafeArea();
        content::RegisterGameScenes();
    }
    // Loads the boot scene and waits for the first level scene to load.
    void Boot(bool debug) {
        DebugControls::SetEnabled(debug);
        engine::SceneManager::LoadSceneAsync("Boot");
        Step(4);
    }
    HeldEndScreen* HoldEndScreen() { return &heldEndScreen; }
    HeldEndScreen heldEndScreen;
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
