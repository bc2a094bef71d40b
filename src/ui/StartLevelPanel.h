#pragma once
// The level start screen: shown when a level scene has loaded, it waits for
// the player's tap and then begins play. This first cut is the tap itself
// (anywhere on the screen, on release); the screen's level strip, buttons
// and animations are still to come. With no start screen in the interface
// ShowPanel calls its continuation at once.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class StartLevelPanel : public engine::Behaviour {
public:
    static StartLevelPanel* Instance();
    static void ShowPanel(std::function<void()> onClose);

    bool IsShown() const { return static_cast<bool>(pending); }
    void Awake() override;
    void Update() override;

private:
    static inline engine::Ref<StartLevelPanel> instance;
    std::function<void()> pending;
    uint64_t shownFrame = 0;
};
