// The level start screen: the title, the map table, the strip of ten points
// as levels are won and lost, and the one tap that begins play.
#include <gtest/gtest.h>

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "skills/UpgradesPanel.h"
#include "ui/ScreenFixture.h"
#include "ui/ScreenSeams.h"
#include "ui/StartLevelPanel.h"
#include "ui/Widgets.h"

namespace {

using namespace engine;

// Checks the level start screen against the stored level index: which maps, title and upgrades it
// shows, how its ten points are coloured, and how many level starts its taps cause. A test first
// builds the panel with Make, then calls Open once for each showing; opening at a higher index
// stands for a win, and at the same index for a loss. The tap callback goes through
// GameManager::OnTap, and starts are counted from the OnStartLevel event, so the whole path from
// pointer to level start is covered. Colours are compared by Near, channel by channel and without
// alpha, because they come out of tweens and need not match exactly.
bool Near(Color a, Color b, float eps = 0.02f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

class StartScreen : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        GameManager::OnStartLevel.Add([this](int) { ++starts; });
    }
    // The screen as the game makes it, at the level the store holds.
    void Make(int level) {
        // The level is stored before the component exists, so the panel starts out from this level
        // and not from one left earlier.
        LevelsManager::SetCurrentLevel(level);
        GameObject* go = GameObject::Create("Interface");
        panel = go->AddComponent<StartLevelPanel>();
        Step();
    }
    // The flow opens the screen for the current level.
    void Open(int level) {
        LevelsManager::SetCurrentLevel(level);
        StartLevelPanel::ShowPanel([] { GameManager::OnTap(); });
        // Gives the opening animations time to run before colours are read or a tap is sent.
        Seconds(0.6);
    }
    // Slightly below the middle of the 540x960 screen.
    void TapScreen() { Tap(Vec2(270, 430)); }
    Color Disc(int i) { return panel->Point(i)->backImage->color(); }

    StartLevelPanel* panel = nullptr;
    int starts = 0;
};

TEST_F(StartScreen, MapTableTakesTheLastRowAtOrBelowAndTheFirstAbove) {
    struct Case {
        int level;
        const char* current;
        const char* next;
    };
    // The expectations repeat every 40 levels: 40 and 80 match 0, 79 matches 39, and 5000, being
    // 125 times 40, matches 0 again. Levels 30 and 39 share a row, which shows that a row holds
    // until the next one begins.
    const Case cases[] = {
        {0, "MapLightGreen", "MapBlue"}, {1, "MapLightGreen", "MapBlue"}, {9, "MapAqua", "MapLightGreen"},
        {30, "MapBeach", "MapBeach1"},   {39, "MapBeach", "MapBeach1"},   {40, "MapLightGreen", "MapBlue"},
        {41, "MapLightGreen", "MapBlue"}, {79, "MapBeach", "MapBeach1"},  {80, "MapLightGreen", "MapBlue"},
        {81, "MapLightGreen", "MapBlue"}, {5000, "MapLightGreen", "MapBlue"},
    };
    for (const Case& c : cases) {
        const auto maps = StartLevelPanel::MapsFor(c.level);
        EXPECT_EQ(maps.current, c.current) << c.level;
        EXPECT_EQ(maps.next, c.next) << c.level;
    }
    Make(39);
    Open(39);
    // Both sprites must exist first, since two missing sprites would compare equal below.
    ASSERT_TRUE(panel->CurrImage()->sprite() && panel->RewardImage()->sprite());
    EXPECT_EQ(panel->CurrImage()->sprite(), SpriteLibrary::Get("MapBeach"));
    EXPECT_EQ(panel->RewardImage()->sprite(), SpriteLibrary::Get("MapBeach1"));
}

TEST_F(StartScreen, LevelKindsOfTheStrip) {
    EXPECT_EQ(StartLevelPanel::GetLevelType(9), LevelType::BossFight);
    EXPECT_EQ(StartLevelPanel::GetLevelType(19), LevelType::BossFight);
    EXPECT_EQ(StartLevelPanel::GetLevelType(0), LevelType::Default);
    // Event levels are listed by level id while GetLevelType takes an index, so the index is
    // searched for through GetLevelId. The search stops before index 9, which is a boss level.
    int eventIndex = -1;
    for (int i = 0; i < 9 && eventIndex < 0; ++i)
        for (int e : LevelsManager::eventLevels)
            if (LevelsManager::GetLevelId(i) == e) eventIndex = i;
    ASSERT_GE(eventIndex, 0);
    EXPECT_EQ(StartLevelPanel::GetLevelType(eventIndex), LevelType::Event);
}

TEST_F(StartScreen, FirstLevelShowsItsTitleThePointAndNoUpgrades) {
    Make(0);
    // Added to the panel's own object, and given a frame, before the screen is opened, so that
    // ShowPanel has an upgrades panel to show or hide.
    UpgradesPanel* upgrades = panel->gameObject().AddComponent<UpgradesPanel>();
    Step();
    Open(0);
    EXPECT_EQ(panel->LevelText()->text(), "Level 1");
    EXPECT_EQ(panel->LevelShadowText()->text(), "Level 1");
    EXPECT_TRUE(panel->ProgressPanel()->activeSelf());
    EXPECT_TRUE(Near(Disc(0), panel->Point(0)->CurrentColor));
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(Near(Disc(i), panel->Point(i)->DefaultColor)) << i;
    EXPECT_FALSE(upgrades->IsShown());
    EXPECT_TRUE(panel->Point(9)->iconImage->enabled()) << "the boss of the block";
    EXPECT_EQ(panel->Point(9)->iconImage->sprite(), SpriteLibrary::Get("BossFight"));

    // Level index 3 offers the upgrades; a bonus level does not, and hides the strip.
    LevelsManager::SetCurrentLevel(3);
    // No frame is stepped between ShowPanel and the checks, so the upgrades and the strip must
    // switch within the call itself.
    StartLevelPanel::ShowPanel(nullptr);
    EXPECT_TRUE(upgrades->IsShown());
    // The level index is still 3, which offered the upgrades a moment ago, so the bonus type alone
    // hides them.
    GameManager::BonusLevelType = BonusLevelType::Speed;
    StartLevelPanel::ShowPanel(nullptr);
    EXPECT_FALSE(upgrades->IsShown());
    EXPECT_EQ(panel->LevelText()->text(), "Bonus Level");
    EXPECT_FALSE(panel->ProgressPanel()->activeSelf());
    // Hiding the strip must leave the shop button's slot in place.
    EXPECT_NE(panel->Slot("ShopButtonSlot"), nullptr);
}

TEST_F(StartScreen, StripAdvancesOnWinsAndStandsStillOnLosses) {
    Make(4);
    Open(4);
    EXPECT_EQ(panel->LevelsEnded(), 4);
    // Level 4 won: on the next showing point 4 is green and 5 is current.
    Open(5);
    EXPECT_EQ(panel->LevelsEnded(), 5);
    EXPECT_TRUE(panel->Point(4)->isComplete);
    EXPECT_TRUE(Near(Disc(4), panel->Point(4)->CompletedColor));
    EXPECT_TRUE(Near(Disc(5), panel->Point(5)->CurrentColor));
    // Level 5 lost, twice: nothing moves, and the pulse of point 5 is not stacked.
    Open(5);
    // The second loss matters for the tween count below: a pulse added by each showing would have
    // piled up by now.
    Open(5);
    EXPECT_EQ(panel->LevelsEnded(), 5);
    EXPECT_FALSE(panel->Point(5)->isComplete);
    EXPECT_TRUE(Near(Disc(5), panel->Point(5)->CurrentColor));
    // Kill returns how many tweens it stopped on the disc, which makes it a way to count them. It
    // also ends the pulse, so it comes last.
    EXPECT_EQ(Tween::Kill(panel->Point(5)->backImage.Get()), 1) << "one endless pulse, not one per showing";
}

TEST_F(StartScreen, TheBossPointPulsesAndTheNextBlockStartsAfresh) {
    Make(8);
    Open(8);
    Open(9);  // level 8 won
    EXPECT_EQ(panel->LevelsEnded(), 9);
    EXPECT_TRUE(panel->Point(8)->isComplete);
    Image* skull = panel->Point(9)->iconImage.Get();
    // Holds the lowest green value seen: a white tint turning red loses its green, from 1 towards
    // 0.
    float reddest = 1;
    for (int i = 0; i < 150; ++i) {
        Step();
        reddest = std::min(reddest, skull->color().g);
    }
    EXPECT_LT(reddest, 0.3f) << "the skull pulses red";
    Open(10);  // the boss won: a fresh block
    // Index 10 is the first place of the second block of ten, so the count of ended levels
    // restarts at 0 instead of reaching 10.
    EXPECT_EQ(panel->LevelsEnded(), 0);
    EXPECT_TRUE(Near(Disc(0), panel->Point(0)->CurrentColor));
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(panel->Point(i)->isComplete) << i;
    EXPECT_TRUE(Near(Disc(9), panel->Point(9)->DefaultColor));
}

TEST_F(StartScreen, OneTapBeginsPlayOncePerShowing) {
    Make(0);
    Open(0);
    EXPECT_TRUE(panel->IsShown());
    TapScreen();
    TapScreen();  // while the screen fades out
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(panel->IsShown());
    Seconds(0.5);
    EXPECT_FALSE(panel->PromptVisible());
    // The fade is over here, so this tap meets a fully hidden screen, unlike the second one, which
    // landed during the fade.
    TapScreen();
    EXPECT_EQ(starts, 1) << "a hidden screen takes no tap";
    // Showing the screen again arms it for one more tap.
    Open(1);
    TapScreen();
    EXPECT_EQ(starts, 2);
}

// Make is not called, so there is no panel to show; ShowPanel must then run the callback itself,
// before it returns, or the game would wait for a tap that no screen can take.
TEST_F(StartScreen, NoScreenStartsAtOnce) {
    int closed = 0;
    StartLevelPanel::ShowPanel([&] { ++closed; });
    EXPECT_EQ(closed, 1);
}

TEST_F(StartScreen, TheTapClosesAnOpenSettingsPanel) {
    bool open = true;
    // The two seams stand in for a settings panel: one reports whether it is open, the other
    // closes it. No real panel is needed, and the flag shows whether the tap reached the closing
    // call.
    ScreenSeams::SettingsPanelOpen = [&] { return open; };
    ScreenSeams::CloseSettings = [&] { open = false; };
    Make(0);
    Open(0);
    TapScreen();
    EXPECT_FALSE(open);
}

} // namespace
