/*
 * Presses the debug keys in a booted game and reads what they did from coins, volumes, the route
 * segment, level results, the time scale, enemies and the log. A test boots with or without debug,
 * taps to begin play where it needs a running level, and only then looks up the mover or the
 * zones. M and H go through static events that features subscribe to, and level results reach the
 * fixture through a listener.
 */
#include <string>

#include "audio/SoundManager.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "diag/DebugControls.h"
#include "diag/DiagFixture.h"
#include "diag/PerformenceTest.h"
#include "enemies/Transformation.h"
#include "skills/SkillManager.h"
#include "economy/ScoreManager.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "route/MoveController.h"

using namespace engine;

namespace {

class DebugControlsTest : public testing_support::DiagFixture {
protected:
    void SetUp() override {
        DiagFixture::SetUp();
        GameManager::OnLevelResultReady.Add([this](const LevelResult& r) {
            ++results;
            last = r;
        });
    }
    int results = 0;
    LevelResult last;
};

TEST_F(DebugControlsTest, WithoutDebugEveryKeyIsIgnored) {
    Boot(false);
    Tap();
    EXPECT_EQ(FindObjectOfType<DebugControls>(), nullptr);
    EXPECT_EQ(FindObjectOfType<PerformenceTest>(), nullptr) << "no tools in the level either";
    const int coins = ScoreManager::GetTotalCoins();
    MoveController* mover = FindObjectOfType<MoveController>();
    ASSERT_NE(mover, nullptr);
    const int segment = mover->currentIndex;
    for (KeyCode k : {KeyCode::V, KeyCode::W, KeyCode::I, KeyCode::KeypadPlus}) PressKey(k);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), coins);
    EXPECT_EQ(mover->currentIndex, segment);
    EXPECT_EQ(results, 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(DebugControlsTest, ServiceKeysActWithDebug) {
    Boot(true);
    Tap();
    ASSERT_NE(FindObjectOfType<DebugControls>(), nullptr);
    const int coins = ScoreManager::GetTotalCoins();
    PressKey(KeyCode::V);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), coins + 1000);

    // Equal starting volumes show which one a key changes: plus takes sound from 0.4 to 0.6, and
    // minus with left Shift takes music from 0.4 to 0.2.
    SoundManager::SetSoundVolume(0.4f);
    SoundManager::SetMusicVolume(0.4f);
    PressKey(KeyCode::KeypadPlus);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.4f);
    // Shift goes down a frame ahead of the minus and stays down while it is pressed, then is let
    // go so that W below comes without it.
    ScriptedInput::Key(KeyCode::LeftShift, true);
    Step();
    PressKey(KeyCode::KeypadMinus);
    ScriptedInput::Key(KeyCode::LeftShift, false);
    Step();
    EXPECT_FLOAT_EQ(SoundManager::SoundVolume(), 0.6f);
    EXPECT_FLOAT_EQ(SoundManager::MusicVolume(), 0.2f) << "left Shift turns the keypad keys to the music";

    MoveController* mover = FindObjectOfType<MoveController>();
    const int segment = mover->currentIndex;
    PressKey(KeyCode::W);
    EXPECT_EQ(mover->currentIndex, segment + 1) << "W skips to the next route segment";
}

TEST_F(DebugControlsTest, KeyIFinishesTheLevelOnceAndSlowsTime) {
    Boot(true);
    Tap();
    // The key and the next-level button in the same frame: one finish.
    DebugNextLevelButton* next = FindObjectOfType<DebugNextLevelButton>();
    ASSERT_NE(next, nullptr);
    ScriptedInput::Tap(KeyCode::I);
    Step();
    // The handler runs right after the frame that took the key, so it meets a level already
    // finished and must add no second result.
    next->OnButtonClick();
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(last.IsComplete) << "finished by a debug control while alive: won";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 1);
    HoldEndScreen()->close();  // leave the end screen
    Step(4);
    Tap();
    // With the end screen up, the key again: the finished level stays finished once.
    testing_support::HeldEndScreen* end = HoldEndScreen();
    PressKey(KeyCode::I);
    EXPECT_EQ(results, 2);
    // The result names the level just played, 1, while CurrentLevel moves on to 2; the extra press
    // below must not push it to 3.
    EXPECT_EQ(last.Level, 1);
    ASSERT_TRUE(end->close);
    PressKey(KeyCode::I);
    EXPECT_EQ(results, 2);
    EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
}

TEST_F(DebugControlsTest, KeysOfFeaturesStillToComeSayTheyDoNothingUntilHooked) {
    struct Case {
        KeyCode key;
        const char* name;
        Event<>* hook;
    };
    const Case cases[] = {{KeyCode::M, "M", &DebugControls::QuestPulseKey},
                          {KeyCode::H, "H", &DebugControls::TransformationKey}};
    Boot(true);
    Log::SetCapture(true);
    Log::SetEnabled(true);
    for (const Case& c : cases) {
        // Both features hook their keys at boot: pressed, the key does its work quietly.
        Log::SetCapture(true);
        PressKey(c.key);
        EXPECT_EQ(Log::Captured().find(std::string("debug key ") + c.name), std::string::npos) << c.name;
        // Without its listener a key says so.
        c.hook->Clear();
        Log::SetCapture(true);
        PressKey(c.key);
        EXPECT_NE(Log::Captured().find(std::string("debug key ") + c.name), std::string::npos) << c.name;
        int ran = 0;
        c.hook->Add([&] { ++ran; });
        // Starting the capture again has to drop the old text, or the line logged by the press
        // before would still be found.
        Log::SetCapture(true);
        PressKey(c.key);
        EXPECT_EQ(ran, 1) << c.name;
        EXPECT_EQ(Log::Captured().find(std::string("debug key ") + c.name), std::string::npos) << c.name;
        // The listener holds a reference to ran, which ends with this pass of the loop, so it is
        // removed first.
        c.hook->Clear();
    }
    Log::SetEnabled(false);
    Log::SetCapture(false);
}

TEST_F(DebugControlsTest, KeyAFiresTheSuperFlickOnTheCurrentZone) {
    Boot(true);
    Tap();
    auto zones = FindObjectsOfType<EnemyZone>();
    ASSERT_FALSE(zones.empty());
    zones[0]->Activate();
    ASSERT_EQ(EnemyZone::GetCurrentZone(), zones[0]);
    const auto enemies = zones[0]->GetEnemies();
    ASSERT_FALSE(enemies.empty());
    // An enemy with no health component does not hold this up; one living enemy makes it false.
    auto allDead = [&] {
        for (EnemyBehaviour* e : enemies)
            if (EnemyHealth* h = e->EnemyHealth.Get(); h && !h->IsDeath()) return false;
        return true;
    };
    // The disabled press comes first because it needs living enemies to prove anything; the same
    // zone then serves for the enabled one.
    DebugControls::SetEnabled(false);
    PressKey(KeyCode::A);
    EXPECT_FALSE(StepUntil(allDead, 3.0)) << "without debug controls A does nothing";
    DebugControls::SetEnabled(true);
    PressKey(KeyCode::A);
    EXPECT_TRUE(StepUntil(allDead, 10.0)) << "the super flick strikes every enemy of the zone";
}

TEST_F(DebugControlsTest, KeyHTransformsTheCurrentZoneWithTheSavedTransformationSkill) {
    Boot(true);
    Tap();
    auto zones = FindObjectsOfType<EnemyZone>();
    ASSERT_FALSE(zones.empty());
    zones[0]->Activate();
    const auto enemies = zones[0]->GetEnemies();
    ASSERT_FALSE(enemies.empty());
    SkillManager::SetCurrentSkill(SkillType::TransSheep);
    PressKey(KeyCode::H);
    EXPECT_EQ(Transformation::CurrentType(), TransformationType::Sheep) << "the saved skill picks the animal";
    // The condition is never met, so this simply lets two seconds pass for the change to take
    // place.
    StepUntil([] { return false; }, 2.0);
    int sheep = 0;
    // The zone is asked for its enemies again, since the list copied earlier dates from before the
    // change; there must be as many sheep as that list held.
    for (EnemyBehaviour* e : zones[0]->GetEnemies()) sheep += e->gameObject().name() == "Sheep";
    EXPECT_EQ(sheep, int(enemies.size()));
}

TEST_F(DebugControlsTest, TypingInATextFieldIsNoCommand) {
    Boot(true);
    Tap();
    InputField* field = FindObjectOfType<InputField>(true);
    ASSERT_NE(field, nullptr);
    PerformenceTest* perf = FindObjectOfType<PerformenceTest>();
    perf->OpenCloseWindow();
    EventSystem::SetSelectedGameObject(&field->gameObject());
    ASSERT_TRUE(field->isFocused());
    const int coins = ScoreManager::GetTotalCoins();
    PressKey(KeyCode::V);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), coins);
    // The same key pays out once the focus is gone, which shows that the field was what held it
    // back.
    EventSystem::SetSelectedGameObject(nullptr);
    PressKey(KeyCode::V);
    EXPECT_EQ(ScoreManager::GetTotalCoins(), coins + 1000);
}

} // namespace
