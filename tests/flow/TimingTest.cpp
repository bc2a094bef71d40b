/*
 * Exercises time-driven services by scheduling work, advancing frames with Step and checking
 * counters that the callbacks raise. The expected counts treat a frame as 1/120 s, so Step(120) is
 * one second of real time. Game time is that second multiplied by the time scale, which pausing
 * and slow motion change. The services are reached through static calls, so the tests share their
 * state through the fixture rather than through objects they own.
 */
#include <cstdlib>
#include <ctime>
#include <string>
#include <stdexcept>

#include "flow/DelayCallManager.h"
#include "flow/FrameUpdateEvent.h"
#include "flow/PauseManager.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TimingTest : public testing_support::EngineFixture {};

TEST_F(TimingTest, NullActionStillTakesAFreshId) {
    auto a = DelayCallManager::DelayCall(nullptr, 1, true);
    auto b = DelayCallManager::DelayCall([] {}, 1, true);
    // Exact ids hold only when the count starts afresh for this test; the null action must use one
    // up as well.
    EXPECT_EQ(a.Id(), 1);
    EXPECT_EQ(b.Id(), 2);
    Step(240);  // nothing to run for the null action, and nothing breaks
}

TEST_F(TimingTest, GameTimeCallWaitsOutThePauseRealTimeCallDoesNot) {
    int game = 0, real = 0;
    PauseManager::Pause();
    DelayCallManager::DelayCall([&] { ++game; }, 1, true);
    // The last argument picks the clock: true waits in game time, false in real time.
    DelayCallManager::DelayCall([&] { ++real; }, 1, false);
    // 118 frames are just under 1 s and 122 just over, which leaves two frames of slack on both
    // sides.
    Step(118);
    EXPECT_EQ(real, 0);
    Step(4);
    EXPECT_EQ(real, 1) << "1 s of real time after scheduling";
    Step(600);
    EXPECT_EQ(game, 0) << "game time stands still while paused";
    PauseManager::Unpause();
    Step(118);
    EXPECT_EQ(game, 0);
    Step(4);
    EXPECT_EQ(game, 1) << "1 s of game time after the unpause";
}

TEST_F(TimingTest, CancelBeforeItRunsEvenFromAnotherCall) {
    int runs = 0;
    auto victim = DelayCallManager::DelayCall([&] { ++runs; }, 0.5f, true);
    // Runs at about frame 30, while the victim is not due before about frame 60.
    DelayCallManager::DelayCall([&] { victim.Cancel(); }, 0.25f, true);
    Step(120);
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(DelayCallManager::IsCanceled(victim.Id())) << "a cancelled id is consumed when its wait ends";
    DelayCallManager::DelayCallData none;
    // A default handle stands for no call, so cancelling it must not mark id 0.
    none.Cancel();
    EXPECT_FALSE(DelayCallManager::IsCanceled(0));
    DelayCallManager::Cancel(999);
    EXPECT_TRUE(DelayCallManager::IsCanceled(999)) << "a never-issued id only lands in the set";
}

TEST_F(TimingTest, ThrowingActionEndsOnlyItself) {
    int after = 0;
    // Due around frame 12, before the second call at around frame 24; the exception must not leave
    // Step or stop the later wait.
    DelayCallManager::DelayCall([] { throw std::runtime_error("broken"); }, 0.1f, true);
    DelayCallManager::DelayCall([&] { ++after; }, 0.2f, true);
    Step(60);
    EXPECT_EQ(after, 1);
}

TEST_F(TimingTest, CallsSurviveSceneLoadsAndStopAllEndsThem) {
    SceneManager::RegisterBuilder("Empty", [](Scene&) {});
    int runs = 0;
    DelayCallManager::DelayCall([&] { ++runs; }, 0.5f, true);
    SceneManager::LoadSceneAsync("Empty");
    Step(70);
    EXPECT_EQ(runs, 1);
    DelayCallManager::DelayCall([&] { ++runs; }, 0.5f, true);
    DelayCallManager* first = DelayCallManager::Instance();
    // Taken before StopAll, because the raw pointer can't be asked afterwards whether its object
    // still exists.
    Ref<DelayCallManager> firstRef(first);
    DelayCallManager::StopAll();
    EXPECT_FALSE(firstRef.Alive()) << "the service object goes at once";
    Step(120);
    EXPECT_EQ(runs, 1);
    // Ids 1 and 2 went to the two calls above, so a restarted count would show here.
    auto next = DelayCallManager::DelayCall([&] { ++runs; }, 0.1f, true);
    EXPECT_GT(next.Id(), 2) << "ids keep growing after StopAll";
    Step(20);
    EXPECT_EQ(runs, 2);
}

TEST_F(TimingTest, DelayedActionOfADestroyedOwnerDoesNothing) {
    GameObject* owner = GameObject::Create("owner");
    Ref<GameObject> ref(owner);
    int touched = 0;
    DelayCallManager::DelayCall(
        [ref, &touched] {
            // The + 1 makes touched change even for an owner on layer 0.
            if (GameObject* go = ref.Get()) touched += go->layer() + 1;
        },
        0.2f, true);
    GameObject::Destroy(owner);
    Step(60);
    EXPECT_EQ(touched, 0);
}

TEST_F(TimingTest, SlowMotionTiesThePhysicsStepToTheTimeScale) {
    struct Case {
        bool slow, fullStop;
        float scale, step;
    };
    // The step is 0.01 times the scale, so 0.2 gives 0.002. The last row follows a full stop and
    // shows that normal values return from zero.
    const Case cases[] = {{true, false, 0.2f, 0.002f}, {true, true, 0.0f, 0.0f}, {false, false, 1.0f, 0.01f}};
    for (const auto& c : cases) {
        if (c.slow)
            SlowMotion::StartSlowMotion(c.fullStop);
        else
            SlowMotion::StopSlowMotion();
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
        EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.step);
    }
}

TEST_F(TimingTest, FullStopRunsNoPhysicsStep) {
    SlowMotion::StartSlowMotion(true);
    int fixed = 0;
    FrameUpdateEvent::AddOnFixedUpdate({&fixed, 0}, [&] { ++fixed; });
    Step(120);
    EXPECT_EQ(fixed, 0);
    SlowMotion::StopSlowMotion();
    Step(120);
    // One second at 0.01 s per step; the tolerance of 1 absorbs rounding at the ends.
    EXPECT_NEAR(fixed, 100, 1);
}

TEST_F(TimingTest, SlowMotionKeepsTheRealTimeStepRate) {
    int fixed = 0;
    FrameUpdateEvent::AddOnFixedUpdate({&fixed, 0}, [&] { ++fixed; });
    SlowMotion::StartSlowMotion(false);
    Step(120);
    EXPECT_NEAR(fixed, 100, 1) << "0.2 s of game time in 0.002 s steps";
}

TEST_F(TimingTest, PauseDuringSlowMotionRestoresSlowMotion) {
    SlowMotion::StartSlowMotion(false);
    int paused = 0, unpaused = 0;
    PauseManager::OnPause.Add([&] { ++paused; });
    PauseManager::OnUnPause.Add([&] { ++unpaused; });
    PauseManager::Pause();
    // The second Pause must not save the scale again: it would save 0, and Unpause would then
    // restore 0 instead of 0.2.
    PauseManager::Pause();
    EXPECT_EQ(paused, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    PauseManager::Unpause();
    PauseManager::Unpause();
    EXPECT_EQ(unpaused, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

TEST_F(TimingTest, FrameHubRaisesItsEventsAndSurvivesLoads) {
    SceneManager::RegisterBuilder("Empty", [](Scene&) {});
    int updates = 0, lates = 0;
    FrameUpdateEvent::AddOnUpdate({&updates, 0}, [&] { ++updates; });
    FrameUpdateEvent::AddOnLateUpdate({&lates, 0}, [&] { ++lates; });
    Step();
    SceneManager::LoadSceneAsync("Empty");
    Step(4);
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(lates, 5);
    EXPECT_EQ(FindObjectsOfType<FrameUpdateEvent>().size(), 1u);
    // The address and number pair is the key given on adding, so it removes just that handler.
    FrameUpdateEvent::RemoveOnUpdate({&updates, 0});
    Step();
    EXPECT_EQ(updates, 5);
}

// The wall clock counts local time: in a zone east of Greenwich it runs ahead
// of the epoch seconds by the zone's offset, west of it behind.
TEST_F(TimingTest, WallClockIsLocalTimeInSeconds) {
    struct Case {
        const char* tz;  // POSIX form: the sign is the offset from local to UTC
        double offsetSeconds;
    };
    const Case cases[] = {{"UTC0", 0}, {"XYZ-3", 3 * 3600}, {"XYZ+5:30", -(5 * 3600 + 1800)}, {"XYZ-14", 14 * 3600}};
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        tzset();
        const double epoch = static_cast<double>(std::time(nullptr));
        const double local = UnixTime::TimeSeconds();
        // std::time drops the fraction of a second, so the difference can be almost 1 s too large.
        EXPECT_NEAR(local - epoch, c.offsetSeconds, 1.5) << c.tz;
        EXPECT_NEAR(UnixTime::TimeMilliSeconds() / 1000.0, local, 0.5) << c.tz;
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    // The C library must read the restored zone again, or later tests would keep the last case's
    // offset.
    tzset();
}

} // namespace
