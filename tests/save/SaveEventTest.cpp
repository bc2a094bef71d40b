// The save event: subscription order, one subscription per routine, isolation
// of a failing routine, safe removal during the event, and the pause hook.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/app/Log.h"
#include "save/CallbackList.h"
#include "save/SaveEvent.h"
#include "support/LogCapture.h"

namespace {

// The routines take no arguments and capture nothing, so they report through this shared vector.
// Its order is the order of the calls, and SetUp empties it before a test starts.
std::vector<std::string> calls;

void First() { calls.push_back("First"); }
void Second() { calls.push_back("Second"); }
// Records its call before throwing, so the trace shows that it was reached although it does not
// return normally.
void Failing() {
    calls.push_back("Failing");
    throw std::runtime_error("disk on fire");
}
void RemovesSecond() {
    calls.push_back("RemovesSecond");
    Save::SaveEvent::Remove(&Second);
}

class SaveEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        calls.clear();
        // Subscriptions are static and would outlive the fixture, so they are dropped here and
        // again in TearDown.
        Save::SaveEvent::ResetForTests();
    }
    void TearDown() override { Save::SaveEvent::ResetForTests(); }
    testing_support::LogCapture log;
};

TEST_F(SaveEventTest, RunsRoutinesInSubscriptionOrder) {
    Save::SaveEvent::Raise();  // nobody subscribed: nothing happens
    Save::SaveEvent::Add(&Second);
    Save::SaveEvent::Add(&First);
    Save::SaveEvent::Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"Second", "First"}));
}

TEST_F(SaveEventTest, RemoveThenAddKeepsOneSubscription) {
    // The first pass removes a routine that is not subscribed, so Remove has to accept an absent
    // one. The later passes swap the subscription for a new one, which leaves a count of 1, not 3.
    for (int i = 0; i < 3; ++i) {
        Save::SaveEvent::Remove(&First);
        Save::SaveEvent::Add(&First);
    }
    EXPECT_EQ(Save::SaveEvent::Count(), 1u);
    Save::SaveEvent::Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"First"}));
}

TEST_F(SaveEventTest, AFailingRoutineIsLoggedAndTheNextStillRuns) {
    Save::SaveEvent::Add(&First);
    Save::SaveEvent::Add(&Failing);
    Save::SaveEvent::Add(&Second);
    Save::SaveEvent::Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"First", "Failing", "Second"}));
    // The log text joins the label SaveError and the exception's message with nothing between
    // them.
    EXPECT_NE(engine::Log::Captured().find("SaveErrordisk on fire"), std::string::npos) << engine::Log::Captured();
}

TEST_F(SaveEventTest, RoutineRemovedDuringTheEventIsNotCalled) {
    // The order matters: RemovesSecond has to run while Second is still waiting for its turn in
    // the same event.
    Save::SaveEvent::Add(&RemovesSecond);
    Save::SaveEvent::Add(&Second);
    Save::SaveEvent::Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"RemovesSecond"}));
    EXPECT_FALSE(Save::SaveEvent::Contains(&Second));
}

TEST_F(SaveEventTest, PauseSavesAndResumeDoesNot) {
    Save::SaveEvent::Add(&First);
    Save::SaveEvent::OnApplicationPause(false);
    EXPECT_TRUE(calls.empty());
    Save::SaveEvent::OnApplicationPause(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"First"}));
}

TEST(CallbackList, KeyedCallbacksAndAdditionsDuringInvocation) {
    Save::CallbackList<int> list;
    std::vector<int> seen;
    list.Add(1, [&](int v) { seen.push_back(v); });
    list.Add(2, [&](int v) {
        seen.push_back(v * 10);
        list.Add(3, [&](int w) { seen.push_back(w * 100); });  // waits for the next invocation
    });
    list.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 10}));
    // Key 2 goes before the second invocation, so it cannot add key 3 again. Of the callbacks
    // left, key 1 gives 2 and key 3 gives 2 * 100 = 200.
    list.Remove(2);
    seen.clear();
    list.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 200}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
}

} // namespace
