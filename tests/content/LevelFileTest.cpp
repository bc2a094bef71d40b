/*
 * Checks that the level reader accepts good JSON and refuses bad JSON with a message that says
 * where the fault lies. Hand-written cases go through LevelFile::Parse as text held in memory,
 * mostly built by Level(), which pastes a route, a zone list and extra fields into an otherwise
 * valid level. The shipped scenes and the missing and oversized cases go through LevelFile::Load
 * with a real path. A refusal arrives as a thrown LevelFileError, so those tests fail when the
 * call returns normally and otherwise compare the text of what().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "content/LevelFile.h"
#include "platform/app/App.h"

using content::LevelFile;
using content::LevelFileError;
using content::LevelData;
using content::ToString;

namespace {

// Every level file the game ships reads and passes the consistency rules.
TEST(LevelFileTest, ShippedFilesAreValid) {
    engine::App::SetAssetDir(FLICK_ASSET_DIR);
    int found = 0;
    for (const std::string& name : LevelFile::ShippedSceneNames()) {
        auto path = LevelFile::PathFor(name);
        // A listed scene whose file is absent is skipped rather than failed, so the list may name
        // scenes that are not in the folder. The count after the loop makes up for this leniency.
        if (!std::filesystem::exists(path)) continue;
        ++found;
        // The catch sits inside the loop so that one bad file is reported and the remaining scenes
        // are still read.
        try {
            content::LevelData d = LevelFile::Load(path);
            EXPECT_EQ(d.name, name);
            // The comparison works both ways: a scene ending in 'b' must be a speed level, and a
            // scene with any other ending must not be one.
            EXPECT_EQ(d.speedLevel, name.back() == 'b') << name << ": bonus scenes are speed levels";
            EXPECT_FALSE(d.route.empty()) << name;
        } catch (const LevelFileError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Without this lower bound, a folder holding none of the listed scenes would skip every name
    // and leave the loop having tested nothing.
    EXPECT_GE(found, 3);
    // Nothing in the folder that the game would never load.
    for (auto& entry : std::filesystem::directory_iterator(LevelFile::Folder())) {
        if (entry.path().extension() != ".json") continue;
        auto names = LevelFile::ShippedSceneNames();
        // The stem is compared because scene names carry no extension: Level7.json is looked up as
        // Level7. A stray or misspelt file fails here even if its contents are valid.
        EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().string()), names.end())
            << entry.path().filename();
    }
}

// A small valid level the cases below break one field at a time.
std::string Level(const std::string& route, const std::string& zones, bool speed = false,
                  const std::string& extra = "") {
    // The zones value is followed directly by extra, so extra must be empty or start with a comma,
    // as in ,"style":"Pink". The name is fixed to Level7, so callers must pass Level7.json to
    // Parse unless the mismatch is what they test. The elevator is fixed too, with one waypoint at
    // z 28.
    return std::string(R"({"name":"Level7","rig":{"position":[0,0,0]},)") + (speed ? R"("speedLevel":true,)" : "") +
           R"("route":)" + route + R"(,"elevator":{"position":[0,0,30],"route":[{"waypoints":[{"position":[0,0,28]}]}]},)" +
           R"("zones":)" + zones + extra + "}";
}

// The first segment stops at z 5 and links zone "a"; the second runs on to z 12 without a zone.
// Whatever zone list is paired with this route must define "a", or the link itself becomes the
// error.
const std::string kRoute = R"([{"waypoints":[{"position":[0,0,5],"zone":"a"}]},{"waypoints":[{"position":[0,0,12]}]}])";
// Defines the one zone kRoute links. Pairing it with a route that never links "a" is an error too,
// so the two constants belong together.
const std::string kZones = R"([{"id":"a","enemies":[{"type":"Stickman","position":[0,0,9]}]}])";

TEST(LevelFileTest, AValidLevelReads) {
    content::LevelData d = LevelFile::Parse(Level(kRoute, kZones), "Level7.json");
    // ASSERT rather than EXPECT, because the next lines index into the route and would read past
    // its end if it were empty.
    ASSERT_EQ(d.route.size(), 2u);
    EXPECT_EQ(d.route[0].waypoints[0].zone, "a");
    // The waypoint gives no speed, so this pins the default of 1. The health check below does the
    // same for an enemy without that field.
    EXPECT_FLOAT_EQ(d.route[0].waypoints[0].speed, 1.0f);
    ASSERT_EQ(d.zones.size(), 1u);
    EXPECT_EQ(d.zones[0].enemies[0].health, 1);
    EXPECT_FLOAT_EQ(d.zones[0].enemies[0].walkSpeed, 0.0f) << "no speed given: the enemy's own";
    // The JSON field "speed" ends up in walkSpeed. Giving 3 here shows that the 0 above comes from
    // the field being absent and not from it being ignored.
    const content::LevelData fast = LevelFile::Parse(
        Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"health":2,"speed":3}]}])"), "Level7.json");
    EXPECT_FLOAT_EQ(fast.zones[0].enemies[0].walkSpeed, 3.0f);
}

// Each entry is meant to hold a single fault, so the expected message cannot be masked by another.
// Bad routes that link no zone are therefore paired with an empty zone list, since an unlinked
// zone is refused as well.
TEST(LevelFileTest, MalformedFilesNameFilePlaceAndProblem) {
    struct Case {
        // The complete JSON text of a level. The elevator cases spell it out by hand because
        // Level() always supplies a valid elevator route.
        std::string text;
        std::string message;  // the whole message must contain this
    };
    // Several numbers are chosen to catch silent conversion. 4294967297 is 2^32 + 1 and would wrap
    // to a health of 1 in 32 bits, which is valid, so it has to be refused before narrowing. 1e39
    // fits a double but not a float, and 1e400 fits neither. The stair without a step count gets
    // one from its height: 50000 / 0.25 = 200000 steps.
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
         "zones[0].enemies[0].throwObject: must be Bottle, Brick, Barrel or Chicken"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"ammo":2}]}])"),
         "zones[0].enemies[0].ammo: only a Thrower takes this"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"throwTutorial":true}]}])"),
         "zones[0].enemies[0].throwTutorial: only a Thrower takes this"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"ArmyBoss","position":[0,0,9],"sendArmyCount":0}]}])"),
         "zones[0].enemies[0].sendArmyCount: must be at least 1"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"ArmyBoss","position":[0,0,9],"sendArmyDelay":0}]}])"),
         "zones[0].enemies[0].sendArmyDelay: must be above 0"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"ArmyBoss","position":[0,0,9],"escapePoint":[0,1]}]}])"),
         "zones[0].enemies[0].escapePoint: expected [x, y, z]"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Thrower","position":[0,0,9],"waitForDeath":true}]}])"),
         "zones[0].enemies[0].waitForDeath: only an ArmyBoss takes this"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Jetpack","position":[0,0,9],"sendArmyCount":2}]}])"),
         "zones[0].enemies[0].sendArmyCount: only an ArmyBoss takes this"},
        {Level(kRoute, kZones, false, R"(,"colour":"red")"), "colour: unknown field"},
        {Level(kRoute, kZones, false, R"(,"style":"Pink")"), "style: unknown style \"Pink\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a","actions":["Explode"]}]}])", kZones),
         "route[0].waypoints[0].actions[0]: unknown action \"Explode\""},
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a","reveal":["attic"]}]}])", kZones),
         "reveal: no geometry group \"attic\""},
        {Level(kRoute, kZones, false, R"(,"props":[{"type":"Fan","position":[0,0,9],"size":[2,0,2]}])"),
         "props[0].size: sizes must be above 0"},
        {Level(kRoute, kZones, false, R"(,"props":[{"type":"Fridge","position":[0,0,9]}])"),
         "props[0].type: unknown prop type \"Fridge\""},
        {Level(kRoute, kZones, false, R"(,"props":[{"type":"Extinguisher","position":[0,0,9],"zone":"q"}])"),
         "props[0].zone: no zone \"q\""},
        // Numbers a double, a float or an int cannot hold are refused, never wrapped or made infinite.
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,1e400]}]}])"),
         "Level7.json: zones[0].enemies[0].position[2]: number overflow parsing '1e400'"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"delay":1e39}]}])"),
         "Level7.json: zones[0].enemies[0].delay: number out of range (1e+39)"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"health":4294967297}]}])"),
         "Level7.json: zones[0].enemies[0].health: whole number out of range (4294967297)"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"health":-4294967297}]}])"),
         "zones[0].enemies[0].health: whole number out of range (-4294967297)"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"health":2.5}]}])"),
         "zones[0].enemies[0].health: expected a whole number"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,0,9],"speed":-2}]}])"),
         "zones[0].enemies[0].speed: must not be negative"},
        {Level(kRoute, R"([{"id":"a","enemies":[{"type":"Man","position":[0,1e30,9]}]}])"),
         "zones[0].enemies[0].position[1]: outside the world"},
        {Level(kRoute, kZones, false, R"(,"geometry":[{"kind":"stairs","position":[0,0,0],"size":[2,50000,2]}])"),
         "geometry[0].size: a stair of 200000 steps"},
        {Level(kRoute, kZones, false, R"(,"geometry":[{"kind":"stairs","position":[0,0,0],"steps":-3}])"),
         "geometry[0].steps: must not be negative"},
        // A route the rig could never finish.
        {Level(R"([{"active":false,"waypoints":[{"position":[0,0,5]}]}])", "[]"), "route: the route has no active segment"},
        {std::string(R"({"name":"Level7","rig":{"position":[0,0,0]},"route":[{"waypoints":[{"position":[0,0,5]}]}],)") +
             R"("elevator":{"position":[0,0,30],"route":[]}})",
         "elevator.route: the elevator route needs at least one segment"},
        {std::string(R"({"name":"Level7","rig":{"position":[0,0,0]},"route":[{"waypoints":[{"position":[0,0,5]}]}],)") +
             R"("elevator":{"position":[0,0,30],"route":[{"active":false,"waypoints":[{"position":[0,0,28]}]}]}})",
         "elevator.route: the elevator route has no active segment"},
        // The fake finish belongs to a decoy elevator; without one the real elevator would play it.
        {Level(R"([{"waypoints":[{"position":[0,0,5],"zone":"a","actions":["BlockRotation","StartFakeFinishAnimation"]}]}])",
               kZones),
         "route[0].waypoints[0].actions[1]: StartFakeFinishAnimation needs a decoy elevator and the level has none"},
    };
    for (const auto& c : cases) {
        try {
            LevelFile::Parse(c.text, "Level7.json");
            // Reached only when Parse returned without throwing. The failure is non-fatal, so the
            // remaining cases still run, and the printed text identifies the case.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LevelFileError& e) {
            // A substring match lets an entry leave out the file name prefix and state just the
            // place and the problem. Entries that begin with "Level7.json:" check the prefix as
            // well.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what() << "\nwanted: " << c.message;
        }
    }
}

TEST(LevelFileTest, EveryPropKindReads) {
    // These are the exact spellings used in the JSON and returned by ToString. The list is kept by
    // hand, so a new prop kind is covered only once it is added here.
    const char* kinds[] = {"Door", "Fan", "Glass", "Wall", "Extinguisher", "ElectricBox", "Pickup", "EnergyDetector"};
    std::string props;
    // The comma goes before every entry but the first, which keeps the array valid JSON. All props
    // name zone "a" because kZones defines it; an unknown zone would be refused.
    for (const char* k : kinds)
        props += std::string(props.empty() ? "" : ",") + R"({"type":")" + k + R"(","position":[1,0,9],"zone":"a"})";
    const LevelData d = LevelFile::Parse(Level(kRoute, kZones, false, R"(,"props":[)" + props + "]"), "Level7.json");
    ASSERT_EQ(d.props.size(), std::size(kinds));
    // Comparing by index also requires the props to keep their order from the file. STREQ compares
    // the characters, where EXPECT_EQ on C strings would compare pointers.
    for (size_t i = 0; i < d.props.size(); ++i) EXPECT_STREQ(ToString(d.props[i].kind), kinds[i]);
}

TEST(LevelFileTest, BossJetpackAndTutorialFieldsRead) {
    // The first boss sets every boss field and the second sets none, so one parse covers both the
    // given values and the defaults. The Jetpack and the Thrower follow at indexes 2 and 3.
    const std::string zones = R"([{"id":"a","enemies":[)"
                              R"({"type":"ArmyBoss","position":[0,0,9],"sendArmyCount":2,"sendArmyDelay":1.5,)"
                              R"("waitForDeath":true,"escapePoint":[3,0,14]},)"
                              R"({"type":"ArmyBoss","position":[1,0,9]},)"
                              R"({"type":"Jetpack","position":[2,0,9]},)"
                              R"({"type":"Thrower","position":[-1,0,9],"throwTutorial":true}]}])";
    const LevelData d = LevelFile::Parse(Level(kRoute, zones), "Level7.json");
    const auto& e = d.zones[0].enemies;
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].sendArmyCount, 2);
    EXPECT_FLOAT_EQ(e[0].sendArmyDelay, 1.5f);
    EXPECT_TRUE(e[0].waitForDeath);
    // The optional is dereferenced on the next line, so an empty one has to end the test here.
    ASSERT_TRUE(e[0].escapePoint.has_value());
    EXPECT_EQ(*e[0].escapePoint, engine::Vec3(3, 0, 14));
    // The defaults: three waves four seconds apart, no waiting, no escape.
    EXPECT_EQ(e[1].sendArmyCount, 3);
    EXPECT_FLOAT_EQ(e[1].sendArmyDelay, 4.0f);
    EXPECT_FALSE(e[1].waitForDeath);
    EXPECT_FALSE(e[1].escapePoint.has_value());
    EXPECT_STREQ(ToString(e[2].kind), "Jetpack");
    EXPECT_TRUE(e[3].throwTutorial);
}

TEST(LevelFileTest, NameMustMatchTheFile) {
    try {
        // The text says Level7 while the file is called Level8.json; everything else is valid, so
        // the mismatch is the one thing left to refuse.
        LevelFile::Parse(Level(kRoute, kZones), "Level8.json");
        ADD_FAILURE();
    } catch (const LevelFileError& e) {
        EXPECT_NE(std::string(e.what()).find("does not match the file name"), std::string::npos) << e.what();
    }
}

TEST(LevelFileTest, InactiveSegmentIsSkippedByTheRules) {
    // The middle segment repeats the position (0, 0, 5) where the first one ends, which would be a
    // leg of no length if it were active.
    const std::string route =
        R"([{"waypoints":[{"position":[0,0,5],"zone":"a"}]},{"active":false,"waypoints":[{"position":[0,0,5]}]},{"waypoints":[{"position":[0,0,12]}]}])";
    content::LevelData d = LevelFile::Parse(Level(route, kZones), "Level7.json");
    // The inactive segment is kept at index 1 and not dropped, so segment indexes still match the
    // file.
    EXPECT_FALSE(d.route[1].active);
}

} // namespace

namespace {

// With a decoy elevator in the level, the fake finish is a valid action.
TEST(LevelFileTest, FakeFinishIsAcceptedWhereADecoyStands) {
    // The malformed cases above refuse this same action in a level without a decoy, so the added
    // decoy is what makes the difference.
    const std::string route =
        R"([{"waypoints":[{"position":[0,0,5],"zone":"a","actions":["StartFakeFinishAnimation"]}]}])";
    content::LevelData d =
        LevelFile::Parse(Level(route, kZones, false, R"(,"decoys":[{"position":[0,0,8]}])"), "Level7.json");
    EXPECT_EQ(d.decoyElevators.size(), 1u);
}

// More objects than a level may hold: refused before anything is built.
TEST(LevelFileTest, TooManyObjectsAreRefused) {
    std::string enemies;
    // The <= is deliberate: it writes maxObjects + 1 enemies, so the enemies alone exceed the
    // limit by one, whatever else is counted.
    for (size_t i = 0; i <= LevelFile::maxObjects; ++i)
        enemies += std::string(i ? "," : "") + R"({"type":"Stickman","position":[0,0,9]})";
    try {
        LevelFile::Parse(Level(kRoute, R"([{"id":"a","enemies":[)" + enemies + "]}]"), "Level7.json");
        ADD_FAILURE() << "accepted";
    } catch (const LevelFileError& e) {
        // The message is matched in two parts around the numbers, so changing the limit does not
        // break the test.
        EXPECT_NE(std::string(e.what()).find("Level7.json: top level: the level has"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("objects (at most"), std::string::npos) << e.what();
    }
}

// Files on disk: a missing one and one over the size limit each get their one line.
TEST(LevelFileTest, MissingAndOversizedFilesAreRefusedByName) {
    // The process id in the folder name keeps test processes running at the same time from
    // deleting each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("flick-levelfile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream big(dir / "Level7.json", std::ios::binary);
        // The filler alone is maxFileBytes long, so the JSON around it is enough to push the file
        // over the limit.
        big << Level(kRoute, kZones, false, ",\"notes\":\"" + std::string(LevelFile::maxFileBytes, 'x') + "\"");
    }
    struct Case {
        std::filesystem::path file;
        std::string message;
    };
    // Level8.json is never written, which makes it the missing file.
    const Case cases[] = {{dir / "Level8.json", "Level8.json: missing"},
                          {dir / "Level7.json", "Level7.json: top level: the file has"}};
    for (const auto& c : cases) {
        try {
            LevelFile::Load(c.file);
            ADD_FAILURE() << "accepted " << c.file;
        } catch (const LevelFileError& e) {
            // rfind with position 0 can match only at the very start, so the message must open
            // with the bare file name and not with the temporary folder's path.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << "one line";
        }
    }
    // The checks above are all non-fatal, so a failed one still reaches this cleanup. An ASSERT in
    // the loop would return early and leave the folder behind.
    std::filesystem::remove_all(dir);
}

} // namespace
