// What the process costs, as the run report reads it: resident memory (now
// never above the peak, and growing when memory is touched) and the time
// since the process started.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "platform/app/ProcessStats.h"

namespace {

using namespace engine;

TEST(ProcessStats, ResidentMemoryGrowsWithTouchedMemoryAndStaysUnderThePeak) {
    const double before = ProcessStats::ResidentMegabytes();
    ASSERT_GT(before, 0.0);
    // 64 MiB written page by page must show up (allowing for what the system
    // reclaims elsewhere meanwhile).
    constexpr size_t kBytes = size_t(64) << 20;
    std::unique_ptr<char[]> block(new char[kBytes]);
    std::memset(block.get(), 1, kBytes);
    const double after = ProcessStats::ResidentMegabytes();
    EXPECT_GT(after, before + 48.0) << "block at " << static_cast<void*>(block.get());
    EXPECT_LE(after, ProcessStats::PeakResidentMegabytes() + 0.01);
    EXPECT_GE(ProcessStats::PeakResidentMegabytes(), before);
}

// The process started before this program's static objects were made, and
// (a test program) well under an hour ago: catches ticks read as seconds.
const auto programStaticInit = std::chrono::steady_clock::now();

TEST(ProcessStats, SecondsSinceStartCoverTheProgramsOwnLifetime) {
    const double since = ProcessStats::SecondsSinceStart();
    const double lived = std::chrono::duration<double>(std::chrono::steady_clock::now() - programStaticInit).count();
    const double tick = 0.011;  // the system counts the start in hundredths of a second
    EXPECT_GE(since, lived - tick);
    EXPECT_LT(since, 3600.0);
}

} // namespace
