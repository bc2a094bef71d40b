#pragma once
// The level start screen: shown when a level scene has loaded, it waits for
// the player's tap and then begins play. It shows the level's title ("Level
// N", or "Bonus Level"), the strip of ten points of the block the level
// belongs to (done, current, to come; a skull on every tenth level, a star on
// event levels), the current map and the next one, and "TAP TO PLAY"
// pulsing. The whole screen is one tap area; the tap hides the screen and the
// tutorial overlay begins play (TutorialPanel::HidePanel → GameManager::OnTap).
//
// The strip remembers the point it marked current from one showing to the
// next (the screen lives on the persistent interface): after a won level the
// point turns green and the next one becomes current; after a loss nothing
// moves; at the end of a block the strip is drawn afresh.
//
// Opening the screen is also when the skill button is asked to show and the
// upgrades panel is offered (from the fourth level, never in a bonus level);
// the skin trial offer and, once, the rate prompt go through ScreenSeams and
// do nothing until their features plug in. The screen keeps empty anchors
// for later widgets ("ShopButtonSlot", "SettingsSlot").
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "flow/LevelsManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "ui/LevelPointImage.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
} // namespace engine
class SuperButton;
class TutorialPanel;

class StartLevelPanel : public engine::Behaviour {
public:
    static StartLevelPanel* Instance();
    // Opens the screen for LevelsManager::CurrentLevel(). onClose runs (at
    // once) only when there is no start screen; otherwise the tap begins play.
    static void ShowPanel(std::function<void()> onClose);

    // The title for the level about to be played.
    static std::string LevelTitle();
    // The kind of a level as the strip shows it: every tenth a boss, then events.
    static LevelType GetLevelType(int level);
    // The current and next map sprites for a level (the map table, in order).
    struct MapPair {
        std::string current, next;
    };
    static MapPair MapsFor(int level);

    static constexpr int pointCount = 10;
    static constexpr float showSeconds = 0.5f;
    static constexpr float hideSeconds = 0.25f;
    static constexpr int sortingOrder = 10;

    void OnButtonClick();
    void Hide();
    void Show();
    void UpdateViewPanel();
    void TryShowUpgradePanel();
    void InitLevelPoint();
    void CompleteLevelPoints(bool isComplete);
    void TakeReward();
    void LevelProgressReward(int level);
    static bool CanShowPanel();

    // Whether the screen is up and waiting for the tap.
    bool IsShown() const;
    int LevelsEnded() const { return levelsEnded; }

    // Widgets (tests, the built-in player).
    engine::GameObject* Root() const { return allRoot.Get(); }
    engine::CanvasGroup* AllGroup() const { return allCanvasGroup.Get(); }
    engine::CanvasGroup* InnerGroup() const { return canvasGroup.Get(); }
    SuperButton* TapArea() const { return button.Get(); }
    engine::Text* LevelText() const { return levelText.Get(); }
    engine::Text* LevelShadowText() const { return levelShadowText.Get(); }
    engine::Text* TapText() const { return tapToContinueText.Get(); }
    engine::GameObject* ProgressPanel() const { return progressPanel.Get(); }
    engine::Image* CurrImage() const { return currImage.Get(); }
    engine::Image* RewardImage() const { return rewardImage.Get(); }
    LevelPointImage* Point(int i) const { return levelPointImages[i].Get(); }
    // The anchor of a later feature's widgets ("ShopButtonSlot", ...), or nullptr.
    engine::GameObject* Slot(const std::string& name) const;
    bool PromptVisible() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();

    engine::Ref<engine::GameObject> allRoot;
    engine::Ref<engine::CanvasGroup> allCanvasGroup;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<SuperButton> button;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Text> levelText, levelShadowText;
    engine::Ref<engine::GameObject> progressPanel;
    engine::Ref<engine::Image> currImage, rewardImage;
    std::array<engine::Ref<LevelPointImage>, pointCount> levelPointImages;
    engine::Ref<TutorialPanel> tutorialPanel;
    engine::Ref<engine::Text> tapToContinueText;
    std::vector<engine::Ref<engine::GameObject>> slots;

    int levelsEnded = 0;
    bool waiting = false;
    bool started = false;
    static inline engine::Ref<StartLevelPanel> instance;
};
