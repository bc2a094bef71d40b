#pragma once
// The quest screens: a panel that slides in from the left with the current
// quest ("Complete 3/5 levels", progress in red) and its claim button, which
// pulses while the reward waits; and the quest button on the start screen,
// which opens the panel and shows a red dot once a quest is complete.
//
// Both live on canvases of their own that survive level loads. The button
// shows with the start screen and goes with its tap. M pulses the claim
// button (debug control). After the third claim the panel says so.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

class QuestItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> descriptionText;
    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Text> rewardCountText;
    engine::Ref<engine::Button> getButton;
    engine::Ref<engine::Text> getButtonLabel;  // the reward on the claim button

    void Start() override;
    void UpdateItem();
    void UpdateProgress();
    void GetButton();
    void PlayShakeAnim();
    bool Pulsing() const { return pulse.IsActive(); }
    int PulseStarts() const { return pulseStarts; }  // pulse loops started so far
    // The description's text as the label holds it (with its colour tags).
    static std::string Description(int progress, int endProgress);

private:
    void StopPulse();
    engine::Sequence pulse;
    int pulseStarts = 0;
};

class QuestPanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 22;
    static constexpr float closedX = -1200;

    static QuestPanel* Instance();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowPanel();
    void Show();
    void Hide();
    void CloseButton() { Hide(); }
    void GetButton();
    void UpdateQuestItem();
    void PlayChangeQuestAnim();
    void PlayOpenAnim(bool isOpen);
    bool IsOpen() const;

    QuestItem* Item() const { return questItem.Get(); }
    engine::Button* CloseButtonWidget() const { return closeButton.Get(); }
    engine::GameObject* Container() const { return container.Get(); }

private:
    void Build();
    engine::Ref<engine::GameObject> root, container;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<QuestItem> questItem;
    engine::Ref<engine::Button> closeButton, tapButton;
    static inline engine::Ref<QuestPanel> instance;
};

class QuestButton : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 14;  // above the start screen, below its windows

    static QuestButton* Instance();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnQuestComplete(int questId);
    void QuestButtonClick();
    void SetVisible(bool on);
    bool Visible() const;
    bool NeedNotification() const { return needNotification; }
    engine::Button* ButtonWidget() const { return questButton.Get(); }
    engine::Image* NotificationImage() const { return notificationImage.Get(); }

private:
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::Button> questButton;
    engine::Ref<engine::Image> notificationImage;
    bool needNotification = false;
    static inline engine::Ref<QuestButton> instance;
};
