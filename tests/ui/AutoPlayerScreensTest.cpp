// The built-in player taps its way through the screens of the real game:
// revive when the offer comes with an advertisement ready, restart after a
// loss, and the triple offer and continue after a win.
#include <gtest/gtest.h>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "content/LevelBuilder.h"
#include "diag/AutoPlayer.h"
#include "diag/PlayStats.h"
#include "diag/RunReport.h"
#include "economy/ScoreManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/kit/VessikIntegration.h"
#include "ui/GameOverPanel.h"
#include "ui/PauseOverlay.h"
#include "ui/ScreenFixture.h"
#include "ui/StartLevelPanel.h"

namespace {

using namespace engine;

class AutoPlayerScreens : public screentest::ScreenFixture {
protected:
    void Boot(kit::AdMode ads, bool person = false) {
        kit::VessikIntegration::SetAdMode(ads);
        content::RegisterGameScenes();
        RunReport::Begin();
        AutoPlayer* player = AutoPlayer::Install();
        if (person) player->PlayLikeAPerson(7);
        SceneManager::LoadSceneAsync("Boot");
        ASSERT_TRUE(StepUntil([] { return GameManager::IsGameStarted; }, 10)) << "the start screen was tapped";
        AwaitZone();
    }
    void AwaitZone() {
        ASSERT_TRUE(StepUntil([] { return EnemyZone::GetCurrentZone() && EnemyZone::GetCurrentZone()->IsActivated(); },
                              30));
    }
    // Four punches: the player dies.
    void Die() {
        Vec3 from(0);
        for (EnemyBehaviour* e : EnemyZone::GetCurrentZone()->GetEnemies()) from = e->transform().position();
        for (int i = 0; i < 4; ++i) PlayerDeath::Instance()->OnDeath(from, EnemyType::Enemy, 0);
        ASSERT_TRUE(PlayerDeath::IsDead());
    }
};

TEST_F(AutoPlayerScreens, RevivesWhenAnAdvertisementIsReadyAndWinsTheLevel) {
    Boot(kit::AdMode::Instant);
    Die();
    ASSERT_TRUE(StepUntil([] { return GameOverPanel::Instance()->IsReviveOffer(); }, 3));
    ASSERT_TRUE(StepUntil([] { return !PlayerDeath::IsDead(); }, 4)) << "the player tapped Revive";
    EXPECT_EQ(PlayStats::Current().revives, 1);
    ASSERT_TRUE(StepUntil([] { return RunReport::LevelsFinished() == 1; }, 120));
    EXPECT_TRUE(GameManager::GetLevelResult()->IsComplete);
    // The completed screen: the triple offer is taken, then the screen is left.
    const int dollars = GameManager::GetLevelResult()->ReceiveDollars;
    ASSERT_TRUE(StepUntil([] { return RunReport::LevelsSettled() == 1; }, 10));
    EXPECT_EQ(PlayStats::History().at(0).counts.at("tripleRewards"), 1);
    EXPECT_GE(ScoreManager::GetTotalCoins(), 3 * dollars);
}

TEST_F(AutoPlayerScreens, RestartsAfterALossWithoutAnAdvertisement) {
    Boot(kit::AdMode::None);
    Die();
    ASSERT_TRUE(StepUntil([] { return RunReport::LevelsFinished() == 1; }, 3));
    EXPECT_FALSE(GameManager::GetLevelResult()->IsComplete);
    ASSERT_TRUE(StepUntil([] { return RunReport::LevelsSettled() == 1; }, 10)) << "Restart was tapped";
    ASSERT_TRUE(StepUntil([] { return GameManager::IsGameStarted; }, 10));
    EXPECT_EQ(LevelsManager::CurrentLevel(), 0) << "the same level again";
    EXPECT_EQ(ScoreManager::GetTotalCoins(), 0) << "a lost level pays nothing";
    // The play record counts the replay in the new level's record, not in the lost one's.
    EXPECT_EQ(PlayStats::Current().counts["replays"], 1);
    EXPECT_EQ(PlayStats::History().front().counts.count("replays"), 0u);
}

// A person does not always watch an advertisement to go on: offer by offer
// the built-in person takes the revive or lets it run out, loses the level
// and plays it again.
TEST_F(AutoPlayerScreens, APersonTakesSomeRevivesAndLetsOthersRunOut) {
    Boot(kit::AdMode::Instant, true);
    int taken = 0, declined = 0;
    for (int offer = 0; offer < 10 && (taken == 0 || declined == 0); ++offer) {
        const int finished = RunReport::LevelsFinished();
        const size_t record = PlayStats::CurrentIndex();
        const int revives = PlayStats::Current().revives;
        Die();
        ASSERT_TRUE(StepUntil([] { return GameOverPanel::Instance()->IsReviveOffer(); }, 3));
        ASSERT_TRUE(StepUntil([&] { return !PlayerDeath::IsDead() || RunReport::LevelsFinished() > finished; }, 15));
        if (!PlayerDeath::IsDead()) {
            ++taken;
            EXPECT_EQ(PlayStats::Current().revives, revives + 1);
            ASSERT_TRUE(StepUntil([] { return !PlayerDeath::isReviveAnimationNow; }, 10));
        } else {
            ++declined;
            EXPECT_FALSE(GameManager::GetLevelResult()->IsComplete);
            EXPECT_EQ(PlayStats::History().at(record).revives, revives) << "the offer ran out untaken";
            // Restart: the same level again, counted as a replay.
            ASSERT_TRUE(StepUntil([] { return GameManager::IsGameStarted && !PlayerDeath::IsDead(); }, 20));
            EXPECT_EQ(LevelsManager::CurrentLevel(), 0);
            EXPECT_EQ(PlayStats::Current().counts["replays"], 1);
        }
        AwaitZone();
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(declined, 0);
}

} // namespace

namespace {

// In a window the pause overlay can come up in the middle of a fight (the
// window lost focus): the built-in player taps Resume and plays on.
TEST_F(AutoPlayerScreens, ResumesFromThePauseOverlay) {
    PauseOverlay::openOnFocusLoss = true;
    struct Restore {
        ~Restore() { PauseOverlay::openOnFocusLoss = false; }
    } restore;
    Boot(kit::AdMode::None);
    PauseOverlay* pause = PauseOverlay::Instance();
    ASSERT_TRUE(pause);
    pause->Open();
    ASSERT_TRUE(pause->IsOpen());
    EXPECT_TRUE(StepUntil([pause] { return !pause->IsOpen(); }, 5)) << "Resume was tapped";
}

} // namespace
