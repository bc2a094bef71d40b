#pragma once
// Turns the log on and keeps what it writes, for a test that checks the
// message a fault leaves; turns it off again when it goes away. Use it as a
// fixture member or a local.
#include <string>

#include "platform/app/Log.h"

namespace testing_support {

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetEnabled(true);
        engine::Log::SetCapture(true);
    }
    ~LogCapture() {
        engine::Log::SetCapture(false);
        engine::Log::SetEnabled(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Everything logged since the capture started.
    static const std::string& Text() { return engine::Log::Captured(); }
};

} // namespace testing_support
