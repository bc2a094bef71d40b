#pragma once
// Headless interface fixture: a fresh world with the input and interface
// systems, a 540x960 virtual screen (canvas scale 0.5 from 1080x1920) and
// helpers to build widgets and to play pointer input frame by frame.
#include <gtest/gtest.h>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace engine::test {

class UiFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Engine::AddSystem(&InputSystem::Instance());
        Engine::AddSystem(&UISystem::Instance());
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
        canvasGo = GameObject::Create("Canvas");
        canvasGo->AddComponent<RectTransform>();
        canvas = canvasGo->AddComponent<Canvas>();
        Canvas::ForceUpdateCanvases();
    }

    // A rectangle under parent (the canvas when null), in canvas units.
    RectTransform* Rect(const char* name, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Transform* parent = nullptr,
                        Vec2 pivot = Vec2(0.5f)) {
        GameObject* go = GameObject::Create(name, parent ? parent : &canvasGo->transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->setAnchors(aMin, aMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    // A button filling a centred square of side canvas units at pos.
    Button* MakeButton(const char* name, Vec2 pos, float side, Transform* parent = nullptr) {
        RectTransform* rt = Rect(name, Vec2(0.5f), Vec2(0.5f), pos, Vec2(side), parent);
        rt->gameObject().AddComponent<Image>();
        return rt->gameObject().AddComponent<Button>();
    }
    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Frame(1.0 / 120.0);
    }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace engine::test
