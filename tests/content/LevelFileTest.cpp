#include <gtest/gtest.h>

#include <filesystem>

#include "content/LevelFile.h"
#include "platform/app/App.h"

using content::LevelFile;
using content::LevelFileError;

namespace {

// Every level file the game ships reads and passes the consistency rules.
TEST(LevelFileTest, ShippedFilesAreValid) {
    engine::App::SetAssetDir(FLICK_ASSET_DIR);
    int found = 0;
    for (const std::string& name : LevelFile::ShippedSceneNames()) {
        auto path = LevelFile::PathFor(name);
        if (!std::filesystem::exists(path)) continue;
        ++found;
        try {
            content::LevelData d = LevelFile::Load(path);
            EXPECT_EQ(d.name, name);
            EXPECT_EQ(d.speedLevel, name.back() == 'b') << name << ": bonus scenes are speed levels";
            EXPECT_FALSE(d.route.empty()) << name;
        } catch (const LevelFileError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GE(found, 3);
    // Nothing in the folder that the game would never load.
    for (auto& entry : std::filesystem::directory_iterator(LevelFile::Folder())) {
        if (entry.path().extension() != ".json") continue;
        auto names = LevelFile::ShippedSceneNames();
        EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().string()), names.end())
            << entry.path().filename();
    }
}

// A small valid level the cases below break one field at a time.
std::string Level(const std::string& route, const std::string& zones, bool speed = false,
                  const std::string& extra = "") {
    return std::string(R"({"name":"Level7","rig":{"position":[0,0,0]},)") + (speed ? R"("speedLevel":true,)" : "") +
           R"("route":)" + route + R"(,"elevator":{"position":[0,0,30],"route":[{"waypoints":[{"position":[0,0,28]}]}]},)" +
           R"("zones":)" + zones + extra + "}";
}

const std::string kRoute = R"([{"waypoints":[{"position":[0,0,5],"zone":"a"}]},{"waypoints":[{"position":[0,0,12]}]}])";
const std::string kZones = R"([{"id":"a","enemies":[{"type":"Stickman","position":[0,0,9]}]}])";

TEST(LevelFileTest, AValidLevelReads) {
    content::LevelData d = LevelFile::Parse(Level(kRoute, kZones), "Level7.json");
    ASSERT_EQ(d.route.size(), 2u);
    EXPECT_EQ(d.route[0].waypoints[0].zone, "a");
    EXPECT_FLOAT_EQ(d.route[0].waypoints[0].speed, 1.0f);
    ASSERT_EQ(d.zones.size(), 1u);
    EXPECT_EQ(d.zones[0].enemies[0].health, 1);
}

TEST(LevelFileTest, MalformedFilesNameFilePlaceAndProblem) {
    struct Case {
        std::string text;
        std::string message;  // the whole message must contain this
    };
    const Case cases[] = {
        {"{not json", "Level7.json: not valid JSON"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Ninja","position":[0,0,9]}]}])"),
         "Level7.json: zones[0].enemies[0].type: unknown enemy type \"Ninja\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a"}]},{"waypoints":[{"position":[0,0,9],"zone":"a"}]}])",
               kZones),
         "route[1].waypoints[0].zone: zone \"a\" is linked twice"},
        {Level(R"([{"waypoints":[]}])", "[]"), "route[0].waypoints: a segment needs at least one waypoint"},
        {Level(R"([{"waypoints":[{"position":[0,0,0]}]}])", "[]"),
         "route[0].waypoints[0].position: lies on the rig's position"},
        {Level(R"([{"waypoints":[{"position":[0,0,5]}, {"position":[0,0,9],"zone":"a"}]}])", kZones, true),
         "route[0].waypoints[1].zone: a speed level's route must not stop at a zone"},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"b"}]}])", kZones), "route[0].waypoints[0].zone: no zone \"b\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5]}]}])", kZones), "zones[0].id: zone \"a\" is never linked"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0]}]}])"),
         "zones[0].enemies[0].position: expected [x, y, z]"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"health":0}]}])"),
         "zones[0].enemies[0].health: must be at least 1"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"throwSpeed":0}]}])"),
         "zones[0].enemies[0].throwSpeed: must be above 0"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"throwSpeed":-1}]}])"),
         "zones[0].enemies[0].throwSpeed: must be above 0"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"throwCooldown":0}]}])"),
         "zones[0].enemies[0].throwCooldown: must be above 0"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"ammo":-2}]}])"),
         "zones[0].enemies[0].ammo: must not be negative"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"throwObject":"Piano"}]}])"),
         "zones[0].enemies[0].throwObject: must be Bottle, Brick or Barrel"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"ammo":2}]}])"),
         "zones[0].enemies[0].ammo: only a Thrower takes this"},
        {Level(kRoute, kZones, false, R"(,"colour":"red")"), "colour: unknown field"},
        {Level(kRoute, kZones, false, R"(,"style":"Pink")"), "style: unknown style \"Pink\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a","actions":["Explode"]}]}])", kZones),
         "route[0].waypoints[0].actions[0]: unknown action \"Explode\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a","reveal":["attic"]}]}])", kZones),
         "reveal: no geometry group \"attic\""},
    };
    for (const auto& c : cases) {
        try {
            LevelFile::Parse(c.text, "Level7.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LevelFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST(LevelFileTest, NameMustMatchTheFile) {
    try {
        LevelFile::Parse(Level(kRoute, kZones), "Level8.json");
        ADD_FAILURE();
    } catch (const LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("does not match the file name"), std::string::npos) << e.what();
    }
}

TEST(LevelFileTest, InactiveSegmentIsSkippedByTheRules) {
    const std::string route =
        R"([{"waypoints":[{"position":[0,0,5],"zone":"a"}]},{"active":false,"waypoints":[{"position":[0,0,5]}]},{"waypoints":[{"position":[0,0,12]}]}])";
    content::LevelData d = LevelFile::Parse(Level(route, kZones), "Level7.json");
    EXPECT_FALSE(d.route[1].active);
}

} // namespace
