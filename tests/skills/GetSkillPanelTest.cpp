// The skill offer screen: cards for coins or an advertisement, grey when the
// coins are short, the 200-coin advertisement, and one close per showing.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "diag/DebugControls.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/MaterialManager.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "skills/GetSkillPanel.h"
#include "skills/SkillManager.h"

using namespace engine;

namespace {

// Drives a live skill offer panel against a fake advertisement kit and judges it by its effects:
// the coin balance, the skill SkillManager holds and how often the close callback ran. SetUp
// initializes the stock and skill managers, the fake kit and the default materials before it
// creates the panel, then steps once. A test shows the panel, taps a card, and either steps
// through the receive animation or plays the kit's part with Reward.
class GetSkillPanelTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        StockManager::Initialization();
        SkillManager::Initialization();
        UseFakeKit();
        AddFacade();
        MaterialManager::FillDefaults(*GameObject::Create("Materials")->AddComponent<MaterialManager>());
        panel = GameObject::Create("Interface")->AddComponent<GetSkillPanel>();
        Step();
    }
    // Sets an absolute balance by taking everything held and adding the wanted amount, so 299 goes
    // to 0 and then to 300. Both moves go through StockManager, which lets a shown panel react to
    // them.
    static void SetCoins(int coins) {
        StockManager::Take(StockType::Money, ScoreManager::GetTotalCoins());
        StockManager::Add(StockType::Money, coins);
    }
    // True only when no image of the card is in colour, so a single coloured image makes it false.
    // A card without images counts as grey.
    static bool AllGrey(const GetSkillItem& item) {
        for (const auto& i : item.images)
            if (!i.Get()->grayScale()) return false;
        return true;
    }
    GetSkillItem& Card(int i) { return *panel->Items()[size_t(i)].Get(); }
    // Plays a watched advertisement to its end: the reward comes first, then the close, and the
    // step lets the game act on both.
    void Reward() {
        adstest::FakeKit::RewardedReward();
        adstest::FakeKit::RewardedHidden();
        Step();
    }
    GetSkillPanel* panel = nullptr;
};

TEST_F(GetSkillPanelTest, CardIGrantsSkillTypeIPlusOne) {
    ASSERT_EQ(panel->Items().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(static_cast<int>(Card(i).skillType), i + 1);
}

TEST_F(GetSkillPanelTest, ShortOfCoinsEveryCardIsGreyUntilTheTwoHundredArrive) {
    SetCoins(99);
    panel->ShowPanel(nullptr, true);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(AllGrey(Card(i))) << i;
    // A tap on a coin card that can't be paid for must neither take coins nor start the animation.
    GetSkillItem& coinCard = Card(0);
    ASSERT_EQ(coinCard.skillButtonType, GetSkillButtonType::Money);
    panel->TapSkillButton(coinCard);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 99);
    EXPECT_FALSE(panel->IsReceiveAnimationNow());

    panel->GetMoneyButton();
    EXPECT_EQ(fake->calls.back(), "ShowRewarded:+soft_currency_200");
    Reward();
    // 99 + 200 = 299, one coin below the price of 300, so the reward arrives and the cards still
    // stay grey.
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 299);
    EXPECT_FALSE(panel->MoneyButton()->gameObject().activeSelf()) << "one advertisement per showing";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(AllGrey(Card(i))) << "299 is still short";
    // The panel isn't shown again here: the change of balance alone has to bring the colour back.
    SetCoins(300);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(AllGrey(Card(i))) << i;
}

TEST_F(GetSkillPanelTest, TakingACardOwnsItFullAndClosesOnceAfterTheAnimation) {
    SetCoins(1000);
    int closed = 0;
    panel->ShowPanel([&] { ++closed; }, false);
    // The coin card for the sheep.
    GetSkillItem& sheep = Card(2);
    ASSERT_EQ(sheep.skillButtonType, GetSkillButtonType::Money);
    panel->TapSkillButton(sheep);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 700);
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::TransSheep);
    EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
    EXPECT_TRUE(panel->IsReceiveAnimationNow());
    panel->ThanksButton();  // during the animation: nothing
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(panel->IsShown());
    Step(200);  // 1.3 s of animation
    EXPECT_FALSE(panel->IsReceiveAnimationNow());
    EXPECT_FALSE(panel->IsShown());
    EXPECT_EQ(closed, 1);
    // The callback belongs to one showing, so hiding a panel that is already closed must not run
    // it a second time.
    panel->Hide();  // the close button after the animation closed it
    EXPECT_EQ(closed, 1);
}

// A failed advertisement grants nothing but leaves the card usable, so the second tap can still
// earn the skill. The balance is 0 throughout, which shows that this card needs no coins.
TEST_F(GetSkillPanelTest, TheAdvertisementCardPaysOnlyForAWatchedAdvertisement) {
    panel->ShowPanel(nullptr, true);
    GetSkillItem& chick = Card(1);
    ASSERT_EQ(chick.skillButtonType, GetSkillButtonType::Ad);
    panel->TapSkillButton(chick);
    EXPECT_EQ(fake->calls.back(), "ShowRewarded:skill_megaflick");
    adstest::FakeKit::RewardedFailed();
    Step();
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::None);
    panel->TapSkillButton(chick);
    Reward();
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::TransChick);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 0);
}

TEST_F(GetSkillPanelTest, TheTutorialCardIsFree) {
    int closed = 0;
    panel->ShowTutorialPanel([&] { ++closed; });
    panel->GetTutorialSkillButton();
    EXPECT_EQ(SkillManager::GetCurrentSkillType(), SkillType::SuperFlick);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 0);
    Step(200);
    EXPECT_EQ(closed, 1);
}

TEST_F(GetSkillPanelTest, TheSkillOfferKeyOpensIt) {
    ASSERT_FALSE(panel->IsShown());
    DebugControls::SkillOfferKey.Invoke();
    EXPECT_TRUE(panel->IsShown());
}

} // namespace
