#include <gtest/gtest.h>

#include <string>

#include "platform/core/Event.h"

using engine::Event;
using engine::ListenerKey;

TEST(EventTest, ListenersRunInSubscriptionOrder) {
    Event<int> e;
    std::string seen;
    e.Add([&](int v) { seen += "a" + std::to_string(v); });
    e.Add([&](int v) { seen += "b" + std::to_string(v); });
    e.Invoke(1);
    EXPECT_EQ(seen, "a1b1");
}

TEST(EventTest, RemovalDuringRaiseSkipsTheRemovedListener) {
    Event<> e;
    std::string seen;
    int owner = 0;
    e.Add([&] {
        seen += "a";
        e.Remove(&owner);
    });
    e.Add(&owner, [&] { seen += "b"; });
    e.Add([&] { seen += "c"; });
    e.Invoke();
    EXPECT_EQ(seen, "ac");
    e.Invoke();
    EXPECT_EQ(seen, "acac");
}

TEST(EventTest, ClearDuringRaiseStopsTheRestAndIsSafe) {
    Event<> e;
    int runs = 0;
    e.Add([&] {
        ++runs;
        e.Clear();
    });
    e.Add([&] { ++runs; });
    e.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, AddedDuringRaiseRunsFromNextRaise) {
    Event<> e;
    int inner = 0;
    e.Add([&] { e.Add([&] { ++inner; }); });
    e.Invoke();
    EXPECT_EQ(inner, 0);
    e.Invoke();
    EXPECT_EQ(inner, 1);
}

TEST(EventTest, AddUniqueNeverSubscribesTwice) {
    Event<> e;
    int runs = 0;
    int service = 0;
    for (int i = 0; i < 3; ++i) e.AddUnique(&service, [&] { ++runs; });
    e.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_FALSE(e.Remove(ListenerKey{&service, 9}));
    EXPECT_TRUE(e.Remove(&service));
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ClearAndRemoveAllTakeEveryListener) {
    Event<> e;
    int owner = 0, runs = 0;
    for (int i = 0; i < 3; ++i) e.Add(ListenerKey{&owner, i}, [&] { ++runs; });
    e.Add([&] { ++runs; });
    e.RemoveAll(&owner);
    EXPECT_EQ(e.Count(), 1u);
    for (int i = 0; i < 3; ++i) e.Add([&] { ++runs; });
    e.Clear();
    EXPECT_TRUE(e.Empty());
    e.Invoke();
    EXPECT_EQ(runs, 0);
}
