// The quest chain: won levels count up to the target and wait there, a claim
// pays and moves on, the chain ends after the third; the panel's text, its
// pulse and the button's dot.
#include <gtest/gtest.h>

#include <optional>

#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "retention/QuestManager.h"
#include "retention/QuestPanel.h"
#include "retention/RetentionFixture.h"
#include "save/SaveLoadDataManager.h"

using namespace engine;

namespace {

// Drives the quest manager through the level-finish event and checks its in-memory save, the
// stored record, the coins paid and the interface components that mirror them. Setup leaves a
// living player and an already written default record. Tests then raise wins with Finish, claim
// through CompleteQuest or the item's own button, and set GetSave against Stored to see that a
// change also reached the store. Panel tests add the component and step a frame before reading its
// widgets.
class QuestTest : public RetentionFixture {
protected:
    void SetUp() override {
        RetentionFixture::SetUp();
        QuestManager::Initialization();
        Player();
        Step();
    }
    // Reads the record back from the store instead of asking the manager, so a change kept only in
    // memory shows up as a difference.
    static std::optional<QuestSave> Stored() {
        return ::Save::SaveLoadDataManager::Load<std::optional<QuestSave>>("QuestSave");
    }
    static void Finish(int n = 1) {
        // The argument is the same for every win, so progress comes from the number of events and
        // not from finishing different levels.
        for (int i = 0; i < n; ++i) GameManager::OnFinishLevel.Invoke(1);
    }
    void Die() { player->isDead = true; }
};

TEST_F(QuestTest, ANewPlayerGetsAWrittenDefaultRecord) {
    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->CurrentId, 0);
    EXPECT_EQ(Stored()->Progress, 0);
}

TEST_F(QuestTest, AWinCountsAndALossDoesNot) {
    Finish();
    EXPECT_EQ(QuestManager::GetSave().Progress, 1);
    EXPECT_EQ(Stored()->Progress, 1) << "written at every count";
    // A loss raises the same finish event as a win; the player's isDead flag is what keeps it from
    // counting.
    Die();
    Finish();
    EXPECT_EQ(QuestManager::GetSave().Progress, 1);
}

TEST_F(QuestTest, ProgressStopsAtTheTargetUntilClaimedAndTheEventFiresOnce) {
    int completed = 0;
    QuestManager::OnQuestComplete.Add(this, [&](int id) {
        EXPECT_EQ(id, 0);
        ++completed;
    });
    // Seven wins against a target of 5: the first five count, the last two are dropped, and the
    // event fires on the fifth alone.
    Finish(7);
    EXPECT_EQ(QuestManager::GetSave().Progress, 5);
    EXPECT_TRUE(QuestManager::Claimable());
    EXPECT_EQ(completed, 1);
}

TEST_F(QuestTest, EachClaimPaysMovesOnAtZeroAndWrites) {
    const struct {
        int id, target, reward;
    } chain[] = {{0, 5, 1500}, {1, 10, 3500}, {2, 15, 5500}};
    int coins = 0;
    // Each pass relies on the claim before it having reset progress to zero. The running total is
    // 1500, then 5000, then 10500.
    for (const auto& q : chain) {
        EXPECT_FALSE(QuestManager::CompleteQuest()) << "nothing to claim before the target";
        Finish(q.target);
        ASSERT_TRUE(QuestManager::CompleteQuest()) << q.id;
        coins += q.reward;
        EXPECT_EQ(ScoreManager::GetTotalCoins(), coins) << q.id;
        EXPECT_EQ(Stored()->CurrentId, q.id + 1);
        EXPECT_EQ(Stored()->Progress, 0);
    }
    EXPECT_EQ(PlayStats::Current().counts["questRewards"], 3);
}

TEST_F(QuestTest, AfterTheThirdClaimTheChainIsDone) {
    // Ids run from 0 to 2, so 3 is one past the last quest and marks the finished chain.
    QuestManager::SetSaveForTests(QuestSave{3, 0});
    EXPECT_TRUE(QuestManager::AllDone());
    Finish(20);  // no quest id 3: nothing counted, nothing thrown
    EXPECT_EQ(QuestManager::GetSave().Progress, 0);
    EXPECT_FALSE(QuestManager::CompleteQuest());
    // The panel says so instead of a quest.
    auto* panel = GameObject::Create("Interface")->AddComponent<QuestPanel>();
    Step();
    panel->ShowPanel();
    EXPECT_EQ(panel->Item()->descriptionText.Get()->text(), "All quests done!");
    EXPECT_FALSE(panel->Item()->getButton.Get()->gameObject().activeSelf());
}

TEST_F(QuestTest, ADamagedRecordIsBroughtIntoRange) {
    ::Save::SaveLoadDataManager::Save("QuestSave", QuestSave{0, 99});
    // The record was stored behind the manager's back, so it must be loaded again. Progress 99 is
    // cut to quest 0's target of 5, which leaves the quest claimable.
    QuestManager::LoadSave();
    EXPECT_EQ(QuestManager::GetSave().Progress, 5);
    EXPECT_TRUE(QuestManager::Claimable());
}

TEST_F(QuestTest, TheDescriptionShowsProgressAndTargetInRed) {
    EXPECT_EQ(QuestItem::Description(3, 5), "Complete <color=red>3/5</color> levels");
    auto* panel = GameObject::Create("Interface")->AddComponent<QuestPanel>();
    Step();
    Finish(2);  // the open panel's item follows the count
    EXPECT_EQ(panel->Item()->descriptionText.Get()->text(), "Complete <color=red>2/5</color> levels");
}

TEST_F(QuestTest, TheClaimButtonPulsesOnlyWhenClaimableAndNeverStacks) {
    auto* panel = GameObject::Create("Interface")->AddComponent<QuestPanel>();
    Step();
    panel->ShowPanel();
    QuestItem* item = panel->Item();
    // The reward shows on the claim button, filled in while the panel was still hidden.
    EXPECT_EQ(item->getButtonLabel.Get()->text(), "+1500");
    EXPECT_FALSE(item->getButton.Get()->interactable());
    EXPECT_FALSE(item->Pulsing());
    Finish(5);
    EXPECT_TRUE(item->getButton.Get()->interactable());
    EXPECT_TRUE(item->Pulsing());
    EXPECT_EQ(item->PulseStarts(), 1);
    // Three more ways to start the pulse while it already runs. The long step afterwards gives a
    // late second start time to show in the count.
    item->PlayShakeAnim();
    item->UpdateItem();
    DebugControls::QuestPulseKey.Invoke();
    Step(200);
    EXPECT_EQ(item->PulseStarts(), 1) << "one pulse loop at a time";
    item->GetButton();
    EXPECT_FALSE(item->Pulsing());
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 1500);
    // The payout and the end of the pulse are immediate, while the text is read only after these
    // frames. It then shows quest 1 with its target of 10.
    Step(120);
    EXPECT_EQ(item->descriptionText.Get()->text(), "Complete <color=red>0/10</color> levels");
}

TEST_F(QuestTest, TheButtonShowsTheDotUntilTapped) {
    auto* panel = GameObject::Create("Interface")->AddComponent<QuestPanel>();
    auto* button = GameObject::Create("Interface")->AddComponent<QuestButton>();
    Step();
    EXPECT_FALSE(button->NotificationImage()->gameObject().activeSelf());
    Finish(5);
    EXPECT_TRUE(button->NotificationImage()->gameObject().activeSelf());
    // The tap clears the dot although the reward is still unclaimed; it also opens the panel.
    button->QuestButtonClick();
    EXPECT_FALSE(button->NotificationImage()->gameObject().activeSelf());
    EXPECT_TRUE(panel->IsOpen());
    panel->CloseButton();
    EXPECT_FALSE(panel->IsOpen());
}

TEST_F(QuestTest, TheButtonWithoutAPanelDoesNothing) {
    auto* button = GameObject::Create("Interface")->AddComponent<QuestButton>();
    Step();
    button->QuestButtonClick();  // no panel in the scene: skipped
    SUCCEED();
}

} // namespace

namespace {

TEST_F(QuestTest, KeyMStartsThePulse) {
    auto* panel = GameObject::Create("Interface")->AddComponent<QuestPanel>();
    Step();
    EXPECT_FALSE(panel->Item()->Pulsing());
    // Progress is 0 here, so the key starts the pulse without a claimable quest, and does so
    // inside Invoke, before another frame.
    DebugControls::QuestPulseKey.Invoke();
    EXPECT_TRUE(panel->Item()->Pulsing());
}

} // namespace
