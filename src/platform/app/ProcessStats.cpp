/*
 * Reads the process's memory and age from /proc and its thread time from the system clocks. A
 * value that cannot be read comes back as 0 rather than as an error, so callers cannot tell the
 * two apart.
 */
#include "platform/app/ProcessStats.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::ProcessStats {

namespace {
// A "Name:   1234 kB" line of /proc/self/status, in MiB.
double StatusMegabytes(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(name);
    while (std::getline(in, line)) {
        // The colon must follow directly, so a longer field name that merely begins with name does
        // not match.
        if (line.compare(0, n, name) != 0 || line.size() <= n || line[n] != ':') continue;
        return std::strtod(line.c_str() + n + 1, nullptr) / 1024.0;
    }
    return 0;
}
} // namespace

double ResidentMegabytes() { return StatusMegabytes("VmRSS"); }
double PeakResidentMegabytes() { return StatusMegabytes("VmHWM"); }

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

double SecondsSinceStart() {
    // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
    // The command name (field 2) may hold spaces, so read after its ')'.
    std::ifstream in("/proc/self/stat");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string stat = ss.str();
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Skips the ')' and the space after it, so the first word read is field 3; the loop then eats
    // fields 3 to 21 and leaves field 22 next.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    const long hz = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (hz <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return 0;
    const double up = double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
    // Both times count from boot: up 62 s with 5000 start ticks at 100 per second gives 62 - 50 =
    // 12 s.
    const double since = up - double(startTicks) / double(hz);
    return since > 0 ? since : 0;
}

double ThreadCpuSeconds() {
    timespec ts{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) != 0) return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace engine::ProcessStats
