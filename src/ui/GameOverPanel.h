#pragma once
// The level end screen, three variants on one panel:
//   completed  the title, the kills, the money earned and the combo bonus
//              counting in with shakes, the offer to triple the money for a
//              rewarded advertisement, the reward-skin bar (when a skin is
//              being earned) and a tap anywhere to go on;
//   failed     the title and Restart;
//   revive     when the player dies while a rewarded advertisement is ready:
//              a six-second countdown on real time, Revive for an
//              advertisement and a late "No, thanks"; declining or running
//              out turns it into a restart prompt.
// It is where a level's money is credited (through StockManager), and it hands
// over to the reward roll (or straight to the next level) when left.
//
// The countdown stops while the revive advertisement is on screen, so it
// cannot run out during the advertisement; a failed advertisement lets it run
// on. The reward-skin bar and the reward roll go through ScreenSeams and stay
// out of the way until those features plug in.
#include <functional>

#include "flow/LevelResult.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine
class ButtonShow;
class DelayShow;

class GameOverPanel : public engine::Behaviour {
public:
    static GameOverPanel* Instance();
    // Shows the end screen for a finished level; onClose runs once when the
    // player leaves it (at once when there is no end screen, or a restart was asked for).
    static void ShowPanel(std::function<void()> onClose, const LevelResult& result);
    // The revive offer; onRevive runs when the advertisement was watched.
    void ShowRevivePanel(std::function<void()> onRevive);

    engine::Event<> onRevivePanelOpen;
    engine::Event<> onRevivePanelClose;

    // Handlers of the buttons.
    void OnButtonClick();
    void Onx3ButtonClick();
    void ContinueButton();
    void ThanksButton();
    void RestartButton();
    void PlayAgainBonusLevelButton();

    void Show();
    void Hide();
    static bool CanShowPanel();
    void CompleteLevel(int level);
    void FailedLevel();
    void ReviveLevel();
    void SetKillImage();
    void NewRewardProgress(int level);
    void ShowSkinRewardPanel();
    void Revive(bool isComplete);
    void PlayAgainBonusLevel(bool isComplete);
    void Onx3RewardedAdWatch(bool complete);
    void StartUpdate();
    void BarTextUpdate(int nextPercent);

    static constexpr int comboBonusPerHit = 10;
    static constexpr float reviveSeconds = 6.0f;
    static constexpr float showSeconds = 0.5f;
    static constexpr float hideSeconds = 0.25f;
    static constexpr float declineDelay = 2.0f;  // the "No, thanks" button's DelayShow
    static constexpr int sortingOrder = 20;

    // State and widgets (tests, the built-in player).
    int SomeDeathCount() const { return someDeathCount; }
    bool IsRestart() const { return isRestart; }
    // Whether the screen is up (shown and taking taps).
    bool IsOpen() const;
    bool IsReviveOffer() const { return reviveOpen; }
    // The countdown's fill (1 full, 0 run out).
    float ReviveFill() const;
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    engine::Button* TapButton() const { return button.Get(); }
    engine::Button* X3Button() const { return x3Button.Get(); }
    engine::Button* ReviveButton() const { return continueButton.Get(); }
    engine::Button* DeclineButton() const { return thanksButton.Get(); }
    engine::Button* RestartButtonWidget() const { return restartButton.Get(); }
    DelayShow* DeclineGroup() const { return buttonDelayShow.Get(); }
    engine::Text* LevelCompleteText() const { return levelCompleteText.Get(); }
    engine::Text* LevelFailedText() const { return levelFailedText.Get(); }
    engine::Text* MoneyCount() const { return moneyCount.Get(); }
    engine::Text* FlickCount() const { return flickCount.Get(); }
    engine::Text* ComboBonusScoreText() const { return comboBonusScoreText.Get(); }
    engine::Text* BarText() const { return barText.Get(); }
    engine::Image* BarImage() const { return barImage.Get(); }
    engine::Image* KillImage() const { return killImage.Get(); }
    engine::GameObject* ComboBonus() const { return comboBonus.Get(); }
    engine::GameObject* LevelScore() const { return levelScore.Get(); }
    engine::GameObject* NewRewardProgressBlock() const { return newRewardProgress.Get(); }
    engine::GameObject* X3Holder() const;
    engine::GameObject* CompleteBlock() const { return completeLevel.Get(); }
    engine::GameObject* FailedBlock() const { return failedLevel.Get(); }
    engine::GameObject* AfterRevive() const { return afterRevive.Get(); }
    engine::GameObject* ReviveBar() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Open(std::function<void()> onClose, const LevelResult& result);
    void StopRoutines();
    void CloseWith();
    void Punch(engine::Component* c);

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Text> levelCompleteText, levelFailedText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> completeLevel, failedLevel;
    engine::Ref<engine::GameObject> scoreFlick, scoreMoney;
    engine::Ref<engine::GameObject> comboBonus;
    engine::Ref<engine::Text> comboBonusScoreText;
    engine::Ref<engine::GameObject> newRewardProgress;
    engine::Ref<engine::Image> reviveBarImage;
    engine::Ref<engine::Text> reviveSecondsText;
    engine::Ref<engine::GameObject> afterRevive;
    engine::Ref<engine::Button> continueButton;
    engine::Ref<DelayShow> buttonDelayShow;
    engine::Ref<engine::Button> thanksButton;
    engine::Ref<engine::Button> restartButton;
    engine::Ref<engine::GameObject> levelScore;
    engine::Ref<engine::Text> moneyCount, flickCount;
    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Text> barText;
    engine::Ref<engine::Text> tapToContinueText;
    engine::Ref<engine::Text> thanksButtonText;
    engine::Ref<ButtonShow> continueButtonShow, restartButtonShow;
    engine::Ref<engine::Button> x3Button;
    std::shared_ptr<engine::Sprite> humanIcon, chickenIcon, sheepIcon, stickmanIcon;
    engine::Ref<engine::Image> killImage;

    std::function<void()> onClose;
    std::function<void()> onRevive;
    int someDeathCount = 0;
    bool isRestart = false;
    bool reviveOpen = false;
    bool open = false;
    int receiveDollars = 0;
    engine::TweenHandle reviveCountdown;
    engine::TweenHandle barRoutine;
    static inline engine::Ref<GameOverPanel> instance;
};
