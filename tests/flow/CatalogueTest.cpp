#include <map>
#include <set>

#include "flow/GameManager.h"
#include "flow/LevelGenerator.h"
#include "flow/MaterialManager.h"
#include "flow/LevelsManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "save/SaveLoadDataManager.h"
#include "support/EngineFixture.h"

namespace {

using engine::Color;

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

// The catalogue's tables, entry by entry, and what they mean for the scene a
// level index plays.
TEST_F(CatalogueTest, TablesHoldTheirValues) {
    const std::map<int, int> bonus = {
        {1, 0},  {4, 6},  {7, 1},  {11, 3}, {14, 5}, {17, 4}, {21, 2}, {23, 1}, {25, 6}, {27, 4}, {30, 0},
        {33, 2}, {36, 5}, {40, 4}, {43, 2}, {46, 6}, {49, 0}, {52, 1}, {55, 3}, {58, 4}, {60, 0}, {63, 6},
    };
    EXPECT_EQ(LevelsManager::bonusLevels(), bonus);
    // The loop table: six chosen scenes, then every position holds itself.
    const int head[] = {13, 22, 25, 3, 4, 27};
    for (int p = 0; p < 40; ++p)
        EXPECT_EQ(LevelsManager::loopLevels[static_cast<size_t>(p)], p < 6 ? head[p] : p) << "position " << p;
    // Indices past the last own scene walk the loop table: 42-44 are its positions 2-4.
    struct Scene {
        int index, scene;
    };
    for (const Scene s : {Scene{39, 39}, Scene{40, 13}, Scene{41, 22}, Scene{42, 25}, Scene{43, 3}, Scene{44, 4},
                          Scene{45, 27}, Scene{46, 6}, Scene{79, 39}, Scene{80, 13}, Scene{84, 4}})
        EXPECT_EQ(LevelsManager::GetLevelId(s.index), s.scene) << "index " << s.index;
    // Event levels: exactly these ten.
    const std::set<int> events = {3, 7, 10, 14, 17, 21, 24, 27, 33, 36};
    for (int v = -1; v <= 40; ++v) EXPECT_EQ(LevelsManager::IsEventLevel(v), events.count(v) > 0) << v;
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

// A colour entry of a level style, as the scene data gives it.
GeneratorMaterial StyleEntry(LevelStyleType type, std::vector<std::pair<int, int>> ranges,
                             std::shared_ptr<engine::Material> material, uint8_t r, uint8_t g, uint8_t b,
                             std::shared_ptr<engine::Texture> texture = nullptr) {
    GeneratorMaterial e;
    e.Type = type;
    e.LevelIndexes = std::move(ranges);
    GeneratorMaterialData d;
    d.Material = std::move(material);
    d.materialPropertyData.Texture = std::move(texture);
    d.materialPropertyData.Color32[0] = r;
    d.materialPropertyData.Color32[1] = g;
    d.materialPropertyData.Color32[2] = b;
    d.materialPropertyData.Color32[3] = (r || g || b) ? 255 : 0;
    e.MaterialData.push_back(std::move(d));
    return e;
}

// With ByLevelGenerate the level's position in its block of ten picks the
// entries: ranges (0,2) and (5,9) dress 0-2 and 5-9 of every block, not 3 or 4;
// a later entry that also applies paints over an earlier one. Each case is a
// level scene started fresh, its shared material recoloured on the first frame.
TEST_F(CatalogueTest, LevelStyleByBlockOfTenPicksTheEntriesOfThePosition) {
    struct Case {
        int level;
        Color expected;
    };
    const Color grey(0.5f, 0.5f, 0.5f, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
    const Case cases[] = {{0, red},   {1, red},   {2, red},  {3, grey}, {4, grey},  {5, red},  {7, blue},
                          {9, red},   {10, red},  {12, red}, {13, grey}, {14, grey}, {15, red}, {17, blue},
                          {19, red},  {23, grey}, {27, blue}, {44, grey}, {105, red}};
    for (const Case& c : cases) {
        engine::Engine::ResetForTests();
        auto floor = engine::Material::Create(engine::ShaderKind::Lit, grey, "Floor");
        LevelsManager::SetCurrentLevel(c.level);
        auto* gen = engine::GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
        gen->generatorMaterials.push_back(StyleEntry(LevelStyleType::Green, {{0, 2}, {5, 9}}, floor, 255, 0, 0));
        gen->generatorMaterials.push_back(StyleEntry(LevelStyleType::Blue, {{7, 7}}, floor, 0, 0, 255));
        Step();
        EXPECT_EQ(floor->color, c.expected) << "level index " << c.level;
    }
}

// A fixed style applies the first entry of that style only, whatever the
// level; its texture replaces the main texture and an all-zero colour leaves
// the colour alone. A style without an entry changes nothing.
TEST_F(CatalogueTest, FixedLevelStyleAppliesItsFirstEntryOnly) {
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    auto wall = engine::Material::Create(engine::ShaderKind::Lit, grey, "Wall");
    auto floor = engine::Material::Create(engine::ShaderKind::Lit, grey, "Floor");
    auto tiles = std::make_shared<engine::Texture>(4, 4);
    LevelsManager::SetCurrentLevel(3);  // a position no range covers: the fixed style ignores it
    auto* gen = engine::GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
    gen->levelStyleType = LevelStyleType::Orange;
    gen->generatorMaterials.push_back(StyleEntry(LevelStyleType::Green, {{0, 9}}, wall, 0, 255, 0));
    gen->generatorMaterials.push_back(StyleEntry(LevelStyleType::Orange, {}, floor, 0, 0, 0, tiles));
    gen->generatorMaterials.push_back(StyleEntry(LevelStyleType::Orange, {}, wall, 255, 128, 0));
    Step();
    EXPECT_EQ(floor->mainTexture, tiles);
    EXPECT_EQ(floor->color, grey) << "no colour given";
    EXPECT_EQ(wall->color, grey) << "neither the other style nor the second Orange entry applies";

    gen->levelStyleType = LevelStyleType::Violet;
    EXPECT_TRUE(gen->EntriesFor(3).empty()) << "a style without an entry applies nothing";
}

// GetMaterial hands out the active manager's material of each kind; None,
// unknown kinds and a scene without a manager give none, and a manager of a
// newly loaded scene replaces the one that is gone.
TEST_F(CatalogueTest, MaterialManagerHandsOutTheMaterialOfEachKind) {
    EXPECT_EQ(MaterialManager::GetMaterial(MaterialType::GrayScale), nullptr) << "no manager yet";
    for (int scene = 0; scene < 2; ++scene) {
        engine::GameObject* go = engine::GameObject::Create("MaterialManager");
        auto* m = go->AddComponent<MaterialManager>();
        MaterialManager::FillDefaults(*m);
        struct Case {
            MaterialType type;
            std::shared_ptr<engine::Material> expected;
        };
        const Case cases[] = {
            {MaterialType::None, nullptr},
            {MaterialType::GrayScale, m->grayScaleMaterial},
            {MaterialType::DefaultSpriteMaterial, m->defaultSpriteMaterial},
            {MaterialType::GrayScaleStickMan, m->GrayScaleStickManMaterial},
            {MaterialType::NakedMan, m->NakedMan},
            {MaterialType::NakedWoman, m->NakedWoman},
            {static_cast<MaterialType>(42), nullptr},
        };
        for (const Case& c : cases)
            EXPECT_EQ(MaterialManager::GetMaterial(c.type), c.expected) << "scene " << scene << " kind " << int(c.type);
        // Greying an image out and back.
        auto* image = engine::GameObject::Create("Button")->AddComponent<engine::Image>();
        UiMaterialsExtension::SetGrayScaleState(*image, MaterialType::GrayScale);
        EXPECT_EQ(image->material, m->grayScaleMaterial);
        EXPECT_TRUE(image->grayScale());
        UiMaterialsExtension::SetNormalState(*image);
        EXPECT_EQ(image->material, nullptr);
        engine::GameObject::DestroyImmediate(go);
        EXPECT_EQ(MaterialManager::GetMaterial(MaterialType::GrayScale), nullptr) << "its manager is gone";
    }
}

} // namespace
