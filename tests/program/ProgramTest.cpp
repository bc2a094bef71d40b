// The flick binary as a player or a script starts it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stb_image.h>

#include "platform/prefs/SqlitePrefsStore.h"
#include "support/Window.h"
#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = testing_support::RunResult;

// Runs the game with arguments; output is standard error and standard output together.
Result RunFlick(const std::string& args, const std::string& env = "") {
    // env lands in front of the binary on the same shell line, so it can hold variable
    // assignments, an env call or the xvfb wrapper. Nothing is quoted here; an argument with
    // spaces must bring its own quotes.
    return testing_support::RunCommand(env + " " + FLICK_BINARY + std::string(" ") + args);
}

// The process id keeps test programs that run side by side apart. Within one process the same tag
// gives the same path, emptied first, so a loop that reuses a tag starts each case without the
// last one's store.
std::string TempDir(const char* tag) {
    auto d = std::filesystem::temp_directory_path() / (std::string("flick-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

TEST(ProgramTest, HeadlessRunIsRepeatableForASeed) {
    std::string d1 = TempDir("rep1"), d2 = TempDir("rep2");
    Result a = RunFlick("--headless --frames 600 --seed 1 --log --data-dir " + d1);
    Result b = RunFlick("--headless --frames 600 --seed 1 --log --data-dir " + d2);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;
    // Two empty logs would compare equal and prove nothing.
    EXPECT_FALSE(a.output.empty());
    // The data folder differs between the runs; everything else must not.
    auto strip = [](std::string s, const std::string& dir) {
        // Replaces each occurrence of the folder until none is left. dir must not be empty, since
        // an empty string is found every time and the loop would not end.
        for (size_t p; (p = s.find(dir)) != std::string::npos;) s.replace(p, dir.size(), "D");
        return s;
    };
    EXPECT_EQ(strip(a.output, d1), strip(b.output, d2));
}

TEST(ProgramTest, BadCommandLinesExitWithStatusTwo) {
    struct Case {
        const char* args;
        const char* says;
    };
    const Case cases[] = {{"--no-such-option", "--no-such-option"},
                          {"--headless --frames many", "--frames"},
                          {"--headless --fps 0", "--fps"}};
    for (const auto& c : cases) {
        Result r = RunFlick(c.args);
        // Status 2 stands for a refused command line; a run that starts and then fails, as on
        // missing assets, ends with 1.
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

TEST(ProgramTest, HelpListsTheOptions) {
    Result r = RunFlick("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* opt : {"--headless", "--frames", "--seed", "--data-dir", "--log", "--fps"})
        EXPECT_NE(r.output.find(opt), std::string::npos) << opt;
}

TEST(ProgramTest, WindowWithoutDisplaySaysSoInOneLine) {
    // Both variables are removed so that the test also finds no display when it is run from an X11
    // or Wayland desktop.
    Result r = RunFlick("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("display"), std::string::npos) << r.output;
    // One newline means the game's own line and no extra lines from the window library.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

// Reads the stored value of a key from a data folder's preference store.
std::string Stored(const std::string& dir, const std::string& key) {
    // The fallback text keeps a store that cannot be opened apart from a key without a value.
    auto store = engine::SqlitePrefsStore::Open(dir);
    return store ? store->Get(key) : "<no store>";
}

TEST(ProgramTest, FirstRunWritesTheDefaultBalanceAndTheKeyIndex) {
    std::string d = TempDir("first");
    Result r = RunFlick("--headless --frames 60 --data-dir " + d);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Stored(d, "ScoreSave"), "{\"Count\":0}");
    // The quotes are part of the search, so a longer key that merely contains this name does not
    // match.
    EXPECT_NE(Stored(d, "KostulSaveKeys").find("\"ScoreSave\""), std::string::npos) << Stored(d, "KostulSaveKeys");
}

TEST(ProgramTest, ThreeLevelsPlayInOrderAndTheirProgressIsStored) {
    std::string d = TempDir("three");
    const std::string report = d + "/report.json";
    Result r = RunFlick("--headless --levels 3 --data-dir " + d + " --report " + report);
    ASSERT_EQ(r.status, 0) << r.output;
    // Three levels were played but the counter stands at 2: Level0 and Level1 move it on, the
    // bonus run Level0b does not.
    EXPECT_EQ(Stored(d, "LevelsManagerSave"), "2");
    const std::string result = Stored(d, "LevelResultSave");
    // The record's fields, in their order.
    const char* fields[] = {"Version", "Level", "LevelTime", "ReceiveDollars", "LevelName", "LevelNameIndex",
                            "IsComplete", "NextLevelBonus", "FPS_avg", "FPS_perc1", "FPS_perc5",
                            "KilledByEnemyType", "KilledByEnemyId", "KilledInZoneId"};
    // Each search begins where the last field was found, so a field that is present but out of
    // order fails as well.
    size_t at = 0;
    for (const char* f : fields) {
        size_t p = result.find(std::string("\"") + f + "\":", at);
        ASSERT_NE(p, std::string::npos) << f << " in " << result;
        at = p;
    }
    // The store holds the record of the last level played, here the bonus run; the report below
    // lists all three.
    EXPECT_NE(result.find("\"LevelName\":\"Level0b\""), std::string::npos) << result;
    std::ifstream in(report);
    std::stringstream text;
    text << in.rdbuf();
    const std::string json = text.str();
    // With its closing quote "Level0" cannot match inside "Level0b", so the three positions belong
    // to three different names.
    const size_t a = json.find("\"Level0\""), b = json.find("\"Level1\""), c = json.find("\"Level0b\"");
    ASSERT_NE(a, std::string::npos) << json;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The report puts a space after the colon, unlike the compact record in the store. The search
    // text has to follow that format, or it would find nothing and pass whatever the outcome.
    EXPECT_EQ(json.find("\"IsComplete\": false"), std::string::npos) << "every level is won at its elevator";
    EXPECT_NE(json.find("\"frames\""), std::string::npos);
}

// A designer starts at a chosen level, or at the bonus run after one: the
// first level played and reported is that scene. A level with no bonus run
// after it, or a malformed number, is refused before anything is stored.
TEST(ProgramTest, StartLevelBeginsAtTheChosenSceneOrBonusRun) {
    // Start numbers count from 1 while scene names count from 0, so 12 is Level11. A trailing b
    // asks for the bonus run that follows that level: 2b is Level0b, the third scene of a normal
    // game.
    const std::pair<const char*, const char*> cases[] = {{"12", "Level11"}, {"2b", "Level0b"}, {"22b", "Level2b"}};
    for (const auto& [start, scene] : cases) {
        std::string d = TempDir("start");
        const std::string report = d + "/report.json";
        Result r = RunFlick(std::string("--headless --levels 1 --start-level ") + start + " --data-dir " + d + " --report " + report);
        ASSERT_EQ(r.status, 0) << start << "\n" << r.output;
        std::ifstream in(report);
        const auto json = nlohmann::json::parse(in);
        // --levels 1 ends the run after the chosen scene, so the single entry is the one the
        // option selected.
        ASSERT_EQ(json["levels"].size(), 1u) << start;
        EXPECT_EQ(json["levels"][0]["LevelName"], scene) << start;
    }
    // 3b has no bonus run after it, 0 comes before the first level, x, 12c and -4 are malformed,
    // and 1234567 is above the highest level index, 1000000.
    for (const char* bad : {"3b", "0", "x", "12c", "-4", "1234567"}) {
        std::string d = TempDir("startbad");
        Result r = RunFlick(std::string("--headless --frames 5 --start-level ") + bad + " --data-dir " + d);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--start-level"), std::string::npos) << r.output;
        const std::string stored = Stored(d, "LevelsManagerSave");
        // Either form means that no counter was written: a store without the key, or no store to
        // open.
        EXPECT_TRUE(stored.empty() || stored == "<no store>") << bad << ": stored " << stored;
    }
}

// A screenshot timed by a play counter needs a screenshot file and a
// well-formed COUNTER[:COUNT][+FRAMES].
TEST(ProgramTest, ShotOnIsCheckedBeforeTheRun) {
    // In turn: the count after the frames, no counter name, an empty count, a count of zero, a
    // dash in the name, and an empty frame number.
    for (const char* bad : {"fans+4:2", ":3", "fans:", "fans:0", "fa-ns", "fans+"}) {
        Result r = RunFlick(std::string("--headless --frames 5 --screenshot /tmp/x.png --shot-on ") + bad);
        EXPECT_EQ(r.status, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--shot-on"), std::string::npos) << r.output;
    }
    // This value is well formed, so the missing screenshot file is the only thing left to refuse.
    Result r = RunFlick("--headless --frames 5 --shot-on flicks:3+8");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("needs --screenshot"), std::string::npos) << r.output;
}

// The enemies' looks (hats, glasses, stickman colours, faces) follow the seed;
// whatever they are, the built-in player wins.
TEST(ProgramTest, TwoSeedsDressTheEnemiesDifferentlyAndBothRunsWin) {
    // Plays three levels with the seed and appends the log's "looks: " lines to looks. A failed
    // ASSERT leaves only this lambda, not the test; the size checks after both runs then stop the
    // test when a list stayed short.
    auto run = [](int seed, std::vector<std::string>& looks) {
        std::string d = TempDir(("looks" + std::to_string(seed)).c_str());
        const std::string report = d + "/report.json";
        Result r = RunFlick("--headless --autoplay --levels 3 --log --seed " + std::to_string(seed) + " --data-dir " + d +
                            " --report " + report);
        ASSERT_EQ(r.status, 0) << r.output.substr(0, 2000);
        std::istringstream lines(r.output);
        for (std::string line; std::getline(lines, line);)
            if (size_t p = line.find("looks: "); p != std::string::npos) looks.push_back(line.substr(p));
        std::ifstream in(report);
        // With exceptions turned off, a missing or broken report gives a discarded value, which
        // the next line turns into an ordinary test failure.
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(doc.is_discarded());
        ASSERT_EQ(doc["levels"].size(), 3u);
        int worn = 0;
        for (const auto& l : doc["levels"]) {
            EXPECT_TRUE(l["IsComplete"].get<bool>()) << "seed " << seed << ": " << l["LevelName"];
            // A level whose stats lack a key counts as 0 for it; only the sum over the three
            // levels has to be above zero.
            worn += l["stats"].value("hatsWorn", 0) + l["stats"].value("glassesWorn", 0);
        }
        EXPECT_GT(worn, 0) << "seed " << seed;
        std::filesystem::remove_all(d);
    };
    std::vector<std::string> one, two;
    run(1, one);
    run(2, two);
    // Every enemy shows a face (and every stickman a colour) in both runs: the same enemies, other looks.
    ASSERT_GT(one.size(), 20u);
    ASSERT_GT(two.size(), 20u);
    EXPECT_NE(one, two);
    size_t same = 0;
    // Compares the lists position by position, which relies on both runs logging their enemies in
    // the same order.
    for (size_t i = 0; i < std::min(one.size(), two.size()); ++i) same += one[i] == two[i];
    // Some looks may coincide by chance, but fewer than three quarters: of 40 lines at most 29 may
    // be equal.
    EXPECT_LT(same, std::min(one.size(), two.size()) * 3 / 4);
}

TEST(ProgramTest, CorruptStoreIsMovedAsideAndTheGameStarts) {
    std::string d = TempDir("corrupt");
    {
        // The inner block closes the stream, so the bytes are on disk before the game opens the
        // file.
        std::ofstream bad(d + "/prefs.sqlite3", std::ios::binary);
        bad << "this is not a database, just bytes that were damaged";
    }
    Result r = RunFlick("--headless --frames 30 --data-dir " + d);
    EXPECT_EQ(r.status, 0) << r.output;
    int aside = 0;
    for (auto& e : std::filesystem::directory_iterator(d))
        if (e.path().filename().string().find("prefs.sqlite3.corrupt") == 0) ++aside;
    // Exactly one file moved aside: the damaged bytes are kept, and the new store is not taken for
    // damaged in its turn.
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Stored(d, "ScoreSave"), "{\"Count\":0}");
}

TEST(ProgramTest, WindowShowsTheFirstLevelInAScreenshot) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string d = TempDir("window");
    const std::string shot = d + "/shot.png";
    // The dummy audio driver keeps sound devices out of the test. The variable comes before the
    // xvfb wrapper, so the game inherits it through the wrapper.
    Result r = RunFlick("--frames 90 --window 360x640 --screenshot " + shot + " --ads none --data-dir " + d,
                        "SDL_AUDIODRIVER=dummy " + testing_support::InXvfb("800x800x24"));
    ASSERT_EQ(r.status, 0) << r.output;
    int w = 0, h = 0, n = 0;
    // The last argument asks for three bytes a pixel whatever the file holds, which the index
    // arithmetic below depends on; n receives the file's own channel count.
    unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG at " << shot;
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    std::set<int> colours;
    // Packs red, green and blue into one int, so that the set counts distinct colours.
    for (int i = 0; i < w * h; ++i) colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    // Sky at the top, floor at the bottom: a level, not an empty clear colour.
    const unsigned char* top = px + (5 * w + w / 2) * 3;
    // Row 0 is the top of the image. This pixel is in the middle column, five rows from the last,
    // to set against the one near the top.
    const unsigned char* bottom = px + ((h - 5) * w + w / 2) * 3;
    EXPECT_GT(top[2], top[0]) << "sky is blue at the top";
    EXPECT_NE(std::vector<int>(top, top + 3), std::vector<int>(bottom, bottom + 3));
    EXPECT_GT(colours.size(), 200u);
    stbi_image_free(px);
}

// The game in a landscape window and in a tall one: the portrait view in the
// middle with black bars, the level and its start screen inside it.
TEST(ProgramTest, AWindowOfAnotherShapeShowsThePortraitViewBetweenBlackBars) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        int w, h;
        int vx, vy, vw, vh;  // the 9:16 view, worked out by hand
    };
    // At 1280x720 the view is 720 * 9 / 16 = 405 wide, and (1280 - 405) / 2 = 437.5 is cut to 437.
    // At 500x1200 it is 500 * 16 / 9 = 888.9, rounded to 889 high, and (1200 - 889) / 2 = 155.5 is
    // cut to 155.
    for (const Case c : {Case{1280, 720, 437, 0, 405, 720}, Case{500, 1200, 0, 155, 500, 889}}) {
        const std::string d = TempDir("letterbox");
        const std::string shot = d + "/shot.png";
        Result r = RunFlick("--frames 90 --window " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                " --screenshot " + shot + " --ads none --data-dir " + d,
                            "SDL_AUDIODRIVER=dummy " + testing_support::InXvfb("1400x1400x24"));
        ASSERT_EQ(r.status, 0) << r.output;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr) << "no PNG at " << shot;
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Rows from the top in the image; the view's rectangle from the bottom.
        auto inView = [&](int x, int y) {
            // Image row 0 is the window's highest row, h - 1 when counted from the bottom as vy
            // is.
            const int yb = h - 1 - y;
            return x >= c.vx && x < c.vx + c.vw && yb >= c.vy && yb < c.vy + c.vh;
        };
        int barPixels = 0, litBarPixels = 0;
        std::set<int> viewColours;
        // Every third pixel in both directions is sampled, a ninth of the image, which still
        // crosses the bars and the view many times.
        for (int y = 0; y < h; y += 3)
            for (int x = 0; x < w; x += 3) {
                const unsigned char* p = px + (size_t(y) * w + x) * 3;
                if (inView(x, y)) {
                    viewColours.insert(p[0] << 16 | p[1] << 8 | p[2]);
                } else {
                    ++barPixels;
                    // One channel above zero is enough to count the pixel as lit, so even a very
                    // dark tint in a bar fails.
                    litBarPixels += (p[0] | p[1] | p[2]) != 0;
                }
            }
        // Without this check a view that filled the window would pass the black-bar test with no
        // bar pixels looked at.
        EXPECT_GT(barPixels, 0);
        EXPECT_EQ(litBarPixels, 0) << c.w << "x" << c.h << ": the bars are black";
        EXPECT_GT(viewColours.size(), 200u) << "the level is drawn in the view";
        // The sky just inside the view's top edge.
        const unsigned char* top = px + ((size_t(h - c.vy - c.vh) + 4) * w + c.vx + c.vw / 2) * 3;
        // The view's top edge is image row h - vy - vh, for the tall window 1200 - 155 - 889 =
        // 156, and the sample lies four rows below it at 160.
        EXPECT_GT(top[2], top[0]) << "sky at the top of the view";
        stbi_image_free(px);
    }
}

// A missing or malformed file gives a discarded value instead of an exception. contains() is false
// on it, so a caller can check that before it indexes into the document.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(ProgramTest, HeadlessLevelTimeIsTheTruncatedGameSecondsOfEachLevel) {
    std::string d = TempDir("leveltime");
    const std::string report = d + "/r.json";
    Result r = RunFlick("--headless --autoplay --levels 3 --report " + report + " --data-dir " + d);
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json doc = ReadJson(report);
    ASSERT_TRUE(doc.contains("levels")) << doc.dump();
    ASSERT_EQ(doc["levels"].size(), 3u);
    for (const auto& level : doc["levels"]) {
        const double game = level["gameSeconds"].get<double>();
        EXPECT_GT(game, 5.0) << "a level played by the built-in player lasts a while";
        // The fraction is dropped, not rounded: 31.9 game seconds are reported as 31.
        EXPECT_EQ(level["LevelTime"].get<int>(), static_cast<int>(std::trunc(game))) << level.dump();
        // No --fps is given, so this also fixes the headless default at 120 frames a second.
        EXPECT_EQ(level["FPS_avg"].get<int>(), 120) << "the virtual clock's frame rate";
    }
}

TEST(ProgramTest, ASlowHeadlessClockLowersTheQualityAndTheAnalyticsSaySo) {
    struct Case {
        int fps;
        bool low;
    };
    for (const Case c : {Case{25, true}, Case{120, false}}) {
        const std::string d = TempDir(c.low ? "slow" : "fast");
        const std::string report = d + "/r.json";
        Result r = RunFlick("--headless --levels 2 --fps " + std::to_string(c.fps) + " --report " + report +
                            " --data-dir " + d);
        ASSERT_EQ(r.status, 0) << r.output;
        nlohmann::json doc = ReadJson(report);
        ASSERT_EQ(doc["levels"].size(), 2u) << doc.dump();
        for (const auto& level : doc["levels"]) {
            // A missing lowQuality entry reads as 0, the same as full quality. Both levels of the
            // slow run must report 1, so the lowered quality carries over into the second level.
            EXPECT_EQ(level["stats"].value("lowQuality", 0), c.low ? 1 : 0) << c.fps << " " << level.dump();
            // The bound leaves a little room above the clock's 25, yet stays far below the normal
            // 120.
            if (c.low) EXPECT_LE(level["FPS_avg"].get<int>(), 28);
            else EXPECT_EQ(level["FPS_avg"].get<int>(), 120);
        }
        std::ifstream analytics(d + "/analytics.jsonl");
        std::stringstream text;
        text << analytics.rdbuf();
        // Told once, in the level where it was chosen.
        const std::string log = text.str();
        const size_t at = log.find("\"quality_lowered\"");
        // Compares two truths: the event must be there in the slow run and must be absent in the
        // fast one.
        EXPECT_EQ(at != std::string::npos, c.low) << log;
        // The second search starts one character past the first hit, so a repeat in either level
        // would be found.
        if (c.low) EXPECT_EQ(log.find("\"quality_lowered\"", at + 1), std::string::npos);
    }
}

TEST(ProgramTest, DebugOptionIsListedInTheHelp) {
    Result r = RunFlick("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.output.find("--debug"), std::string::npos) << r.output;
}

// A player who comes back three days running, playing two levels a day:
// each run collects that day's gift through its window (and the skins through
// the free-gift skin screen, which hands them to the shop); a fourth day has
// none left. The reward roll after a level is worked through as well.
TEST(ProgramTest, ThreeRunsOnThreeDaysCollectTheThreeDailyGifts) {
    // All four runs share this folder, because each day continues from the gift record the run
    // before it stored.
    std::string d = TempDir("days");
    const char* days[] = {"2026-03-05", "2026-03-06", "2026-03-07", "2026-03-08"};
    const char* records[] = {"{\"rewardIndex\":1,\"LastDay\":5,\"PaidIndex\":-1}",
                             "{\"rewardIndex\":2,\"LastDay\":6,\"PaidIndex\":-1}",
                             "{\"rewardIndex\":3,\"LastDay\":7,\"PaidIndex\":-1}",
                             "{\"rewardIndex\":3,\"LastDay\":7,\"PaidIndex\":-1}"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(days[i]);
        // --today supplies the date, so the result does not depend on the day the test is run.
        Result r = RunFlick(std::string("--headless --levels 2 --log --today ") + days[i] + " --data-dir " + d);
        ASSERT_EQ(r.status, 0) << r.output;
        // rewardIndex grows by one a day and LastDay takes the day of the month. On the fourth day
        // the record stays as the third left it, with LastDay 7 and not 8.
        EXPECT_EQ(Stored(d, "RetentionSave"), records[i]);
        EXPECT_EQ(r.output.find("Daily gift: day") != std::string::npos, i < 3) << r.output;
    }
    const std::string shop = Stored(d, "ShopSave");
    EXPECT_NE(shop.find("\"NewsManBlack\":{\"GetItem\":true"), std::string::npos) << shop;
    EXPECT_NE(shop.find("\"Miki2\":{\"GetItem\":true"), std::string::npos) << shop;
}

} // namespace

namespace {

// The level file's enemies of the scene: all of them, and the animals among them.
std::pair<int, int> LevelEnemies(const std::string& scene) {
    // Reads the shipped level file, so the expected numbers follow the level when its enemies are
    // edited.
    nlohmann::json level = ReadJson(std::string(FLICK_ASSET_DIR) + "/levels/" + scene + ".json");
    int all = 0, animals = 0;
    for (const auto& zone : level["zones"])
        for (const auto& e : zone["enemies"]) {
            ++all;
            // An enemy without a type is a Stickman and so counts in the total but not among the
            // animals.
            const std::string type = e.value("type", "Stickman");
            animals += type == "Chicken" || type == "Sheep";
        }
    return {all, animals};
}

} // namespace

// Plays ten levels with the skin and balances each level's kill counts against the enemies in its
// file. Bonus runs are only checked for having no transformations.
TEST(ProgramTest, TheChickenWizardWornFromTheCommandLineTurnsEveryZoneIntoChickensAndStillWins) {
    std::string d = TempDir("chickens");
    const std::string report = d + "/r.json";
    Result r = RunFlick("--headless --autoplay --levels 10 --skin ChickenWizard --report " + report + " --data-dir " + d);
    ASSERT_EQ(r.status, 0) << r.output;
    nlohmann::json doc = ReadJson(report);
    ASSERT_EQ(doc["levels"].size(), 10u);
    int transformedInAll = 0;
    for (const auto& level : doc["levels"]) {
        const std::string scene = level["LevelName"].get<std::string>();
        const auto& stats = level["stats"];
        EXPECT_TRUE(level["IsComplete"].get<bool>()) << scene;
        EXPECT_EQ(stats["skin"], "ChickenWizard") << scene;
        // Bonus scenes are told by the last letter of their name, as in Level0b.
        const bool bonus = scene.back() == 'b';
        const int transformed = stats.value("transformed", 0);
        if (bonus) {
            EXPECT_EQ(transformed, 0) << scene << ": a speed level silences the wizard";
            continue;
        }
        // Every enemy of the level's file became a chicken, unless it died first.
        const auto [all, animals] = LevelEnemies(scene);
        int otherKills = 0, chickenKills = 0;
        // The conditional picks one of the two counters and += adds to it: deaths under the cause
        // "chicken" go to one, those under other causes to the other.
        for (const auto& [cause, n] : stats["kills"].items()) (cause == "chicken" ? chickenKills : otherKills) += n.get<int>();
        // Each enemy that is not an animal is counted once, as transformed or as killed by another
        // cause. With 12 enemies of which 2 are animals, 8 transformed leave 2 other kills.
        EXPECT_EQ(transformed + otherKills, all - animals) << scene << " " << stats.dump();
        // The file's own chickens and sheep also die under the cause "chicken", so they are added
        // to the transformed ones.
        EXPECT_EQ(chickenKills, transformed + animals) << scene << ": every chicken was killed";
        // Most of them changed: only those the skill's super flick (fired as a
        // zone wakes) or a flying body killed in the first moments did not.
        EXPECT_GE(transformed * 5, (all - animals) * 2) << scene << " " << stats.dump();
        transformedInAll += transformed;
    }
    // A total over the ordinary levels, so that the run as a whole shows the skill at work and not
    // just a few small levels that meet their share.
    EXPECT_GT(transformedInAll, 50);
}

TEST(ProgramTest, AnUnknownSkinIsRefusedWithTheNames) {
    Result r = RunFlick("--headless --frames 10 --skin ChikenWizard");
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("unknown hand skin \"ChikenWizard\""), std::string::npos) << r.output;
    // The misspelt name does not contain this one, so a match can only come from the names the
    // message offers.
    EXPECT_NE(r.output.find("ChickenWizard"), std::string::npos) << r.output;
}
