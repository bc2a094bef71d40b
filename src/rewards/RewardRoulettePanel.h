#pragma once
// The reward roulette screen: three face-down cards nodding in turn for
// attention. The card the player turns flips over and pays at once; then the
// two others flip to show what they held, each with a button that takes it
// for a rewarded advertisement. A tap goes on.
//
// One turn per opening: a second tap while the first card is still flipping
// (or on another card) turns and pays nothing. A card whose advertisement
// failed or was closed early keeps its button.
#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "rewards/RewardCard.h"
#include "rewards/RewardTypes.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}
class ButtonShow;
class DelayShow;

class RewardRouletteItem : public engine::Behaviour {
public:
    static constexpr float flipSeconds = 0.2f;  // each half of the turn

    // onOpenReward answers whether the turn is accepted; onGetReward gets the
    // card index and a callback telling whether the card was paid.
    void Initialization(int index, std::function<bool(int)> onOpenReward,
                        std::function<void(int, std::function<void(bool)>)> onGetReward);
    void UpdateItem(const RewardRouletteData& data) { face.Show(data); }
    void CloseItem();
    void OpenItem(int selectIndex);
    void OpenButton();
    void PlayOpenItemAnim(bool buttonShow);
    void GetRewardButton();

    bool IsFaceUp() const;
    bool Taken() const { return taken; }
    const RewardRouletteData& Shown() const { return face.shown; }
    engine::Button* OpenButtonWidget() const { return openButton.Get(); }
    engine::Button* GetRewardButtonWidget() const { return getRewardButton.Get(); }
    engine::Transform* CardTransform() const;

    // Builds the card: the slot stays still (the highlight and the get button
    // live there), its child "Card" swells for attention and the card's "Turn"
    // turns. The interface is drawn face on, so a turn shows as the card
    // narrowing to edge on and widening again with the other side up.
    void Build();

    RewardCardFace face;

    // The card's turn, 0 (back up) to -180 degrees (face up) about its upright axis.
    void SetTurn(float degrees);
    float TurnAngle() const { return turnAngle; }

private:
    engine::Ref<engine::GameObject> card, turn, closeContainer, openContainer;
    engine::Ref<engine::GameObject> chosenMark, chosenFrame;  // the turned card's glow and frame
    engine::Ref<engine::Button> openButton, getRewardButton;
    engine::Ref<ButtonShow> getRewardButtonShow;
    std::function<bool(int)> onOpenReward;
    std::function<void(int, std::function<void(bool)>)> onGetReward;
    int index = 0;
    float turnAngle = 0;
    bool taken = false, asking = false;
};

class RewardRoulettePanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 34;

    static RewardRoulettePanel* Instance();
    // Opens the roulette (and wires its manager); onClose runs when the player goes on.
    static void ShowPanel(std::function<void()> onClose);

    // The player turned card selectIndex: false when a card was already turned.
    bool OpenRewardItem(int selectIndex);
    void GetRewardItem(int index, std::function<void(bool)> done);
    void TapButton();

    bool IsOpen() const { return open; }
    bool Opened() const { return opened; }
    RewardRouletteItem* Item(int i) const { return i >= 0 && i < 3 ? rewardItem[i].Get() : nullptr; }
    engine::Button* TapButtonWidget() const { return tapButton.Get(); }
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    bool AttentionPlaying() const { return rewardScaleTween.IsPlaying(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Show();
    void Hide();

    static inline engine::Ref<RewardRoulettePanel> instance;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::array<engine::Ref<RewardRouletteItem>, 3> rewardItem;
    engine::Ref<DelayShow> tapToContinue;
    engine::Ref<engine::Button> tapButton;
    engine::Ref<engine::Text> tapText;
    engine::Sequence rewardScaleTween;
    std::function<void()> onClose;
    bool open = false, opened = false;
};
