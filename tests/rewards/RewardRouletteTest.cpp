// The reward roulette: when it would be offered, what the turned card and the
// two others hold on skin levels and on others, paying the turned card at once
// and the others only for a watched advertisement, the one-turn guard, and
// the wiring that opens it.
#include <gtest/gtest.h>

#include <set>

#include "combat/PlayerDeath.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardFixture.h"
#include "rewards/RewardRouletteManager.h"
#include "rewards/RewardRoulettePanel.h"

using namespace engine;
using rewardstest::RewardFixture;

namespace {

// Checks the three-card roulette at two levels: the manager's offer and deal rules called
// directly, then the panel driven through its buttons. Turning one card deals all three and pays
// the turned one in the same call, while the other two are only shown until an advertisement is
// watched for them. Coins, owned skins and the current level are shared state, so the tests set
// the level first and read the balance just before the step they measure. LevelRewards gives the
// panel tests the deal that the turn produced.
class Roulette : public RewardFixture {
protected:
    static bool In(int v, const std::array<int, 5>& a) { return std::find(a.begin(), a.end(), v) != a.end(); }
};

TEST_F(Roulette, WhenItWouldBeOffered) {
    struct Case {
        int level;
        bool bonus, dead, expected;
    } cases[] = {
        {2, false, false, false}, {3, false, false, false}, {4, false, false, true},  {5, false, false, false},
        {6, false, false, true},  {16, false, false, true}, {4, true, false, false}, {4, false, true, false},
        {36, false, false, false},  // the reward skin (Miki) opens at 36
    };
    GameObject* rig = GameObject::Create("Player");
    PlayerDeath* death = rig->AddComponent<PlayerDeath>();
    // Level 4 appears three times, plain, as a bonus level and with a dead player, so each refusal
    // there has a single cause. All three conditions are set for every row, so nothing carries
    // over from the row before.
    for (const Case& c : cases) {
        LevelsManager::SetCurrentLevel(c.level);
        GameManager::BonusLevelType = c.bonus ? BonusLevelType::Speed : BonusLevelType::None;
        death->isDead = c.dead;
        EXPECT_EQ(RewardRouletteManager::CanShowPanel(), c.expected)
            << "level " << c.level << " bonus " << c.bonus << " dead " << c.dead;
    }
}

TEST_F(Roulette, OnSkinLevelsTheTurnedCardIsASkinOr300CoinsAndTheOthersMoney) {
    // Three levels, three turned positions and both states of the shop make 18 deals.
    for (int level : {4, 16, 26})
        for (int turned = 0; turned < 3; ++turned) {
            for (bool skinsLeft : {true, false}) {
                ShopManager::CreateDefaultSave();  // every skin back to not owned
                // With no skin left to give, the turned card has to fall back to the fixed 300
                // coins.
                if (!skinsLeft) OwnEveryAdSkin();
                LevelsManager::SetCurrentLevel(level);
                // Taken before the deal, because GetRewards itself grants the skin or the coins
                // and so changes what these two lines read.
                const auto available = RewardRouletteManager::GetAvailableSkins();
                const int coins = Coins();
                const auto r = RewardRouletteManager::GetRewards(turned);
                // Asserted so that indexing with the turned position below stays in range.
                ASSERT_EQ(r.size(), 3u);
                const RewardRouletteData& t = r[turned];
                if (skinsLeft) {
                    ASSERT_EQ(t.RewardType, RewardRouletteType::Skin) << "level " << level;
                    EXPECT_NE(std::find(available.begin(), available.end(), t.HandView), available.end());
                    // Granted at once: owned and worn, no coins.
                    EXPECT_TRUE(ShopManager::IsOwned(t.HandView));
                    EXPECT_EQ(ShopManager::GetCurrentSkinFromSave(), t.HandView);
                    EXPECT_EQ(Coins(), coins);
                } else {
                    EXPECT_EQ(t.RewardType, RewardRouletteType::Money);
                    EXPECT_EQ(t.Count, 300);
                    EXPECT_EQ(Coins(), coins + 300);
                }
                for (int i = 0; i < 3; ++i) {
                    if (i == turned) continue;
                    EXPECT_EQ(r[i].RewardType, RewardRouletteType::Money) << "level " << level;
                    EXPECT_TRUE(In(r[i].Count, RewardRouletteManager::moneyAdditionalRewards));
                }
            }
        }
}

TEST_F(Roulette, OnOtherLevelsTheTurnedCardPaysCoinsAndTheOthersRarelyHoldASkin) {
    int skins = 0, others = 0;
    for (int level : {6, 8, 30})
        for (int n = 0; n < 1000; ++n) {
            LevelsManager::SetCurrentLevel(level);
            const auto available = RewardRouletteManager::GetAvailableSkins();
            const int coins = Coins();
            // Cycles 0, 1, 2, so no position is favoured as the turned card.
            const int turned = n % 3;
            const auto r = RewardRouletteManager::GetRewards(turned);
            ASSERT_EQ(r[turned].RewardType, RewardRouletteType::Money);
            EXPECT_TRUE(In(r[turned].Count, RewardRouletteManager::moneySelectRewards));
            // The balance rises by exactly one card, which also shows that the amounts on the
            // other two were not credited.
            EXPECT_EQ(Coins(), coins + r[turned].Count) << "the turned card pays at once, the others not";
            for (int i = 0; i < 3; ++i) {
                if (i == turned) continue;
                // Two cards are counted for each deal: 3 levels * 1000 deals * 2 = 6000.
                ++others;
                if (r[i].RewardType == RewardRouletteType::Skin) {
                    ++skins;
                    EXPECT_NE(std::find(available.begin(), available.end(), r[i].HandView), available.end());
                    EXPECT_FALSE(ShopManager::IsOwned(r[i].HandView)) << "shown, not given";
                } else {
                    EXPECT_TRUE(In(r[i].Count, RewardRouletteManager::moneyAdditionalRewards));
                }
            }
        }
    // One in a hundred: about 60 of the 6000 other cards.
    EXPECT_GT(skins, 25);
    // For 6000 independent draws at 1 % the standard deviation is about 7.7, so both bounds lie
    // more than four deviations from 60 and chance alone will hardly ever fail them.
    EXPECT_LT(skins, 110);
    EXPECT_EQ(others, 6000);
}

class RoulettePanel : public RewardFixture {
protected:
    // Level 6 is not a skin level, so the turned card holds money and each payment can be checked
    // as a coin difference.
    void SetUp() override {
        RewardFixture::SetUp();
        panel = GameObject::Create("Screens")->AddComponent<RewardRoulettePanel>();
        Step();
        LevelsManager::SetCurrentLevel(6);
    }
    // Fires the click event without asking whether the button is visible or interactable, so the
    // repeated taps below test the guards behind the buttons.
    static void Tap(Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    RewardRoulettePanel* panel = nullptr;
};

TEST_F(RoulettePanel, TheTurnedCardPaysAtOnceAndTheOthersFlipToOfferTheirs) {
    int closed = 0;
    RewardRoulettePanel::ShowPanel([&] { ++closed; });
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_TRUE(panel->AttentionPlaying());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(panel->Item(i)->IsFaceUp());
    const int coins = Coins();
    Tap(panel->Item(1)->OpenButtonWidget());
    // Read only after the tap, since turning the card is what deals the three rewards.
    const auto rewards = RewardRouletteManager::LevelRewards();
    ASSERT_EQ(rewards.size(), 3u);
    // No frame has passed yet: payment does not wait for the flip to finish.
    EXPECT_EQ(Coins(), coins + rewards[1].Count);
    EXPECT_FALSE(panel->AttentionPlaying());
    Step(12);  // 0.1 s: the turned card is half way to edge on, the others still wait
    // At 0.1 s the card has turned 45 of the 90 degrees to edge on, and its face must not show
    // before that point. The 5 degrees allow for frame timing.
    EXPECT_NEAR(panel->Item(1)->TurnAngle(), -45, 5);
    EXPECT_FALSE(panel->Item(1)->IsFaceUp());
    // Brings the total to 60 frames, half a second, enough for the turned card and for the others
    // that start later.
    Step(48);  // both halves of the turn
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(panel->Item(i)->TurnAngle(), -180) << i;
        EXPECT_TRUE(panel->Item(i)->IsFaceUp()) << i;
        EXPECT_EQ(panel->Item(i)->Shown().Count, rewards[i].Count);
        // The turned card has already been paid, so only the other two offer a button. activeSelf
        // reads the button's own switch, apart from that of its parents.
        EXPECT_EQ(panel->Item(i)->GetRewardButtonWidget()->gameObject().activeSelf(), i != 1) << i;
    }
    Step(120);
    Tap(panel->TapButtonWidget());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(RoulettePanel, ASecondTapDuringTheFlipPaysNothing) {
    RewardRoulettePanel::ShowPanel(nullptr);
    const int coins = Coins();
    Tap(panel->Item(0)->OpenButtonWidget());
    const auto rewards = RewardRouletteManager::LevelRewards();
    Step(6);  // 0.05 s: the card is still turning
    Tap(panel->Item(0)->OpenButtonWidget());
    // A different card is refused as well: the guard covers the whole opening and not just the
    // card that was tapped.
    Tap(panel->Item(2)->OpenButtonWidget());
    // Calls the panel directly, past the buttons, and the refusal is reported as false.
    EXPECT_EQ(panel->OpenRewardItem(1), false);
    Step(60);
    EXPECT_EQ(Coins(), coins + rewards[0].Count);
    const auto after = RewardRouletteManager::LevelRewards();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after[i].Count, rewards[i].Count) << "the cards were not dealt again";
    // A new opening takes a new turn.
    Tap(panel->TapButtonWidget());
    Step(60);
    RewardRoulettePanel::ShowPanel(nullptr);
    // Opening again must turn the cards face down and release the one-turn guard, or the next tap
    // would pay nothing.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(panel->Item(i)->IsFaceUp());
    Tap(panel->Item(2)->OpenButtonWidget());
    // The balance was read before the first opening, so both payments are added: turns worth 50
    // and 75 would give 125 more.
    EXPECT_EQ(Coins(), coins + rewards[0].Count + RewardRouletteManager::LevelRewards()[2].Count);
}

TEST_F(RoulettePanel, AnOtherCardIsPaidOnlyForAWatchedAdvertisementAndAFailedOneKeepsIt) {
    RewardRoulettePanel::ShowPanel(nullptr);
    Tap(panel->Item(0)->OpenButtonWidget());
    Step(60);
    // Read after the free card was paid, so that only the advertisement's reward shows in the
    // difference.
    const int coins = Coins();
    const int count = RewardRouletteManager::LevelRewards()[2].Count;
    Button* get = panel->Item(2)->GetRewardButtonWidget();
    ASSERT_TRUE(get->gameObject().activeInHierarchy());
    Tap(get);
    EXPECT_EQ(fake->calls.back(), "ShowRewarded:");
    FailAd();
    Step();
    EXPECT_EQ(Coins(), coins);
    EXPECT_TRUE(get->gameObject().activeInHierarchy()) << "a failed advertisement keeps the card available";
    EXPECT_TRUE(get->IsInteractable());
    // The same button is used again, since a failed advertisement must leave the offer open for
    // another try.
    Tap(get);
    CompleteAd();
    Step();
    EXPECT_EQ(Coins(), coins + count);
    EXPECT_TRUE(panel->Item(2)->Taken());
    EXPECT_FALSE(get->gameObject().activeInHierarchy());
    // The hidden button's event still fires, so the card's taken state has to stop a second
    // payment.
    Tap(get);  // gone: nothing more
    EXPECT_EQ(Coins(), coins + count);
    // Two advertisements were requested but only the completed one is recorded.
    EXPECT_EQ(PlayStats::Current().adsWatched["roulette"], 1);
}

TEST_F(RoulettePanel, OpeningWiresTheManagerOnceAndTheDebugKeyOpensIt) {
    // Other listeners may already be attached, so the test compares against this count instead of
    // a fixed number.
    const size_t before = GameManager::OnStartLevel.Count();
    RewardRoulettePanel::ShowPanel(nullptr);
    RewardRoulettePanel::ShowPanel(nullptr);
    // Two openings add one listener; a second one would make the handler run twice at each level
    // start.
    EXPECT_EQ(GameManager::OnStartLevel.Count(), before + 1);
    Tap(panel->Item(0)->OpenButtonWidget());
    Step(30);
    Tap(panel->TapButtonWidget());
    Step(60);
    // The panel has to be closed first, or the key checks below could not tell an opening by key
    // from the earlier one.
    ASSERT_FALSE(panel->IsOpen());
    Engine::AddSystem(&InputSystem::Instance());
    ScriptedInput::Tap(KeyCode::O);
    Step(3);
    EXPECT_FALSE(panel->IsOpen()) << "debug keys are off without --debug";
    DebugControls::SetEnabled(true);
    ScriptedInput::Tap(KeyCode::O);
    Step(3);
    EXPECT_TRUE(panel->IsOpen());
    // Opening by key is the third opening and still adds no further listener.
    EXPECT_EQ(GameManager::OnStartLevel.Count(), before + 1);
}

} // namespace
