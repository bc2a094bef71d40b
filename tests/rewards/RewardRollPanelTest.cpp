// The reward roll screen in the headless game: the reel's dressing and where
// it stops, the eased slide, the get button as the only way to be paid, the
// re-roll for an advertisement, the hand-over from the end screen, and the
// play record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardFixture.h"
#include "rewards/RewardRollManager.h"
#include "rewards/RewardRollPanel.h"
#include "rewards/RewardScreens.h"
#include "ui/ScreenSeams.h"

using namespace engine;
using rewardstest::RewardFixture;

namespace {

// Drives the reward roll screen through its own buttons, frame by frame, and compares what the
// reel shows with what the manager drew and what the save and play record received. Some tests
// call the static strip and target arithmetic directly. The others follow one path: ShowPanel, the
// roll button, the slide to its stop, the get button, then the continue tap that runs the close
// action. The order matters, because continuing does nothing until the card is taken. Buttons are
// invoked directly, so timing comes only from the frames each test steps.
constexpr float kPitch = RewardCardFace::width + RewardRollPanel::RewardOffset;

class RollPanel : public RewardFixture {
protected:
    void SetUp() override {
        RewardFixture::SetUp();
        panel = GameObject::Create("Screens")->AddComponent<RewardRollPanel>();
        Step();
    }
    // Invokes the click event itself, without input or visibility in between, so a tap on a hidden
    // button still reaches its handler. The tests of repeated or early taps depend on that.
    static void Tap(Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    // The limit of 3.5 s leaves half a second beyond the slide. A failed assertion here returns
    // from this helper only, not from the calling test.
    void RollToStop() {
        Tap(panel->RollButtonWidget());
        ASSERT_TRUE(panel->Rolling());
        ASSERT_TRUE(StepUntil([this] { return !panel->Rolling(); }, 3.5));
    }
    // Where card i is now, relative to the marker.
    float CardFromMarker(int i) const { return panel->StripX() + RewardRollPanel::CardX(i, RewardCardFace::width); }
    // Looks the counter up without inserting it; one that was never raised is absent and reads as
    // 0.
    int Stat(const char* name) const {
        const auto& c = PlayStats::Current().counts;
        auto it = c.find(name);
        return it == c.end() ? 0 : it->second;
    }
    // Belongs to the Screens object, so it must not be used after a test destroys that object.
    RewardRollPanel* panel = nullptr;
};

TEST_F(RollPanel, TheReelIsDressedInShuffledBlocksAndStopsInBlockThreeOrFour) {
    LevelsManager::SetCurrentLevel(6);
    for (int n = 0; n < 30; ++n) {
        const auto entries = RewardRollManager::GenerateRewards(n % 2 == 1);
        const RewardStrip s = RewardRollPanel::DressStrip(entries, RewardRollPanel::stripCards);
        ASSERT_EQ(s.cards.size(), size_t(RewardRollPanel::stripCards));
        EXPECT_TRUE(s.stopStep == 3 || s.stopStep == 4) << s.stopStep;
        EXPECT_TRUE(s.cards[s.StopCard()].SelectReward);
        // Every block holds the eight rewards once each.
        for (int b = 0; b < RewardRollPanel::stripCards / 8; ++b) {
            // The drawn reward must occur once in each block of eight, so that the reel can stop
            // in whichever block it likes and still show it.
            int selected = 0, mystery = 0;
            for (int k = 0; k < 8; ++k) {
                selected += s.cards[b * 8 + k].SelectReward;
                mystery += s.cards[b * 8 + k].RewardType == RewardRouletteType::Mystery;
            }
            EXPECT_EQ(selected, 1);
            EXPECT_EQ(mystery, 1);
        }
    }
}

TEST_F(RollPanel, AShortReelNeverStopsOnACardOfAnEarlierRoll) {
    LevelsManager::SetCurrentLevel(6);
    // The lengths run from a single block to six. 39 is one card short of five blocks, and 40 is
    // the first length at which cards 32 to 39, block four, are complete.
    for (int cards : {8, 16, 24, 32, 39, 40, 48})
        for (int n = 0; n < 20; ++n) {
            const RewardStrip s = RewardRollPanel::DressStrip(RewardRollManager::GenerateRewards(false), cards);
            // Asserted rather than expected, because the next line indexes the strip with this
            // value.
            ASSERT_LT(s.StopCard(), cards) << cards << " cards";
            EXPECT_TRUE(s.cards[s.StopCard()].SelectReward) << cards << " cards";
            if (cards >= 40) {
                EXPECT_GE(s.stopStep, 3);
            }
        }
}

TEST_F(RollPanel, TheTargetPutsTheStopCardUnderTheMarker) {
    // The formula, and what it means on the reel: card 8 * step + index lands at -jitter.
    EXPECT_FLOAT_EQ(RewardRollPanel::TargetX(RewardCardFace::width, 3, 5, 0), 4546.95f - kPitch * 28);
    // Card 8 * 4 + 0 = 32 lies 31 pitches along, since the formula counts from card 1, and the
    // jitter of 10 is taken off as well.
    EXPECT_FLOAT_EQ(RewardRollPanel::TargetX(RewardCardFace::width, 4, 0, 10), 4546.95f - (10 + kPitch * 31));
    // Covers the first and last index of a block and jitter of both signs. The last row is 8 * 4 +
    // 7 = card 39, which must land at -120.
    for (auto [step, index, jitter] : {std::tuple{3, 0, 0.0f}, {3, 7, -119.0f}, {4, 2, 60.0f}, {4, 7, 120.0f}}) {
        const float x = RewardRollPanel::TargetX(RewardCardFace::width, step, index, jitter);
        EXPECT_NEAR(x + RewardRollPanel::CardX(8 * step + index, RewardCardFace::width), -jitter, 1e-2f);
    }
}

TEST_F(RollPanel, ARollSlidesForThreeSecondsAndStopsOnTheSelectedCard) {
    LevelsManager::SetCurrentLevel(6);
    for (int n = 0; n < 5; ++n) {
        RewardRollPanel::ShowPanel(nullptr);
        ASSERT_TRUE(panel->IsOpen());
        EXPECT_FLOAT_EQ(panel->StripX(), RewardRollPanel::startGridPos);
        const double t0 = Time::time();
        RollToStop();
        // The tolerance is a little over two frames of 1/120 s.
        EXPECT_NEAR(Time::time() - t0, RewardRollPanel::rollSeconds, 0.02);
        const int stop = panel->Strip().StopCard();
        EXPECT_FLOAT_EQ(panel->StripX(), panel->TargetOfRoll());
        // Jitter may push the card off centre, but the marker must stay within its width. The
        // small slack absorbs float rounding at the edge.
        EXPECT_LE(std::abs(CardFromMarker(stop)), RewardCardFace::width * 0.5f + 1e-3f);
        // Its neighbours are further from the marker than half a card.
        EXPECT_GT(std::abs(CardFromMarker(stop + 1)), RewardCardFace::width * 0.5f);
        EXPECT_GT(std::abs(CardFromMarker(stop - 1)), RewardCardFace::width * 0.5f);
        const RewardRouletteData* selected = RewardRollManager::SelectedReward();
        ASSERT_NE(selected, nullptr);
        // The card on the reel, the enlarged card and the manager's selection are separate
        // objects, so they are compared with each other: the player must be paid what was shown.
        const RewardRouletteData& shown = panel->Card(stop)->Shown();
        EXPECT_TRUE(shown.SelectReward);
        EXPECT_EQ(shown.RewardType, selected->RewardType);
        EXPECT_EQ(shown.Count, selected->Count);
        EXPECT_EQ(panel->RolledReward()->Shown().Count, selected->Count);
        EXPECT_TRUE(panel->AwaitingGet());
        Tap(panel->GetButtonWidget());
        Step(80);
        Tap(panel->TapToContinueWidget());
        EXPECT_FALSE(panel->IsOpen());
        Step(40);
    }
}

TEST_F(RollPanel, TheReelRunsOnTheOutFlashEase) {
    LevelsManager::SetCurrentLevel(6);
    RewardRollPanel::ShowPanel(nullptr);
    Tap(panel->RollButtonWidget());
    const float from = RewardRollPanel::startGridPos, to = panel->TargetOfRoll();
    // OutFlash, three flashes, decay 0.5: the eased clock t(2 - t) reaches the
    // end first at 0.2, falls back to the half way at 0.4, back to the end at
    // 0.6, to three quarters at 0.8, and rises into the end.
    auto at = [&](double fraction) {
        return from + (to - from) * EvaluateEase(Ease::OutFlash, static_cast<float>(fraction));
    };
    double t = 0;
    // Takes whole frames up to a time counted from the start of the roll, so successive calls need
    // growing values. The 1e-9 keeps accumulated rounding from dropping a frame that is exactly
    // due.
    auto stepTo = [&](double seconds) {
        while (t + kFrame <= seconds + 1e-9) Step(), t += kFrame;
    };
    // Solving for t gives 1 - sqrt(1 - 0.2) = 0.106 of the slide, or 0.317 s of its three seconds.
    // The same steps give 0.676 s for the next line.
    const double firstVisit = (1 - std::sqrt(0.8)) * 3;  // t(2 - t) = 0.2
    const double halfBack = (1 - std::sqrt(0.6)) * 3;    // t(2 - t) = 0.4
    stepTo(firstVisit);
    // Near this peak one frame moves the reel by about 2.5 % of the distance, so the 3 % allowance
    // covers a stop up to a frame early.
    EXPECT_NEAR(panel->StripX(), to, std::abs(to - from) * 0.03f);
    stepTo(halfBack);
    EXPECT_NEAR(panel->StripX(), (from + to) * 0.5f, std::abs(to - from) * 0.03f);
    stepTo(2.0);
    // Two thirds of the time gives an eased clock of 2/3 * 4/3 = 0.89, which is on the last rise.
    // A second still remains, so the panel must report that it is rolling.
    EXPECT_NEAR(panel->StripX(), at(2.0 / 3.0), std::abs(to - from) * 0.01f);
    EXPECT_TRUE(panel->Rolling());
}

TEST_F(RollPanel, NothingIsPaidWithoutTheGetButton) {
    PlayStats::Begin();  // the play record counts money credited
    LevelsManager::SetCurrentLevel(6);
    int closed = 0;
    RewardRollPanel::ShowPanel([&] { ++closed; });
    const int coins = Coins();
    // Continuing is not offered before the card is taken: the tap does nothing.
    Tap(panel->TapToContinueWidget());
    EXPECT_TRUE(panel->IsOpen());
    RollToStop();
    Step(60);
    EXPECT_EQ(Coins(), coins);
    Tap(panel->TapToContinueWidget());
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(Coins(), coins);
    // Read before the tap, so the payment is checked against the reward as it was drawn.
    const int count = RewardRollManager::SelectedReward()->Count;
    Tap(panel->GetButtonWidget());
    EXPECT_EQ(Coins(), coins + count);
    Tap(panel->GetButtonWidget());  // the card is taken once
    Step(120);
    EXPECT_EQ(Coins(), coins + count);
    EXPECT_FALSE(panel->GetButtonWidget()->gameObject().activeInHierarchy());
    EXPECT_EQ(closed, 0);
    Tap(panel->TapToContinueWidget());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Stat("rewardRolls"), 1);
    EXPECT_EQ(Stat("rewardCoins"), count);
    EXPECT_EQ(PlayStats::Current().coinsEarned, count);
}

TEST_F(RollPanel, AReRollCostsAnAdvertisementStartsFromTheResetAndNeverGivesASkin) {
    LevelsManager::SetCurrentLevel(4);  // the skin level: the first roll gives a skin
    RewardRollPanel::ShowPanel(nullptr);
    RollToStop();
    ASSERT_EQ(RewardRollManager::SelectedReward()->RewardType, RewardRouletteType::Skin);
    // Kept as a copy, because later rolls replace the selected reward.
    const HandView skin = RewardRollManager::SelectedReward()->HandView;
    Tap(panel->GetButtonWidget());
    EXPECT_TRUE(ShopManager::IsOwned(skin));
    Step(60);
    ASSERT_TRUE(panel->ReRollButtonWidget()->gameObject().activeInHierarchy());
    const float lastStop = panel->StripX();
    // A failed advertisement rolls nothing.
    Tap(panel->ReRollButtonWidget());
    EXPECT_EQ(fake->calls.back(), "ShowRewarded:re_spin");
    FailAd();
    Step();
    EXPECT_FALSE(panel->Rolling());
    EXPECT_FLOAT_EQ(panel->StripX(), lastStop);
    // Repeated because the draw is random: a skin slipping into re-rolls could be missed by a
    // single try.
    for (int n = 0; n < 6; ++n) {
        Tap(panel->ReRollButtonWidget());
        CompleteAd();
        // The roll begins inside the advertisement's completion, with no frame stepped, which is
        // why the next position can be compared exactly.
        ASSERT_TRUE(panel->Rolling());
        // The slide starts from the reel's start, not from where the last one stopped.
        EXPECT_FLOAT_EQ(panel->StripX(), RewardRollPanel::startGridPos);
        // RollToStop would press the roll button again; here the advertisement has already started
        // the slide.
        ASSERT_TRUE(StepUntil([this] { return !panel->Rolling(); }, 3.5));
        EXPECT_LE(std::abs(CardFromMarker(panel->Strip().StopCard())), RewardCardFace::width * 0.5f + 1e-3f);
        const RewardRouletteData s = *RewardRollManager::SelectedReward();
        EXPECT_NE(s.RewardType, RewardRouletteType::Skin);
        const int coins = Coins();
        Tap(panel->GetButtonWidget());
        EXPECT_EQ(Coins(), coins + s.Count);
        Step(60);
    }
    // The failed advertisement counts neither as a re-roll nor as watched, and the one skin is
    // from the first roll.
    EXPECT_EQ(Stat("rerolls"), 6);
    EXPECT_EQ(Stat("rewardSkins"), 1);
    EXPECT_EQ(PlayStats::Current().adsWatched["rewardRoll"], 6);
}

TEST_F(RollPanel, TheEndScreenHandsOverThroughItsSeam) {
    RewardScreens::PlugIntoScreens();
    LevelsManager::SetCurrentLevel(3);
    EXPECT_FALSE(ScreenSeams::CanShowRewardRoll());
    LevelsManager::SetCurrentLevel(8);
    ASSERT_TRUE(ScreenSeams::CanShowRewardRoll());
    int closed = 0;
    ScreenSeams::ShowRewardRoll([&] { ++closed; });
    EXPECT_TRUE(panel->IsOpen());
    RollToStop();
    Tap(panel->GetButtonWidget());
    Step(90);
    Tap(panel->TapToContinueWidget());
    EXPECT_EQ(closed, 1);
    Step(60);
    EXPECT_FALSE(panel->Group()->gameObject().activeInHierarchy());
}

TEST_F(RollPanel, WithoutTheScreenTheCloseActionRunsAtOnce) {
    GameObject::Destroy(&panel->gameObject());
    // The frame lets the destruction take effect before ShowPanel looks for a screen.
    Step();
    int closed = 0;
    RewardRollPanel::ShowPanel([&] { ++closed; });
    // Checked without stepping a frame: a caller waiting on its close action must not be left
    // hanging when there is no panel.
    EXPECT_EQ(closed, 1);
}

TEST_F(RollPanel, DebugKeyKOpensARollOnlyWithDebugControls) {
    // The other tests invoke buttons directly; this one needs the input system to see the scripted
    // key. The same key is tapped twice, so only the debug switch differs between the two results.
    Engine::AddSystem(&InputSystem::Instance());
    ScriptedInput::Tap(KeyCode::K);
    Step(3);
    EXPECT_FALSE(panel->IsOpen());
    DebugControls::SetEnabled(true);
    ScriptedInput::Tap(KeyCode::K);
    Step(3);
    EXPECT_TRUE(panel->IsOpen());
}

} // namespace
