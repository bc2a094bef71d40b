#pragma once
// The small overlay shown with the start screen: a hand tapping the screen.
// It is the piece that tells the game flow that play has begun: HidePanel
// fades it out and calls GameManager::OnTap. It shows itself whenever a level
// has been prepared.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
} // namespace engine

class TutorialPanel : public engine::Behaviour {
public:
    static TutorialPanel* Instance();

    void Show();
    void Hide();
    // Hide, then begin play.
    void HidePanel();

    static constexpr float fadeSeconds = 0.15f;
    static constexpr int sortingOrder = 11;

    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    static inline engine::Ref<TutorialPanel> instance;
};
