/*
 * Drives coroutines owned by a behaviour through counted frames and checks when they resume and
 * what ends them. Host offers one that waits, one that throws and one that counts forever; tests
 * read the progress from stage or an outside counter. Starting a routine runs it to its first
 * wait, so counts are one ahead of the frames stepped.
 */
#include <stdexcept>

#include "platform/core/Coroutine.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Behaviour {
public:
    int stage = 0;
    Coroutine Waits(float seconds, bool scaled) {
        stage = 1;
        co_await WaitForSeconds{seconds, scaled};
        stage = 2;
    }
    Coroutine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    Coroutine Counts(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
};

class RoutineTest : public testing_support::EngineFixture {
protected:
    Host* MakeHost() { return GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZero) {
    Host* h = MakeHost();
    h->StartCoroutine(h->Waits(1.0f, true));
    EXPECT_EQ(h->stage, 1) << "runs at once up to its first wait";
    Time::setTimeScale(0);
    Step(240);
    EXPECT_EQ(h->stage, 1);
    Time::setTimeScale(1);
    // Frozen frames added nothing: 119 frames make about 0.992 s, still short of one second, and
    // two more reach about 1.008 s.
    Step(119);
    EXPECT_EQ(h->stage, 1);
    Step(2);
    EXPECT_EQ(h->stage, 2);
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScale) {
    Host* h = MakeHost();
    Time::setTimeScale(0);
    h->StartCoroutine(h->Waits(0.5f, false));
    Step(61);
    EXPECT_EQ(h->stage, 2);
}

TEST_F(RoutineTest, RoutineStopsWithItsOwner) {
    Host* h = MakeHost();
    int count = 0;
    h->StartCoroutine(h->Counts(&count));
    Step(3);
    // One count from the start plus one for each of three frames.
    EXPECT_EQ(count, 4);
    h->gameObject().SetActive(false);
    Step(3);
    EXPECT_EQ(count, 4) << "deactivating the object stops its routines";
    Host* g = MakeHost();
    int other = 0;
    g->StartCoroutine(g->Counts(&other));
    GameObject::Destroy(&g->gameObject());
    Step(3);
    EXPECT_EQ(other, 2) << "alive until the end of the frame that destroys it, then stopped";
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    Host* h = MakeHost();
    int count = 0;
    h->StartCoroutine(h->Throws());
    h->StartCoroutine(h->Counts(&count));
    Step(5);
    EXPECT_EQ(count, 6);
    // The counting routine is the one left; the throwing one has been removed.
    EXPECT_EQ(World::Get().Routines().Count(), 1u);
}

TEST_F(RoutineTest, StopCoroutineById) {
    Host* h = MakeHost();
    int count = 0;
    RoutineId id = h->StartCoroutine(h->Counts(&count));
    Step();
    h->StopCoroutine(id);
    Step(3);
    EXPECT_EQ(count, 2);
}

} // namespace
