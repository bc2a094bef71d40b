#pragma once
// The level end screen. Until the screen itself is built, no instance exists
// in the interface, and ShowPanel does what the flow expects of a missing
// screen: it calls its continuation (prepare the next level) at once.
#include <functional>

#include "flow/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/World.h"

class GameOverPanel : public engine::Behaviour {
public:
    static GameOverPanel* Instance() { return engine::FindObjectOfType<GameOverPanel>(); }
    static void ShowPanel(std::function<void()> onClose, const LevelResult& result) {
        if (GameOverPanel* p = Instance())
            p->Show(std::move(onClose), result);
        else if (onClose)
            onClose();
    }
    virtual void Show(std::function<void()> onClose, const LevelResult& /*result*/) {
        if (onClose) onClose();
    }
};
