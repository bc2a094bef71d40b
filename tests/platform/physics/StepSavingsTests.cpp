// The step passes over work it finds already done (still kinematic bodies'
// velocity steps, unchanged objects' bounding boxes). That must never show:
// the same scene stepped with the savings and without them comes out the same
// to the last bit, through everything that changes what the saved work
// depends on: kinematic bodies that move, stop and go on, a static wall moved
// by game code, a collider resized, a body switched from kinematic to dynamic.
#include <cstring>

#include "PhysicsFixture.h"
#include "RagdollBuilder.h"

namespace physics_test {
namespace {

struct Played {
    std::vector<float> trace;  // every dynamic pose, frame after frame
    PhysicsSystem::Savings savings;
};

void Record(std::vector<float>& out, const Transform& t) {
    const Vec3 p = t.position();
    const Quat q = t.rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
}

class StepSavingsTest : public PhysicsTest {
protected:
    static Played Play(bool savings) {
        Engine::ResetForTests();
        PhysicsSystem::Get().SetSavingsEnabled(savings);
        Time::setFixedDeltaTime(0.01f);
        Box("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
        GameObject* wall = Box("wall", Vec3(3, 0.5f, 0), Vec3(1, 1, 4), false);
        GameObject* plinth = Box("plinth", Vec3(-3, 0.25f, 0), Vec3(1, 0.5f, 1), false);
        // Kinematic: one never moves, one sways every frame, one stops and goes.
        Box("still", Vec3(0, 0.25f, 2), Vec3(2, 0.5f, 1), true, true);
        GameObject* sway = Box("sway", Vec3(0, 0.25f, -2), Vec3(2, 0.5f, 1), true, true);
        GameObject* pacer = Box("pacer", Vec3(1.5f, 0.25f, 0), Vec3(0.6f, 0.5f, 0.6f), true, true);
        GameObject* lift = Box("lift", Vec3(-1.5f, 0.25f, 0), Vec3(0.6f, 0.5f, 0.6f), true, true);
        ragdoll::Built doll = ragdoll::Build(Vec3(0, 1.5f, 0));
        std::vector<GameObject*> balls;
        for (int i = 0; i < 6; ++i) {
            const float x = -2.5f + float(i);
            balls.push_back(Ball("ball", Vec3(x, 1.2f + 0.3f * float(i % 2), (i % 3) - 1.0f), 0.2f, true));
        }
        balls.push_back(Ball("onPlinth", Vec3(-3, 0.8f, 0), 0.2f, true));
        balls.push_back(Ball("byPlinth", Vec3(-4.2f, 0.2f, 0), 0.2f, true));  // in the widened plinth's way
        balls.push_back(Ball("onStill", Vec3(0.3f, 0.8f, 2), 0.2f, true));
        balls.push_back(Ball("onSway", Vec3(-0.3f, 0.8f, -2), 0.2f, true));
        doll.bodies[0]->AddForce(Vec3(10, 15, 5), ForceMode::Impulse);

        Played run;
        for (int f = 0; f < 360; ++f) {
            sway->transform().setPosition(Vec3(std::sin(float(f) * 0.05f), 0.25f, -2));
            if (f < 60 || (f >= 150 && f < 200)) pacer->transform().setPosition(Vec3(1.5f, 0.25f, 0.01f * float(f)));
            if (f == 220) pacer->transform().setPosition(Vec3(0, 0.25f, 0));  // a jump across
            if (f == 100) wall->transform().setPosition(Vec3(2, 0.5f, 0));  // game code moves a wall
            if (f == 120) plinth->transform().setLocalScale(Vec3(3, 1, 1));  // the plinth widens: a new shape
            if (f == 260) lift->GetComponent<Rigidbody>()->setIsKinematic(false);
            Step();
            for (GameObject* b : balls) Record(run.trace, b->transform());
            for (GameObject* p : doll.parts) Record(run.trace, p->transform());
            Record(run.trace, lift->transform());
        }
        run.savings = PhysicsSystem::Get().StepSavings();
        return run;
    }
};

TEST_F(StepSavingsTest, TheSameSceneComesOutTheSameWithAndWithoutTheSavings) {
    const Played saving = Play(true);
    const Played plain = Play(false);
    ASSERT_EQ(saving.trace.size(), plain.trace.size());
    // Bit for bit: the first frame and value that differ, if any.
    const size_t perFrame = saving.trace.size() / 360;
    for (size_t i = 0; i < saving.trace.size(); ++i)
        ASSERT_EQ(std::memcmp(&saving.trace[i], &plain.trace[i], sizeof(float)), 0)
            << "frame " << i / perFrame << ", value " << i % perFrame << ": " << saving.trace[i] << " against "
            << plain.trace[i];
    // The savings were at work (and off when switched off).
    EXPECT_GT(saving.savings.kinematicSkipped, 0);
    EXPECT_GT(saving.savings.kinematicDone, 0);
    EXPECT_GT(saving.savings.boxesReused, 0);
    EXPECT_GT(saving.savings.boxesWorkedOut, 0);
    EXPECT_EQ(plain.savings.kinematicSkipped, 0);
    EXPECT_EQ(plain.savings.boxesReused, 0);
    // And the scene is no still life: most poses changed from the first frame to the last.
    size_t changed = 0;
    for (size_t i = 0; i < perFrame; ++i)
        if (saving.trace[i] != saving.trace[saving.trace.size() - perFrame + i]) ++changed;
    EXPECT_GT(changed, perFrame / 2);
}

TEST_F(StepSavingsTest, SavingsAreOnAgainAfterAReset) {
    PhysicsSystem::Get().SetSavingsEnabled(false);
    Engine::ResetForTests();
    Box("floor", Vec3(0, -0.5f, 0), Vec3(30, 1, 30), false);
    Box("still", Vec3(0, 0.25f, 0), Vec3(1, 0.5f, 1), true, true);
    Ball("ball", Vec3(0, 2, 0), 0.2f, true);
    Step(10);
    EXPECT_GT(PhysicsSystem::Get().StepSavings().boxesReused, 0);
    EXPECT_GT(PhysicsSystem::Get().StepSavings().kinematicSkipped, 0);
}

} // namespace
} // namespace physics_test
