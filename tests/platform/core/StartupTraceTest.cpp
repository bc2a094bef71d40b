// The start-up stages: noted in order with the second each ended, no more
// once the first frame is shown, and only the first few dozen in a run that
// never shows one.
#include <gtest/gtest.h>

#include "platform/app/StartupTrace.h"

namespace {

using namespace engine;

class StartupTraceTest : public ::testing::Test {
protected:
    void SetUp() override { StartupTrace::ResetForTests(); }
    void TearDown() override { StartupTrace::ResetForTests(); }
};

TEST_F(StartupTraceTest, StagesKeepTheirOrderAndTimesAndStopAtTheFirstFrame) {
    StartupTrace::Mark("window open");
    StartupTrace::Mark("scene Boot built");
    StartupTrace::Mark("frame 1 presented");
    EXPECT_FALSE(StartupTrace::Finished());
    StartupTrace::Finish();
    EXPECT_TRUE(StartupTrace::Finished());
    StartupTrace::Mark("scene Level1 built");  // a later load is no part of the start
    const auto& stages = StartupTrace::Stages();
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_EQ(stages[0].name, "window open");
    EXPECT_EQ(stages[2].name, "frame 1 presented");
    EXPECT_GT(stages[0].atSeconds, 0.0) << "timed from the start of the process";
    for (size_t i = 1; i < stages.size(); ++i) EXPECT_LE(stages[i - 1].atSeconds, stages[i].atSeconds);

    StartupTrace::ResetForTests();
    EXPECT_TRUE(StartupTrace::Stages().empty());
    EXPECT_FALSE(StartupTrace::Finished());
}

TEST_F(StartupTraceTest, ARunThatShowsNoFrameStopsNotingAfterAFewDozen) {
    for (int i = 0; i < 10000; ++i) StartupTrace::Mark("scene built");
    EXPECT_GE(StartupTrace::Stages().size(), 16u);
    EXPECT_LE(StartupTrace::Stages().size(), 100u) << "a long headless run must not grow the list";
}

} // namespace
