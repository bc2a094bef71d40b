#pragma once
// What a run did, for --report: each finished level's result with the wall
// and game seconds it took, statistics of the frames' time (the frame's work,
// and in a window its present; not the wait for the next frame), what the
// busiest frames drew, the start-up time and the memory used.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/LevelResult.h"
#include "platform/core/ResetRegistry.h"

class RunReport {
public:
    // Starts listening to the level events.
    static void Begin();
    // The main loop tells how long one frame's work took. Kept as a histogram
    // of fixed size (1 % wide bins), so a run of any length costs the same
    // memory; the median and 99th percentile are read to within 1 %.
    static void AddFrame(double workMilliseconds, double cpuMilliseconds = -1);
    // In a window, the main loop also tells what each frame drew; every level
    // reports the most draw calls and triangles of a frame from its start to
    // its result.
    static void AddRenderFrame(int drawCalls, int triangles);
    // Seconds from the start of the process to the first frame of the start
    // screen that reached the window (windowed runs).
    static void SetStartupSeconds(double seconds);
    static int LevelsFinished() { return static_cast<int>(levels.size()); }
    // Finished levels whose end screen has been left (the next level is being
    // prepared): by then the end screen has credited the level's money.
    static int LevelsSettled() { return settled; }
    // Writes the JSON document; false (and a message on stderr) when the file cannot be written.
    static bool Write(const std::string& path);
    static std::string ToJson();

    struct FrameStats {
        size_t count = 0;
        double median = 0, p99 = 0, max = 0;
    };
    static FrameStats Frames();
    // The same frames in processor time of the game's thread (count 0 when
    // none was given): on a machine shared with other work the wall time also
    // holds the waits for a processor, this only the frame's own work.
    static FrameStats CpuFrames();
    static void ResetForTests();

private:
    struct Level {
        LevelResult result;
        double wallSeconds = 0;
        double gameSeconds = 0;
        size_t statsIndex = 0; // the level's record in PlayStats::History()
        int maxDrawCalls = -1, maxTriangles = -1;  // -1: nothing drawn (headless)
        double rssMB = 0;                          // resident memory at the level's end
    };
    static inline int levelMaxDrawCalls = 0, levelMaxTriangles = 0;  // since the level started
    static inline bool rendered = false;                              // a frame was drawn (a window)
    static inline double startupSeconds = -1;
    static inline std::vector<Level> levels;
    // Frame times in logarithmic bins: bin i holds frames of
    // kFirstBinMs * kBinGrowth^i ms up to the next bin.
    struct FrameHistogram {
        static constexpr double kFirstBinMs = 0.001;
        static constexpr double kBinGrowth = 1.01;
        static constexpr size_t kBins = 1700;  // up to about 20 s
        std::vector<uint32_t> bins;
        size_t count = 0;
        double max = 0;
        void Add(double ms);
        FrameStats Stats() const;
    };
    static FrameHistogram wallFrames, cpuFrames;  // defined in RunReport.cpp
    static inline double startWall = 0;
    static inline double startGame = 0;
    static inline int settled = 0;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool runReportReset = engine::ResetRegistry::Add(&RunReport::ResetForTests);

// Until the built-in player exists, a --levels run plays itself with the
// debug controls: every zone is cleared a moment after it wakes (as the
// flick's idle timer does at last) so the rig walks the route to the
// elevator; a level still running after a long while is finished by the
// next-level control. The skin offers between levels are declined.
class ScriptedClear {
public:
    static void Begin(float clearAfterSeconds, float giveUpAfterSeconds);
};
