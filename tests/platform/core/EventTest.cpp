/*
 * Checks how an event keeps and calls its listeners, above all when the list changes while a raise
 * is running. Listeners append letters to a string or bump a counter, so the expected text shows
 * both who ran and in what order. Removing or clearing acts on the raise in progress, while added
 * listeners wait for the next one. Listeners can be subscribed under a key made from an owner's
 * address and a number; the owner variables serve only as such addresses.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/app/Log.h"
#include "platform/core/Event.h"

using engine::Event;
using engine::ListenerKey;
using engine::Log;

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
        // The removed listener is still ahead in this raise, so it must be passed over without
        // skipping the one after it.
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
    // Each raise adds one more inner listener, so the second raise runs just the one added by the
    // first: inner is 1, not 2.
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
    // The owner matches but the number does not, so nothing is removed; a key must match in both
    // parts.
    EXPECT_FALSE(e.Remove(ListenerKey{&service, 9}));
    EXPECT_TRUE(e.Remove(&service));
    EXPECT_TRUE(e.Empty());
}

TEST(EventTest, ClearAndRemoveAllTakeEveryListener) {
    Event<> e;
    int owner = 0, runs = 0;
    for (int i = 0; i < 3; ++i) e.Add(ListenerKey{&owner, i}, [&] { ++runs; });
    e.Add([&] { ++runs; });
    // Goes by owner alone and takes all three numbered keys, leaving the listener that was added
    // without one.
    e.RemoveAll(&owner);
    EXPECT_EQ(e.Count(), 1u);
    for (int i = 0; i < 3; ++i) e.Add([&] { ++runs; });
    e.Clear();
    EXPECT_TRUE(e.Empty());
    e.Invoke();
    EXPECT_EQ(runs, 0);
}

// A listener that throws is logged and skipped; the others run, the raise
// ends, and the event works as before (also when the throw comes from a
// nested raise of the same event).
TEST(EventTest, ThrowingListenerLeavesTheEventConsistent) {
    Log::SetEnabled(true);
    Log::SetCapture(true);
    Event<int> e;
    std::string order;
    int owner = 0;
    e.Add([&](int) { order += "a"; });
    e.Add([&](int depth) {
        order += "T";
        // Only depth 0 raises again, which keeps the nesting to one level. The inner raise gives
        // aT, swallows the throw and runs c; then the outer listener throws and c runs again, so
        // aT + aTc + c makes aTaTcc.
        if (depth == 0) e.Invoke(1);
        throw std::runtime_error("listener broke");
    });
    e.Add(&owner, [&](int) { order += "c"; });
    EXPECT_NO_THROW(e.Invoke(0));
    EXPECT_EQ(order, "aTaTcc");
    EXPECT_FALSE(e.Raising());
    EXPECT_NE(Log::Captured().find("listener broke"), std::string::npos);
    // Removal after the failed raise takes effect at once.
    EXPECT_TRUE(e.Remove(&owner));
    EXPECT_EQ(e.Count(), 2u);
    order.clear();
    e.Invoke(1);
    EXPECT_EQ(order, "aT");
    // Capture and logging are global to the process, so they are switched off again for the tests
    // that follow.
    Log::SetCapture(false);
    Log::SetEnabled(false);
}

TEST(EventTest, AddFirstRunsAheadOfEarlierListenersButNotInTheRaiseInProgress) {
    Event<> e;
    std::string seen;
    int early = 0, late = 0;
    e.Add([&] { seen += "a"; });
    e.AddFirst(&early, [&] { seen += "F"; });
    e.Invoke();
    EXPECT_EQ(seen, "Fa");
    // Added while raising: the raise in progress neither repeats nor skips anyone.
    seen.clear();
    bool added = false;
    e.Add([&] {
        seen += "b";
        // The flag keeps later raises from adding it again. A listener added first during a raise
        // lands behind the present ones, not in front, so the next raise gives FabL rather than
        // LFab.
        if (!added) e.AddFirst(&late, [&] { seen += "L"; }), added = true;
    });
    e.Invoke();
    EXPECT_EQ(seen, "Fab");
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, "FabL");
    e.RemoveAll(&early);
    seen.clear();
    e.Invoke();
    EXPECT_EQ(seen, "abL");
}
