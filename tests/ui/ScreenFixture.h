#pragma once
// The game's screens headless: a fresh run with the input and interface
// systems on a 540x960 screen, and taps through the pointer as a player makes
// them.
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "ui/UiKit.h"

namespace screentest {

class ScreenFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        engine::Engine::AddSystem(&engine::InputSystem::Instance());
        engine::Engine::AddSystem(&engine::UISystem::Instance());
        EngineFixture::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Screen::ClearSafeArea();
    }
    void Tap(engine::Vec2 at) {
        engine::ScriptedInput::Press(at);
        Step();
        engine::ScriptedInput::Release(at);
        Step();
    }
    void TapWidget(engine::Component* w) { Tap(ui::ScreenCentre(w)); }
    void Seconds(double s) { Step(int(s / kFrame + 0.5)); }
};

} // namespace screentest
