// The level end screen: the money it credits (level, combo, triple offer),
// the kill count, the revive offer with its countdown, the restart prompt, the
// reward-skin bar's seam.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "combat/ComboManager.h"
#include "combat/EnemyHealth.h"
#include "diag/PlayStats.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"
#include "ui/GameOverPanel.h"
#include "ui/ScreenSeams.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

namespace {

using namespace engine;

// These tests drive a real GameOverPanel against a fake advertisement kit. A test opens the panel
// with ShowPanel or ShowRevivePanel, lets frames pass with Seconds, taps through scripted input,
// then reads the widgets, the coin total and the play record. An advertisement ends only when the
// test reports its outcome through FakeKit, so a test decides how long it shows and whether it
// pays. The closes counter adds up the runs of the panel's closing callback within one test.
class EndScreen : public adstest::AdsFixture {
protected:
    void SetUp() override {
        Engine::AddSystem(&InputSystem::Instance());
        Engine::AddSystem(&UISystem::Instance());
        AdsFixture::SetUp();
        // The size is fixed because some tests tap a raw point, (270, 700), which lies on the
        // vertical centre line of a 540 wide screen.
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
        StockManager::Initialization();
        UseFakeKit();
        AddFacade();
        panel = GameObject::Create("Interface")->AddComponent<GameOverPanel>();
        Step();
        GameManager::OnStartLevel.Invoke(0);  // a level is being played
    }
    // Press and release each get their own frame, so the UI sees the pointer down before it goes
    // up; a tap therefore costs two frames.
    void Tap(Vec2 at) {
        ScriptedInput::Press(at);
        Step();
        ScriptedInput::Release(at);
        Step();
    }
    void TapWidget(Component* w) { Tap(ui::ScreenCentre(w)); }
    // Adding 0.5 rounds to the nearest frame count: a quotient of 35.999 gives 36 steps, where
    // plain truncation would give 35.
    void Seconds(double s) { Step(int(s / kFrame + 0.5)); }
    static LevelResult Won(int level, int dollars) {
        LevelResult r;
        r.Level = level;
        r.IsComplete = true;
        r.ReceiveDollars = dollars;
        return r;
    }
    // The 0.6 s wait lets the opening run, so callers can check and tap the screen straight away.
    void OpenWon(int level, int dollars) {
        GameOverPanel::ShowPanel([this] { ++closes; }, Won(level, dollars));
        Seconds(0.6);
    }
    // The reward is reported before the advertisement closes, then one frame passes so the panel
    // can act on both.
    void WatchAd() {
        adstest::FakeKit::RewardedReward();
        adstest::FakeKit::RewardedHidden();
        Step();
    }

    GameOverPanel* panel = nullptr;
    int closes = 0;
};

TEST_F(EndScreen, CompletedLevelCreditsItsMoneyAndTheComboBonus) {
    struct Case {
        int hitsByOthers;
        const char* bonusText;
        float scoreY;
        int credited;
    };
    // Three hits by other enemies pay 10 each: 50 + 30 = 80 credited. With no bonus to show, the
    // score block sits at -90 instead of 0.
    const Case cases[] = {{0, "+0", -90, 50}, {3, "+30", 0, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonusText);
        // The level scene's combo counters, fresh for this level.
        GameObject* combo = GameObject::Create("Combo");
        combo->AddComponent<ComboManager>();
        for (int i = 0; i < c.hitsByOthers; ++i) ComboManager::OnHitByOtherEnemy();
        // Coins add up across the cases, so each case compares the gain and not the total.
        const int before = ScoreManager::GetTotalCoins();
        OpenWon(1, 50);
        // Levels are counted from 0 and shown from 1, so level 1 reads "Level 2".
        EXPECT_EQ(panel->LevelCompleteText()->text(), "Level 2\nCompleted");
        EXPECT_EQ(panel->MoneyCount()->text(), "+50");
        EXPECT_EQ(panel->ComboBonusScoreText()->text(), c.bonusText);
        EXPECT_EQ(panel->ComboBonus()->activeSelf(), c.hitsByOthers > 0);
        EXPECT_FLOAT_EQ(panel->LevelScore()->transform().localPosition().y, c.scoreY);
        EXPECT_FALSE(panel->NewRewardProgressBlock()->activeSelf()) << "no reward skin yet";
        // The money is already credited here, before the tap that leaves the screen.
        EXPECT_EQ(ScoreManager::GetTotalCoins() - before, c.credited);
        EXPECT_TRUE(ui::Tappable(panel->TapButton())) << "the screen can be left at once";
        Tap(Vec2(270, 700));
        EXPECT_EQ(closes, 1);
        EXPECT_FALSE(panel->IsOpen());
        closes = 0;
        // The old counters go before the next case creates its own ComboManager, so hits do not
        // carry over.
        GameObject::Destroy(combo);
        Seconds(0.5);
    }
}

TEST_F(EndScreen, BonusLevelTitleAndOfferPlace) {
    // This must be set before the panel opens: it decides the title, which would otherwise read
    // "Level 3" for level 2.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    OpenWon(2, 200);
    EXPECT_EQ(panel->LevelCompleteText()->text(), "Bonus level\nCompleted");
    EXPECT_FLOAT_EQ(panel->X3Holder()->transform().localPosition().y, -335);
    EXPECT_TRUE(ui::Tappable(panel->TapButton()));
}

TEST_F(EndScreen, TripleOfferCreditsTwiceTheMoneyAgainAndAFailedAdOnlyHidesIt) {
    OpenWon(0, 50);
    ASSERT_TRUE(ui::Tappable(panel->X3Button()));
    // Taken after opening, when the plain 50 is already in; the offer then adds 2 * 50 = 100 and
    // the label shows the full 150.
    const int before = ScoreManager::GetTotalCoins();
    TapWidget(panel->X3Button());
    ASSERT_FALSE(fake->calls.empty());
    EXPECT_EQ(fake->calls.back(), "ShowRewarded:soft_currency_x3");
    WatchAd();
    EXPECT_EQ(ScoreManager::GetTotalCoins() - before, 100);
    EXPECT_EQ(panel->MoneyCount()->text(), "+150");
    EXPECT_EQ(PlayStats::Current().counts["tripleRewards"], 1);
    Seconds(0.3);
    EXPECT_FALSE(panel->X3Button()->gameObject().activeSelf()) << "taken once";
    Tap(Vec2(270, 700));
    // The first screen has to be gone before the panel is opened again for the failed
    // advertisement.
    Seconds(0.5);

    OpenWon(0, 50);
    const int before2 = ScoreManager::GetTotalCoins();
    TapWidget(panel->X3Button());
    adstest::FakeKit::RewardedFailed();
    Step();
    EXPECT_EQ(ScoreManager::GetTotalCoins(), before2);
    EXPECT_EQ(panel->MoneyCount()->text(), "+50");
    Seconds(0.3);
    EXPECT_FALSE(panel->X3Button()->gameObject().activeSelf());
    EXPECT_TRUE(panel->IsOpen());
    // Still the 1 from the first half: a failed advertisement is not counted.
    EXPECT_EQ(PlayStats::Current().counts["tripleRewards"], 1);
}

TEST_F(EndScreen, FailedLevelRestartsAndTheNextWinShowsAsUsual) {
    LevelResult lost;
    // IsComplete is left at its default, which the panel takes as a lost level.
    lost.Level = 3;
    LevelsManager::SetCurrentLevel(3);
    GameOverPanel::ShowPanel([this] { ++closes; }, lost);
    Seconds(0.6);
    EXPECT_EQ(panel->LevelFailedText()->text(), "Level 4\nFailed");
    EXPECT_FALSE(panel->CompleteBlock()->activeSelf());
    ASSERT_TRUE(ui::Tappable(panel->RestartButtonWidget()));
    TapWidget(panel->RestartButtonWidget());
    EXPECT_EQ(closes, 1);
    GameManager::OnStartLevel.Invoke(3);  // the replay starts: the restart is done
    Seconds(0.5);
    // A restart mark that outlived the start of the replay would send this win straight to its
    // callback without showing the screen.
    OpenWon(3, 50);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->CompleteBlock()->activeSelf());
}

TEST_F(EndScreen, ReviveDeclinedOrRunOutBecomesARestartThatPassesTheEndScreen) {
    for (bool tapDecline : {true, false}) {
        SCOPED_TRACE(tapDecline ? "declined" : "ran out");
        int revives = 0;
        panel->ShowRevivePanel([&] { ++revives; });
        Seconds(0.8);
        EXPECT_TRUE(panel->IsReviveOffer());
        EXPECT_TRUE(ui::Tappable(panel->ReviveButton()));
        if (tapDecline) {
            ASSERT_TRUE(ui::Tappable(panel->DeclineButton())) << "the decline button takes taps from 0.7 s";
            TapWidget(panel->DeclineButton());
        } else {
            // 0.8 s of the offer has already passed, so this stops 0.2 s before the countdown
            // ends; the 0.4 s wait below then goes 0.2 s beyond it.
            Seconds(GameOverPanel::reviveSeconds - 0.8 - 0.2);
            EXPECT_TRUE(panel->IsReviveOffer());
            EXPECT_GT(panel->ReviveFill(), 0.0f);
            Seconds(0.4);
        }
        EXPECT_FALSE(panel->IsReviveOffer());
        EXPECT_TRUE(panel->AfterRevive()->activeSelf());
        Seconds(0.5);
        ASSERT_TRUE(ui::Tappable(panel->RestartButtonWidget()));
        EXPECT_FALSE(panel->ReviveButton()->gameObject().activeSelf());
        // Restart finishes the level as failed; the end screen that follows is passed straight through.
        TapWidget(panel->RestartButtonWidget());
        EXPECT_TRUE(panel->IsRestart());
        int passed = 0;
        LevelResult lost;
        GameOverPanel::ShowPanel([&] { ++passed; }, lost);
        // No frame is stepped in between: ShowPanel runs the callback itself when a restart is
        // pending, and clears the mark so that the next result is shown.
        EXPECT_EQ(passed, 1);
        EXPECT_FALSE(panel->IsOpen());
        EXPECT_FALSE(panel->IsRestart());
        EXPECT_EQ(revives, 0);
        Seconds(0.5);
    }
}

TEST_F(EndScreen, CountdownStandsStillWhileTheReviveAdShows) {
    int revives = 0;
    panel->ShowRevivePanel([&] { ++revives; });
    Seconds(1.0);
    TapWidget(panel->ReviveButton());
    // Read after the tap, because the countdown still runs until the tap is taken.
    const float atAd = panel->ReviveFill();
    Seconds(8.0);  // a long advertisement
    EXPECT_FLOAT_EQ(panel->ReviveFill(), atAd);
    EXPECT_TRUE(panel->IsReviveOffer());
    // It failed: the offer stays and the countdown goes on.
    adstest::FakeKit::RewardedFailed();
    Step();
    EXPECT_TRUE(panel->IsReviveOffer());
    Seconds(1.0);
    EXPECT_LT(panel->ReviveFill(), atAd);
    // Watched this time: revived once, the screen goes.
    TapWidget(panel->ReviveButton());
    WatchAd();
    EXPECT_EQ(revives, 1);
    EXPECT_FALSE(panel->IsOpen());
    // A countdown left running after the revive would end within this wait and bring up the
    // restart prompt.
    Seconds(GameOverPanel::reviveSeconds);
    EXPECT_FALSE(ui::Tappable(panel->RestartButtonWidget())) << "no late decline after a revive";
}

TEST_F(EndScreen, ALevelEndedDuringTheOfferShowsTheFailedScreenAndNothingRunsOut) {
    panel->ShowRevivePanel([] {});
    Seconds(1.0);
    LevelResult lost;
    GameOverPanel::ShowPanel([this] { ++closes; }, lost);
    // One second of the offer is already gone, so a countdown that was still alive would run out
    // during this wait.
    Seconds(GameOverPanel::reviveSeconds);
    EXPECT_FALSE(panel->IsReviveOffer());
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_FALSE(panel->IsRestart()) << "the countdown did not decline by itself";
    EXPECT_FALSE(ui::Tappable(panel->DeclineButton()));
    ASSERT_TRUE(ui::Tappable(panel->RestartButtonWidget()));
    TapWidget(panel->RestartButtonWidget());
    EXPECT_EQ(closes, 1);
}

TEST_F(EndScreen, AfterAReviveOnlyLaterKillsCount) {
    for (int i = 0; i < 3; ++i) EnemyHealth::OnSomeDeath.Invoke();
    EXPECT_EQ(panel->SomeDeathCount(), 3);
    panel->ShowRevivePanel([] {});
    Seconds(0.8);
    TapWidget(panel->ReviveButton());
    WatchAd();
    for (int i = 0; i < 2; ++i) EnemyHealth::OnSomeDeath.Invoke();
    OpenWon(0, 50);
    // Three kills came before the revive and two after it; the screen shows 2, not 5, because the
    // revive starts the count afresh.
    EXPECT_EQ(panel->FlickCount()->text(), "x2");
}

TEST_F(EndScreen, RewardSkinBarCountsUpAndAnEmptyPoolIsNoDivision) {
    bool skinScreen = false;
    int pool = 0, done = 0;
    ScreenSeams::HasSkinReward = [] { return true; };
    // The lambdas hold pool and done by reference, so assigning them further down changes what the
    // panel reads the next time it opens.
    ScreenSeams::SkinRewardLevelPool = [&] { return pool; };
    ScreenSeams::SkinRewardLevelComplete = [&] { return done; };
    ScreenSeams::ShowSkinReward = [&](std::function<void()>, std::function<void()>) { skinScreen = true; };
    // The very first start: no pool yet.
    panel->StartUpdate();
    // With a pool of 0 the share would be 0 / 0, so the bar has to show 0% without dividing.
    EXPECT_EQ(panel->BarText()->text(), "0%");
    OpenWon(0, 50);
    EXPECT_TRUE(ui::Tappable(panel->TapButton()));
    EXPECT_FALSE(skinScreen);
    Tap(Vec2(270, 700));
    Seconds(0.5);

    // One level of three gives 33%, with the fraction dropped.
    pool = 3, done = 1;
    OpenWon(1, 50);
    EXPECT_FALSE(ui::Tappable(panel->TapButton())) << "not while the bar counts";
    Seconds(1.5);
    EXPECT_EQ(panel->BarText()->text(), "33%");
    EXPECT_TRUE(ui::Tappable(panel->TapButton()));
    Tap(Vec2(270, 700));
    Seconds(0.5);

    done = 3;
    OpenWon(2, 50);
    Seconds(1.5);
    EXPECT_EQ(panel->BarText()->text(), "100%");
    EXPECT_TRUE(skinScreen);
}

} // namespace
