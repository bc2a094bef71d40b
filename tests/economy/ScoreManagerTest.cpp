// The currency door and the balance: events, level money, the saved record
// (first start, unreadable record, unusable database), the save event, and the
// balance display's text.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "economy/ScoreManager.h"
#include "flow/GameManager.h"
#include "economy/StockManager.h"
#include "platform/app/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"
#include "save/SaveEvent.h"
#include "save/SaveLoadDataManager.h"

namespace {

// Puts the money services through start, earning, spending and saving, and checks the balance, the
// level money, the stored JSON and the notifications. The services are static and share one state,
// so the fixture clears them around each test. A record is placed in the store first,
// StockManager::Initialization then loads it and subscribes the handlers, and after that Add and
// Take change the balance and the stored record together. Two tests put a SQLite store in a
// temporary folder and reopen it, to see what really reached the disk. The last test needs none of
// this and only checks the text made from a number.
class Economy : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each test, so nothing left by one reaches the next. The
    // unreadable-record test also calls it between its rounds.
    static void Reset() {
        engine::Prefs::ResetForTests();
        Save::SaveLoadDataManager::ResetForTests();
        Save::SaveEvent::ResetForTests();
        StockManager::ResetForTests();
        ScoreManager::ResetForTests();
        engine::Log::SetCapture(false);
        engine::Log::SetEnabled(false);
    }
    // Has to come after Reset, which switches both settings off again.
    static void CaptureLog() {
        engine::Log::SetEnabled(true);
        engine::Log::SetCapture(true);
    }
    static engine::IPrefsStore& prefs() { return engine::Prefs::Instance(); }
    // Starts the services with a balance already saved.
    static void StartWithBalance(int balance) {
        // The record must be in the store before Initialization, which is what reads it. A balance
        // of 100 is stored as {"Count":100}.
        prefs().Set("ScoreSave", "{\"Count\":" + std::to_string(balance) + "}");
        StockManager::Initialization();
    }
};

TEST_F(Economy, FirstStartCreatesAndWritesTheDefaultRecord) {
    int refreshes = 0;
    // Hooked up before the start, so that the refresh made by loading is counted.
    ScoreManager::PanelUpdate = [&] { ++refreshes; };
    StockManager::Initialization();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 0);
    EXPECT_EQ(prefs().Get("ScoreSave"), R"({"Count":0})");
    EXPECT_EQ(prefs().Get("KostulSaveKeys"), R"(["ScoreSave"])");
    EXPECT_EQ(refreshes, 1) << "loading refreshes the display";
}

TEST_F(Economy, SavedBalanceIsLoadedAndNotRewrittenAtStart) {
    // The odd spacing and the extra field would be lost if the record were written again, so
    // comparing the exact text shows that the start left it alone.
    prefs().Set("ScoreSave", R"({ "Count" : 1250, "Old" : true })");
    StockManager::Initialization();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 1250);
    EXPECT_EQ(prefs().Get("ScoreSave"), R"({ "Count" : 1250, "Old" : true })");
}

TEST_F(Economy, UnreadableRecordRestartsAtZeroAndIsReplacedAtOnce) {
    // In turn: no JSON at all, a Count of the wrong type, an object cut short, and valid JSON that
    // holds no object.
    for (const char* bad : {"not json", "{\"Count\":\"many\"}", "{\"Count\":1", "null"}) {
        Reset();
        CaptureLog();
        prefs().Set("ScoreSave", bad);
        StockManager::Initialization();
        EXPECT_EQ(ScoreManager::GetTotalCoins(), 0) << bad;
        EXPECT_EQ(prefs().Get("ScoreSave"), R"({"Count":0})") << bad;
        // A plain null parses, so no error entry is demanded for it; the other three must leave
        // one in the log.
        if (std::string(bad) != "null") {
            EXPECT_NE(engine::Log::Captured().find("Error"), std::string::npos) << bad;
        }
    }
}

TEST_F(Economy, CorruptDatabaseFileIsMovedAsideAndTheGameStartsWithDefaults) {
    testutil::TempDir dir;
    // The bytes do not begin with SQLite's file header, so the file cannot be opened as a
    // database.
    testutil::WriteFile(dir.path() / "prefs.sqlite3", std::string(5000, '\x5a') + "garbage");
    engine::Prefs::Set(engine::OpenPrefsStore(dir.path()));
    StockManager::Initialization();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 0);
    EXPECT_EQ(dir.Entries("prefs.sqlite3.corrupt-").size(), 1u);

    StockManager::Add(StockType::Money, 40);
    Save::SaveEvent::Raise();
    engine::Prefs::Set(nullptr);  // closes the database
    // A new store on the same folder reads from the disk, not from what the services hold in
    // memory.
    auto reopened = engine::SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->Get("ScoreSave"), R"({"Count":40})");
}

TEST_F(Economy, AddMoneyRaisesLevelMoneyAndBalanceAndRefreshesTheDisplay) {
    StartWithBalance(100);
    ScoreManager::OnStartLevel(0);
    int refreshes = 0;
    // Set only after the load and the level start, so their refreshes are not counted.
    ScoreManager::PanelUpdate = [&] { ++refreshes; };
    StockManager::Add(StockType::Money, 50);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 150);
    EXPECT_EQ(ScoreManager::GetLevelCoins(), 50);
    EXPECT_EQ(refreshes, 1);
}

TEST_F(Economy, OtherStockTypesChangeNothingButStillAnnounceTheUpdate) {
    StartWithBalance(100);
    std::vector<std::string> order;
    StockManager::OnStockAddType.Add(1, [&](StockType t, int n) {
        order.push_back("add " + std::to_string(static_cast<int>(t)) + " " + std::to_string(n));
    });
    StockManager::OnStockUpdate.Add(2, [&] { order.push_back("update"); });
    StockManager::Add(StockType::None, 50);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 100);
    EXPECT_EQ(ScoreManager::GetLevelCoins(), 0);
    // StockType::None casts to 0, hence "add 0 50". The typed event comes before the general
    // update.
    EXPECT_EQ(order, (std::vector<std::string>{"add 0 50", "update"}));
}

TEST_F(Economy, TakeLowersTheBalanceOnlyAndDoesNotCheckIt) {
    StartWithBalance(1000);
    StockManager::Add(StockType::Money, 20);
    std::vector<std::string> order;
    StockManager::OnStockTakeType.Add(1, [&](StockType, int n) { order.push_back("take " + std::to_string(n)); });
    StockManager::OnStockUpdate.Add(2, [&] { order.push_back("update"); });
    StockManager::Take(StockType::Money, 320);
    // 1000 + 20 - 320 = 700. The level money stays at the 20 earned, because spending does not
    // reduce it.
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 700);
    EXPECT_EQ(ScoreManager::GetLevelCoins(), 20);
    EXPECT_EQ(order, (std::vector<std::string>{"take 320", "update"}));
    StockManager::Take(StockType::Money, 900);
    // 700 - 900 = -200: there is no floor at zero, so a caller must check that the price can be
    // paid before calling Take.
    EXPECT_EQ(ScoreManager::GetTotalCoins(), -200);
}

TEST_F(Economy, LevelStartResetsLevelMoneyAndLevelEndRefreshes) {
    StartWithBalance(0);
    // Earned before the level starts, so that OnStartLevel has something to clear.
    StockManager::Add(StockType::Money, 30);
    ScoreManager::OnStartLevel(3);
    EXPECT_EQ(ScoreManager::GetLevelCoins(), 0);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 30);
    int refreshes = 0;
    ScoreManager::PanelUpdate = [&] { ++refreshes; };
    ScoreManager::OnFinishLevel(3);
    EXPECT_EQ(refreshes, 1);
}

// Every change of the balance is in the store at once; the save event writes
// it again. Changes of nothing (zero, other stock types) write nothing.
TEST_F(Economy, BalanceIsWrittenTheMomentItChanges) {
    StartWithBalance(10);
    struct Case {
        bool add;
        StockType type;
        int count;
        const char* stored;  // nullptr: the store is left alone
    };
    // The balance runs on from 10: plus 5 is 15, minus 2 is 13, and the last three cases keep it
    // at 13.
    const Case cases[] = {
        {true, StockType::Money, 5, R"({"Count":15})"},
        {false, StockType::Money, 2, R"({"Count":13})"},
        {true, StockType::None, 100, nullptr},
        {true, StockType::Money, 0, nullptr},
        {false, StockType::Money, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The marker tells a skipped write from a write of the same balance. It does not disturb
        // the sums, which run on the balance in memory.
        prefs().Set("ScoreSave", "untouched");
        if (c.add)
            StockManager::Add(c.type, c.count);
        else
            StockManager::Take(c.type, c.count);
        EXPECT_EQ(prefs().Get("ScoreSave"), c.stored ? c.stored : "untouched") << c.add << " " << c.count;
    }
    // The last case left the marker in the store, so finding 13 there shows that the event wrote
    // it.
    Save::SaveEvent::OnApplicationPause(true);
    EXPECT_EQ(prefs().Get("ScoreSave"), R"({"Count":13})") << "the save event writes it too";
}

// The game is killed (SIGKILL: no save event, no clean exit) right after a
// level-end payout and a purchase: the new balance is in the database.
TEST_F(Economy, MoneySurvivesAKillRightAfterAPayout) {
    testutil::TempDir dir;
    {
        // Scoped so that the connection is closed before the fork; a SQLite connection must not be
        // carried into a child process.
        auto store = engine::SqlitePrefsStore::Open(dir.path());
        ASSERT_NE(store, nullptr);
        store->Set("ScoreSave", R"({"Count":100})");
    }
    // The child reports through this pipe once the money has moved. Without it the kill could come
    // before the payout.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        engine::Prefs::Set(engine::SqlitePrefsStore::Open(dir.path()));
        StockManager::Initialization();
        StockManager::Add(StockType::Money, 75);  // the level's reward
        StockManager::Take(StockType::Money, 25);  // spent at once
        const char done = 1;
        // _exit leaves at once, without running the parent's test framework or exit handlers in
        // the child.
        if (write(ready[1], &done, 1) != 1) _exit(3);
        for (;;) pause();  // the game would play on; it is killed here
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read
    // return 0 instead of blocking for good.
    close(ready[1]);
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1) << "the child did not get to the payout";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Shows that the signal ended the child, not an exit of its own that could have saved on the
    // way out.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto reopened = engine::SqlitePrefsStore::Open(dir.path());
    ASSERT_NE(reopened, nullptr);
    // 100 + 75 - 25 = 150.
    EXPECT_EQ(reopened->Get("ScoreSave"), R"({"Count":150})");
}

TEST_F(Economy, InitialisingTwiceSubscribesOnce) {
    StartWithBalance(0);
    // StartWithBalance has already initialised once, so this is the second call. A doubled handler
    // would turn the 10 below into 20.
    StockManager::Initialization();
    StockManager::Add(StockType::Money, 10);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 10);
    EXPECT_EQ(Save::SaveEvent::Count(), 1u);
    EXPECT_EQ(StockManager::OnStockAddType.Count(), 1u);
    EXPECT_EQ(StockManager::OnStockTakeType.Count(), 1u);
}

TEST_F(Economy, LevelEventsAreSubscribedOnceByInitialisation) {
    StockManager::Initialization();
    StockManager::Initialization();
    EXPECT_EQ(GameManager::OnStartLevel.Count(), 1u);
    EXPECT_EQ(GameManager::OnFinishLevel.Count(), 1u);
}

TEST_F(Economy, DebugKeyAddsAThousand) {
    StartWithBalance(5);
    StockManager::OnDebugMoneyKey();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 1005);
}

TEST(CoinText, ShowsThousandsTruncatedToOneDecimal) {
    // Digits are cut, not rounded: 1999 shows 1.9K where rounding would give 2.0K. K is also kept
    // for a million, and negative amounts, which Take can produce, are printed in full.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},         {7, "7"},           {999, "999"},       {1000, "1.0K"},      {1099, "1.0K"},
        {1234, "1.2K"},   {1999, "1.9K"},     {9999, "9.9K"},     {10000, "10.0K"},    {12345, "12.3K"},
        {99999, "99.9K"}, {123456, "123.4K"}, {1000000, "1000.0K"}, {-5, "-5"},        {-1500, "-1500"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(CoinText(n), text) << n;
}

} // namespace
