// The built-in player at the screens between levels: the shop and the offers.
#include "diag/AutoPlayer.h"

#include "ads/ApplovinManager.h"
#include "flow/LevelsManager.h"
#include "platform/input/InputSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardRollPanel.h"
#include "rewards/RewardRoulettePanel.h"
#include "shop/ShopButton.h"
#include "shop/ShopManager.h"
#include "shop/ShopPanel.h"
#include "shop/SkinRewardPanel.h"
#include "shop/TestSkinPanel.h"
#include "ui/PauseOverlay.h"
#include "ui/StartLevelPanel.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Frames between two taps on a screen: its pop-ins and fades have played.
constexpr uint64_t kTapGap = 36;
// Frames the start screen is up before the player looks at its buttons.
constexpr uint64_t kSettle = 40;
// Taps in one shop visit before giving up and closing it.
constexpr int kMaxShopTaps = 16;

// The skin to go for: the first the shop lets the player unlock with at most
// two more advertisements, in catalogue order.
bool ShopTarget(const ShopPanel& shop, HandView& out) {
    for (const ShopItemData& d : ShopManager::GetShopDataNew()) {
        if (ShopManager::IsOwned(d.HandView) || d.PurchaseType != PurchaseType::Ad || !d.OpenAfterLevel) continue;
        if (!shop.Slot(d.HandView).clickable) continue;
        if (d.Cost - ShopManager::GetSave(d.HandView).AdWatched > 2) continue;
        out = d.HandView;
        return true;
    }
    return false;
}

bool Usable(Button* b) { return b && b->gameObject().activeInHierarchy() && b->IsInteractable(); }

} // namespace

void AutoPlayer::Tap(Button* button) {
    if (!button) return;
    const Rect r = button->gameObject().GetComponent<RectTransform>()->screenRect();
    const Vec2 at(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    ScriptedInput::Press(at, Time::frameCount() + 1);
    ScriptedInput::Release(at, Time::frameCount() + 3);
    screenTapAt = Time::frameCount() + kTapGap;
}

Button* AutoPlayer::NextShopTap() {
    ShopPanel* shop = ShopPanel::Instance();
    if (!shop) return nullptr;
    HandView target = HandView::Default;
    if (++shopTaps > kMaxShopTaps || !ShopTarget(*shop, target)) return shop->CloseButton();
    const ShopTabsType tab = ShopManager::GetShopData(target).ShopTabType;
    if (shop->CurrentTab() != tab) return shop->TabButton(tab);
    if (shop->Selected() != target) return shop->Slot(target).button.Get();
    if (shop->ActionType() == ShopPanel::UnlockEquipButtonType::UnlockWatch && ApplovinManager::CanShowRewardedAd() &&
        Usable(shop->ActionButton()))
        return shop->ActionButton();
    // Waiting for an advertisement to be ready; give up once the visit has gone on long enough.
    return shopTaps > kMaxShopTaps / 2 ? shop->CloseButton() : nullptr;
}

bool AutoPlayer::TapScreens() {
    const uint64_t now = Time::frameCount();
    if (ApplovinManager::IsShowAdNow()) return true;
    // The pause overlay (in a window: Esc, or the window lost focus): play on.
    if (PauseOverlay* pause = PauseOverlay::openOnFocusLoss ? PauseOverlay::Instance() : nullptr;
        pause && pause->IsOpen()) {
        if (now >= screenTapAt && Usable(pause->ResumeButton())) Tap(pause->ResumeButton());
        return true;
    }
    // The reward roll: roll, take the card, roll once more when an advertisement
    // is ready (and take that card too), then go on.
    if (RewardRollPanel* roll = RewardRollPanel::Instance(); roll && roll->IsOpen()) {
        if (now >= screenTapAt && !roll->Rolling()) {
            if (ui::Tappable(roll->RollButtonWidget()))
                Tap(roll->RollButtonWidget());
            else if (roll->AwaitingGet() && ui::Tappable(roll->GetButtonWidget()))
                Tap(roll->GetButtonWidget());
            else if (!rollRerolled && ui::Tappable(roll->ReRollButtonWidget()) && ApplovinManager::CanShowRewardedAd()) {
                rollRerolled = true;
                Tap(roll->ReRollButtonWidget());
            } else if (!roll->AwaitingGet() && ui::Tappable(roll->TapToContinueWidget()))
                Tap(roll->TapToContinueWidget());
        }
        return true;
    }
    rollRerolled = false;
    // The roulette (only a debug key or the game's own call opens it): turn the first card, go on.
    if (RewardRoulettePanel* roulette = RewardRoulettePanel::Instance(); roulette && roulette->IsOpen()) {
        if (now >= screenTapAt) {
            if (!roulette->Opened() && roulette->Item(0) && ui::Tappable(roulette->Item(0)->OpenButtonWidget()))
                Tap(roulette->Item(0)->OpenButtonWidget());
            else if (roulette->Opened() && ui::Tappable(roulette->TapButtonWidget()))
                Tap(roulette->TapButtonWidget());
        }
        return true;
    }
    // The offers: take the hand or the skin (watching the advertisement), else decline.
    if (TestSkinPanel* trial = TestSkinPanel::Instance(); trial && trial->IsOpen()) {
        if (now >= screenTapAt) {
            if (TestSkinPanel::Ready(trial->FreeButtonWidget()))
                Tap(trial->FreeButtonWidget());
            else if (Usable(trial->GetButtonWidget()) && ApplovinManager::CanShowRewardedAd())
                Tap(trial->GetButtonWidget());
            else if (TestSkinPanel::Ready(trial->ThanksButtonWidget()))
                Tap(trial->ThanksButtonWidget());
        }
        return true;
    }
    if (SkinRewardPanel* reward = SkinRewardPanel::Instance(); reward && reward->IsOpen()) {
        if (now >= screenTapAt) {
            if (Usable(reward->FreeButtonWidget()))
                Tap(reward->FreeButtonWidget());
            else if (Usable(reward->GetButtonWidget()) && ApplovinManager::CanShowRewardedAd())
                Tap(reward->GetButtonWidget());
            else if (reward->ThanksReady())
                Tap(reward->ThanksButtonWidget());
        }
        return true;
    }
    if (ShopPanel* shop = ShopPanel::Instance(); shop && shop->IsOpen()) {
        if (now >= screenTapAt) {
            if (Button* b = NextShopTap())
                Tap(b);
            else
                screenTapAt = now + kTapGap;
        }
        return true;
    }
    StartLevelPanel* start = StartLevelPanel::Instance();
    if (!start || !start->IsShown()) {
        startShownAt = 0;
        return now < screenTapAt;  // a screen that just closed is still fading
    }
    if (startShownAt == 0) startShownAt = now;
    if (now < startShownAt + kSettle || now < screenTapAt) return true;
    ShopButton* button = ShopButton::Instance();
    const int level = LevelsManager::CurrentLevel();
    // Only when an advertisement can be watched: without one there is nothing to unlock.
    if (button && button->Visible() && shopVisitLevel != level && ApplovinManager::CanShowRewardedAd() &&
        (button->NeedNotification() || level % 3 == 1)) {
        shopVisitLevel = level;
        shopTaps = 0;
        Tap(button->ButtonWidget());
        return true;
    }
    return false;
}
