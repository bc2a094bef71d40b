// The daily gift: which day opens the window, where it waits, what each gift
// pays, and that a gift is recorded only once it has been taken.
#include <gtest/gtest.h>

#include <optional>

#include "diag/PlayStats.h"
#include "platform/ui/Selectable.h"
#include "retention/RetentionFixture.h"
#include "retention/RetentionWindow.h"
#include "platform/prefs/PrefsStore.h"
#include "save/SaveLoadDataManager.h"
#include "shop/ShopManager.h"
#include "shop/SkinRewardPanel.h"
#include "shop/SpriteManager.h"

using namespace engine;

namespace {

// Follows the daily gift window from creation to the stored record. As it starts, the window
// weighs the record, the pinned date and the current level, then opens, waits for a later level or
// stays shut, so tests set those three before Create. A claim unwraps, closes the window, pays and
// moves the record on. With this fixture alone a skin gift is recorded without a further tap; the
// derived fixture adds the shop and the skin screen, where the gift counts as taken only after the
// player accepts it there.
class RetentionWindowTest : public RetentionFixture {
protected:
    RetentionWindow* Create() {
        window = GameObject::Create("Interface")->AddComponent<RetentionWindow>();
        Step();
        return window;
    }
    static std::optional<RetentionSave> Stored() {
        return ::Save::SaveLoadDataManager::Load<std::optional<RetentionSave>>("Retention");
    }
    // The day is a plain day of the month, and PaidIndex is left at its default.
    static void Store(int rewardIndex, int lastDay) {
        ::Save::SaveLoadDataManager::Save("Retention", RetentionSave{rewardIndex, lastDay});
    }
    // Claims the gift on offer and lets the unwrapping finish.
    void Claim() {
        window->OnClaimButton();
        // Must outlast the unwrapping; 30 frames are too few, as
        // TheClaimUnwrapsBeforeClosingAndWorksOnce shows.
        Step(300);
    }
    RetentionWindow* window = nullptr;
};

TEST_F(RetentionWindowTest, TheFirstRunWaitsForLevelIndexOne) {
    LevelsManager::SetCurrentLevel(0);
    Create();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(window->Waiting());
    EXPECT_FALSE(Stored()) << "nothing is written before the gift is taken";
    // Preparing a level is what ends the wait; the window does not have to be created again.
    Prepare(1);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->CurrentRewardIndex(), 0);
    EXPECT_EQ(window->Items()[0].Get()->status, RetentionItemStatus::Available);
    EXPECT_EQ(window->Items()[1].Get()->status, RetentionItemStatus::None);
}

TEST_F(RetentionWindowTest, TheWaitGoesOnThroughEventAndSpeedBonusLevels) {
    LevelsManager::SetCurrentLevel(0);
    Create();
    Prepare(2, BonusLevelType::Speed);
    EXPECT_FALSE(window->IsOpen()) << "a speed bonus level keeps waiting";
    // Prepare also puts the bonus type back to None, so it is the event level, not the speed bonus
    // before it, that keeps the window shut here.
    Prepare(3);  // an event level
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(window->Waiting());
    Prepare(4);
    EXPECT_TRUE(window->IsOpen());
}

TEST_F(RetentionWindowTest, DaysAreComparedByTheDayOfTheMonthAlone) {
    // The record holds only a day number. With 5 stored, 5 April counts as the same day as 5 March
    // and stays shut, while the 6th of either month opens.
    const struct {
        int month, day;
        bool opens;
    } table[] = {{3, 5, false}, {4, 5, false}, {3, 6, true}, {4, 6, true}};
    for (const auto& row : table) {
        SetUp();
        Store(1, 5);  // last opened on the 5th (of March)
        // SetUp pins 5 March, so the row's own date has to be set after it and before Create.
        Today(2026, row.month, row.day);
        LevelsManager::SetCurrentLevel(5);
        Create();
        EXPECT_EQ(window->IsOpen(), row.opens) << row.month << "/" << row.day;
        TearDown();
    }
}

TEST_F(RetentionWindowTest, EachGiftPaysItsCoinsAndSkin) {
    const struct {
        int index;
        int coins;
        int skins;
    } table[] = {{0, 300, 0}, {1, 0, 1}, {2, 600, 1}};
    for (const auto& row : table) {
        SetUp();
        // The stored day 1 differs from the pinned 5th, so the window opens on the gift at this
        // index.
        Store(row.index, 1);
        LevelsManager::SetCurrentLevel(5);
        Create();
        ASSERT_TRUE(window->IsOpen()) << row.index;
        const int before = ScoreManager::GetTotalCoins();
        Claim();
        EXPECT_FALSE(window->IsOpen());
        EXPECT_EQ(ScoreManager::GetTotalCoins() - before, row.coins) << row.index;
        EXPECT_EQ(PlayStats::Current().counts["giftSkins"], row.skins) << row.index;
        EXPECT_EQ(PlayStats::Current().counts["dailyGifts"], 1);
        ASSERT_TRUE(Stored());
        // The record moves to the next gift and takes today's day, which keeps the window shut
        // until the day number changes.
        EXPECT_EQ(Stored()->rewardIndex, row.index + 1);
        EXPECT_EQ(Stored()->LastDay, 5);
        TearDown();
    }
}

TEST_F(RetentionWindowTest, TheClaimUnwrapsBeforeClosingAndWorksOnce) {
    LevelsManager::SetCurrentLevel(5);
    Create();
    window->OnClaimButton();
    EXPECT_FALSE(window->ClaimButton()->interactable());
    EXPECT_TRUE(window->IsOpen()) << "the unwrapping plays first";
    Step(30);
    EXPECT_TRUE(window->IsOpen());
    Step(300);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->Items()[0].Get()->receiveMark.Get()->gameObject().activeSelf(), true);
    // Calls the handler directly, past the disabled button. The total stays at 300, so the handler
    // itself refuses a second claim.
    window->OnClaimButton();
    Step(300);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 300) << "one gift, paid once";
}

TEST_F(RetentionWindowTest, ClosingTheAppWhileTheWindowShowsOffersTheGiftAgain) {
    LevelsManager::SetCurrentLevel(5);
    Create();
    ASSERT_TRUE(window->IsOpen());
    // Destroying the window plays the part of quitting. Nothing was claimed, so no record exists
    // and the next window starts from gift 0 again.
    GameObject::Destroy(&window->gameObject());
    Step();
    EXPECT_FALSE(Stored());
    Create();
    EXPECT_TRUE(window->IsOpen()) << "the same day, the same gift";
    EXPECT_EQ(window->CurrentRewardIndex(), 0);
}

TEST_F(RetentionWindowTest, AfterTheThirdGiftTheWindowNeverOpens) {
    // Gifts have indexes 0 to 2, so 3 means all were taken. The stored day differs from today,
    // which leaves the index as the only reason to stay shut.
    Store(3, 1);
    LevelsManager::SetCurrentLevel(5);
    Create();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(window->Waiting());
    for (int level = 6; level < 10; ++level) Prepare(level);
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(RetentionWindowTest, ThreeDaysInARowCollectTheThreeGifts) {
    for (int day = 5; day <= 7; ++day) {
        Today(2026, 3, day);
        LevelsManager::SetCurrentLevel(5);
        Create();
        ASSERT_TRUE(window->IsOpen()) << day;
        Claim();
        // The old window must be gone before the next pass creates another, and the destroy is
        // given a frame to take effect.
        GameObject::Destroy(&window->gameObject());
        Step();
    }
    // The three gifts pay 300, 0 and 600 coins.
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 900);
    EXPECT_EQ(Stored()->rewardIndex, 3);
    Today(2026, 3, 8);
    Create();
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(RetentionWindowTest, AnUnreadableRecordCountsAsANewPlayer) {
    // Broken JSON goes straight into the preferences, past the save manager. The window must treat
    // it like no record and offer gift 0.
    Prefs::Instance().Set("RetentionSave", "{not json");
    LevelsManager::SetCurrentLevel(5);
    Create();
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->CurrentRewardIndex(), 0);
}

TEST_F(RetentionWindowTest, TheTilesShowTheCoinsAndTheSkinsWhitePictures) {
    LevelsManager::SetCurrentLevel(5);
    Create();
    // Gift 2 pays coins as well as a skin, yet its tile shows the skin.
    const char* expected[] = {"Money", "NewsmanHandBlack_White", "MickyBlackHand_White"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window->GetSprite(i), expected[i]);
        EXPECT_TRUE(SpriteManager::Has(expected[i])) << expected[i];
    }
}

// With the free-gift skin screen and the shop in the game.
class RetentionSkinTest : public RetentionWindowTest {
protected:
    void SetUp() override {
        RetentionWindowTest::SetUp();
        ShopManager::Initialization();
        OpenSkinScreen();
    }
    // Kept apart from SetUp so that a test can build the screen again after destroying it.
    void OpenSkinScreen() {
        skinScreen = GameObject::Create("Screens")->AddComponent<SkinRewardPanel>();
        Step();
    }
    // The player takes the skin on the free-gift screen.
    void Take() {
        // A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_TRUE(skinScreen->IsOpen());
        Button* free = skinScreen->FreeButtonWidget();
        ASSERT_TRUE(free && free->gameObject().activeInHierarchy());
        free->onClick.Invoke();
        Step();
    }
    // PaidIndex names the gift whose coins were paid while its skin is still waiting, and is -1
    // when no such gift is open.
    static void ExpectStored(int rewardIndex, int lastDay, int paidIndex) {
        const auto s = Stored();
        ASSERT_TRUE(s);
        EXPECT_EQ(s->rewardIndex, rewardIndex);
        EXPECT_EQ(s->LastDay, lastDay);
        EXPECT_EQ(s->PaidIndex, paidIndex);
    }
    SkinRewardPanel* skinScreen = nullptr;
};

TEST_F(RetentionSkinTest, ASkinGiftIsPresentedOnTheFreeGiftScreenAndRecordedWhenTaken) {
    const struct {
        int index;
        HandView skin;
        int coins;
    } table[] = {{1, HandView::NewsManBlack, 0}, {2, HandView::Miki2, 600}};
    for (const auto& row : table) {
        SetUp();
        SCOPED_TRACE(row.index);
        Store(row.index, 1);
        LevelsManager::SetCurrentLevel(5);
        Create();
        Claim();
        EXPECT_FALSE(window->IsOpen());
        // Closing the window paid the coins and opened the skin screen for the gift's skin.
        EXPECT_EQ(ScoreManager::GetTotalCoins(), row.coins);
        ASSERT_TRUE(skinScreen->IsOpen());
        EXPECT_EQ(skinScreen->CurrentHandView(), row.skin);
        EXPECT_FALSE(ShopManager::IsOwned(row.skin));
        EXPECT_EQ(Stored()->rewardIndex, row.index) << "not taken yet: still on offer";
        Take();
        EXPECT_FALSE(skinScreen->IsOpen());
        EXPECT_TRUE(ShopManager::IsOwned(row.skin));
        EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), row.skin);
        // Taking the skin completes the gift: the index moves on, the day becomes today's, and
        // PaidIndex returns to -1.
        ExpectStored(row.index + 1, 5, -1);
        EXPECT_EQ(ScoreManager::GetTotalCoins(), row.coins);
        EXPECT_EQ(PlayStats::Current().counts["giftSkins"], 1);
        TearDown();
    }
}

TEST_F(RetentionSkinTest, QuittingOnTheSkinScreenOffersTheGiftAgainWithoutItsCoins) {
    Store(2, 1);
    LevelsManager::SetCurrentLevel(5);
    Create();
    Claim();
    ASSERT_TRUE(skinScreen->IsOpen());
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 600);
    // The day stays at 1, so the window can open again today, and PaidIndex 2 matches the gift's
    // index, so the next claim skips the 600 coins.
    ExpectStored(2, 1, 2);  // the coins are paid; the gift itself is still on offer
    // The app is closed on the skin screen and started again, the same day.
    GameObject::Destroy(&window->gameObject());
    GameObject::Destroy(&skinScreen->gameObject());
    Step();
    // The skin screen is rebuilt before the window, the same order as in a normal setup.
    OpenSkinScreen();
    Create();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->CurrentRewardIndex(), 2);
    Claim();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 600) << "the coins are not paid a second time";
    Take();
    EXPECT_TRUE(ShopManager::IsOwned(HandView::Miki2));
    ExpectStored(3, 5, -1);
}

TEST(WallDateTest, OnlyRealDatesInTheStrictFormParse) {
    EXPECT_EQ(WallDate::Parse("2026-03-05"), (CalendarDate{2026, 3, 5}));
    // 2024 is a leap year, so 29 February is accepted; the same day in 2025 is refused in the list
    // below.
    EXPECT_EQ(WallDate::Parse("2024-02-29"), (CalendarDate{2024, 2, 29}));
    // Covers missing zero padding, days and months the calendar lacks, extra characters at either
    // end, other separators, letters and year 0.
    for (const char* bad : {"", "2026-3-5", "2026-02-30", "2025-02-29", "2026-13-01", "2026-00-10", "2026-03-05x",
                            " 2026-03-05", "2026/03/05", "abcd-ef-gh", "0000-01-01"})
        EXPECT_FALSE(WallDate::Parse(bad)) << bad;
    EXPECT_EQ(WallDate::Format(CalendarDate{2026, 3, 5}), "2026-03-05");
}

} // namespace
