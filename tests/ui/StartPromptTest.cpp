// The start screen's prompt: the title of the level about to be played,
// "TAP TO PLAY" pulsing, a fade in when the screen opens and out on the tap
// that starts the level, and nothing that catches the pointer.
#include <gtest/gtest.h>

#include <algorithm>

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"
#include "ui/StartLevelPanel.h"

namespace {

using namespace engine;

// Drives one real StartLevelPanel through scripted presses and frame steps, then reads back its
// texts, scale and prompt group. The tests open it through the static ShowPanel, whose callback
// runs on the tap. Two states are told apart throughout: IsShown drops as soon as the tap is
// taken, while PromptVisible stays true until the fade out is over. The systems are registered
// before the base SetUp, and the panel is created after it, so it is built on a running engine
// with the screen size already set.
class StartPrompt : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Engine::AddSystem(&InputSystem::Instance());
        Engine::AddSystem(&UISystem::Instance());
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
        panel = GameObject::Create("Interface")->AddComponent<StartLevelPanel>();
        Step();
    }
    // Press and release each get a frame of their own, so a tap advances the panel's animations by
    // two frames.
    void Tap(Vec2 at = Vec2(270, 480)) {
        ScriptedInput::Press(at);
        Step();
        ScriptedInput::Release(at);
        Step();
    }
    float Alpha() const { return panel->PromptGroup()->alpha(); }

    // Belongs to the "Interface" object; once a test destroys that object this pointer must not be
    // used again.
    StartLevelPanel* panel = nullptr;
};

// The level is a zero-based index and the title counts from one, so 9 gives "Level 10"; a bonus
// type replaces the number altogether.
struct TitleCase {
    int level;
    BonusLevelType bonus;
    const char* title;
};

TEST_F(StartPrompt, ShowsTheTitleOfTheLevelAboutToBePlayed) {
    const TitleCase cases[] = {
        {0, BonusLevelType::None, "Level 1"},
        {9, BonusLevelType::None, "Level 10"},
        {41, BonusLevelType::None, "Level 42"},
        {4, BonusLevelType::Speed, "Bonus Level"},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        LevelsManager::SetCurrentLevel(c.level);
        GameManager::BonusLevelType = c.bonus;
        int started = 0;
        StartLevelPanel::ShowPanel([&] { ++started; });
        ASSERT_NE(panel->LevelText(), nullptr);
        EXPECT_EQ(panel->LevelText()->text(), c.title);
        EXPECT_EQ(panel->TapText()->text(), "TAP TO PLAY");
        EXPECT_TRUE(panel->PromptVisible());
        Step(2);
        Tap();
        EXPECT_EQ(started, 1);
        // The cases share one panel, so the fade out has to finish before the next case opens it.
        StepUntil([&] { return !panel->PromptVisible(); }, 1);
    }
}

TEST_F(StartPrompt, FadesInWhenShownAndOutAfterTheTap) {
    int started = 0;
    StartLevelPanel::ShowPanel([&] { ++started; });
    // Read before any frame has run, so ShowPanel itself must make the group transparent.
    EXPECT_LT(Alpha(), 0.05f);
    Step(int(StartLevelPanel::showSeconds / kFrame / 2));
    const float half = Alpha();
    // The range is wide because only a fade under way is required at half time, not a particular
    // easing curve.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.95f);
    Step(int(StartLevelPanel::showSeconds / kFrame));
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(panel->PromptVisible());

    // The words pulse while the screen waits.
    float smallest = 10, largest = 0;
    // The starting values 10 and 0 lie outside the possible scales, so the first sample replaces
    // both.
    for (int i = 0; i < 240; ++i) {
        Step();
        const float s = panel->TapText()->transform().localScale().x;
        smallest = std::min(smallest, s);
        largest = std::max(largest, s);
    }
    EXPECT_LT(smallest, 1.01f);
    EXPECT_GT(largest, 1.05f);
    EXPECT_LT(largest, 1.15f);  // gently
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(started, 0);

    Tap();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_TRUE(panel->PromptVisible());  // still fading out
    // The cast to int can drop part of a frame; the two extra frames make sure the fade has ended.
    Step(int(StartLevelPanel::hideSeconds / kFrame) + 2);
    EXPECT_FALSE(panel->PromptVisible());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    // The next level opens it again, from transparent.
    LevelsManager::SetCurrentLevel(1);
    StartLevelPanel::ShowPanel([&] { ++started; });
    EXPECT_TRUE(panel->PromptVisible());
    EXPECT_EQ(panel->LevelText()->text(), "Level 2");
    Step(int(StartLevelPanel::showSeconds / kFrame) + 2);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Tap();
    EXPECT_EQ(started, 2);
}

TEST_F(StartPrompt, ShownAgainWhileFadingOutComesBack) {
    StartLevelPanel::ShowPanel([] {});
    Step(int(StartLevelPanel::showSeconds / kFrame) + 2);
    Tap();
    Step(3);  // part-way out
    // These two checks are preconditions: had the fade finished or not begun, reopening would not
    // test an interrupted one.
    ASSERT_TRUE(panel->PromptVisible());
    ASSERT_LT(Alpha(), 1.0f);
    StartLevelPanel::ShowPanel([] {});
    // Waits a full fade in, long enough to show that the interrupted fade out does not hide the
    // prompt afterwards.
    Step(int(StartLevelPanel::showSeconds / kFrame) + 2);
    EXPECT_TRUE(panel->PromptVisible());
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(StartPrompt, NeverCatchesThePointer) {
    StartLevelPanel::ShowPanel([] {});
    Step(int(StartLevelPanel::showSeconds / kFrame) + 2);
    // Brings the layout up to date before the text rectangles are read.
    Canvas::ForceUpdateCanvases();
    for (Text* t : {panel->LevelText(), panel->TapText()}) {
        const Vec2 centre = t->rectTransform().screenRect().center();
        // Null means that nothing at all under the words takes the pointer, so a tap there is not
        // swallowed by a widget.
        EXPECT_EQ(EventSystem::RaycastTop(centre), nullptr) << t->text();
    }
}

TEST_F(StartPrompt, GoesWithThePanel) {
    StartLevelPanel::ShowPanel([] {});
    // The Ref turns false when its object is destroyed, which makes it usable after the panel has
    // gone. Only the panel's own object is destroyed here, so the prompt root has to follow it.
    Ref<GameObject> root = panel->PromptRoot();
    ASSERT_TRUE(root);
    GameObject::Destroy(&panel->gameObject());
    Step();
    EXPECT_FALSE(root);
}

} // namespace
