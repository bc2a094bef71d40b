#pragma once
// What a run did, for --report: each finished level's result with the wall
// and game seconds it took, and statistics of the frames' work time (without
// the wait for the next frame).
#include <string>
#include <vector>

#include "flow/LevelResult.h"

class RunReport {
public:
    // Starts listening to the level events.
    static void Begin();
    // The main loop tells how long one frame's work took.
    static void AddFrame(double workMilliseconds);
    static int LevelsFinished() { return static_cast<int>(levels.size()); }
    // Writes the JSON document; false (and a message on stderr) when the file cannot be written.
    static bool Write(const std::string& path);
    static std::string ToJson();

    struct FrameStats {
        size_t count = 0;
        double median = 0, p99 = 0, max = 0;
    };
    static FrameStats Frames();
    static void ResetForTests();

private:
    struct Level {
        LevelResult result;
        double wallSeconds = 0;
        double gameSeconds = 0;
    };
    static inline std::vector<Level> levels;
    static inline std::vector<float> frameMs;
    static inline double startWall = 0;
    static inline double startGame = 0;
};

// Until the built-in player exists, a --levels run ends each level with the
// debug finish, a moment after it starts (as the next-level control does).
class ScriptedFinish {
public:
    static void Begin(float afterSeconds);
};
