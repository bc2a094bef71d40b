#pragma once
// The game's log. Off unless the player asked for it (--log): every call site
// goes through FLICK_LOG, which tests the flag before formatting anything, so a
// disabled log costs one branch.
#include <sstream>
#include <string>

namespace engine {

class Log {
public:
    static bool Enabled() { return enabled; }
    static void SetEnabled(bool on) { enabled = on; }
    // Writes one line to standard error, prefixed with the frame number.
    static void Write(const std::string& line);
    // Lines written so far in this run (kept for tests; bounded).
    static const std::string& Captured() { return captured; }
    static void SetCapture(bool on) { capture = on; captured.clear(); }

private:
    static inline bool enabled = false;
    static inline bool capture = false;
    static inline std::string captured;
};

} // namespace engine

#define FLICK_LOG(expr)                                                \
    do {                                                               \
        if (::engine::Log::Enabled()) {                                \
            std::ostringstream flick_log_stream_;                      \
            flick_log_stream_ << expr;                                 \
            ::engine::Log::Write(flick_log_stream_.str());             \
        }                                                              \
    } while (0)
