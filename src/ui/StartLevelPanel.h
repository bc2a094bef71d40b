#pragma once
// The level start screen. Until the screen itself is built, no instance
// exists in the interface, and ShowPanel does what the flow expects of a
// missing screen: it calls its continuation (the tap) at once.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/World.h"

class StartLevelPanel : public engine::Behaviour {
public:
    static StartLevelPanel* Instance() { return engine::FindObjectOfType<StartLevelPanel>(); }
    static void ShowPanel(std::function<void()> onClose) {
        if (StartLevelPanel* p = Instance())
            p->Show(std::move(onClose));
        else if (onClose)
            onClose();
    }
    virtual void Show(std::function<void()> onClose) {
        if (onClose) onClose();
    }
};
