// Recordings: what the recorder writes, the reader gives back bit for bit;
// a file cut off anywhere plays up to its last whole frame; files that are
// not recordings of this version are refused with a reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "diag/Replay.h"

using engine::Input;
using Kind = engine::Input::FedEvent::Kind;

namespace {

// The process id keeps test programs running side by side apart, and the tag does so for the tests
// within one program. Nothing is created here; the tests remove their files themselves.
std::string TempFile(const char* tag) {
    return (std::filesystem::temp_directory_path() /
            (std::string("flick-replay-") + tag + "-" + std::to_string(getpid()) + ".rec"))
        .string();
}

// A kind that has no use for a code, an action, a position or a text is given zeros or the empty
// default.
Input::FedEvent Event(Kind kind, int code, int action, float x, float y, std::string text = {}) {
    Input::FedEvent e;
    e.kind = kind;
    e.code = code;
    e.action = action;
    e.position = engine::Vec2(x, y);
    e.text = std::move(text);
    return e;
}

// The refusal test edits the written file by searching for this screen size and the count of four
// store entries, so a change here must be made there too. The version must equal the one the tests
// pass to Open().
ReplayHeader SampleHeader() {
    ReplayHeader h;
    h.version = "1.2.3";
    h.args = {"--seed", "42", "--ads", "instant", "--autoplay"};
    h.screenWidth = 1080;
    h.screenHeight = 1920;
    h.windowed = true;
    // Values as the save codec writes them: quotes, spaces, a newline, a percent, an empty one.
    h.store = {{"ScoreSave", "1250"}, {"Shop Save", "{\"a\": \"x y\"}\n"}, {"odd%key", ""}, {"u", "\xc3\xa9\t"}};
    return h;
}

// Frames with every kind of entry, deltas that are not round numbers.
std::vector<ReplayFrame> SampleFrames() {
    std::vector<ReplayFrame> frames;
    for (int i = 0; i < 6; ++i) {
        ReplayFrame f;
        // Neither time is short in decimal, so a writer that rounds would be caught. Near 1.7e9
        // neighbouring doubles lie about 2.4e-7 apart, which takes some 17 significant digits to
        // bring back exactly.
        f.dt = 1.0 / 117.3 + i * 1e-7;
        f.wall = 1.7e9 + i * 0.0083333;
        frames.push_back(f);
    }
    // Frames 0 and 5 stay without entries, so empty frames are covered at both ends. The button
    // press here is the first in the file, which the damaged-line test relies on.
    frames[1].entries = {Event(Kind::MouseMove, 0, 0, 270.25f, 480.1f), Event(Kind::MouseButton, 0, 1, 0, 0)};
    frames[2].entries = {Event(Kind::Key, 23, 1, 0, 0), Event(Kind::Text, 0, 0, 0, 0, "a b%\n")};
    // The pause begins after the touch in this frame and ends before the button release in the
    // next, so the order of entries within a frame matters.
    frames[3].entries = {Event(Kind::Touch, 1, 2, 10.5f, 1900.75f), ReplayPause{true}};
    frames[4].entries = {ReplayPause{false}, Event(Kind::MouseButton, 0, 0, 0, 0)};
    return frames;
}

// The ASSERT needs a void function and leaves just this helper when it fails; the calling test
// goes on.
void Write(const std::string& path, const ReplayHeader& h, const std::vector<ReplayFrame>& frames, bool finish) {
    ReplayRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Start(path, h, &error)) << error;
    for (const ReplayFrame& f : frames) {
        // Add() is not told a frame, so BeginFrame() has to come before the entries that belong to
        // it.
        rec.BeginFrame(f.dt, f.wall);
        for (const ReplayEntry& e : f.entries) std::visit([&rec](const auto& v) { rec.Add(v); }, e);
    }
    if (finish) rec.Finish();
}

bool SameEntry(const ReplayEntry& a, const ReplayEntry& b) {
    // The two must hold the same alternative before std::get is used on the second, which would
    // throw otherwise.
    if (a.index() != b.index()) return false;
    if (const auto* p = std::get_if<ReplayPause>(&a)) return p->paused == std::get<ReplayPause>(b).paused;
    const auto& x = std::get<Input::FedEvent>(a);
    const auto& y = std::get<Input::FedEvent>(b);
    return x.kind == y.kind && x.code == y.code && x.action == y.action && x.position == y.position &&
           x.text == y.text;
}

// Reads until Next() returns false; whatever is in f at that point is not kept. The tests ask
// Truncated() and Problem() after this call, when the reader has met the end.
std::vector<ReplayFrame> ReadAll(ReplayReader& r) {
    std::vector<ReplayFrame> out;
    ReplayFrame f;
    while (r.Next(f)) out.push_back(f);
    return out;
}

TEST(ReplayTest, WhatIsRecordedComesBackExactly) {
    const std::string path = TempFile("roundtrip");
    const ReplayHeader h = SampleHeader();
    const auto frames = SampleFrames();
    Write(path, h, frames, true);

    ReplayReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, "1.2.3", &error)) << error;
    EXPECT_EQ(r.Header().args, h.args);
    EXPECT_EQ(r.Header().screenWidth, 1080);
    EXPECT_EQ(r.Header().screenHeight, 1920);
    EXPECT_TRUE(r.Header().windowed);
    EXPECT_EQ(r.Header().store, h.store);
    const auto back = ReadAll(r);
    // Equal sizes are asserted first because the loop indexes both lists.
    ASSERT_EQ(back.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(back[i].dt, frames[i].dt) << i;  // bit for bit
        EXPECT_EQ(back[i].wall, frames[i].wall) << i;
        ASSERT_EQ(back[i].entries.size(), frames[i].entries.size()) << i;
        for (size_t j = 0; j < frames[i].entries.size(); ++j)
            EXPECT_TRUE(SameEntry(back[i].entries[j], frames[i].entries[j])) << i << "/" << j;
    }
    EXPECT_FALSE(r.Truncated());
    std::remove(path.c_str());
}

// A crash can stop the file anywhere: every cut point gives a prefix of the
// whole frames, and never an invented one.
TEST(ReplayTest, AFileCutAnywherePlaysUpToItsLastWholeFrame) {
    const std::string path = TempFile("whole");
    const auto frames = SampleFrames();
    Write(path, SampleHeader(), frames, true);
    // Binary mode keeps string offsets equal to file offsets, which the cut points depend on.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 7 is the length of "frames\n", so headerEnd is the shortest length with a whole header.
    // If that line began at 200, a cut at 206 would lack the newline and be refused, while 207
    // would open with no frames.
    const size_t headerEnd = bytes.find("frames\n") + 7;
    const std::string cut = TempFile("cut");
    size_t lastCount = 0;
    // The loop stops one byte short of the whole file, so even a file missing just its last byte
    // must report itself as cut off.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the reader opens it.
        std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes.substr(0, n);
        ReplayReader r;
        std::string error;
        if (n < headerEnd) {
            EXPECT_FALSE(r.Open(cut, "1.2.3", &error)) << n;
            continue;
        }
        ASSERT_TRUE(r.Open(cut, "1.2.3", &error)) << n << ": " << error;
        const auto back = ReadAll(r);
        ASSERT_LE(back.size(), frames.size());
        EXPECT_GE(back.size(), lastCount) << "a longer file never gives fewer frames";
        lastCount = back.size();
        for (size_t i = 0; i < back.size(); ++i) {
            EXPECT_EQ(back[i].dt, frames[i].dt);
            // A cut after the first of frame 1's two entries would show here as one entry instead
            // of two; such a frame must be held back.
            EXPECT_EQ(back[i].entries.size(), frames[i].entries.size()) << "frame " << i << " at cut " << n;
        }
        EXPECT_TRUE(r.Truncated()) << n;
        EXPECT_NE(r.Problem().find("cut off"), std::string::npos) << r.Problem();
    }
    // Six frames were written, so the longest cut gives five.
    EXPECT_EQ(lastCount, frames.size() - 1) << "without the end mark the last frame may be incomplete";
    std::remove(path.c_str());
    std::remove(cut.c_str());
}

TEST(ReplayTest, FilesThatCannotBeReplayedAreRefusedWithAReason) {
    const std::string path = TempFile("bad");
    Write(path, SampleHeader(), SampleFrames(), true);
    std::ifstream in(path, std::ios::binary);
    // The good bytes are kept in memory because the cases below overwrite the same path.
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Here version is what the reader claims to be, not what the file says, and reason is a part
    // of the expected message.
    struct Case {
        const char* what;
        std::string text;
        std::string version;
        const char* reason;
    };
    // Changes the first match in a copy. If the text is not found, replace() throws, so a change
    // of format fails the test instead of leaving the file undamaged.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const Case cases[] = {
        {"another version", good, "1.2.4", "recorded by flick 1.2.3; this is flick 1.2.4"},
        {"not a recording", "{\"levels\": []}\n", "1.2.3", "not a recording"},
        {"empty file", "", "1.2.3", "not a recording"},
        {"a header line damaged", replaced("screen 1080 1920", "screen 1080 wide"), "1.2.3", "damaged at line"},
        {"a store count that does not match", replaced("store 4", "store 5"), "1.2.3", "incomplete"},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        ReplayReader r;
        std::string error;
        EXPECT_FALSE(r.Open(path, c.version, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
    // A damaged frame line: the frames before it play, and the reason names the line.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << replaced("b 0 1", "b zero 1");
    ReplayReader r;
    std::string error;
    ASSERT_TRUE(r.Open(path, "1.2.3", &error)) << error;
    // The damaged line is the button press in frame 1. That frame is dropped whole, with its mouse
    // move, and frame 0 remains.
    EXPECT_EQ(ReadAll(r).size(), 1u);
    // Damage and a cut both count as truncated; the text of Problem() tells them apart.
    EXPECT_TRUE(r.Truncated());
    EXPECT_NE(r.Problem().find("damaged at line"), std::string::npos) << r.Problem();
    std::remove(path.c_str());
}

// The parent folder does not exist, so the file cannot be created. A failed Start() must leave the
// recorder inactive and name the path in the error.
TEST(ReplayTest, AnUnwritablePathIsAnErrorNotARecording) {
    ReplayRecorder rec;
    std::string error;
    EXPECT_FALSE(rec.Start("/nonexistent-folder/x.rec", SampleHeader(), &error));
    EXPECT_FALSE(rec.Active());
    EXPECT_NE(error.find("/nonexistent-folder/x.rec"), std::string::npos) << error;
}

} // namespace
