// Recording a run and replaying it through the game itself: the replay
// reaches the same levels, the same play record and the same stored progress.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/SqlitePrefsStore.h"
#include "support/TempDir.h"
#include "support/Window.h"

namespace {

namespace fs = std::filesystem;

using Result = testing_support::RunResult;

// The env text stands before the binary, so it can hold variable assignments or a wrapper command
// that then runs the game. The parts are joined as they are, with no quoting added, so callers
// must pass text already fit for a command line.
Result RunFlick(const std::string& args, const std::string& env = "") {
    return testing_support::RunCommand(env + " " + FLICK_BINARY + std::string(" ") + args);
}

// GoogleTest builds a new fixture for each test, so files left by one test are not seen by the
// next. By convention "a" is the recorded run and "b" its replay; they need separate data folders,
// because a replay refuses one that already holds progress.
class ReplayRun : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (temp.path() / name).string(); }

    // The report's levels without the wall-clock seconds, which no replay can repeat.
    static nlohmann::json Levels(const std::string& report) {
        // With exceptions off, a missing or malformed report ends as null, whose size is 0.
        // Callers therefore check the size before they compare, or two unreadable reports would
        // count as equal.
        std::ifstream in(report);
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        if (doc.is_discarded()) return nullptr;
        // Wall-clock time, and what a window drew (a headless replay draws nothing), differ by nature.
        for (auto& l : doc["levels"]) l.erase("wallSeconds"), l.erase("render");
        return doc["levels"];
    }
    static std::vector<std::pair<std::string, std::string>> Store(const std::string& dir) {
        // A store that does not open reads as an empty list, so a test that depends on entries
        // being there has to assert it.
        auto store = engine::SqlitePrefsStore::Open(dir);
        return store ? store->Entries() : std::vector<std::pair<std::string, std::string>>{};
    }
    static size_t FrameCount(const std::string& report) {
        // This parse throws on a bad report, which fails the test, where Levels() returns null.
        std::ifstream in(report);
        return nlohmann::json::parse(in)["frames"]["count"].get<size_t>();
    }

    testutil::TempDir temp;
};

TEST_F(ReplayRun, AHeadlessRunReplaysToTheSameLevelsStatsAndStore) {
    // The seed, level count and advertisement mode are given here and not to the replay, which has
    // to take them from the recording.
    Result a = RunFlick("--headless --autoplay --ads instant --levels 3 --seed 2 --data-dir " + Path("a") +
                        " --record " + Path("r.rec") + " --report " + Path("a.json"));
    ASSERT_EQ(a.status, 0) << a.output;
    Result b = RunFlick("--replay " + Path("r.rec") + " --data-dir " + Path("b") + " --report " + Path("b.json"));
    ASSERT_EQ(b.status, 0) << b.output;
    const auto original = Levels(Path("a.json"));
    ASSERT_EQ(original.size(), 3u);
    EXPECT_EQ(Levels(Path("b.json")), original);
    EXPECT_EQ(FrameCount(Path("b.json")), FrameCount(Path("a.json")));
    EXPECT_EQ(Store(Path("b")), Store(Path("a")));
}

// A replay starts from the store the recording started from, not an empty one.
TEST_F(ReplayRun, TheReplayStartsFromTheRecordedStore) {
    // This unrecorded run fills folder "a" with two levels of progress. The recording then starts
    // in that same folder, while the replay gets the fresh folder "b".
    ASSERT_EQ(RunFlick("--headless --autoplay --levels 2 --data-dir " + Path("a")).status, 0);
    Result a = RunFlick("--headless --autoplay --levels 1 --data-dir " + Path("a") + " --record " + Path("r.rec") +
                        " --report " + Path("a.json"));
    ASSERT_EQ(a.status, 0) << a.output;
    Result b = RunFlick("--replay " + Path("r.rec") + " --data-dir " + Path("b") + " --report " + Path("b.json"));
    ASSERT_EQ(b.status, 0) << b.output;
    const auto levels = Levels(Path("b.json"));
    ASSERT_EQ(levels.size(), 1u);
    // Levels count from 0: the first run played 0 and 1, so the recorded one is 2. A replay that
    // began with an empty store would report 0 here.
    EXPECT_EQ(levels[0]["Level"], 2) << "the third level, as in the recorded run";
    EXPECT_EQ(levels, Levels(Path("a.json")));
    EXPECT_EQ(Store(Path("b")), Store(Path("a")));
}

// The window's frames come from the real clock, so no two windowed runs are
// alike: only the recording can repeat one.
TEST_F(ReplayRun, AWindowedRunReplaysHeadlessToTheSameResults) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    // The virtual display wraps this run alone; the replay below is started without one, and its
    // command does not ask for headless mode.
    Result a = RunFlick("--autoplay --levels 1 --window 360x640 --data-dir " + Path("a") + " --record " +
                            Path("r.rec") + " --report " + Path("a.json"),
                        "SDL_AUDIODRIVER=dummy " + testing_support::InXvfb("800x800x24"));
    ASSERT_EQ(a.status, 0) << a.output;
    Result b = RunFlick("--replay " + Path("r.rec") + " --data-dir " + Path("b") + " --report " + Path("b.json"));
    ASSERT_EQ(b.status, 0) << b.output;
    const auto original = Levels(Path("a.json"));
    ASSERT_EQ(original.size(), 1u);
    EXPECT_EQ(Levels(Path("b.json")), original);
    EXPECT_EQ(FrameCount(Path("b.json")), FrameCount(Path("a.json")));
    EXPECT_EQ(Store(Path("b")), Store(Path("a")));
}

TEST_F(ReplayRun, ACutOffRecordingPlaysUpToItsEndAndSaysSo) {
    ASSERT_EQ(RunFlick("--headless --autoplay --levels 3 --data-dir " + Path("a") + " --record " + Path("r.rec") +
                       " --report " + Path("a.json"))
                  .status,
              0);
    const auto size = fs::file_size(Path("r.rec"));
    // Multiplying before dividing keeps the rounding loss under one byte: 1009 bytes give 605,
    // where dividing first would give 600. The cut may fall in the middle of a line.
    fs::resize_file(Path("r.rec"), size * 6 / 10);
    Result b = RunFlick("--replay " + Path("r.rec") + " --data-dir " + Path("b") + " --report " + Path("b.json"));
    // A cut recording is still a success for the exit status; the message in the output is what
    // tells the user.
    ASSERT_EQ(b.status, 0) << b.output;
    EXPECT_NE(b.output.find("cut off after frame"), std::string::npos) << b.output;
    const auto original = Levels(Path("a.json"));
    const auto replayed = Levels(Path("b.json"));
    ASSERT_GE(replayed.size(), 1u) << "60% of three levels holds at least the first";
    // Fewer levels than the original proves that the cut took effect, and it keeps the index into
    // original in range below.
    ASSERT_LT(replayed.size(), original.size());
    // The arrays differ in length, so they are compared level by level over the replayed part.
    for (size_t i = 0; i < replayed.size(); ++i) EXPECT_EQ(replayed[i], original[i]) << i;
}

TEST_F(ReplayRun, RecordingsThatCannotBeReplayedAreRefused) {
    ASSERT_EQ(RunFlick("--headless --frames 30 --data-dir " + Path("a") + " --record " + Path("r.rec")).status, 0);
    std::ifstream in(Path("r.rec"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The replaced span runs from "version " up to its newline, which stays. The other lines are
    // untouched, so the version is the one thing that can get this copy refused.
    const size_t v = text.find("version ");
    text.replace(v, text.find('\n', v) - v, "version 0.0.1-old");
    std::ofstream(Path("old.rec")) << text;
    Result old = RunFlick("--replay " + Path("old.rec"));
    EXPECT_EQ(old.status, 1) << old.output;
    EXPECT_NE(old.output.find("recorded by flick 0.0.1-old"), std::string::npos) << old.output;

    Result missing = RunFlick("--replay " + Path("none.rec"));
    EXPECT_EQ(missing.status, 1) << missing.output;

    // A folder that already holds progress is never overwritten by a replay.
    const auto before = Store(Path("a"));
    // Without stored entries the folder would not count as holding progress, and the comparison at
    // the end would prove nothing.
    ASSERT_FALSE(before.empty());
    Result busy = RunFlick("--replay " + Path("r.rec") + " --data-dir " + Path("a"));
    EXPECT_EQ(busy.status, 1) << busy.output;
    EXPECT_NE(busy.output.find("already holds saved progress"), std::string::npos) << busy.output;
    EXPECT_EQ(Store(Path("a")), before);

    // Options that do not go together exit with 2: watching without a replay, or replaying and
    // recording at once. A recording or folder that is refused exits with 1, as above.
    EXPECT_EQ(RunFlick("--headless --frames 5 --watch").status, 2);
    EXPECT_EQ(RunFlick("--replay " + Path("r.rec") + " --record " + Path("x.rec")).status, 2);
}

} // namespace
