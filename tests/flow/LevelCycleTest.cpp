#include <string>
#include <utility>
#include <vector>

#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "diag/RunReport.h"
#include "content/LevelBuilder.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "retention/RetentionWindow.h"
#include "flow/LevelsManager.h"
#include "flow/PauseManager.h"
#include "platform/app/App.h"
#include "platform/input/InputSystem.h"
#include "save/SaveLoadDataManager.h"
#include "support/EngineFixture.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"
#include "ui/GameOverPanel.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

class LevelCycleTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        App::SetAssetDir(FLICK_ASSET_DIR);
        App::SetResourceDir(FLICK_RESOURCE_DIR);
        Engine::AddSystem(&InputSystem::Instance());
        Engine::AddSystem(&UISystem::Instance());
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
        content::RegisterGameScenes();
        GameManager::OnBeforeSceneLoad.Add([this](int l) { events.push_back("before:" + std::to_string(l)); });
        GameManager::OnPrepareLevel.Add([this](int l) { events.push_back("prepare:" + std::to_string(l)); });
        GameManager::OnStartLevel.Add([this](int l) { events.push_back("start:" + std::to_string(l)); });
        GameManager::OnFinishLevel.Add([this](int l) { events.push_back("finish:" + std::to_string(l)); });
        SceneManager::sceneLoaded.Add([this](const std::string& n) { scenes.push_back(n); });
    }
    // Boots as the game does, waits for the first level scene and taps the start screen.
    void Boot() {
        SceneManager::LoadSceneAsync("Boot");
        Step(4);
        Tap();
    }
    void Tap(Vec2 at = Vec2(270, 480)) {
        ScriptedInput::Press(at);
        Step();
        ScriptedInput::Release(at);
        Step();
    }
    // Leaves the end screen as a player would: Restart after a loss, else a tap.
    void LeaveEndScreen() {
        GameOverPanel* end = GameOverPanel::Instance();
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(StepUntil([&] { return end->IsOpen(); }, 2.0));
        Step(60);
        // With a reward skin in progress the way on waits for its bar to count.
        StepUntil([&] { return ui::Tappable(end->RestartButtonWidget()) || ui::Tappable(end->TapButton()); }, 6.0);
        if (ui::Tappable(end->RestartButtonWidget())) Tap(ui::ScreenCentre(end->RestartButtonWidget()));
        else Tap(Vec2(270, 700));
    }
    // A saved result as the game would have written it after winning `level`.
    void SaveWonResult(int level, const std::string& version, bool nextBonus) {
        LevelResult r;
        r.Version = version;
        r.Level = level;
        r.IsComplete = true;
        r.NextLevelBonus = nextBonus;
        Save::SaveLoadDataManager::Save(LevelResult::SaveKey, std::optional<LevelResult>(r));
        Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, level + 1);
    }
    std::vector<std::string> events, scenes;
};

TEST_F(LevelCycleTest, FirstRunLoadsLevelZeroWithoutAResult) {
    Boot();
    EXPECT_EQ(LevelsManager::CurrentLevel(), 0);
    EXPECT_EQ(GameManager::GetLevelResult(), nullptr);
    EXPECT_EQ(GameManager::BonusLevelType, BonusLevelType::None);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back(), "Level0");
    EXPECT_EQ(events, (std::vector<std::string>{"before:0", "prepare:0", "start:0"}));
    EXPECT_TRUE(GameManager::IsGameStarted);
}

TEST_F(LevelCycleTest, RestartAfterWinningABonusKeyRestoresTheBonusOfTheSameVersion) {
    struct Case {
        std::string version;
        const char* scene;
        BonusLevelType type;
    };
    const Case cases[] = {{App::Version(), "Level0b", BonusLevelType::Speed},
                          {"0.0.1-old", "Level2", BonusLevelType::None}};
    for (const auto& c : cases) {
        testing_support::ResetAllServices();
        Engine::ResetForTests();
        content::RegisterGameScenes();
        scenes.clear();
        SceneManager::sceneLoaded.Add([this](const std::string& n) { scenes.push_back(n); });
        SaveWonResult(1, c.version, true);
        Boot();
        ASSERT_FALSE(scenes.empty());
        EXPECT_EQ(scenes.back(), c.scene) << c.version;
        EXPECT_EQ(GameManager::BonusLevelType, c.type) << c.version;
        EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
    }
}

TEST_F(LevelCycleTest, ResultOfAnotherLevelIsIgnored) {
    SaveWonResult(1, App::Version(), true);
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, 5);
    Boot();
    EXPECT_EQ(GameManager::GetLevelResult(), nullptr);
    EXPECT_EQ(scenes.back(), "Level5") << "no Level5 file yet: the scene loads empty, by name";
}

TEST_F(LevelCycleTest, LossKeepsTheIndexAndRecordsTheKiller) {
    Boot();
    PlayerDeath* death = FindObjectOfType<PlayerDeath>();
    ASSERT_NE(death, nullptr);
    death->isDead = true;
    death->KillByEnemyType = EnemyType::Enemy;
    death->KillByEnemyID = 3;
    auto zones = FindObjectsOfType<EnemyZone>();
    ASSERT_GE(zones.size(), 2u);
    zones[1]->Activate();  // the player dies in the second zone
    GameManager::FinishLevel();
    const LevelResult* r = GameManager::GetLevelResult();
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->IsComplete);
    EXPECT_FALSE(r->NextLevelBonus);
    EXPECT_EQ(r->KilledByEnemyType, EnemyType::Enemy);
    EXPECT_EQ(r->KilledByEnemyId, 3);
    EXPECT_EQ(r->KilledInZoneId, 1);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 0);
    const size_t loads = scenes.size();
    LeaveEndScreen();
    Step(4);
    ASSERT_GT(scenes.size(), loads);
    EXPECT_EQ(scenes.back(), "Level0") << "a lost level is played again";
}

TEST_F(LevelCycleTest, DebugFinishWhileAliveWinsAndSavesAtOnce) {
    Boot();
    GameManager::FinishLevel();
    const LevelResult* r = GameManager::GetLevelResult();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsComplete);
    EXPECT_EQ(r->Level, 0);
    EXPECT_EQ(r->LevelName, "Level0");
    EXPECT_EQ(r->ReceiveDollars, 50);
    EXPECT_EQ(r->KilledByEnemyType, EnemyType::Empty);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
    // The counter and result are already in the store, before any quit.
    EXPECT_EQ(Save::SaveLoadDataManager::Load<int>(LevelsManager::SaveKey), 1);
    auto saved = Save::SaveLoadDataManager::Load<std::optional<LevelResult>>(LevelResult::SaveKey);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelName, "Level0");
}

TEST_F(LevelCycleTest, SecondFinishOfOneLevelDoesNothing) {
    Boot();
    int results = 0;
    GameManager::OnLevelResultReady.Add([&](const LevelResult&) { ++results; });
    GameManager::FinishLevel();
    GameManager::FinishLevel();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
}

// The run report subscribes at program start and the analytics on the boot
// object, both before the boot behaviour runs; the catalogue must still hear
// the result first, so that every later listener sees the advanced level.
TEST_F(LevelCycleTest, CatalogueIsTheFirstListenerOfTheResult) {
    RunReport::Begin();
    Boot();
    const auto keys = GameManager::OnLevelResultReady.Keys();
    ASSERT_GE(keys.size(), 3u) << "catalogue, run report and analytics listen";
    EXPECT_EQ(keys.front(), LevelsManager::ResultListener());
    int seenByLast = -1;
    GameManager::OnLevelResultReady.Add([&](const LevelResult&) { seenByLast = LevelsManager::CurrentLevel(); });
    GameManager::FinishLevel();
    EXPECT_EQ(seenByLast, 1);
    EXPECT_EQ(GameManager::GetLevelResult()->Level, 0) << "the record keeps the level played";
}

// A debug control may finish the level while the start screen is still up:
// that finish counts (once, however often it is asked for), and the next
// prepared level may finish again, also before its tap.
TEST_F(LevelCycleTest, FinishFromTheStartScreenCountsOncePerPreparedLevel) {
    SceneManager::LoadSceneAsync("Boot");
    Step(4);
    int results = 0;
    GameManager::OnLevelResultReady.Add([&](const LevelResult&) { ++results; });
    for (int level = 0; level < 2; ++level) {
        ASSERT_EQ(scenes.back(), "Level" + std::to_string(level));
        ASSERT_FALSE(GameManager::IsGameStarted) << "still on the start screen";
        GameManager::FinishLevel();
        GameManager::FinishLevel();
        EXPECT_EQ(results, level + 1);
        ASSERT_NE(GameManager::GetLevelResult(), nullptr);
        EXPECT_TRUE(GameManager::GetLevelResult()->IsComplete);
        EXPECT_EQ(GameManager::GetLevelResult()->Level, level);
        EXPECT_EQ(GameManager::GetLevelResult()->LevelTime, 0);
        EXPECT_EQ(LevelsManager::CurrentLevel(), level + 1);
        GameOverPanel* end = GameOverPanel::Instance();
        ASSERT_TRUE(end && end->IsOpen());
        end->OnButtonClick();  // leave the end screen
        Step(3);
    }
}

TEST_F(LevelCycleTest, WindowedLevelTimeIsWallSecondsTruncated) {
    GameManager::SetLevelTimeOnWallClock(true);  // as the program sets it for a windowed run
    double now = 1000.0;
    UnixTime::SetClockForTests([&] { return now; });
    Boot();
    now += 59.9;
    Step(3);  // a few game frames are not what counts
    GameManager::FinishLevel();
    EXPECT_EQ(GameManager::GetLevelResult()->LevelTime, 59);
}

TEST_F(LevelCycleTest, HeadlessLevelTimeCountsGameSecondsOfTheVirtualClock) {
    double now = 1000.0;
    UnixTime::SetClockForTests([&] { return now; });
    Boot();
    const double start = Time::time();
    Step(300);          // 2.5 s of play
    PauseManager::Pause();
    Step(600);          // paused: game time stands still
    PauseManager::Unpause();
    Step(59);           // 0.49 s more
    now += 3600;        // the wall clock plays no part
    GameManager::FinishLevel();
    ASSERT_NEAR(Time::time() - start, 2.99, 0.01);
    EXPECT_EQ(GameManager::GetLevelResult()->LevelTime, 2);
}

TEST_F(LevelCycleTest, WithoutAnInterstitialTheEndScreenOpensAtOnce) {
    Boot();
    GameOverPanel* end = GameOverPanel::Instance();
    ASSERT_NE(end, nullptr);
    GameManager::FinishLevel();
    EXPECT_TRUE(end->IsOpen());
    EXPECT_EQ(end->LevelCompleteText()->text(), "Level 1\nCompleted");
    // Leaving the end screen prepares the next level.
    LeaveEndScreen();
    Step(3);
    EXPECT_EQ(scenes.back(), "Level1");
    EXPECT_FALSE(GameManager::IsGameStarted) << "the next level waits for its tap";
    // A new player's first daily gift waits for level index 1, over its start screen:
    // the tap does not reach the start screen until the gift is taken.
    RetentionWindow* gift = RetentionWindow::Instance();
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->IsOpen());
    Step(30);
    Tap();
    EXPECT_FALSE(GameManager::IsGameStarted) << "the gift window takes the press";
    gift->OnClaimButton();
    Step(300);
    EXPECT_FALSE(gift->IsOpen());
    Tap();
    EXPECT_TRUE(GameManager::IsGameStarted);
}

TEST_F(LevelCycleTest, LevelLoadUnpausesTheGame) {
    PauseManager::Pause();
    Boot();
    EXPECT_FALSE(PauseManager::isPause());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

std::vector<std::string> ran;
void RoutineA() { ran.push_back("a"); }
void RoutineB() {
    ran.push_back("b");
    throw std::runtime_error("disk full");
}
void RoutineC() { ran.push_back("c"); }

TEST_F(LevelCycleTest, SaveEventIsolatesAFailingRoutine) {
    ran.clear();
    ApplicationLoader::SaveEvent::Add(&RoutineA);
    ApplicationLoader::SaveEvent::Add(&RoutineB);
    ApplicationLoader::SaveEvent::Add(&RoutineC);
    Log::SetCapture(true);
    Log::SetEnabled(true);
    ApplicationLoader::CallSaveEvent();
    Log::SetEnabled(false);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(Log::Captured().find("SaveErrordisk full"), std::string::npos) << Log::Captured();
    Log::SetCapture(false);
}

} // namespace
