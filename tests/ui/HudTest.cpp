// The HUD during play: the balance display and the level progress bar.
#include <gtest/gtest.h>

#include "economy/ScoreManager.h"
#include "economy/ScorePanel.h"
#include "economy/StockManager.h"
#include "flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "ui/LevelProgressPanel.h"
#include "ui/ScreenFixture.h"

namespace {

using namespace engine;

// These tests drive the two HUD components directly, without a loaded level. The balance display
// follows changes made through StockManager; the progress bar follows the level events and
// UpdatePanel. Labels are read right after a change, while punches, glides and fades are read once
// frames have passed.
class Hud : public screentest::ScreenFixture {};

TEST_F(Hud, BalanceDisplayShowsTheShortFormAndPunchesOnChange) {
    StockManager::Initialization();
    ScorePanel* panel = GameObject::Create("Interface")->AddComponent<ScorePanel>();
    Step();
    EXPECT_EQ(panel->CoinTextLabel()->text(), "0");
    struct Case {
        int add;
        const char* text;
    };
    // The balance runs through 999, 1000, 1234, 9999 and 10000. The decimal is cut, not rounded:
    // 9999 shows 9.9K, where rounding would give 10.0K.
    const Case cases[] = {{999, "999"}, {1, "1.0K"}, {234, "1.2K"}, {8765, "9.9K"}, {1, "10.0K"}};
    for (const Case& c : cases) {
        StockManager::Add(StockType::Money, c.add);
        EXPECT_EQ(panel->CoinTextLabel()->text(), c.text);
        // The largest scale is kept because the punch is over by the fifteenth frame, when the
        // size must be back at 1.
        float largest = 0;
        for (int i = 0; i < 15; ++i) {
            Step();
            largest = std::max(largest, panel->Container()->transform().localScale().x);
        }
        EXPECT_GT(largest, 1.1f) << c.text;
        EXPECT_NEAR(panel->Container()->transform().localScale().x, 1.0f, 1e-4f);
    }
    // The cases leave 10000, so taking 9300 leaves 700, which is below 1000 and shown in full.
    StockManager::Take(StockType::Money, 10000 - 700);
    EXPECT_EQ(panel->CoinTextLabel()->text(), "700");
    panel->Hide();
    EXPECT_FLOAT_EQ(panel->Group()->alpha(), 0.0f);
    panel->Show();
    EXPECT_FLOAT_EQ(panel->Group()->alpha(), 1.0f);
}

class ProgressBar : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        bar = GameObject::Create("Interface")->AddComponent<LevelProgressPanel>();
        Step();
    }
    LevelProgressPanel* bar = nullptr;
};

TEST_F(ProgressBar, StartsEmptyBetweenTheLevelAndTheNextAndGlidesAsZonesClear) {
    GameManager::OnStartLevel.Invoke(0);
    EXPECT_EQ(bar->CurrentLevelText()->text(), "1");
    EXPECT_EQ(bar->NextLevelText()->text(), "2");
    EXPECT_FLOAT_EQ(bar->BarImage()->fillAmount(), 0.0f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(bar->Group()->alpha(), 1.0f);
    // Two of four zones is a target of 0.5. After 0.3 s the bar must be on its way, and after 1.05
    // s it must have arrived.
    bar->UpdatePanel(4, 2);
    Seconds(0.3);
    const float part = bar->BarImage()->fillAmount();
    EXPECT_GT(part, 0.05f);
    EXPECT_LT(part, 0.5f);
    Seconds(0.75);
    EXPECT_NEAR(bar->BarImage()->fillAmount(), 0.5f, 1e-4f);
    GameManager::OnFinishLevel.Invoke(0);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(bar->Group()->alpha(), 0.0f);
}

TEST_F(ProgressBar, ALevelWithoutZonesShowsAnEmptyBar) {
    GameManager::OnStartLevel.Invoke(4);
    bar->UpdatePanel(0, 0);
    Seconds(1.2);
    // No zones would mean 0 / 0; a NaN fill would fail this comparison.
    EXPECT_FLOAT_EQ(bar->BarImage()->fillAmount(), 0.0f);
}

TEST_F(ProgressBar, BonusLevelsHaveNoBar) {
    // An ordinary level comes first so the label holds "2"; if the bonus level at index 2 updated
    // it, it would read "3".
    GameManager::OnStartLevel.Invoke(1);
    GameManager::OnFinishLevel.Invoke(1);
    Seconds(0.5);
    GameManager::BonusLevelType = BonusLevelType::Speed;
    GameManager::OnStartLevel.Invoke(2);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(bar->Group()->alpha(), 0.0f);
    EXPECT_EQ(bar->CurrentLevelText()->text(), "2") << "left as it was";
}

} // namespace
