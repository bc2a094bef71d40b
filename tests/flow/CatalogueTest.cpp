#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "save/SaveLoadDataManager.h"
#include "support/EngineFixture.h"

namespace {

class CatalogueTest : public testing_support::EngineFixture {};

// One row per level index: the scene it loads, what it pays, the name it
// shows, and the bonus scene that follows a win (empty when none).
TEST_F(CatalogueTest, SceneRewardNameAndBonusPerIndex) {
    struct Case {
        int index;
        const char* scene;
        int reward;
        const char* nameIndex;
        const char* bonusAfterWin;
    };
    const Case cases[] = {
        {0, "Level0", 50, "1", ""},         {1, "Level1", 50, "2", "Level0b"},  {4, "Level4", 50, "5", "Level6b"},
        {8, "Level8", 50, "9", ""},         {9, "Level9", 300, "10", ""},       {10, "Level10", 75, "11", ""},
        {39, "Level39", 300, "40", ""},     {40, "Level13", 75, "41", "Level4b"}, {41, "Level22", 75, "42", ""},
        {45, "Level27", 75, "46", ""},      {46, "Level6", 75, "47", "Level6b"}, {63, "Level23", 75, "64", "Level6b"},
        {64, "Level24", 75, "65", ""},      {79, "Level39", 300, "80", ""},     {80, "Level13", 75, "81", ""},
        {99, "Level19", 75, "100", ""},     {120, "Level13", 75, "121", ""},
    };
    for (const auto& c : cases) {
        GameManager::BonusLevelType = BonusLevelType::None;
        LevelsManager::SetCurrentLevel(c.index);
        EXPECT_EQ(LevelsManager::GetLevelSceneName(), c.scene) << c.index;
        EXPECT_EQ(LevelsManager::GetSoftCount(), c.reward) << c.index;
        EXPECT_EQ(LevelsManager::GetLevelNameIndex(), c.nameIndex) << c.index;
        EXPECT_EQ(LevelsManager::IsNextLevelBonus(), c.bonusAfterWin[0] != '\0') << c.index;
        // After the win the counter points past the level; the bonus scene is looked up from there.
        LevelsManager::SetCurrentLevel(c.index + 1);
        EXPECT_EQ(LevelsManager::GetBonusLevelSceneName(), c.bonusAfterWin) << c.index;
    }
}

TEST_F(CatalogueTest, BonusLevelPaysTwoHundredAndHoldsTheCounter) {
    LevelsManager::SetCurrentLevel(2);
    GameManager::BonusLevelType = BonusLevelType::Speed;
    EXPECT_EQ(LevelsManager::GetLevelSceneName(), "Level0b");
    EXPECT_EQ(LevelsManager::GetLevelNameIndex(), "3_b");
    EXPECT_EQ(LevelsManager::GetSoftCount(), 200);
    EXPECT_FALSE(LevelsManager::IsNextLevelBonus());
    LevelsManager::SetNextLevel();
    EXPECT_EQ(LevelsManager::CurrentLevel(), 2);
    LevelsManager::SetCurrentLevel(6);  // predecessor 5 has no bonus
    EXPECT_EQ(LevelsManager::GetLevelSceneName(), "");
}

TEST_F(CatalogueTest, TablesHoldTheirValues) {
    EXPECT_EQ(LevelsManager::bonusLevels().size(), 22u);
    EXPECT_EQ(LevelsManager::bonusLevels().rbegin()->first, 63);
    for (int i = 6; i < 40; ++i) EXPECT_EQ(LevelsManager::loopLevels[static_cast<size_t>(i)], i);
    EXPECT_TRUE(LevelsManager::IsEventLevel(3));
    EXPECT_TRUE(LevelsManager::IsEventLevel(36));
    EXPECT_FALSE(LevelsManager::IsEventLevel(4));
}

TEST_F(CatalogueTest, CounterLoadsFromTheStoreAndDamagedValuesGiveZero) {
    struct Case {
        const char* stored;
        int expected;
    };
    const Case cases[] = {{"7", 7},
                          {"", 0},
                          {"not a number", 0},
                          {"-3", 0},
                          {"{\"x\":1}", 0},
                          // Far out of range: the highest counter the catalogue allows, never wrapped or reset.
                          {"999999", LevelsManager::maxCurrentLevel},
                          {"1000000", LevelsManager::maxCurrentLevel},
                          {"2147483647", LevelsManager::maxCurrentLevel},
                          {"99999999999", LevelsManager::maxCurrentLevel},
                          {"-2147483648", 0}};
    for (const auto& c : cases) {
        Save::SaveLoadDataManager::Save("LevelsManager", std::string(c.stored));
        LevelsManager::ResetForTests();
        EXPECT_EQ(LevelsManager::CurrentLevel(), c.expected) << c.stored;
    }
}

// At the top of the range the counter stays put, and everything derived from it stays sane.
TEST_F(CatalogueTest, TheHighestCounterPlaysAndNamesItsLevel) {
    Save::SaveLoadDataManager::Save("LevelsManager", std::string("2147483647"));
    LevelsManager::ResetForTests();
    EXPECT_EQ(LevelsManager::GetLevelNameIndex(), "1000000");
    EXPECT_EQ(LevelsManager::GetLevelSceneName(), "Level" + std::to_string(LevelsManager::GetLevelId(999999)));
    LevelsManager::SetNextLevel();
    EXPECT_EQ(LevelsManager::CurrentLevel(), LevelsManager::maxCurrentLevel);
    LevelsManager::OnSave();
    EXPECT_EQ(Save::SaveLoadDataManager::Load("LevelsManager"), "999999");
}

} // namespace
