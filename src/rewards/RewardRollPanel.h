#pragma once
// The reward roll screen: a reel of reward cards slides past a marker like a
// slot machine for 3 s and stops on the card the roll decided beforehand
// (RewardRollManager). The won card then grows in the middle and the player
// takes it with the get button; after that a rewarded advertisement rolls
// again, as often as advertisements are ready, or a tap goes on to the next
// level. Nothing is paid without the get button.
//
// The reel holds blocks of the same eight cards, each block in a new order;
// it stops in block 3 or 4 on the selected card. Card i sits at local x
// (i - 1) * pitch - startGridPos on the strip, so moving the strip to
//   startGridPos - (j + pitch * (8 * stopStep + stopIndex - 1))
// (pitch = card width + RewardOffset, j a random offset within half a card)
// puts the stop card under the marker at x = 0, off its centre by j.
#include <functional>
#include <vector>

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

// One card of the reel (or the large won card).
class RewardRollItem : public engine::Behaviour {
public:
    void UpdateItem(const RewardRouletteData& data) { face.Show(data); }
    float GetWidthItem() const { return RewardCardFace::width; }
    const RewardRouletteData& Shown() const { return face.shown; }
    RewardCardFace face;
};

// The reel's dressing for one roll: the reward on every card, and where it stops.
struct RewardStrip {
    std::vector<RewardRouletteData> cards;
    int stopStep = 3;    // the block of eight it stops in
    int stopIndex = 0;   // the selected card's place in that block
    int StopCard() const { return 8 * stopStep + stopIndex; }
};

class RewardRollPanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 34;
    static constexpr float RewardOffset = 33.2f;  // the gap between two cards of the reel
    static constexpr float startGridPos = 4546.95f;
    static constexpr float rollSeconds = 3.0f;
    // Cards on the reel: the stop lies in block 3 or 4 (cards 24 to 39), and a
    // block of spare cards shows to the right of the stop.
    static constexpr int stripCards = 48;

    static RewardRollPanel* Instance();
    // Opens the roll; onClose runs when the player goes on (or at once without the screen).
    static void ShowPanel(std::function<void()> onClose);

    // Deals entries over cardCount cards in blocks of eight, each block a new
    // shuffle, and finds the selected card in block 3 or 4 (the last whole
    // block when the reel is shorter, so it never stops on a card left over
    // from an earlier roll).
    static RewardStrip DressStrip(const std::vector<RewardRouletteData>& entries, int cardCount);
    // The strip's local x that puts the stop card under the marker, off its centre by jitter.
    static float TargetX(float width, int stopStep, int stopIndex, float jitter);
    // Local x of card i on the strip.
    static float CardX(int i, float width);

    void RollButton();
    void ReRollButton();
    void GetButton();
    void TapToContinueButton();

    bool IsOpen() const { return open; }
    bool Rolling() const { return rolling; }
    // The won card is shown and waits for the get button.
    bool AwaitingGet() const { return awaitingGet; }
    const RewardStrip& Strip() const { return strip; }
    float StripX() const;
    float TargetOfRoll() const { return targetX; }
    const RewardRollItem* Card(int i) const;
    const RewardRollItem* RolledReward() const { return rolledReward.Get(); }
    engine::Button* RollButtonWidget() const { return rollButton.Get(); }
    engine::Button* ReRollButtonWidget() const { return reRollButton.Get(); }
    engine::Button* GetButtonWidget() const { return getButton.Get(); }
    engine::Button* TapToContinueWidget() const { return tapToContinueButton.Get(); }
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }

    RewardRollPanel();
    ~RewardRollPanel() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void InitializationItems(bool isReRoll);
    void PlayRollAnim();
    void PlayShowRolledRewardAnim();
    void Show();
    void Hide();

    static inline engine::Ref<RewardRollPanel> instance;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup, rollContainer, rolledGroup;
    engine::Ref<engine::GameObject> rewardGrid;
    std::vector<engine::Ref<RewardRollItem>> rewardRollItems;
    engine::Ref<RewardRollItem> rolledReward;
    engine::Ref<engine::Button> tapToContinueButton, rollButton, reRollButton, getButton;
    engine::Ref<DelayShow> tapToContinueButtonDelayShow;
    engine::Ref<ButtonShow> rollButtonShow, reRollButtonShow, getButtonShow;
    engine::Ref<engine::Text> tapToContinueText;
    std::function<void()> onClose;
    RewardStrip strip;
    float rewardWidth = RewardCardFace::width;
    float targetX = startGridPos;
    // shown → rolling → awaitingGet (the won card) → taken (re-roll or continue)
    bool open = false, rolling = false, awaitingGet = false, taken = false;
};
