#pragma once
// The daily gift: a returning player gets one gift a day for three days
// (+300 coins; the black newsman hand; the black Miki hand and +600). The
// window shows the three gift tiles with today's highlighted; the claim
// button unwraps it and closing pays it.
//
// It opens at most once a run, when the app starts on a day of the month
// other than the one it last opened on: at once, or, over the very first
// level or an event level, at the first later level preparation that is not
// a speed bonus level. The record ("Retention") is written when the gift has
// been taken: quitting while the window shows offers the same gift again.
// The coins are stored at once when paid.
//
// The day is the wall clock's (engine::WallDate, pinned by --today). The
// window's own API (CheckNeedOpen, OnClaimButton) and the level events open
// and work it.
#include <functional>
#include <string>
#include <vector>

#include "combat/HandView.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "save/SaveCodec.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
} // namespace engine

struct RetentionSave {
    static constexpr const char* SaveKey = "Retention";
    int rewardIndex = 0;  // gifts already offered, 0..3
    int LastDay = -1;     // day of the month the window last opened; -1 for a new player
    // The gift whose coins were paid while its skin waits to be taken (-1:
    // none): quitting on the skin screen offers that gift again, without the
    // coins a second time.
    int PaidIndex = -1;

    FLICK_SAVE_FIELDS(RetentionSave, rewardIndex, LastDay, PaidIndex)
};

struct RetentionItemData {
    int MoneyCount = 0;
    std::string Text;
    HandView HanView = HandView::Default;  // Default: no skin
};

enum class RetentionItemStatus : int { None = 0, Received = 1, Available = 2 };

class RetentionBonusItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> giftImage;
    engine::Ref<engine::Image> receiveBonusImage;
    engine::Ref<engine::GameObject> receiveBonusContainer;
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Image> receiveMark;
    engine::Ref<engine::Image> backGroundImage;
    engine::Color availableCollor{172 / 255.0f, 1.0f, 158 / 255.0f, 1.0f};
    engine::Color defaultColor{177 / 255.0f, 234 / 255.0f, 1.0f, 1.0f};
    RetentionItemStatus status = RetentionItemStatus::None;

    void SetStatus(RetentionItemStatus s, const std::string& text, const std::string& receiveBonusSprite);
    void StartReceiveAnimation(std::function<void()> onComplete, const std::string& text);
};

class RetentionWindow : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 30;  // over the start screen and its panels
    static constexpr int giftCount = 3;

    static RetentionWindow* Instance();
    // The gifts, in day order.
    static const std::vector<RetentionItemData>& ItemsData();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CheckNeedOpen();
    void ShowWindow();
    void OnClaimButton();
    void CloseWindow();
    void OnPrepareLevel(int level);
    void LoadSave();
    void Save();
    std::string GetSprite(int rewardIndex) const;

    bool IsOpen() const;
    bool Waiting() const { return waiting; }
    const RetentionSave& GetSave() const { return save; }
    int CurrentRewardIndex() const { return currentRewardIndex; }
    engine::Button* ClaimButton() const { return claimButton.Get(); }
    const std::vector<engine::Ref<RetentionBonusItem>>& Items() const { return items; }

private:
    void Build();
    void SetOpen(bool open);

    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Button> claimButton;
    std::vector<engine::Ref<RetentionBonusItem>> items;
    RetentionSave save;
    int currentRewardIndex = 0;
    int offeredFromDay = -1;  // the record's LastDay before today's offer
    bool waiting = false;     // subscribed to the next level preparation
    bool shownThisRun = false;
    static inline engine::Ref<RetentionWindow> instance;
};
