// The flick binary started the way a careless or hostile user would: broken
// level files, two copies on one data folder, a store that cannot be written,
// a damaged level counter, and command lines out of range. Each case must end
// with a clear line and the right exit status, and never cost stored progress.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;

namespace {

struct Result {
    int status = -1;
    std::string output;  // standard error and standard output together
};

// Runs a shell command line; output is standard error and standard output together.
Result RunShell(const std::string& cmd) {
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Runs the game with arguments; env is put in front of the command (variables, wrappers).
// Every run is bounded: a game that hangs is killed (status 137).
Result RunFlick(const std::string& args, const std::string& env = "") {
    return RunShell("(" + env + " timeout -s KILL 120 " + FLICK_BINARY + " " + args + ") 2>&1");
}

// A fresh folder for one case, removed at the end.
struct Folder {
    explicit Folder(const std::string& tag) {
        static int counter = 0;
        path = fs::temp_directory_path() /
               ("flick-hostile-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(path);
        fs::create_directories(path);
        chmod(path.c_str(), 0777);
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::all, ec);
        for (auto& e : fs::recursive_directory_iterator(path, ec)) fs::permissions(e.path(), fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    std::string str() const { return path.string(); }
    fs::path path;
};

void Store(const fs::path& dir, std::initializer_list<std::pair<const char*, const char*>> values) {
    auto store = engine::SqlitePrefsStore::Open(dir);
    ASSERT_NE(store, nullptr);
    for (const auto& [k, v] : values) store->Set(k, v);
}

std::string Stored(const fs::path& dir, const std::string& key) {
    auto store = engine::SqlitePrefsStore::Open(dir);
    return store ? store->Get(key) : "<no store>";
}

int Lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// ---------------------------------------------------------------- broken level files

// The shipped Level3 with one value replaced, or other text altogether.
std::string Level3With(const std::string& from, const std::string& to) {
    std::string text = ReadText(fs::path(FLICK_ASSET_DIR) / "levels" / "Level3.json");
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(HostileInputTest, ABrokenOrMissingLevelEndsTheRunAndKeepsProgress) {
    struct Case {
        const char* name;
        std::function<std::string()> level;  // the text of Level3.json; none for a missing file
        const char* message;
    };
    const Case cases[] = {
        {"Missing", nullptr, "flick: Level3.json: missing"},
        {"NumberBeyondDouble", [] { return Level3With("\"rig\": {\"position\": [", "\"rig\": {\"position\": [1e400, "); },
         "flick: Level3.json: rig.position[0]: number overflow parsing '1e400'"},
        {"NumberBeyondFloat", [] { return Level3With("\"type\": \"Stickman\"", "\"type\": \"Stickman\", \"delay\": 1e39"); },
         "].delay: number out of range (1e+39)"},
        {"HealthBeyondInt", [] { return Level3With("\"type\": \"Stickman\"", "\"type\": \"Stickman\", \"health\": 4294967297"); },
         "health: whole number out of range (4294967297)"},
        {"Oversized", [] { return Level3With("{", "{\"notes\": \"" + std::string(5 << 20, 'x') + "\", "); },
         "flick: Level3.json: top level: the file has"},
        {"NotJson", [] { return std::string("{\"name\": \"Level3\", "); }, "flick: Level3.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder assets("assets"), data("data");
        fs::create_directories(assets.path / "levels");
        if (c.level) std::ofstream(assets.path / "levels" / "Level3.json", std::ios::binary) << c.level();
        Store(data.path, {{"LevelsManagerSave", "3"}, {"ScoreSave", "{\"Count\":120}"}});

        Result r = RunFlick("--headless --autoplay --levels 2 --data-dir " + data.str(), "FLICK_ASSETS=" + assets.str());
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(Lines(r.output, "flick: "), 1) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_EQ(Stored(data.path, "LevelsManagerSave"), "3") << "the counter is kept";
        EXPECT_EQ(Stored(data.path, "ScoreSave"), "{\"Count\":120}") << "the balance is kept";
    }
}

// ---------------------------------------------------------------- two copies on one folder

TEST(HostileInputTest, ASecondCopyOnTheSameDataFolderTakesNoPart) {
    Folder data("lock");
    // The first copy: a long run in the background.
    const pid_t first = fork();
    if (first == 0) {
        const std::string dir = data.str();
        execl(FLICK_BINARY, FLICK_BINARY, "--headless", "--frames", "100000000", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    ASSERT_GT(first, 0);
    // Wait until it holds the folder (its store exists once it has started).
    for (int i = 0; i < 200 && !fs::exists(data.path / "prefs.sqlite3"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    Result second = RunFlick("--headless --frames 30 --data-dir " + data.str());
    EXPECT_EQ(second.status, 1) << second.output;
    EXPECT_NE(second.output.find("is in use by another running game"), std::string::npos) << second.output;
    EXPECT_EQ(Lines(second.output, "flick: "), 1) << second.output;

    // Killed outright, the first copy leaves no stale lock behind.
    kill(first, SIGKILL);
    int status = 0;
    waitpid(first, &status, 0);
    Result third = RunFlick("--headless --frames 30 --data-dir " + data.str());
    EXPECT_EQ(third.status, 0) << third.output;
}

// ---------------------------------------------------------------- save failures speak

// Runs as "nobody" when we are root, so that file permissions hold.
std::string AsPlayer() { return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : ""; }
void GiveToPlayer(const fs::path& p) {
    if (geteuid() == 0 && chown(p.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown " << p;
}

TEST(HostileInputTest, EachSaveFailureSaysSoOnceAndTheGameGoesOn) {
    struct Case {
        const char* name;
        std::function<std::string(Folder&)> prepare;  // returns the --data-dir to use
        const char* why;                               // part of the one line
        const char* limit;                             // shell limits set before the run
        bool keeps;                                    // the stored counter (2) is untouched
    };
    auto withProgress = [](Folder& f) {
        Store(f.path, {{"LevelsManagerSave", "2"}});
        GiveToPlayer(f.path);
        GiveToPlayer(f.path / "prefs.sqlite3");
    };
    const Case cases[] = {
        {"ReadOnlyFolder",
         [&](Folder& f) {
             withProgress(f);
             chmod(f.path.c_str(), 0555);
             return f.str();
         },
         "cannot be opened", "", true},
        {"PathIsAFile",
         [](Folder& f) {
             std::ofstream(f.path / "file") << "x";
             return (f.path / "file").string();
         },
         "is not a folder", "", false},
        {"ReadOnlyStore",
         [&](Folder& f) {
             withProgress(f);
             chmod((f.path / "prefs.sqlite3").c_str(), 0444);
             return f.str();
         },
         "is read-only", "", true},
        {"ForeignStore",
         [&](Folder& f) {
             Store(f.path, {{"LevelsManagerSave", "2"}});
             GiveToPlayer(f.path);
             chmod((f.path / "prefs.sqlite3").c_str(), geteuid() == 0 ? 0600 : 0000);
             return f.str();
         },
         "Permission denied", "", true},
        {"FullDisk",
         [&](Folder& f) {
             withProgress(f);
             return f.str();
         },
         "disk I/O error", "ulimit -f 40;", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f("save");
        const std::string dir = c.prepare(f);
        Result r = RunShell("bash -c '" + std::string(c.limit) + " exec timeout -s KILL 120 " + AsPlayer() + " " +
                            FLICK_BINARY + " --headless --autoplay --levels 4 --data-dir " + dir + "' 2>&1");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(Lines(r.output, "flick: progress cannot be saved: "), 1) << r.output;
        EXPECT_EQ(Lines(r.output, "flick: "), 1) << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
        chmod(f.path.c_str(), 0777);
        if (c.keeps) {
            chmod((f.path / "prefs.sqlite3").c_str(), 0644);
            EXPECT_EQ(Stored(f.path, "LevelsManagerSave"), "2") << "the store is left as it was";
        }
        std::error_code ec;
        for (auto& e : fs::directory_iterator(f.path, ec))
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << "moved aside: " << e.path();
    }
}

TEST(HostileInputTest, ALockedDatabaseIsReportedAndPlayGoesOn) {
    Folder data("locked");
    Store(data.path, {{"LevelsManagerSave", "0"}});
    // Another program holds the database for the whole run.
    const std::string holder = "python3 -c \"import sqlite3,time,sys; c=sqlite3.connect(sys.argv[1],isolation_level=None); "
                               "c.execute('BEGIN EXCLUSIVE'); print('held',flush=True); time.sleep(60)\" " +
                               (data.path / "prefs.sqlite3").string();
    FILE* h = popen(holder.c_str(), "r");
    ASSERT_NE(h, nullptr);
    char line[16] = {};
    if (!fgets(line, sizeof line, h) || std::string(line).rfind("held", 0) != 0) GTEST_SKIP() << "no python3 sqlite3";
    Result r = RunFlick("--headless --autoplay --levels 3 --data-dir " + data.str());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Lines(r.output, "flick: progress cannot be saved: "), 1) << r.output;
    EXPECT_NE(r.output.find("database is locked"), std::string::npos) << r.output;
    std::system(("pkill -f -n 'BEGIN EXCLUSIVE.*" + data.str() + "' >/dev/null 2>&1").c_str());
    pclose(h);
}

// ---------------------------------------------------------------- a damaged level counter

TEST(HostileInputTest, ACounterAtTheIntLimitPlaysTheHighestLevel) {
    Folder data("counter");
    Store(data.path, {{"LevelsManagerSave", "2147483647"}});
    const fs::path report = data.path / "r.json";
    Result r = RunFlick("--headless --autoplay --levels 1 --data-dir " + data.str() + " --report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string json = ReadText(report);
    EXPECT_NE(json.find("\"LevelNameIndex\": \"1000000\""), std::string::npos) << json.substr(0, 600);
    // Won or lost, the counter stays at the top: never wrapped, never reset to the first level.
    EXPECT_EQ(Stored(data.path, "LevelsManagerSave"), "999999");
    Result again = RunFlick("--headless --frames 30 --data-dir " + data.str());
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(Stored(data.path, "LevelsManagerSave"), "999999") << "the next start keeps it";
}

// ---------------------------------------------------------------- the command line

TEST(HostileInputTest, CommandLinesOutOfRangeAreRefused) {
    Folder dir("cli");
    std::ofstream(dir.path / "file") << "x";
    const std::string unwritable = (dir.path / "no" / "such" / "folder" / "out").string();
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--headless --frames 1 --seed 18446744073709551616", 2, "--seed"},
        {"--headless --frames 1 --seed 99999999999999999999999", 2, "--seed"},
        {"--headless --frames 1 --seed -5", 2, "--seed"},
        {"--headless --frames 1 --seed 1e5", 2, "--seed"},
        {"--headless --frames 1 --data-dir ''", 2, "--data-dir"},
        {"--headless --levels 1 --autoplay --report " + unwritable, 2, "--report"},
        {"--headless --levels 1 --autoplay --report " + dir.str(), 2, "--report"},
        {"--frames 5 --screenshot " + unwritable, 2, "--screenshot"},
    };
    for (const Case& c : cases) {
        Result r = RunFlick(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
    // The largest seed is a seed like any other.
    Result top = RunFlick("--headless --frames 1 --seed 18446744073709551615 --data-dir " + (dir.path / "d").string());
    EXPECT_EQ(top.status, 0) << top.output;
}

// ---------------------------------------------------------------- signals

TEST(HostileInputTest, SighupSavesLikeSigterm) {
    Folder data("hup");
    const pid_t pid = fork();
    if (pid == 0) {
        // On the start screen nothing is saved until the app goes away.
        const std::string dir = data.str();
        execl(FLICK_BINARY, FLICK_BINARY, "--headless", "--frames", "100000000", "--data-dir", dir.c_str(), nullptr);
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGHUP);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Stored(data.path, "LevelsManagerSave"), "0") << "the save event ran";
}

TEST(HostileInputTest, AClosedOutputPipeDoesNotEndTheGame) {
    Folder data("pipe");
    // The log goes into a pipe whose reader is gone after the first byte.
    const std::string cmd = std::string("bash -c '") + FLICK_BINARY + " --headless --frames 3000 --log --data-dir " +
                            data.str() + " 2>&1 | head -c 1 >/dev/null; echo status ${PIPESTATUS[0]}'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char out[64] = {};
    ASSERT_NE(fgets(out, sizeof out, p), nullptr);
    pclose(p);
    EXPECT_EQ(std::string(out), "status 0\n");
    EXPECT_EQ(Stored(data.path, "LevelsManagerSave"), "0") << "it ran to the end and saved";
}

} // namespace
