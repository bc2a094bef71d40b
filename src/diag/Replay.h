#pragma once
// Recordings of a run, and their playback.
//
// The game is deterministic for a seed once three things are fixed: the
// store it starts from, each frame's delta time (and the wall-clock second it
// reads), and the input fed to it in each frame. A recording keeps exactly
// those, with the options that change play, so a run met in the window can be
// played again, headless or watched, and reaches the same results.
//
// The file is plain text, one record a line, written as the game runs and
// flushed at every level end, so a run that crashes still leaves a file that
// plays up to its last level:
//
//   flick-replay 1                   magic and format number
//   version 0.1.0                    the game that recorded it
//   arg --seed                       each option that changes play, one word a line
//   screen 540 960                   the screen's size in pixels
//   windowed 1                       1 when a window (and its interface) was open
//   store 2                          the records the run started from, then one line each:
//   kv ScoreSave 5                     key and value
//   frames
//   f <dt> <wall>                    a frame: real seconds, wall-clock seconds (hex floats)
//   b 0 1 | m <x> <y> | k 23 1 | t abc | u 0 1 <x> <y>
//                                    input fed during that frame: mouse button, mouse move,
//                                    key, typed text, touch (finger, event, position)
//   p 1                              the window paused (1) or resumed (0) the app
//   end 12345                        the run ended normally after this many frames
//
// Numbers that must come back bit for bit are hex floats ("%a"). In words
// (arguments, keys, values, text) every byte outside '!'..'~', and '%'
// itself, is written as %XX, so each record stays on its line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/input/Input.h"

struct ReplayHeader {
    std::string version;
    std::vector<std::string> args;  // options that change play, in command-line order
    int screenWidth = 540;
    int screenHeight = 960;
    bool windowed = false;
    std::vector<std::pair<std::string, std::string>> store;
};

// One thing that happened in a frame, in the order it happened.
struct ReplayPause {
    bool paused = false;
};
using ReplayEntry = std::variant<engine::Input::FedEvent, ReplayPause>;

struct ReplayFrame {
    double dt = 0;
    double wall = 0;
    std::vector<ReplayEntry> entries;
};

// Writes a recording. One at a time: the game records at most one run.
class ReplayRecorder {
public:
    ~ReplayRecorder();
    // Creates the file and writes the header; false with the reason.
    bool Start(const std::string& path, const ReplayHeader& header, std::string* error);
    bool Active() const { return file != nullptr; }
    // Starts the record of a new frame.
    void BeginFrame(double dt, double wall);
    void Add(const engine::Input::FedEvent& e);
    void Add(ReplayPause p);
    // Pushes what is written to the disk (called at each level end).
    void Flush();
    // Writes the end mark and closes the file.
    void Finish();

private:
    std::FILE* file = nullptr;
    uint64_t frames = 0;
};

// Reads a recording back, frame by frame.
class ReplayReader {
public:
    ~ReplayReader();
    // Opens the file and reads its header. False with a one-line reason when
    // it is not a recording, is damaged before its first frame, or was made by
    // another version of the game than `expectedVersion`.
    bool Open(const std::string& path, const std::string& expectedVersion, std::string* error);
    const ReplayHeader& Header() const { return header; }
    // The next frame; false when there is none. A frame is complete once the
    // next one (or the end mark) has been read, so a cut-off tail is dropped.
    bool Next(ReplayFrame& frame);
    // After Next returned false: true when the file ended without its end
    // mark (a crash, or a damaged line, which Problem() names).
    bool Truncated() const { return !ended; }
    const std::string& Problem() const { return problem; }
    uint64_t FramesRead() const { return framesRead; }

private:
    // Reads one line (without its newline); false at the end of the file or
    // on a line cut off without its newline.
    bool ReadLine(std::string& line);
    // Parses a frame's line; false when it is not one.
    bool ParseEntry(const std::string& line, ReplayFrame& frame);
    std::FILE* file = nullptr;
    ReplayHeader header;
    bool ended = false;
    bool haveFrame = false;
    ReplayFrame pending;
    uint64_t framesRead = 0;
    uint64_t lineNumber = 0;
    std::string problem;
};
