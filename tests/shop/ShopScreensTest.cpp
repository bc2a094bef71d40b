// The shop's screens as a player meets them: the slots of the shop and what
// each shows, the taps that put a skin on or close the shop, advertisements
// towards a skin, the shop button's badge, the skin reward offer taken or
// declined, and the trial offer.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "combat/Hand.h"
#include "content/HandPrefab.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "shop/ShopButton.h"
#include "shop/ShopManager.h"
#include "shop/ShopPanel.h"
#include "shop/SkinRewardManager.h"
#include "shop/SkinRewardPanel.h"
#include "shop/TestSkinManager.h"
#include "shop/TestSkinPanel.h"

using namespace engine;

namespace {

// Puts all four shop screens and a hand into one scene with a fake advertisement kit. Tests tap
// through the buttons' click events and play the kit's callbacks by hand, so no real advertisement
// or pointer is needed.
class ShopScreensTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        // The base fixture, the kit and the services come up first, then the hand and the screens
        // are created. A single step with IsLoaded raised starts them, so anything a screen needs
        // at its start must be set up above that step.
        AdsFixture::SetUp();
        UseFakeKit();
        AddFacade();
        StockManager::Initialization();
        ScoreManager::Initialization();
        ShopManager::Initialization();
        GameObject* cam = GameObject::Create("Camera");
        content::MakeHand(&cam->transform());
        GameObject* ui = GameObject::Create("Screens");
        shop = ui->AddComponent<ShopPanel>();
        button = ui->AddComponent<ShopButton>();
        reward = ui->AddComponent<SkinRewardPanel>();
        trial = ui->AddComponent<TestSkinPanel>();
        ApplicationLoader::IsLoaded = true;
        Step();
        ApplicationLoader::IsLoaded = false;
    }
    static void Tap(Button* b) {
        // ASSERT leaves just this helper and not the test that called it. A null button is
        // reported as a failure and the click is skipped, and the test then goes on to its next
        // line.
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    void TapSlot(HandView v) { Tap(shop->Slot(v).button.Get()); }
    static void CompleteAd() {
        // A watched advertisement is the reward followed by the closing. The closing alone means
        // that the player left early, and one test sends just that.
        adstest::FakeKit::RewardedReward();
        adstest::FakeKit::RewardedHidden();
    }
    static HandView Shown() {
        // The hand may be absent, or present without a skin. Both give Unknown5, which no test
        // expects.
        HandViewHolder* h = Hand::Instance() ? Hand::Instance()->GetCurrentHand() : nullptr;
        return h ? h->HandView : HandView::Unknown5;
    }
    ShopPanel* shop = nullptr;
    ShopButton* button = nullptr;
    SkinRewardPanel* reward = nullptr;
    TestSkinPanel* trial = nullptr;
};

TEST_F(ShopScreensTest, AFreshShopShowsTheHandTabWithPricesSilhouettesAndBadges) {
    ShopPanel::ShowPanel(HandView::Default);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(shop->CurrentTab(), ShopTabsType::Hand);
    EXPECT_EQ(shop->Selected(), HandView::Default);
    EXPECT_EQ(shop->ActionType(), ShopPanel::UnlockEquipButtonType::Equip);
    // Both skins are for sale from the start at one advertisement: they can be tapped and show a
    // price of 0/1 with no level badge.
    for (HandView v : {HandView::Stickman, HandView::Woman}) {
        const auto& s = shop->Slot(v);
        EXPECT_TRUE(s.clickable);
        EXPECT_TRUE(s.price->activeSelf());
        EXPECT_EQ(s.priceText->text(), "0/1");
        EXPECT_FALSE(s.level->activeSelf());
    }
    // Boxer opens at level 2, which a fresh game has not reached. It shows a faded silhouette and
    // a level badge in place of the price, and it cannot be tapped.
    const auto& boxer = shop->Slot(HandView::Boxer);
    EXPECT_EQ(boxer.iconSprite, "BoxingHand_Siluet");
    EXPECT_FLOAT_EQ(boxer.iconAlpha, 117.0f / 255.0f);
    EXPECT_FALSE(boxer.clickable);
    EXPECT_TRUE(boxer.level->activeSelf());
    EXPECT_EQ(boxer.levelText->text(), "LVL 2");
    EXPECT_FALSE(boxer.price->activeSelf());
    const auto& plain = shop->Slot(HandView::Default);
    EXPECT_EQ(plain.iconSprite, "DefaultHand");
    EXPECT_FALSE(plain.price->activeSelf()) << "an owned skin shows no price";
}

TEST_F(ShopScreensTest, ASkinOneLevelAheadCanOnlyBeOpenedFromTheRewardScreen) {
    // At level 1, Boxer is one level away. Its slot stays locked when the shop opens normally, but
    // opening the shop on Boxer selects it and offers the advertisement.
    LevelsManager::SetCurrentLevel(1);
    ShopPanel::ShowPanel(HandView::Default);
    EXPECT_FALSE(shop->Slot(HandView::Boxer).clickable);
    EXPECT_EQ(shop->Slot(HandView::Boxer).iconSprite, "BoxingHand_Siluet");
    shop->Hide();
    ShopPanel::ShowPanel(HandView::Boxer);
    EXPECT_EQ(shop->Selected(), HandView::Boxer);
    EXPECT_EQ(shop->ActionType(), ShopPanel::UnlockEquipButtonType::UnlockWatch);
    EXPECT_EQ(shop->ActionCaption(), "0/1");
    // Two levels ahead: the selection is ignored and the shop opens on the worn skin.
    shop->Hide();
    ShopPanel::ShowPanel(HandView::NewsMan);
    EXPECT_EQ(shop->Selected(), HandView::Default);
    EXPECT_EQ(shop->ActionType(), ShopPanel::UnlockEquipButtonType::Equip);
}

TEST_F(ShopScreensTest, SkinsThatNeverOpenFromTheShopStaySilhouettesWithoutPriceOrBadge) {
    // The first pass looks at the skin while it is not owned. The second buys it with 15
    // advertisements and expects the same slot, so owning it does not reveal the picture.
    for (int owned = 0; owned < 2; ++owned) {
        if (owned)
            for (int i = 0; i < 15; ++i) ShopManager::SetNewHand(HandView::NakedHand);
        ShopPanel::ShowPanel(HandView::Default);
        const auto& s = shop->Slot(HandView::NakedHand);
        EXPECT_EQ(s.iconSprite, "NakedHand_Siluet") << "owned " << owned;
        EXPECT_FALSE(s.price->activeSelf());
        EXPECT_FALSE(s.level->activeSelf());
        shop->Hide();
    }
    EXPECT_TRUE(ShopManager::IsOwned(HandView::NakedHand));
}

TEST_F(ShopScreensTest, OneTapOnTheWornSkinClosesTheShopAnotherOwnedSkinIsPutOnFirst) {
    // Buys Woman with one advertisement and puts Default back on, so the player has two owned
    // skins and wears the default one.
    ShopManager::SetNewHand(HandView::Woman);
    ShopManager::SetNewHand(HandView::Default);
    ShopPanel::ShowPanel(HandView::Default);
    TapSlot(HandView::Default);
    EXPECT_FALSE(shop->IsOpen()) << "right after opening, one tap on the worn skin closes the shop";

    ShopPanel::ShowPanel(HandView::Default);
    // The first tap puts Woman on and leaves the shop open. Woman is then the worn skin, so the
    // same tap repeated closes the shop.
    TapSlot(HandView::Woman);
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), HandView::Woman);
    EXPECT_EQ(Shown(), HandView::Woman);
    TapSlot(HandView::Woman);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_EQ(Shown(), HandView::Woman);
}

TEST_F(ShopScreensTest, WatchingTheAdvertisementUnlocksPutsOnAndClosesOnlyWhenCompleted) {
    ShopPanel::ShowPanel(HandView::Default);
    // Tapping a skin that is not owned merely selects it and switches the action button to
    // watching. The advertisement starts from that button.
    TapSlot(HandView::Stickman);
    ASSERT_EQ(shop->ActionType(), ShopPanel::UnlockEquipButtonType::UnlockWatch);
    Tap(shop->ActionButton());
    // Without the reward callback nothing may be counted: the stored number stays 0, the skin
    // stays locked and the shop stays open for another try.
    adstest::FakeKit::RewardedHidden();  // closed without the reward
    Step();
    EXPECT_FALSE(ShopManager::IsOwned(HandView::Stickman));
    EXPECT_TRUE(shop->IsOpen());
    EXPECT_EQ(ShopManager::GetSave(HandView::Stickman).AdWatched, 0);
    Step(700);  // the kit reloads
    Tap(shop->ActionButton());
    CompleteAd();
    Step();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::Stickman));
    EXPECT_EQ(Shown(), HandView::Stickman);
    EXPECT_FALSE(shop->IsOpen());
}

TEST_F(ShopScreensTest, TheMoneyButtonPaysTwoHundredForAnAdvertisement) {
    ShopPanel::ShowPanel(HandView::Default);
    // The balance is taken first and the reward added to it, so the test does not depend on how
    // many coins a new game starts with.
    const int before = ScoreManager::GetTotalCoins();
    Tap(shop->MoneyButton());
    CompleteAd();
    Step();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), before + ShopPanel::RewardAdMoneyCount);
}

TEST_F(ShopScreensTest, TheShopButtonIsHiddenOnEventLevelsAndItsBadgeClearsOnOpening) {
    // Levels 3, 7 and 10 hide the button and their neighbours show it. A bonus level overrides
    // this, as level 3 shows below.
    const struct {
        int level;
        bool shown;
    } table[] = {{0, true}, {2, true}, {3, false}, {7, false}, {10, false}, {11, true}};
    for (const auto& row : table) EXPECT_EQ(ShopButton::CanShowButton(row.level), row.shown) << row.level;
    GameManager::BonusLevelType = BonusLevelType::Speed;
    EXPECT_TRUE(ShopButton::CanShowButton(3)) << "a bonus level shows it";
    // The bonus type is static, so it is put back before the rest of this test and the tests after
    // it use it.
    GameManager::BonusLevelType = BonusLevelType::None;

    EXPECT_FALSE(button->NeedNotification());
    // Level 5 opens a new skin, which raises the badge through the shop's event. Clicking the
    // button both clears the badge and opens the shop.
    GameManager::OnPrepareLevel.Invoke(5);
    EXPECT_TRUE(button->NeedNotification());
    button->ShopButtonClick();
    EXPECT_FALSE(button->NeedNotification());
    EXPECT_TRUE(shop->IsOpen());
}

TEST_F(ShopScreensTest, TheRewardOfferTakenGivesTheSkinDeclinedGoesBack) {
    // At level 2 the bar for Boxer is full, 2 of 2, so the reward is ready.
    LevelsManager::SetCurrentLevel(2);
    ASSERT_TRUE(SkinRewardManager::IsRewardReady());
    int closed = 0, back = 0;
    // The panel takes two continuations: the first runs after the skin was taken, the second after
    // the offer was declined. The counters show that one showing runs just one of them.
    SkinRewardPanel::ShowPanel([&] { ++closed; }, [&] { ++back; });
    ASSERT_TRUE(reward->IsOpen());
    EXPECT_EQ(reward->CurrentHandView(), HandView::Boxer);
    Tap(reward->ThanksButtonWidget());
    EXPECT_FALSE(reward->IsOpen());
    EXPECT_EQ(back, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(ShopManager::IsOwned(HandView::Boxer));

    int given = 0;
    SkinRewardManager::OnGetSkinReward.Add([&](HandView) { ++given; });
    // Declining did not use up the offer, so the same skin is offered again. This time the
    // advertisement is watched to its end.
    SkinRewardPanel::ShowPanel([&] { ++closed; }, [&] { ++back; });
    Step(700);
    Tap(reward->GetButtonWidget());
    CompleteAd();
    Step();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::Boxer));
    EXPECT_EQ(Shown(), HandView::Boxer);
    EXPECT_EQ(given, 1);
    EXPECT_EQ(closed, 1);
    // Still 1 from the declined showing: taking the skin must not run the way back as well.
    EXPECT_EQ(back, 1);
    EXPECT_FALSE(reward->IsOpen());
}

TEST_F(ShopScreensTest, OfferIfDueContinuesAtOnceWhenTheBarIsNotFull) {
    // At level 1 the bar is half full, at level 2 it is full, and at level 120 there is no skin
    // left to offer.
    const struct {
        int level;
        bool offered;
    } table[] = {{1, false}, {2, true}, {120, false}};
    for (const auto& row : table) {
        LevelsManager::SetCurrentLevel(row.level);
        int next = 0;
        SkinRewardPanel::OfferIfDue([&] { ++next; });
        EXPECT_EQ(reward->IsOpen(), row.offered) << row.level;
        // Without an offer the continuation has already run. With an offer it has to wait until
        // the player answers.
        EXPECT_EQ(next, row.offered ? 0 : 1) << row.level;
        // Declining runs the waiting continuation, so both paths end with a count of exactly 1. It
        // also closes the panel before the next row.
        if (reward->IsOpen()) reward->ThanksButton();
        EXPECT_EQ(next, 1);
    }
}

TEST_F(ShopScreensTest, TheTrialIsFreeEarlyCostsAnAdvertisementLaterAndIsNeverOwned) {
    LevelsManager::SetCurrentLevel(3);
    // Opened without a continuation, so the panel has to cope with having none when it closes.
    TestSkinPanel::ShowPanel(nullptr);
    ASSERT_TRUE(trial->IsOpen());
    // Level 3 is an early event level, so the free button is shown and the one for the
    // advertisement is hidden. At level 21 the advertisement button appears.
    EXPECT_TRUE(trial->FreeButtonWidget()->gameObject().activeSelf());
    EXPECT_FALSE(trial->GetButtonWidget()->gameObject().activeSelf());
    Tap(trial->FreeButtonWidget());
    EXPECT_EQ(Shown(), HandView::SheepWizard);
    // The trial hand is in the scene, but the shop record has not changed.
    EXPECT_FALSE(ShopManager::IsOwned(HandView::SheepWizard));

    // Preparing another level ends the trial from level 3, so the hand is back on Default before
    // the next offer is opened.
    GameManager::OnPrepareLevel.Invoke(21);
    LevelsManager::SetCurrentLevel(21);
    EXPECT_EQ(Shown(), HandView::Default);
    TestSkinPanel::ShowPanel(nullptr);
    EXPECT_TRUE(trial->GetButtonWidget()->gameObject().activeSelf());
    // Thanks is the button that declines. The worn and the stored skin both have to stay as they
    // were.
    Tap(trial->ThanksButtonWidget());
    EXPECT_EQ(Shown(), HandView::Default) << "declining leaves the worn skin";
    EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), HandView::Default);

    LevelsManager::SetCurrentLevel(4);
    TestSkinPanel::ShowPanel(nullptr);
    EXPECT_FALSE(trial->IsOpen()) << "no offer off the event levels";
}

} // namespace
