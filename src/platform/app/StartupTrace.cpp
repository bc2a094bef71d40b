#include "platform/app/StartupTrace.h"

#include "platform/app/ProcessStats.h"
#include "platform/core/ResetRegistry.h"

namespace engine::StartupTrace {

namespace {
// A run that never shows a frame (headless) notes its first stages only.
constexpr size_t kMostStages = 64;
std::vector<Stage> stages;
bool finished = false;
} // namespace

void Mark(std::string name) {
    if (finished || stages.size() >= kMostStages) return;
    stages.push_back({std::move(name), ProcessStats::SecondsSinceStart()});
}

void Finish() { finished = true; }
bool Finished() { return finished; }
const std::vector<Stage>& Stages() { return stages; }

void ResetForTests() {
    stages.clear();
    finished = false;
}

inline const bool startupTraceReset = ResetRegistry::Add(&ResetForTests);

} // namespace engine::StartupTrace
