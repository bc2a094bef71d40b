// The upgrades on the start screen: prices of 50 times the level, coins when
// there are enough, an advertisement when not, nothing past level 30.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "diag/DebugControls.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Graphic.h"
#include "skills/PlayerUpgrades.h"
#include "skills/UpgradesPanel.h"

using namespace engine;

namespace {

// Drives the upgrades panel through its public calls and the game's events, then reads the texts,
// the active sub-panels, the coin balance and the stored levels. SetUp builds on the advertisement
// fixture, adds the panel to a new object, runs one frame and shows the panel, so each test body
// starts with it open. Balances and levels live in static services, and the panel pointer is
// replaced whenever SetUp runs again. An item reference therefore belongs to one SetUp and has to
// be looked up again after the next.
class UpgradesPanelTest : public adstest::AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        StockManager::Initialization();
        UseFakeKit();
        AddFacade();
        panel = GameObject::Create("Interface")->AddComponent<UpgradesPanel>();
        Step();
        panel->Show();
    }
    UpgradeItem& Item(UpgradeType t) {
        for (auto& i : panel->Items())
            if (i.Get()->upgradeType == t) return *i.Get();
        // A missing upgrade type ends the test with an exception, because the function returns a
        // reference and has nothing to return.
        throw std::runtime_error("no item");
    }
    static void SetCoins(int coins) {
        // Taking the whole balance first turns the Add into an absolute setting: with 120 coins
        // and a target of 50, 120 go out and 50 come in.
        StockManager::Take(StockType::Money, ScoreManager::GetTotalCoins());
        StockManager::Add(StockType::Money, coins);
    }
    static std::string TextOf(const Ref<Text>& t) { return t ? t.Get()->text() : "<none>"; }
    UpgradesPanel* panel = nullptr;
};

TEST_F(UpgradesPanelTest, ANewPlayerSeesEveryUpgradeAtLevelOneForFifty) {
    for (UpgradeType t : {UpgradeType::FlickPower, UpgradeType::SkillCharge, UpgradeType::SuperFlickPower}) {
        EXPECT_EQ(TextOf(Item(t).levelText), "Lvl 1");
        EXPECT_EQ(TextOf(Item(t).costText), "50");
    }
}

TEST_F(UpgradesPanelTest, CoinsPayWhenEnoughAndTheAdvertisementOtherwise) {
    const struct {
        int coins;
        bool paysWithCoins;
    } table[] = {{50, true}, {49, false}, {120, true}};
    for (const auto& row : table) {
        // A row leaves level 2 and a changed balance behind, so each row rebuilds the fixture.
        // SetUp also replaces the panel, which is why the item is looked up after it.
        SetUp();
        SetCoins(row.coins);
        UpgradeItem& item = Item(UpgradeType::FlickPower);
        // Nothing calls UpdateItems after SetCoins, so these checks also require the panel to
        // follow the balance by itself.
        EXPECT_EQ(item.softPanel.Get()->activeSelf(), row.paysWithCoins) << row.coins;
        EXPECT_EQ(item.rewardAdPanel.Get()->activeSelf(), !row.paysWithCoins) << row.coins;
        panel->OnButtonClick(item);
        if (row.paysWithCoins) {
            EXPECT_EQ(ScoreManager::GetTotalCoins(), row.coins - 50);
            EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 2);
            EXPECT_TRUE(fake->calls.empty() || fake->calls.back().rfind("ShowRewarded", 0) != 0);
        } else {
            // Stops the test here when no call was recorded, since back() on an empty list is
            // undefined.
            ASSERT_FALSE(fake->calls.empty());
            EXPECT_EQ(fake->calls.back(), "ShowRewarded:upgrade_FlickPower");
            EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 1) << "not before the reward";
            adstest::FakeKit::RewardedReward();
            adstest::FakeKit::RewardedHidden();
            Step();
            EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::FlickPower).Level, 2);
            EXPECT_EQ(ScoreManager::GetTotalCoins(), row.coins) << "the advertisement paid";
        }
        EXPECT_EQ(TextOf(item.levelText), "Lvl 2");
        // The price follows the level just reached: 2 * 50 = 100.
        EXPECT_EQ(TextOf(item.costText), "100");
        TearDown();
    }
}

TEST_F(UpgradesPanelTest, TheLastStepCosts1450AndLevelThirtyIgnoresPresses) {
    PlayerUpgrades::SetLevelForTests(UpgradeType::SkillCharge, 29);
    panel->UpdateItems();
    UpgradeItem& item = Item(UpgradeType::SkillCharge);
    // Level 29 asks for 29 * 50 = 1450, so 2000 coins leave 550 after the press.
    EXPECT_EQ(TextOf(item.costText), "1450");
    SetCoins(2000);
    panel->OnButtonClick(item);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 550);
    EXPECT_TRUE(item.isMaxLevel);
    EXPECT_EQ(TextOf(item.levelText), "Lvl 30");
    EXPECT_TRUE(item.maxLevelPanel.Get()->activeSelf());
    EXPECT_FALSE(item.softPanel.Get()->activeSelf());
    panel->OnButtonClick(item);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 550);
    EXPECT_EQ(PlayerUpgrades::GetUpgrade(UpgradeType::SkillCharge).Level, 30);
}

TEST_F(UpgradesPanelTest, ShownOnTheStartScreenFromTheFourthLevelOutsideBonusLevels) {
    const struct {
        int level;
        BonusLevelType bonus;
        bool shown;
    } table[] = {{0, BonusLevelType::None, false},
                 {2, BonusLevelType::None, false},
                 {3, BonusLevelType::None, true},
                 {7, BonusLevelType::Speed, false},
                 {40, BonusLevelType::None, true}};
    for (const auto& row : table) {
        GameManager::BonusLevelType = row.bonus;
        // The argument counts from zero, so 3 is the fourth level. The bonus type is set before
        // the event because the panel's state is checked straight after it.
        GameManager::OnPrepareLevel.Invoke(row.level);
        EXPECT_EQ(panel->IsShown(), row.shown) << row.level;
        GameManager::OnStartLevel.Invoke(row.level);
        EXPECT_FALSE(panel->IsShown()) << "the tap closes it";
    }
    GameManager::BonusLevelType = BonusLevelType::None;
}

TEST_F(UpgradesPanelTest, TheUpgradesKeyTogglesThePanel) {
    ASSERT_TRUE(panel->IsShown());
    DebugControls::UpgradesPanelKey.Invoke();
    EXPECT_FALSE(panel->IsShown());
    DebugControls::UpgradesPanelKey.Invoke();
    EXPECT_TRUE(panel->IsShown());
}

} // namespace
