#pragma once
// The moments of the way up, from the start of the process to the first
// frame the player sees: each stage notes the second it ended, so a slow
// start says where its time went (the log with --log, the run report, the
// start-up benchmark). Noting a stage is cheap and does nothing once the
// first frame has been shown, or once a run that shows none (headless) has
// noted its first few dozen.
#include <string>
#include <vector>

namespace engine::StartupTrace {

struct Stage {
    std::string name;
    double atSeconds = 0;  // since the process started
};

// The stage just finished, timed now. Ignored after Finish() or past the limit.
void Mark(std::string name);
// The first frame has been shown: no more stages are noted.
void Finish();
bool Finished();
// The stages noted, in the order they finished.
const std::vector<Stage>& Stages();

void ResetForTests();

} // namespace engine::StartupTrace
