#pragma once
// The balance display: a coin and the player's balance at the top of the
// screen, in the short form of CoinText ("1.2K"), with a quick punch whenever
// it changes. It lives on the persistent interface above the screens, so the
// money the end screen credits is seen arriving. While it exists it is the
// balance keeper's display (ScoreManager::PanelUpdate).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine

class ScorePanel : public engine::Behaviour {
public:
    static ScorePanel* Instance();

    // Shows the balance and punches the counter.
    void UpdatePanel();
    void Show();
    void Hide();

    static constexpr float punchStrength = 0.2f;
    static constexpr float punchSeconds = 0.1f;
    static constexpr int sortingOrder = 30;

    engine::Text* CoinTextLabel() const { return coinText.Get(); }
    engine::GameObject* Container() const { return container.Get(); }
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    void Build();
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> root;
    static inline engine::Ref<ScorePanel> instance;
};
