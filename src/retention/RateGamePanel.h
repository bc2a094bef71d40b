#pragma once
// The rate prompt: five stars, a RATE button and a close button. A rating
// of four or five stars asks for the game's store page (engine::StorePage);
// every rating is reported to analytics. The close button needs two taps
// (the first of the run does nothing). Shown at most once a run: the start
// screen of level index 2 played as a speed bonus level opens it (through
// ScreenSeams::ShowRateGame).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
} // namespace engine

class RateGamePanel : public engine::Behaviour {
public:
    static constexpr int MinRate = 4;
    static constexpr int ClickToClose = 2;
    static constexpr int starCount = 5;
    static constexpr int sortingOrder = 28;

    engine::Color UnSelectedStarColor{0, 165 / 255.0f, 168 / 255.0f, 118 / 255.0f};

    static RateGamePanel* Instance();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowPanel(std::function<void()> onClose);
    void Show();
    void Hide();
    // Tapping star i (from 0) selects stars 0..i: a rating of i + 1.
    void SelectStars(int count);
    void RateButton();
    void CloseButton();
    static void SendAnalytics(int count);

    int Rating() const { return rating; }
    bool IsOpen() const;
    bool Showed() const { return showed; }
    engine::Button* Star(int i) const;
    engine::Button* RateButtonWidget() const { return rateButton.Get(); }
    engine::Button* CloseButtonWidget() const { return closeButton.Get(); }

private:
    void Build();
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> rateButton, closeButton;
    std::vector<engine::Ref<engine::Button>> stars;
    std::vector<engine::Ref<engine::Image>> starImages;
    std::function<void()> onClose;
    int clickCount = 0;
    int rating = starCount;  // the stars start all selected
    bool showed = false;
    static inline engine::Ref<RateGamePanel> instance;
};
