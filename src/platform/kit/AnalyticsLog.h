#pragma once
// The analytics sink of the local kit: one JSON object per line in
// analytics.jsonl of the data folder:
//   {"name":"level_start","parameters":{"level_id":"3",...},"time":12.5}
// Parameters keep the order they were given in; "time" is the app's real
// time in seconds since start-up. A write that fails (read-only folder, full
// disk) is ignored: analytics never interrupts the game.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/ResetRegistry.h"

namespace kit {

using AnalyticsValue = std::variant<std::string, int64_t, double, bool>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsLog {
public:
    static void Append(const std::string& name, const AnalyticsParams& params = {});
    // <data dir>/analytics.jsonl
    static std::filesystem::path FilePath();
    // Events written in this run (name only; bounded), for tests and diagnostics.
    static const std::vector<std::string>& Written() { return written; }
    static void ResetForTests() { written.clear(); }

private:
    static inline std::vector<std::string> written;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool analyticsLogReset = engine::ResetRegistry::Add(&AnalyticsLog::ResetForTests);

} // namespace kit
