#include "ui/StartLevelPanel.h"

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

using namespace engine;

StartLevelPanel* StartLevelPanel::Instance() {
    if (!instance) instance = FindObjectOfType<StartLevelPanel>();
    return instance.Get();
}

void StartLevelPanel::Awake() { instance = this; }

void StartLevelPanel::ShowPanel(std::function<void()> onClose) {
    StartLevelPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->pending = std::move(onClose);
    p->shownFrame = Time::frameCount();
}

void StartLevelPanel::Update() {
    // A release on a later frame than the showing, so the tap that closed the
    // previous screen cannot also start this level.
    if (!pending || Time::frameCount() <= shownFrame) return;
    if (!Input::GetMouseButtonUp(0)) return;
    auto onClose = std::move(pending);
    pending = nullptr;
    onClose();
}
