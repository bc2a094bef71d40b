#pragma once
// The skill offer screen: three skill cards (the mega flick, the chicken and
// the sheep transformations), each taken for 300 coins or for an
// advertisement, and a button that pays 200 coins for an advertisement.
// Taking a card makes that skill the owned one with a full charge and plays a
// short receive animation: the card lifts into the middle of the dimmed
// screen, punches, and the screen closes. A one-card variant hands out the
// mega flick for free (the tutorial).
//
// Nothing in the level flow opens it; ShowPanel, ShowTutorialPanel and the J
// key (debug control) do. onClose runs once per showing, however the screen
// closes.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "skills/SkillType.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

enum class GetSkillButtonType : int { Ad = 0, Money = 1 };

class GetSkillItem : public engine::Behaviour {
public:
    SkillType skillType = SkillType::SuperFlick;
    GetSkillButtonType skillButtonType = GetSkillButtonType::Money;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> skillImage, backGroundImage, borderImage;
    engine::Ref<engine::Text> skillText;
    std::vector<engine::Ref<engine::Image>> images;  // greyed when the coins are short
    bool enoughMoney = true;

    void UpdateEnoughMoney(bool isEnough);
    std::string GetSkillName() const;
};

class GetSkillPanel : public engine::Behaviour {
public:
    static constexpr int RewardAdMoneyCount = 200;
    static constexpr int SkillCost = 300;
    static constexpr int sortingOrder = 30;

    static GetSkillPanel* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowPanel(std::function<void()> onClose, bool fromButton);
    void ShowTutorialPanel(std::function<void()> onClose);
    void Hide();
    void ThanksButton();
    void GetMoneyButton();
    void TapSkillButton(GetSkillItem& item);
    void GetTutorialSkillButton();

    bool IsShown() const;
    bool IsReceiveAnimationNow() const { return isReceiveAnimationNow; }
    const std::vector<engine::Ref<GetSkillItem>>& Items() const { return items; }
    engine::Button* MoneyButton() const { return getMoneyButton.Get(); }

private:
    void Build();
    void UpdateButtons();
    void Show();
    void AddSkill(GetSkillItem& item, bool byAd);
    void StartReceiveAnimation(GetSkillItem& item);
    void ResetReceiveAnimation();

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> skillPanel, tutorialSkillPanel;
    engine::Ref<engine::Button> thanksButton, getMoneyButton, closeButton, getTutorialSkillButton;
    engine::Ref<engine::Image> receiveBackGround;
    engine::Ref<engine::GameObject> receiveItem;
    engine::Ref<engine::Image> receiveItemImage;
    engine::Ref<engine::Text> receiveItemText;
    std::vector<engine::Ref<GetSkillItem>> items;
    engine::Ref<GetSkillItem> tutorialItem;
    SkillType skillType = SkillType::SuperFlick;
    bool isReceiveAnimationNow = false;
    std::function<void()> onClose;
    static inline engine::Ref<GetSkillPanel> instance;
};
