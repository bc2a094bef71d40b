// A person's wandering attention (--human): at a few of the stops the person
// looks away once a lull comes, for a drawn length of time, and looks back at
// once when a punch lands; never twice at one stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "diag/AutoPlayer.h"

namespace {

using Distraction = AutoPlayer::Distraction;

Distraction Pending(double length) {
    Distraction d;
    d.length = length;
    return d;
}

TEST(AutoPlayerDistraction, StartsInALullAndEndsWhenItsTimeIsUpOrAPunchLands) {
    struct Case {
        const char* name;
        double length;
        bool lull;          // at the first frame
        double askAt;       // seconds later, a second frame
        int hitsMeanwhile;  // punches landed by then
        bool awayAtFirst, awayLater;
    };
    const Case cases[] = {
        {"no look away drawn at this stop", 0, true, 1, 0, false, false},
        {"drawn, but the fight is on", 18, false, 1, 0, false, false},
        {"in a lull: away for its time", 18, true, 17.9, 0, true, true},
        {"its time is up", 18, true, 18.0, 0, true, false},
        {"a punch brings the person back", 18, true, 3, 1, true, false},
    };
    for (const Case& c : cases) {
        Distraction d = Pending(c.length);
        EXPECT_EQ(d.Step(100.0, c.lull, 2), c.awayAtFirst) << c.name;
        EXPECT_EQ(d.Step(100.0 + c.askAt, false, 2 + c.hitsMeanwhile), c.awayLater) << c.name;
        EXPECT_EQ(d.Active(), c.awayLater) << c.name;
    }
}

TEST(AutoPlayerDistraction, HappensOnceAStopAndEndsAtOnceWhenTold) {
    Distraction d = Pending(15);
    ASSERT_TRUE(d.Step(10, true, 0));
    EXPECT_FALSE(d.Step(26, true, 0)) << "over after its 15 s";
    EXPECT_FALSE(d.Step(27, true, 0)) << "a second lull at the same stop";
    Distraction e = Pending(20);
    ASSERT_TRUE(e.Step(10, true, 0));
    e.End();  // the player was killed
    EXPECT_FALSE(e.Active());
    EXPECT_FALSE(e.Step(11, true, 0));
}

// Over many stops the share that draws a look away and the lengths drawn keep
// to the person's published ranges, and the same seed draws the same.
TEST(AutoPlayerDistraction, DrawsARareLookAwayOfFifteenToTwentyFiveSeconds) {
    std::mt19937_64 random(7), again(7);
    const int stops = 20000;
    int drawn = 0;
    double shortest = 1e9, longest = 0;
    for (int i = 0; i < stops; ++i) {
        Distraction d, twin;
        d.Draw(random);
        twin.Draw(again);
        ASSERT_EQ(d.length, twin.length);
        EXPECT_FALSE(d.Active()) << "a look away waits for a lull";
        if (d.length <= 0) continue;
        ++drawn;
        shortest = std::min(shortest, d.length);
        longest = std::max(longest, d.length);
    }
    const double share = double(drawn) / stops;
    EXPECT_NEAR(share, AutoPlayer::distractionChance, 0.01);
    EXPECT_GE(shortest, AutoPlayer::minDistraction);
    EXPECT_LE(longest, AutoPlayer::maxDistraction);
    EXPECT_LT(shortest, AutoPlayer::minDistraction + 1.0);
    EXPECT_GT(longest, AutoPlayer::maxDistraction - 1.0);
}

} // namespace
