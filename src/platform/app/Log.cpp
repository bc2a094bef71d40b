/*
 * Prints a line with its frame number and, while capturing, also appends it until the kept text
 * reaches 1 MiB.
 */
#include "platform/app/Log.h"

#include <cstdio>

#include "platform/time/Time.h"

namespace engine {

void Log::Write(const std::string& line) {
    std::fprintf(stderr, "[%llu] %s\n", static_cast<unsigned long long>(Time::frameCount()), line.c_str());
    if (capture && captured.size() < (1u << 20)) {
        captured += line;
        captured += '\n';
    }
}

} // namespace engine
