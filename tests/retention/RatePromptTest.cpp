// The rate prompt: the stars select a rating, four or more ask for the store
// page, every rating is reported, two taps close, one showing a run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/app/StorePage.h"
#include "platform/kit/AnalyticsLog.h"
#include "platform/ui/Selectable.h"
#include "retention/RateGamePanel.h"
#include "retention/RetentionFixture.h"
#include "ui/ScreenSeams.h"

using namespace engine;

namespace {

// Drives the rate panel through its button handlers and checks what comes out: store page
// requests, analytics events and the callback given to ShowPanel. A rating runs from SelectStars,
// which takes a star counted from 0, to RateButton, which reports it, may ask for the store page,
// and closes the panel. Since a second showing is ignored, the test that rates several times sets
// the fixture up anew for each row. The last test covers the store page's address rules on their
// own.
class RatePromptTest : public RetentionFixture {
protected:
    void SetUp() override {
        RetentionFixture::SetUp();
        panel = GameObject::Create("Interface")->AddComponent<RateGamePanel>();
        Step();
    }
    static int RatesSent(int stars) {
        int n = 0;
        // Matches the event name alone; the number of stars sent is checked from the log file in
        // TheRatingReportedIsTheStarsChosen.
        for (const std::string& line : kit::AnalyticsLog::Written())
            if (line == "rate_us") ++n;
        (void)stars;
        return n;
    }
    RateGamePanel* panel = nullptr;
};

TEST_F(RatePromptTest, StarISelectsIPlusOneStars) {
    panel->ShowPanel(nullptr);
    for (int i = 0; i < RateGamePanel::starCount; ++i) {
        panel->SelectStars(i);
        EXPECT_EQ(panel->Rating(), i + 1);
    }
}

TEST_F(RatePromptTest, FourOrMoreStarsAskForTheStorePageAndEveryRatingIsReported) {
    // Star 3 means four stars, the lowest rating that asks for the store page; star 2 means three
    // and does not.
    const struct {
        int star;  // the star tapped, from 0
        bool store;
    } table[] = {{3, true}, {4, true}, {2, false}, {0, false}};
    for (const auto& row : table) {
        SetUp();
        StorePage::SetAddress("https://store.example/flick");
        bool closed = false;
        panel->ShowPanel([&] { closed = true; });
        panel->SelectStars(row.star);
        panel->RateButton();
        EXPECT_TRUE(closed);
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_EQ(StorePage::Requests().size(), row.store ? 1u : 0u) << row.star;
        EXPECT_EQ(RatesSent(row.star + 1), 1) << row.star;
        TearDown();
    }
}

TEST_F(RatePromptTest, TheRatingReportedIsTheStarsChosen) {
    panel->ShowPanel(nullptr);
    panel->SelectStars(3);
    panel->RateButton();
    // The file is read because the rating is a field of the event. Star 3 must appear there as 4.
    const auto path = kit::AnalyticsLog::FilePath();
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"rate\":4"), std::string::npos) << all;
}

TEST_F(RatePromptTest, TheFirstCloseTapDoesNothingTheSecondCloses) {
    panel->ShowPanel(nullptr);
    panel->CloseButton();
    EXPECT_TRUE(panel->IsOpen());
    panel->CloseButton();
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(RatesSent(0), 0) << "closing sends no rating";
}

TEST_F(RatePromptTest, ASecondShowingInARunIsIgnored) {
    int closes = 0;
    panel->ShowPanel([&] { ++closes; });
    panel->CloseButton();
    panel->CloseButton();
    // This callback would add 10, so a final count of 1 proves both that the first callback ran
    // once and that this one never ran.
    panel->ShowPanel([&] { closes += 10; });
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(closes, 1);
}

TEST_F(RatePromptTest, TheStartScreensSeamOpensItOnceARun) {
    ASSERT_TRUE(ScreenSeams::ShowRateGame);
    ScreenSeams::ShowRateGame();
    EXPECT_TRUE(panel->IsOpen());
    panel->SelectStars(2);
    panel->RateButton();
    ScreenSeams::ShowRateGame();
    EXPECT_FALSE(panel->IsOpen());
    // The hook belongs to a living panel: once the panel is destroyed and a frame has passed, it
    // is empty, so callers must test it before calling.
    GameObject::Destroy(&panel->gameObject());
    Step();
    EXPECT_FALSE(ScreenSeams::ShowRateGame) << "no prompt, no hook";
}

TEST(StorePageTest, OnlyHttpsAddressesAreTakenAndARequestOpensNothing) {
    // The address and the request list are static and this test has no fixture, so it resets them
    // before and after.
    StorePage::ResetForTests();
    for (const char* bad : {"http://store.example", "market://details?id=x", "", "https://", "https://a b"})
        EXPECT_FALSE(StorePage::SetAddress(bad)) << bad;
    EXPECT_TRUE(StorePage::Address().empty());
    EXPECT_EQ(StorePage::Open(), "");
    EXPECT_TRUE(StorePage::SetAddress("https://store.example/flick"));
    EXPECT_EQ(StorePage::Open(), "https://store.example/flick");
    // Both Open calls are recorded, including the first, which had no address and returned an
    // empty string.
    EXPECT_EQ(StorePage::Requests().size(), 2u);
    StorePage::ResetForTests();
}

} // namespace
