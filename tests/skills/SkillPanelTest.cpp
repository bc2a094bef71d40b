// The skill button: where it shows, when it pulses, and that a press reaches
// the skill only when the catalogue accepts it.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "route/MoveController.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Checks the skill button through the same events the game raises: level starts decide whether it
// shows, and the rig's start and end of movement decide whether a full charge pulses. The panel
// displays a charge while SkillManager owns the real one, so tests can set the two apart with
// UpdatePanel. No enemy zone is ever built here, which means every press is refused and must leave
// both sides unchanged.
class SkillPanelTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SkillManager::Initialization();
        panel = GameObject::Create("Interface")->AddComponent<SkillPanel>();
        mover = GameObject::Create("Rig")->AddComponent<MoveController>();
        Step();
    }
    void StartLevel(int level, BonusLevelType bonus = BonusLevelType::None) {
        // The level and the bonus type are set before the event, so its listeners already read the
        // new values.
        LevelsManager::SetCurrentLevel(level);
        GameManager::BonusLevelType = bonus;
        GameManager::OnStartLevel.Invoke(level);
        Step();
    }
    void TearDown() override {
        // The bonus type is static, so a bonus row must not pass it on to the next test.
        GameManager::BonusLevelType = BonusLevelType::None;
        EngineFixture::TearDown();
    }
    SkillPanel* panel = nullptr;
    MoveController* mover = nullptr;
};

TEST_F(SkillPanelTest, ShownFromTheThirdLevelWithASkillOutsideBonusLevels) {
    const struct {
        int level;
        BonusLevelType bonus;
        bool owned, shown;
    } table[] = {{0, BonusLevelType::None, true, false},
                 {1, BonusLevelType::None, true, false},
                 {2, BonusLevelType::None, true, true},
                 {5, BonusLevelType::Speed, true, false},
                 {5, BonusLevelType::None, false, false},
                 {5, BonusLevelType::None, true, true}};
    for (const auto& row : table) {
        SetUp();
        if (row.owned) SkillManager::SetCurrentSkill(SkillType::SuperFlick);
        // Hidden first, so a visible button can only be the work of the level start that follows.
        panel->Hide();
        StartLevel(row.level, row.bonus);
        // Level index 2 hands the skill out by itself.
        const bool owned = row.owned || row.level == SkillManager::DemonstrateSkillLevel;
        EXPECT_EQ(panel->Visible(), row.shown && owned) << row.level;
        TearDown();
    }
}

TEST_F(SkillPanelTest, AFullChargePulsesOnlyWhileTheRigStands) {
    SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    StartLevel(3);
    SkillManager::SetCurrentChargeToZero(false);
    mover->OnStartMove.Invoke();
    // Gives the panel a full charge while the rig is moving, which must fill the bar but hold the
    // pulse back until the rig stops.
    panel->UpdatePanel(100);  // filled on the way
    EXPECT_TRUE(panel->FullCharge());
    Step(30);
    EXPECT_NEAR(panel->BarFill(), 1.0f, 1e-4f);
    EXPECT_FALSE(panel->Pulsing()) << "the bar fills, the pulse waits";
    mover->OnEndMove.Invoke();
    EXPECT_TRUE(panel->Pulsing());
    mover->OnStartMove.Invoke();
    EXPECT_FALSE(panel->Pulsing());
}

TEST_F(SkillPanelTest, PlayingThePulseAgainNeverStacksASecondLoop) {
    SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    StartLevel(3);
    panel->UpdatePanel(100);
    mover->OnEndMove.Invoke();
    // Counted once the pulse is already running. Two more plays and another stop must keep the
    // number the same, since each stacked loop would add tweens of its own.
    const int tweens = Tween::ActiveCount();
    panel->PlayAnimation();
    panel->PlayAnimation();
    mover->OnEndMove.Invoke();
    EXPECT_EQ(Tween::ActiveCount(), tweens);
    EXPECT_TRUE(panel->Pulsing());
}

TEST_F(SkillPanelTest, ARefusedPressLeavesTheButtonAsItWas) {
    SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    StartLevel(3);
    SkillManager::SetCurrentChargeToZero(false);
    // Changes only what the panel shows: SkillManager still holds 0, and that is the charge the
    // press is judged by.
    panel->UpdatePanel(60);
    panel->OnButtonClick();  // no full charge, no zone: refused
    EXPECT_EQ(SkillManager::GetSkillCharge(), 0);
    EXPECT_FALSE(panel->FullCharge());
    // Choosing the skill fills the charge again and the panel learns of it without UpdatePanel, so
    // the next stop starts the pulse.
    SkillManager::SetCurrentSkill(SkillType::SuperFlick);
    mover->OnEndMove.Invoke();
    ASSERT_TRUE(panel->Pulsing());
    panel->OnButtonClick();  // still no zone to strike
    EXPECT_TRUE(panel->Pulsing());
    EXPECT_EQ(SkillManager::GetSkillCharge(), SkillManager::FullCharge);
}

} // namespace
