/*
 * Checks which overlaps a trigger volume reports, to whom and when. Recorder components log enter
 * and exit messages under the other object's name, and each test moves, disables or destroys
 * something and compares the logs. Moved or re-enabled objects are looked at after a step, while
 * switching a collider or its object off is expected to report the exit at once. Several tests
 * therefore check the log both before and after stepping.
 */
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// The player rig: a kinematic body carrying a trigger volume on a child.
GameObject* MakeRig(Vec3 pos, Vec3 zoneSize, GameObject** zoneOut) {
    BuildScope s;
    GameObject* rig = GameObject::Create("rig");
    rig->transform().setPosition(pos);
    rig->AddComponent<Rigidbody>()->setIsKinematic(true);
    GameObject* zone = GameObject::Create("zone", &rig->transform());
    // The zone sits one unit ahead of the rig on z. With size 2 and the rig at the origin it
    // covers z from 0 to 2.
    zone->transform().setLocalPosition(Vec3(0, 0, 1));
    auto* c = zone->AddComponent<BoxCollider>();
    c->setSize(zoneSize);
    c->setIsTrigger(true);
    *zoneOut = zone;
    return rig;
}

TEST_F(PhysicsTest, TriggerOnKinematicRigSeesKinematicEnemyBothWays) {
    GameObject* zone;
    GameObject* rig = MakeRig(Vec3(0), Vec3(2), &zone);
    // Recorders sit on the zone, on the rig that owns the body and on the enemy, so one overlap is
    // seen from three sides.
    auto* zoneRec = zone->AddComponent<Recorder>();
    auto* rigRec = rig->AddComponent<Recorder>();
    GameObject* enemy = Box("enemy", Vec3(0, 0, 10), Vec3(0.5f), true, /*kinematic*/ true);
    auto* enemyRec = enemy->AddComponent<Recorder>();
    Step(2);
    EXPECT_TRUE(zoneRec->log.empty());
    enemy->transform().setPosition(Vec3(0, 0, 1));  // walks in (moved by an agent, say)
    Step();
    EXPECT_EQ(zoneRec->log, (std::vector<std::string>{"enter:enemy"}));
    EXPECT_EQ(rigRec->log, (std::vector<std::string>{"enter:enemy"})) << "the attached body's object hears too";
    EXPECT_EQ(enemyRec->log, (std::vector<std::string>{"enter:zone"}));
    Step(5);
    EXPECT_EQ(zoneRec->log.size(), 1u) << "staying inside reports nothing";
    enemy->transform().setPosition(Vec3(0, 0, 10));
    Step();
    EXPECT_EQ(zoneRec->log, (std::vector<std::string>{"enter:enemy", "exit:enemy"}));
    EXPECT_EQ(enemyRec->log, (std::vector<std::string>{"enter:zone", "exit:zone"}));
    // Moving the rig moves its trigger with it.
    rig->transform().setPosition(Vec3(0, 0, 9));
    Step();
    // The count includes the first enter, from when the enemy walked in.
    EXPECT_EQ(zoneRec->Count("enter:enemy"), 2);
}

TEST_F(PhysicsTest, StaticTriggerDetectsKinematicAndDynamicBodiesButNotStatic) {
    GameObject* trig = Box("door", Vec3(0), Vec3(2), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    // The wall overlaps the door from the start, but neither has a body, so the pair must stay
    // silent.
    Box("wall", Vec3(0.5f, 0, 0), Vec3(1), false);
    GameObject* k = Box("rig", Vec3(10, 0, 0), Vec3(1), true, true);
    Step();
    EXPECT_TRUE(rec->log.empty()) << "static pairs never report";
    k->transform().setPosition(Vec3(0.2f, 0, 0));
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:rig"}));
    GameObject* d = Ball("ball", Vec3(0, 3, 0), 0.3f, true);
    // The ball's underside starts at 2.7 and the door's top is at 1, so it has 1.7 units to fall
    // before it enters.
    d->GetComponent<Rigidbody>()->setVelocity(Vec3(0, -10, 0));
    Step(20);
    // Counts one message because the log already holds the rig's enter.
    EXPECT_EQ(rec->Count("enter:ball"), 1);
}

TEST_F(PhysicsTest, TriggerEnabledWhileSomethingIsInsideReportsEnterNextStep) {
    GameObject* enemy = Box("enemy", Vec3(0), Vec3(0.5f), true, true);
    auto* enemyRec = enemy->AddComponent<Recorder>();
    GameObject* trig = Box("zone", Vec3(0), Vec3(3), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    auto* col = trig->GetComponent<Collider>();
    Step();
    ASSERT_EQ(rec->log, (std::vector<std::string>{"enter:enemy"}));
    col->setEnabled(false);
    // The exit is checked before any step, so it has to be sent from within setEnabled itself.
    EXPECT_EQ(enemyRec->log, (std::vector<std::string>{"enter:zone", "exit:zone"}))
        << "the survivor hears the exit at once";
    EXPECT_EQ(rec->log.size(), 1u) << "the disabled side hears nothing";
    Step(3);
    col->setEnabled(true);
    EXPECT_EQ(rec->log.size(), 1u) << "nothing before the step";
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:enemy", "enter:enemy"}));
    // Same for an object activated around a body already there.
    trig->SetActive(false);
    Step();
    trig->SetActive(true);
    Step();
    // One enter each for the first overlap, the re-enabled collider and the reactivated object.
    EXPECT_EQ(rec->Count("enter:enemy"), 3);
}

TEST_F(PhysicsTest, ColliderDisabledOrDestroyedInsideReportsExitToTheTrigger) {
    // The zone reaches 2 units each way, so all three boxes lie well inside and enter in the first
    // step. Each is then removed in a different way.
    GameObject* trig = Box("zone", Vec3(0), Vec3(4), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    GameObject* a = Box("a", Vec3(0.5f, 0, 0), Vec3(0.5f), true, true);
    GameObject* b = Box("b", Vec3(-0.5f, 0, 0), Vec3(0.5f), true, true);
    GameObject* c = Box("c", Vec3(0, 0.5f, 0), Vec3(0.5f), true, true);
    Step();
    ASSERT_EQ(rec->log.size(), 3u);
    a->GetComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(rec->log.back(), "exit:a");
    // Unlike disabling and deactivating, destruction takes effect only with the step, so the exit
    // is checked after it.
    GameObject::Destroy(b);
    Step();  // destroyed at the end of this frame
    EXPECT_EQ(rec->log.back(), "exit:b");
    c->SetActive(false);
    EXPECT_EQ(rec->log.back(), "exit:c");
    EXPECT_EQ(rec->Count("exit:a") + rec->Count("exit:b") + rec->Count("exit:c"), 3);
    Step(3);
    // Three enters and three exits; a removed collider must not be reported a second time.
    EXPECT_EQ(rec->log.size(), 6u) << "no further reports";
}

TEST_F(PhysicsTest, CallbacksReachDisabledBehaviours) {
    GameObject* trig = Box("zone", Vec3(0), Vec3(2), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    // Disabling the behaviour must not stop trigger messages from reaching it.
    rec->setEnabled(false);
    Box("enemy", Vec3(0), Vec3(0.5f), true, true);
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:enemy"}));
}

TEST_F(PhysicsTest, DestroyingObjectsInsideCallbacksIsSafe) {
    // Changes the set of overlaps while they are being reported. Using other after Destroy relies
    // on the object living until the end of the frame, and disabling it ends the overlap from
    // inside the enter callback.
    struct Killer : Behaviour {
        int enters = 0;
        void OnTriggerEnter(Collider& other) override {
            ++enters;
            GameObject::Destroy(&other.gameObject());
            other.setEnabled(false);  // and switch it off at once, for good measure
        }
    };
    GameObject* trig = Box("zone", Vec3(0), Vec3(4), false, false, true);
    auto* k = trig->AddComponent<Killer>();
    // Centres run from -0.6 to 0.6 in steps of 0.3, so all five lie inside the zone and each must
    // still get its own enter although earlier ones are being removed.
    for (int i = 0; i < 5; ++i) Box("victim", Vec3(0.3f * i - 0.6f, 0, 0), Vec3(0.2f), true, true);
    Step(3);
    EXPECT_EQ(k->enters, 5);
    EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(PhysicsTest, TriggerOnBodyDoesNotSeeItsOwnBody) {
    GameObject* zone;
    GameObject* rig = MakeRig(Vec3(0), Vec3(2), &zone);
    // This collider and the zone on the child belong to the same body, and such a pair must not
    // report.
    rig->AddComponent<BoxCollider>();  // the rig's own solid body overlaps its zone
    auto* rec = zone->AddComponent<Recorder>();
    Step(3);
    EXPECT_TRUE(rec->log.empty());
}

TEST_F(PhysicsTest, TriggersIgnoreBodiesThatDoNotDetectCollisions) {
    GameObject* trig = Box("zone", Vec3(0), Vec3(2), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    GameObject* part = Box("arm", Vec3(0), Vec3(0.5f), true, true);
    // The collider itself stays enabled; only the body's flag keeps the overlap from being
    // reported.
    part->GetComponent<Rigidbody>()->setDetectCollisions(false);
    Step(2);
    EXPECT_TRUE(rec->log.empty());
    part->GetComponent<Rigidbody>()->setDetectCollisions(true);  // becomes a ragdoll part
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:arm"}));
    part->GetComponent<Rigidbody>()->setDetectCollisions(false);
    Step();
    // Clearing the flag while inside counts as leaving, so the trigger hears an exit.
    EXPECT_EQ(rec->log.back(), "exit:arm");
}

TEST_F(PhysicsTest, KinematicSwitchInsideATriggerReportsNoSpuriousExit) {
    GameObject* trig = Box("zone", Vec3(0), Vec3(4), false, false, true);
    auto* rec = trig->AddComponent<Recorder>();
    GameObject* e = Box("enemy", Vec3(0), Vec3(0.5f), true, true);
    auto* rb = e->GetComponent<Rigidbody>();
    // Without gravity the body stays in place while it is dynamic, so an exit could come only from
    // the switch.
    rb->setUseGravity(false);
    Step();
    rb->setIsKinematic(false);
    Step();
    rb->setIsKinematic(true);
    Step();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter:enemy"}));
}

TEST_F(PhysicsTest, ResetClearsTheWorld) {
    Box("zone", Vec3(0), Vec3(4), false, false, true);
    Box("enemy", Vec3(0), Vec3(0.5f), true);
    Step();
    // The zone has a collider but no body, so only the enemy counts.
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 1u);
    Engine::ResetForTests();
    EXPECT_EQ(PhysicsSystem::Get().BodyCount(), 0u);
    EXPECT_EQ(PhysicsSystem::Get().ColliderCount(), 0u);
    // Sets the step length after the reset, so the fall below does not depend on what the reset
    // left there.
    Time::setFixedDeltaTime(0.01f);
    GameObject* b = Ball("again", Vec3(0, 5, 0), 0.5f, true);
    Step(10);
    // The ball having dropped shows that the emptied world still takes new bodies and simulates
    // them.
    EXPECT_LT(b->transform().position().y, 5.0f);
}

} // namespace
} // namespace physics_test
