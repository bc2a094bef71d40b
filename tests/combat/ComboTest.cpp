// The combo: death chains and their window, knock-overs and their payout,
// the texts shown for a chain, and what happens without a counting instance.
#include <gtest/gtest.h>

#include <vector>

#include "combat/AdditionalHitObject.h"
#include "combat/ComboManager.h"
#include "combat/EnemyHealth.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/app/Random.h"
#include "platform/core/World.h"
#include "platform/physics/Layers.h"
#include "platform/time/Time.h"
#include "platform/ui/Graphic.h"
#include "support/EngineFixture.h"
#include "ui/ComboView.h"

namespace {

using namespace engine;

// Sets up a counting manager, a view with the combo texts and a listener that records each
// reported chain length, then starts a level. Tests raise the death event or call the manager's
// static functions themselves, so no fight is simulated, and move time on in whole frames between
// the calls. They then compare the recorded lengths, the manager's totals and the state of the
// texts. The label and font size tables are checked without a world, and the last tests use a bare
// fixture to see what happens with no manager, a reset one or a destroyed one.
class ComboTest : public testing_support::EngineFixture {
protected:
    // The level start is raised only after the manager and the view exist, so neither can miss it.
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("ComboManager")->AddComponent<ComboManager>();
        view = GameObject::Create("Interface")->AddComponent<ComboView>();
        ComboManager::OnDeathCombo.Add(this, [this](int n) { shown.push_back(n); });
        GameManager::OnStartLevel.Invoke(0);
        Step();
    }
    // Deaths at the given seconds from now (ascending).
    void DeathsAt(const std::vector<double>& times) {
        // Times count from this call, not from the start of the test, and the function returns
        // right at the last death with no frame run after it. For {0.1, 1.0} it steps 0.1 s,
        // raises a death, steps 0.9 s and raises another.
        double now = 0;
        for (double t : times) {
            StepSeconds(t - now);
            now = t;
            EnemyHealth::OnSomeDeath.Invoke();
        }
    }
    // Rounds to the nearest frame. Plain truncation would lose a frame whenever the division lands
    // just under a whole number, such as 107.999, and shift the tests that sit close to a time
    // limit.
    void StepSeconds(double s) { Step(int(s / kFrame + 0.5)); }
    Text* Multiplier() { return view->hitComboText.Get(); }
    Text* Label() { return view->deathComboText.Get(); }

    ComboView* view = nullptr;
    std::vector<int> shown;  // every OnDeathCombo, in order
};

// A lone death is never reported, so shown starts at 2 for each chain and maxDeath is 0, not 1,
// when no chain reached two.
struct ChainCase {
    const char* name;
    std::vector<double> deaths;
    std::vector<int> shown;
    int maxDeath;
};

// Takes the parameter interface rather than TestWithParam, which would bring in a second Test base
// beside the one ComboTest already has.
class DeathChainTest : public ComboTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(DeathChainTest, ADeathWithinASecondOfThePreviousOneLengthensTheChain) {
    const ChainCase& c = GetParam();
    DeathsAt(c.deaths);
    EXPECT_EQ(shown, c.shown);
    const ComboData d = ComboManager::GetComboData();
    EXPECT_EQ(d.MaxDeath, c.maxDeath);
    // The count runs over all chains: restart_after_gap has four deaths in two chains, and the two
    // that open a chain are left out, which gives 2.
    EXPECT_EQ(d.DeathComboCount, int(c.shown.size())) << "every death from the second of a chain on";
    EXPECT_EQ(PlayStats::Current().maxCombo, c.maxDeath) << "the run report's longest chain";
}

// The gaps decide each case. In restart_after_gap they are 0.5, 1.2 and 0.4 s, so the chain
// reaches 2, breaks, and reaches 2 again. The names become part of the test names, so they must be
// unique and cannot hold a dot, hence 0_9.
INSTANTIATE_TEST_SUITE_P(
    Windows, DeathChainTest,
    ::testing::Values(ChainCase{"single", {0.1}, {}, 0}, ChainCase{"two_in_0_9", {0.1, 1.0}, {2}, 2},
                      // The window restarts at every death: 2.7 s of chain from 0.9 s gaps.
                      ChainCase{"window_restarts", {0.1, 1.0, 1.9, 2.8}, {2, 3, 4}, 4},
                      ChainCase{"gap_1_1", {0.1, 1.2, 2.3}, {}, 0},
                      // The window runs out: the next death starts a new chain of 1.
                      ChainCase{"restart_after_gap", {0.1, 0.6, 1.8, 2.2}, {2, 2}, 2},
                      ChainCase{"ten", {0.1, 0.3, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5, 1.7, 1.9},
                                {2, 3, 4, 5, 6, 7, 8, 9, 10}, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboTest, TwoDeathsShowOnlyTheMultiplierAndAThirdAddsTheLabel) {
    DeathsAt({0.1, 1.0});
    // Ends the test here if the view has no text, as the next lines dereference it.
    ASSERT_NE(Multiplier(), nullptr);
    EXPECT_EQ(Multiplier()->text(), "x2");
    EXPECT_FLOAT_EQ(Multiplier()->alpha(), 1);
    EXPECT_FLOAT_EQ(Multiplier()->transform().position().z, 0) << "in the interface's plane, or it is clipped";
    EXPECT_FLOAT_EQ(Label()->alpha(), 0) << "no label for a chain of two";
    // Counted from the second death, so the third comes at 1.5 s, inside the window, and makes the
    // chain 3.
    DeathsAt({0.5});
    EXPECT_EQ(Multiplier()->text(), "x3");
    EXPECT_EQ(Label()->text(), "Cool");
    EXPECT_FLOAT_EQ(Label()->alpha(), 1);
}

TEST_F(ComboTest, AChainOfTenShowsTenAndTheLastLabel) {
    DeathsAt({0.1, 0.3, 0.5, 0.7, 0.9, 1.1, 1.3, 1.5, 1.7, 1.9});
    EXPECT_EQ(Multiplier()->text(), "x10");
    EXPECT_EQ(Label()->text(), "Unstoppable");
    EXPECT_EQ(Multiplier()->resizeTextMaxSize, 108) << "1.5 x 72";
}

// The last death is at 0.3 s, so the multiplier is due to go at 1.3 s and the label at 1.8 s. Each
// check is placed on one side of those two moments.
TEST_F(ComboTest, TheMultiplierHidesASecondAfterTheLastDeathAndTheLabelHalfASecondLater) {
    DeathsAt({0.1, 0.2, 0.3});
    StepSeconds(0.9);  // 1.2 s
    EXPECT_FLOAT_EQ(Multiplier()->alpha(), 1) << "still up before its second is over";
    const Vec3 before = Multiplier()->transform().localPosition();
    Step();
    EXPECT_NE(Multiplier()->transform().localPosition(), before) << "it shakes while shown";
    StepSeconds(0.5);  // 1.7 s: the multiplier fades from 1.3 s
    EXPECT_LT(Multiplier()->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(Label()->alpha(), 1) << "the label stays 1.5 s";
    StepSeconds(0.7);  // 2.4 s: the label faded from 1.8 s
    EXPECT_NEAR(Multiplier()->alpha(), 0, 1e-3);
    EXPECT_NEAR(Label()->alpha(), 0, 1e-3);
    // Read after the hide and compared with itself ten frames later, so the test asks that the
    // text holds still, not where it rests.
    const Vec3 rest = Multiplier()->transform().localPosition();
    Step(10);
    EXPECT_EQ(Multiplier()->transform().localPosition(), rest) << "hiding ends the shake";
}

TEST_F(ComboTest, TheTextsGoAtOnceWhenTheLevelEndsEvenWithTheGameFrozen) {
    DeathsAt({0.1, 0.2, 0.3});
    Time::setTimeScale(0);  // the player's death freezes the game
    // No frame runs between this and the checks, so the texts must be cleared inside the event
    // call; a fade on scaled time would not move at time scale 0.
    GameManager::OnFinishLevel.Invoke(0);
    EXPECT_FLOAT_EQ(Multiplier()->alpha(), 0);
    EXPECT_FLOAT_EQ(Label()->alpha(), 0);
    Time::setTimeScale(1);
    DeathsAt({0.1, 0.2});
    EXPECT_FLOAT_EQ(Multiplier()->alpha(), 1) << "shown again in the next level";
}

TEST_F(ComboTest, ShowingAComboLeavesTheGamesRandomStreamAlone) {
    Random::InitState(7);
    // The first draw after seeding. The same seed is set again below, so a single draw made by the
    // combo texts would move the stream on and the final draw would differ.
    const int expected = Random::Range(0, 1 << 30);
    Random::InitState(7);
    DeathsAt({0.1, 0.2, 0.3, 0.4});
    StepSeconds(0.3);  // the shake runs
    EXPECT_EQ(Random::Range(0, 1 << 30), expected) << "a seed replays the same game with or without combo texts";
}

// The text first shows at 0.2 s and would hide at 1.2 s. The third death at 1.0 s moves that to
// 2.0 s, so at 1.8 s it must still be fully visible.
TEST_F(ComboTest, ALongerChainRestartsTheHideDelay) {
    DeathsAt({0.1, 0.2});
    StepSeconds(0.8);
    EnemyHealth::OnSomeDeath.Invoke();  // third death at 1.0 s
    StepSeconds(0.8);
    EXPECT_FLOAT_EQ(Multiplier()->alpha(), 1) << "1.6 s after the first showing, 0.8 s after the last";
}

struct LabelCase {
    int chain;
    const char* label;
    Color color;
};

class ComboLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ComboLabelTest, EachChainLengthHasItsLabelAndColour) {
    const LabelCase& c = GetParam();
    const ComboView::DeathLevel& level = ComboView::LevelFor(c.chain);
    EXPECT_EQ(level.label, c.label);
    // Compared with a tolerance because the byte colours become fractions, such as 118 / 255 =
    // 0.463.
    EXPECT_NEAR(level.color.r, c.color.r, 1e-3);
    EXPECT_NEAR(level.color.g, c.color.g, 1e-3);
    EXPECT_NEAR(level.color.b, c.color.b, 1e-3);
    EXPECT_NEAR(level.color.a, 1, 1e-3);
}

// Chains of 9 and 40 check that lengths past the last entry keep using it.
INSTANTIATE_TEST_SUITE_P(
    Table, ComboLabelTest,
    ::testing::Values(LabelCase{3, "Cool", Color(1, 1, 1, 1)}, LabelCase{4, "Awesome", Color(1, 1, 1, 1)},
                      LabelCase{5, "Amazing!!!", Color32(255, 235, 4, 255)},
                      LabelCase{6, "Mega kill", Color32(255, 118, 0, 255)},
                      LabelCase{7, "Raaaaampage", Color(1, 0, 0, 1)},
                      LabelCase{8, "Unstoppable", Color32(175, 0, 255, 255)},
                      LabelCase{9, "Unstoppable", Color32(175, 0, 255, 255)},
                      LabelCase{40, "Unstoppable", Color32(175, 0, 255, 255)}));

// The size is 72 x (1 + 0.05 x chain), rounded, with the factor held at 2.2. A chain of 3 gives
// 82.8, so 83; 24 gives 158.4, so 158, and longer chains stay there.
TEST(ComboFontSize, GrowsFivePercentPerStepUpToTwoPointTwoTimes) {
    const std::pair<int, int> cases[] = {{2, 79}, {3, 83}, {10, 108}, {20, 144}, {24, 158}, {30, 158}, {100, 158}};
    for (auto [chain, size] : cases) EXPECT_EQ(ComboView::HitComboFontSize(chain), size) << "chain " << chain;
}

// Each knock-over pays 10. Unlike deaths, a lone one already counts as a chain of 1. The
// two-second wait after the seventh lets the next three start a chain of their own, while the
// total goes on to 10.
TEST_F(ComboTest, KnockOversCountApartOrChainedAndSevenPaySeventy) {
    for (int i = 0; i < 7; ++i) {
        ComboManager::OnHitByOtherEnemy();
        StepSeconds(2.0);
    }
    ComboData d = ComboManager::GetComboData();
    EXPECT_EQ(d.HitByOtherCount, 7);
    EXPECT_EQ(d.MaxHitByOther, 1) << "two seconds apart: no chain";
    EXPECT_EQ(ComboManager::HitByOtherBonus(), 70);
    for (int i = 0; i < 3; ++i) {
        ComboManager::OnHitByOtherEnemy();
        StepSeconds(0.3);
    }
    d = ComboManager::GetComboData();
    EXPECT_EQ(d.HitByOtherCount, 10);
    EXPECT_EQ(d.MaxHitByOther, 3);
    EXPECT_TRUE(shown.empty()) << "knock-overs are not deaths";
}

TEST_F(ComboTest, ANewLevelStartsAFreshRecordAndDoesNotDoubleTheDeathHandler) {
    DeathsAt({0.1, 0.2});
    ComboManager::OnHitByOtherEnemy();
    GameManager::OnStartLevel.Invoke(1);  // a second start without a finish in between
    EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, 0);
    EXPECT_EQ(ComboManager::GetComboData().MaxDeath, 0);
    // The list belongs to the test and still holds the 2 from the first level. With the death
    // handler registered twice, the two deaths below would record 2, 3, 4.
    shown.clear();
    StepSeconds(2);
    DeathsAt({0.1, 0.2});
    EXPECT_EQ(shown, std::vector<int>{2}) << "one death counts once";
}

TEST_F(ComboTest, AnAdditionalHitObjectJoinsTheDeathChainOnceAndOnlyForEnemies) {
    GameObject* crate = GameObject::Create("Crate");
    auto* extra = crate->AddComponent<AdditionalHitObject>();
    GameObject* wall = GameObject::Create("Wall");
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->setLayer(LayerMask::NameToLayer("Enemy"));
    // Opens a chain of one, which is not reported. Had the wall counted, the chain would have
    // reached 2 and shown would not be empty.
    DeathsAt({0.1});
    // Handed straight to the handler with just gameObject filled in, so no physics step is needed
    // and no time passes between the hits.
    Collision hitWall;
    hitWall.gameObject = wall;
    extra->OnCollisionEnter(hitWall);
    EXPECT_TRUE(shown.empty()) << "a wall is not an enemy";
    Collision hitEnemy;
    hitEnemy.gameObject = enemy;
    extra->OnCollisionEnter(hitEnemy);
    extra->OnCollisionEnter(hitEnemy);
    EXPECT_EQ(shown, std::vector<int>{2}) << "counted once";
}

class ComboWithoutInstanceTest : public testing_support::EngineFixture {};

TEST_F(ComboWithoutInstanceTest, NothingCountsAndTheRecordIsEmpty) {
    ComboManager::OnHitByOtherEnemy();
    ComboManager::OnHitAdditionalEnemy();
    const ComboData d = ComboManager::GetComboData();
    EXPECT_EQ(d.HitByOtherCount, 0);
    EXPECT_EQ(d.DeathComboCount, 0);
    EXPECT_EQ(ComboManager::HitByOtherBonus(), 0);
}

TEST_F(ComboWithoutInstanceTest, AResetBetweenCasesStartsALiveInstanceAfresh) {
    GameObject::Create("ComboManager")->AddComponent<ComboManager>();
    // The larger count comes first, so anything kept over the reset would show up as 4 in the
    // second round.
    for (int knocks : {3, 1}) {
        ComboManager::ResetForTests();
        for (int i = 0; i < knocks; ++i) ComboManager::OnHitByOtherEnemy();
        EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, knocks);
        EXPECT_EQ(ComboManager::GetComboData().MaxHitByOther, knocks) << "the chain starts again too";
    }
}

TEST_F(ComboWithoutInstanceTest, AGoneOwnerLeavesNoListenerBehind) {
    GameObject* owner = GameObject::Create("ComboManager");
    owner->AddComponent<ComboManager>();
    GameManager::OnStartLevel.Invoke(0);
    ComboManager::OnHitByOtherEnemy();
    EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, 1);
    GameObject::Destroy(owner);
    // Lets the destruction take effect before the listener lists are looked at.
    Step();
    // Empty() covers listeners of every owner, so this test creates nothing else that might
    // subscribe.
    EXPECT_TRUE(GameManager::OnStartLevel.Empty());
    EXPECT_TRUE(EnemyHealth::OnSomeDeath.Empty());
    GameManager::OnStartLevel.Invoke(1);
    EnemyHealth::OnSomeDeath.Invoke();
    EXPECT_EQ(ComboManager::GetComboData().HitByOtherCount, 0) << "the level's record went with its owner";
}

} // namespace
