// The rig on its route, in small levels built from level text exactly as the
// game builds its scenes.
#include <string>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "route/Door.h"
#include "route/Elevator.h"
#include "route/MoveController.h"
#include "route/WayPoint.h"
#include "shop/SpriteManager.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const char* kElevator = R"("elevator":{"position":[0,0,60],"rotation":[0,180,0],"route":[{"waypoints":[{"position":[0,0,56]},{"position":[0,0,58]}]}]})";

class RouteTest : public testing_support::EngineFixture {
protected:
    // Builds a level (opened on its own: the rig sets off on its first frame).
    MoveController* Build(const std::string& route, const std::string& zones = "[]", bool speed = false,
                          const std::string& extra = "") {
        const std::string text = std::string(R"({"name":"Level5","rig":{"position":[0,0,0]},)") +
                                 (speed ? R"("speedLevel":true,)" : "") +
                                 R"("geometry":[{"kind":"floor","position":[0,-0.1,30],"size":[40,0.2,80]}],)" +
                                 R"("route":)" + route + "," + kElevator + R"(,"zones":)" + zones + extra + "}";
        content::LevelData level = content::LevelFile::Parse(text, "Level5.json");
        {
            BuildScope scope;
            content::LevelBuilder::Build(level);
        }
        return FindObjectOfType<MoveController>();
    }
    int starts = 0, ends = 0;
    void Count(MoveController* m) {
        m->OnStartMove.Add([this] { ++starts; });
        m->OnEndMove.Add([this] { ++ends; });
    }
    float Yaw(MoveController* m) { return m->transform().eulerAngles().y; }
};

TEST_F(RouteTest, SegmentStraightAheadStartsAtOnce) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,10]}]}])");
    Count(m);
    Step();
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(m->IsMoving());
    Step(60);
    EXPECT_GT(m->transform().position().z, 2.0f);
}

TEST_F(RouteTest, SegmentAtARightAngleTurnsHalfASecondFirst) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[10,0,0]}]}])");
    Count(m);
    Step();
    EXPECT_EQ(starts, 0) << "turning, not moving yet";
    Step(50);
    EXPECT_EQ(starts, 0);
    EXPECT_NEAR(m->transform().position().x, 0.0f, 1e-4);
    Step(15);
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(Yaw(m), 90.0f, 1.0f);
}

TEST_F(RouteTest, BlockedRotationNeverTurns) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[10,0,0]},{"position":[10,0,10]}]}])");
    m->BlockRotation();
    Count(m);
    Step();
    EXPECT_EQ(starts, 1) << "no turn first";
    for (int i = 0; i < 240; ++i) {
        Step();
        ASSERT_NEAR(QuatAngle(m->transform().rotation(), IdentityQuat()), 0.0f, 0.01f) << "frame " << i;
    }
    EXPECT_GT(m->transform().position().x, 5.0f);
}

TEST_F(RouteTest, StopsOnlyWhereAZoneWaitsThenRunsIntoTheElevator) {
    MoveController* m = Build(
        R"([{"waypoints":[{"position":[0,0,5]}]},{"waypoints":[{"position":[0,0,12],"zone":"z"}]},{"waypoints":[{"position":[0,0,20]}]}])",
        R"([{"id":"z","enemies":[]}])");
    Count(m);
    Step();
    // Segment 0 runs straight into segment 1, which stops at the zone.
    ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 5.0));
    EXPECT_EQ(m->currentIndex, 1);
    EXPECT_EQ(starts, 2);
    const Vec3 stop = m->transform().position();
    EXPECT_NEAR(stop.z, 12.0f, 0.05f);
    // The zone has no enemies: it completes when it wakes and sends the rig on 1 s later.
    Step(60);
    EXPECT_NEAR(glm::length(m->transform().position() - stop), 0.0f, 1e-3);
    ASSERT_TRUE(StepUntil([&] { return m->currentIndex == 2; }, 2.0));
    ASSERT_TRUE(StepUntil([&] { return m->isLastLevelWayPoint; }, 5.0));
    Elevator* e = Elevator::Active();
    ASSERT_NE(e, nullptr);
    Door* none = FindObjectOfType<Door>();
    EXPECT_EQ(none, nullptr);
    // Arriving in the cabin lights the button.
    SpriteRenderer* button = e->buttonSprite.Get();
    ASSERT_NE(button, nullptr);
    auto before = button->sprite;
    ASSERT_TRUE(StepUntil([&] { return button->sprite != before; }, 10.0));
    EXPECT_NEAR(m->transform().position().z, 58.0f, 0.1f);
}

TEST_F(RouteTest, CameraTurnsSmoothlyThroughCornersAndSegmentJoins) {
    // An L-shaped run over two segments, with a climb: the view must never snap.
    MoveController* m = Build(
        R"([{"waypoints":[{"position":[0,0,6]},{"position":[0,1,10]},{"position":[4,1,12]}]},{"waypoints":[{"position":[10,1,12]},{"position":[12,1,18]}]}])");
    Step();
    Quat last = m->transform().rotation();
    float worst = 0;
    int frames = 0;
    while (!m->isLastLevelWayPoint && frames < 120 * 20) {
        Step();
        ++frames;
        const Quat now = m->transform().rotation();
        worst = std::max(worst, QuatAngle(last, now));
        last = now;
        // The horizon stays level.
        ASSERT_NEAR(m->transform().up().y, std::cos(m->transform().eulerAngles().x * Deg2Rad), 1e-3);
    }
    EXPECT_TRUE(m->isLastLevelWayPoint);
    EXPECT_LT(worst, 2.0f) << "largest turn in one frame, degrees";
    EXPECT_GT(worst, 0.1f) << "the run does turn";
}

// Blocking rotation in the middle of a segment leaves its path tween turning
// the rig: the turn through the corner stays smooth and the horizon level.
TEST_F(RouteTest, RotationBlockedMidSegmentStillTurnsSmoothlyAndLevel) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,4]},{"position":[0,1.5,6]},{"position":[6,1.5,6.5]},{"position":[8,0,12]}]}])");
    Step();
    Step(30);
    m->BlockRotation();
    Quat last = m->transform().rotation();
    float worst = 0, turned = 0;
    while (m->IsMoving() && !m->isLastLevelWayPoint) {
        Step();
        const Quat now = m->transform().rotation();
        worst = std::max(worst, QuatAngle(last, now));
        turned += QuatAngle(last, now);
        last = now;
        const float roll = m->transform().eulerAngles().z;
        ASSERT_LT(std::min(roll, 360.0f - roll), 0.01f) << "no roll";
    }
    EXPECT_GT(turned, 20.0f) << "the corner is turned";
    EXPECT_LT(worst, 2.0f) << "largest turn in one frame, degrees";
}

TEST_F(RouteTest, TwentyUnitsAtSpeedOneTakeFourSeconds) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,10]},{"position":[0,0,20],"zone":"z"}]}])",
                              R"([{"id":"z","enemies":[{"type":"Stickman","position":[0,0,26]}]}])");
    Count(m);
    Step();
    const double t0 = Time::time();
    ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 6.0));
    EXPECT_NEAR(Time::time() - t0, 4.0, 0.03);
}

TEST_F(RouteTest, WaypointSpeedSetsThePathTimeScale) {
    struct Case {
        bool speedLevel;
        float expected;
    };
    for (const Case c : {Case{false, 1.5f}, Case{true, 1.2f}}) {
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        GameManager::BonusLevelType = c.speedLevel ? BonusLevelType::Speed : BonusLevelType::None;
        MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,4],"speed":1.5},{"position":[0,0,30]}]}])", "[]",
                                  c.speedLevel);
        Step();
        ASSERT_TRUE(StepUntil([&] { return m->lastPointSpeed != 1.0f; }, 3.0));
        EXPECT_FLOAT_EQ(m->lastPointSpeed, c.expected);
        EXPECT_FLOAT_EQ(m->tweenPath.TimeScale(), c.expected);
    }
}

TEST_F(RouteTest, InactiveSegmentsUseNoNumber) {
    Build(R"([{"waypoints":[{"position":[0,0,5]}]},{"active":false,"waypoints":[{"position":[0,0,7]}]},{"waypoints":[{"position":[0,0,9]}]}])");
    LevelWayPoints* route = FindObjectOfType<LevelWayPoints>();
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->SegmentCount(), 2);
    ASSERT_NE(route->GetMovePoints(1), nullptr);
    EXPECT_NEAR(route->GetMovePoints(1)->front()->GetPosition().z, 9.0f, 1e-4);
    EXPECT_EQ(route->GetMovePoints(2), nullptr);
}

TEST_F(RouteTest, ZoneWithoutDelayWakesOnALaterFrame) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,5],"zone":"z"}]}])",
                              R"([{"id":"z","enemies":[{"type":"Stickman","position":[0,0,10]}]}])");
    (void)m;
    Step();
    WayPoint* w = FindObjectOfType<WayPoint>();
    EnemyZone* zone = w->enemyZone.Get();
    ASSERT_NE(zone, nullptr);
    w->DoAction();
    EXPECT_FALSE(zone->IsActivated()) << "never inside the DoAction call";
    Step();
    EXPECT_TRUE(zone->IsActivated());
}

TEST_F(RouteTest, ElevatorShowsTheLevelNumberOrB) {
    struct Case {
        int level;
        BonusLevelType type;
        const char* text;
    };
    for (const Case c : {Case{0, BonusLevelType::None, "1"}, Case{6, BonusLevelType::None, "7"},
                         Case{2, BonusLevelType::Speed, "B"}}) {
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        LevelsManager::SetCurrentLevel(c.level);
        GameManager::BonusLevelType = c.type;
        Build(R"([{"waypoints":[{"position":[0,0,5]}]}])");
        Step();
        Elevator* e = Elevator::Active();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->numberText->text, c.text);
    }
}

TEST_F(RouteTest, ElevatorWithoutDoorOrButtonStillFinishesHalfASecondLater) {
    ApplicationLoader::IsLoaded = true;  // the level cycle is running
    Build(R"([{"waypoints":[{"position":[0,0,5]}]}])");
    GameManager::OnTap();
    int finished = 0;
    GameManager::OnFinishLevel.Add([&](int) { ++finished; });
    Elevator* e = Elevator::Active();
    e->door.Reset();
    e->buttonSprite.Reset();
    e->StartFinishAnimation();
    Step(55);
    EXPECT_EQ(finished, 0);
    Step(10);
    EXPECT_EQ(finished, 1);
    ASSERT_NE(GameManager::GetLevelResult(), nullptr);
    EXPECT_TRUE(GameManager::GetLevelResult()->IsComplete);
}

// The decoy lights its button at once, opens its door 0.3 s later, stops
// counting as the scene's elevator at once, and never finishes the level.
TEST_F(RouteTest, DecoyElevatorOpensAfterAMomentAndNeverFinishesTheLevel) {
    ApplicationLoader::IsLoaded = true;  // the level cycle is running: the rig waits for the tap
    Build(R"([{"waypoints":[{"position":[0,0,5]}]}])", "[]", false, R"(,"decoys":[{"position":[3,0,10]}])");
    GameManager::OnTap();
    int finished = 0;
    GameManager::OnFinishLevel.Add([&](int) { ++finished; });
    Step();
    auto all = FindObjectsOfType<Elevator>();
    ASSERT_EQ(all.size(), 2u);
    Elevator* decoy = all[0]->name() == "DecoyElevator" ? all[0] : all[1];
    Elevator* real = Elevator::Active();
    ASSERT_NE(real, decoy);
    GameObject* door = decoy->door.Get();
    ASSERT_NE(door, nullptr);
    const float closedX = door->transform().localPosition().x;
    auto lit = SpriteManager::GetSprite("Elevator_bttn_on");
    decoy->StartFakeFinishAnimation();
    EXPECT_EQ(Elevator::Active(), real) << "the decoy stops counting at once";
    EXPECT_EQ(decoy->buttonSprite->sprite, lit) << "the button lights at once";
    Step(34);  // 0.28 s
    EXPECT_NEAR(door->transform().localPosition().x, closedX, 1e-4) << "still closed";
    Step(6);   // 0.33 s
    EXPECT_LT(door->transform().localPosition().x, closedX - 1e-3) << "opening";
    Step(120 * 3);
    EXPECT_NEAR(door->transform().localPosition().x, -0.501f, 1e-3) << "open";
    EXPECT_EQ(finished, 0) << "a decoy never ends the level";
    EXPECT_TRUE(GameManager::IsGameStarted);
}

TEST_F(RouteTest, DoorPausesTheRigAndFliesOffAfterTheKick) {
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,20]}]}])", "[]", false,
                              R"(,"props":[{"type":"Door","position":[0,0,6],"size":[2,3,0.2]}])");
    Door* door = FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    Rigidbody* leaf = door->rb.Get();
    ASSERT_TRUE(leaf->isKinematic());
    Step();
    // Wait for the rig to reach the door's trigger.
    double entered = -1;
    Vec3 atEntry{0};
    ASSERT_TRUE(StepUntil([&] { return !m->tweenPath.IsPlaying() && m->transform().position().z > 1; }, 3.0));
    entered = Time::time();
    atEntry = m->transform().position();
    const Vec3 kick = (door->transform().position() - atEntry) * 7.0f;
    ASSERT_TRUE(StepUntil([&] { return !leaf->isKinematic(); }, 1.0));
    EXPECT_NEAR(Time::time() - entered, 0.3, 0.03) << "the kick lands 0.3 s after entry";
    EXPECT_TRUE(door->IsKnockedOff());
    EXPECT_FALSE(door->triggerCollider->enabled());
    // The leaf leaves with 7 x the distance from the rig to the door as its velocity.
    EXPECT_NEAR(glm::length(leaf->velocity() - kick), 0.0f, 0.05f)
        << leaf->velocity().x << "," << leaf->velocity().y << "," << leaf->velocity().z;
    EXPECT_GT(kick.z, 5.0f) << "the rig stood in front of the door";
    ASSERT_TRUE(StepUntil([&] { return m->tweenPath.IsPlaying(); }, 1.0));
    EXPECT_NEAR(Time::time() - entered, 0.5, 0.03) << "the rig goes on 0.5 s after entry";
    EXPECT_NEAR(glm::length(m->transform().position() - atEntry), 0.0f, 0.05f);
}

// A kicked door clears the route: walled into its frame as the levels build
// it, the leaf never holds the camera inside it while the rig walks through
// the doorway, and it is gone (broken into splinters) before the rig could
// reach where it came down.
TEST_F(RouteTest, KickedDoorFliesClearAndNeverHoldsTheCamera) {
    const std::string frame =
        R"(,"geometry":[{"kind":"floor","position":[0,-0.1,30],"size":[40,0.2,80]},)"
        R"({"kind":"wall","position":[-1.55,2,6],"size":[1,4,0.3]},{"kind":"wall","position":[1.55,2,6],"size":[1,4,0.3]},)"
        R"({"kind":"wall","position":[0,3.5,6],"size":[2.1,0.9,0.3]}])";
    MoveController* m = Build(R"([{"waypoints":[{"position":[0,0,20]}]}])", "[]", false,
                              R"(,"props":[{"type":"Door","position":[0,0,6],"size":[2,3,0.2]}])" + frame);
    Door* door = FindObjectOfType<Door>();
    ASSERT_NE(door, nullptr);
    Transform& leaf = door->rb->transform();
    Transform* eye = &m->gameObject().GetComponentInChildren<Camera>()->transform();
    double knocked = -1;
    for (int i = 0; i < 120 * 4; ++i) {
        Step();
        if (door->IsKnockedOff() && knocked < 0) knocked = Time::time();
        if (!leaf.gameObject().activeInHierarchy()) continue;
        // The camera in the leaf's own frame (its box is the unit cube scaled).
        const Vec3 local = glm::inverse(leaf.rotation()) * (eye->position() - leaf.position());
        const Vec3 half = leaf.lossyScale() * 0.5f + Vec3(0.05f);
        const bool inside = std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z;
        ASSERT_FALSE(inside) << "camera inside the door leaf at t=" << Time::time();
    }
    ASSERT_GE(knocked, 0);
    EXPECT_TRUE(door->IsGone());
    EXPECT_FALSE(leaf.gameObject().activeInHierarchy()) << "nothing left lying on the route";
    EXPECT_GT(m->transform().position().z, 12.0f) << "the rig went on through the doorway";
}

// Scenery hidden until its waypoint shows nothing at all before it: every kind
// of renderer in it, at any depth, is off from the first frame and comes on
// the moment the rig reaches the waypoint.
TEST_F(RouteTest, HiddenSceneryHidesEveryRendererKindUntilItsWaypoint) {
    GameObject* scenery = GameObject::Create("Scenery");
    GameObject* deep = GameObject::Create("Deep", &GameObject::Create("Mid", &scenery->transform())->transform());
    struct Case {
        const char* kind;
        Component* component;
    };
    const Case cases[] = {
        {"mesh", scenery->AddComponent<MeshRenderer>()},
        {"skinned mesh", deep->AddComponent<SkinnedMeshRenderer>()},
        {"sprite", deep->AddComponent<SpriteRenderer>()},
        {"3D text", deep->AddComponent<TextMesh>()},
        {"particles", deep->AddComponent<ParticleSystem>()},
        {"blob shadow", deep->AddComponent<BlobShadow>()},
    };
    GameObject* point = GameObject::Create("Point");
    WayPoint* w = point->AddComponent<WayPoint>();
    w->gameObjectsForOptimization.emplace_back(scenery);
    Step();
    for (const Case& c : cases) EXPECT_FALSE(c.component->enabled()) << c.kind << " shows before its waypoint";
    w->DoAction();
    for (const Case& c : cases) EXPECT_TRUE(c.component->enabled()) << c.kind << " stays hidden after its waypoint";
}

// A flying enemy's body part entering a door knocks it off on the next
// deferred step with 10 x its distance as velocity, unless the door ignores
// enemies. Anything that is neither the rig nor a ragdoll part leaves it be.
TEST_F(RouteTest, EnemyBodyKnocksTheDoorOffUnlessItIgnoresEnemies) {
    struct Case {
        const char* what;
        bool ignoreEnemy;
        bool ragdollPart;
        bool knocked;
    };
    const Case cases[] = {
        {"ragdoll part", false, true, true},
        {"ragdoll part, door ignores enemies", true, true, false},
        {"plain body", false, false, false},
    };
    for (const Case& c : cases) {
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        Build(R"([{"waypoints":[{"position":[0,0,-5]}]}])", "[]", false,
              R"(,"props":[{"type":"Door","position":[0,0,6],"size":[2,3,0.2]}])");
        Door* door = FindObjectOfType<Door>();
        ASSERT_NE(door, nullptr);
        door->ignoreEnemy = c.ignoreEnemy;
        GameObject* part = GameObject::Create("Part");
        part->transform().setPosition(Vec3(0.5f, 1.0f, 5.5f));
        auto* collider = part->AddComponent<SphereCollider>();
        if (c.ragdollPart) part->AddComponent<CharacterJoint>();
        const Vec3 kick = (door->transform().position() - part->transform().position()) * 10.0f;
        door->OnTriggerEnter(*collider);
        EXPECT_FALSE(door->IsKnockedOff()) << c.what << ": never inside the trigger callback";
        Step();
        EXPECT_EQ(door->IsKnockedOff(), c.knocked) << c.what;
        EXPECT_EQ(door->rb->isKinematic(), !c.knocked) << c.what;
        if (c.knocked)
            EXPECT_NEAR(glm::length(door->rb->velocity() - kick), 0.0f, 0.05f) << c.what;
    }
}

// A door that holds is cover for what lies behind it: an enemy flung at it
// from level data strikes the leaf and drops on the near side, the door still
// standing. The same flight knocks an ordinary door off and goes on through.
TEST_F(RouteTest, AFlungEnemyStopsAtADoorThatHoldsAndBreaksAnOrdinaryOne) {
    struct Case {
        const char* what;
        bool holds;
    };
    for (const Case c : {Case{"ordinary door", false}, Case{"door that holds", true}}) {
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        // The zone's stop lies far back: it never wakes while the body flies.
        Build(R"([{"waypoints":[{"position":[0,0,-40],"zone":"z"}]}])",
              R"([{"id":"z","enemies":[{"type":"Stickman","position":[0,0,3]}]}])", false,
              std::string(R"(,"props":[{"type":"Door","position":[0,0,6],"size":[2,3,0.2],"ignoreEnemy":)") +
                  (c.holds ? "true" : "false") + "}]");
        Step(5);
        Door* door = FindObjectOfType<Door>();
        EnemyPhysic* body = FindObjectOfType<EnemyPhysic>();
        ASSERT_NE(door, nullptr);
        ASSERT_NE(body, nullptr);
        body->ExtraKill(Vec3(0, 1, 0), 1.0f);
        float furthest = -1e9f;
        for (int i = 0; i < 180; ++i) {
            Step();
            for (Rigidbody* rb : body->gameObject().GetComponentsInChildren<Rigidbody>())
                furthest = std::max(furthest, rb->position().z);
        }
        EXPECT_EQ(door->IsKnockedOff(), !c.holds) << c.what;
        if (c.holds)
            EXPECT_LT(furthest, 6.0f) << c.what << ": no part of the body gets past the leaf";
        else
            EXPECT_GT(furthest, 6.5f) << c.what << ": the body flies on through the doorway";
    }
}

} // namespace
