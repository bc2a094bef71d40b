// Enemies walking on the level's navigation mesh: through doorways without
// overlapping, round crates, to the nearest point of a goal they cannot
// reach, back onto the mesh after a ragdoll, and never steered while a ragdoll.
// Each case builds a small level from data (a floor, walls or boxes, the rig
// and one zone) with the level builder, so the mesh is baked as in the game.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "combat/MoveToTarget.h"
#include "content/EnemyPrefabs.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/anim/Animator.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"
#include "route/MoveController.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using nlohmann::json;

json Piece(const std::string& kind, Vec3 pos, Vec3 size) {
    return {{"kind", kind}, {"position", {pos.x, pos.y, pos.z}}, {"size", {size.x, size.y, size.z}}};
}

class WalkTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        App::SetDataDir(data.path());
        Engine::AddSystem(&InputSystem::Instance());
        PhysicsSystem::Get();
        Time::setFixedDeltaTime(0.01f);
    }

    // A level: a 20 × 30 m floor (z from -5 to 25), the given extra pieces,
    // the rig at the origin facing +Z, one zone of enemies woken when the rig
    // has stopped at z = stopZ (it stops at once) and the elevator far away.
    // Enemies that wait stay where they stand when the zone wakes.
    void Build(const std::vector<Vec3>& enemies, const json& pieces = json::array(), bool waits = false) {
        const float stopZ = 0.5f;
        json level;
        level["name"] = "Level0";
        level["rig"] = {{"position", {0, 0, 0}}};
        json geometry = json::array({Piece("floor", Vec3(0, -0.1f, 10), Vec3(20, 0.2f, 30))});
        for (const auto& p : pieces) geometry.push_back(p);
        level["geometry"] = geometry;
        json foes = json::array();
        for (const Vec3& at : enemies)
            foes.push_back({{"type", "Stickman"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, 180, 0}}, {"health", 3},
                            {"waits", waits}});
        level["zones"] = json::array({{{"id", "z"}, {"enemies", foes}}});
        level["route"] = json::array({{{"waypoints", json::array({{{"position", {0, 0, stopZ}}, {"zone", "z"}}})}}});
        level["elevator"] = {{"position", {0, 0, -40}}, {"rotation", {0, 0, 0}},
                             {"route", json::array({{{"waypoints", json::array({{{"position", {0, 0, -38}}}})}}})}};
        content::LevelBuilder::Build(content::LevelFile::Parse(level.dump(), "Level0.json"));
        Step();
        rig = FindObjectOfType<MoveController>();
        ASSERT_TRUE(rig);
    }

    // The zone's enemies, once the rig has stopped and they have woken.
    std::vector<EnemyBehaviour*> Wake() {
        const bool woke = StepUntil(
            [] {
                auto zs = EnemyZone::GetZones();
                if (zs.empty() || zs[0]->GetEnemies().empty()) return false;
                for (EnemyBehaviour* e : zs[0]->GetEnemies())
                    if (!e->IsActive) return false;
                return true;
            },
            5);
        EXPECT_TRUE(woke);
        return woke ? EnemyZone::GetZones()[0]->GetEnemies() : std::vector<EnemyBehaviour*>{};
    }

    static MoveToTarget* Walker(EnemyBehaviour* e) { return e->gameObject().GetComponent<MoveToTarget>(); }
    static NavMeshAgent* Agent(EnemyBehaviour* e) { return e->gameObject().GetComponent<NavMeshAgent>(); }
    static Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
    static float FlatDistance(Vec3 a, Vec3 b) { return glm::length(Flat(a - b)); }

    testutil::TempDir data;
    MoveController* rig = nullptr;
};

json Wall(Vec3 from, Vec3 to, float height = 2.5f) {
    const Vec3 c = (from + to) * 0.5f;
    return Piece("wall", Vec3(c.x, height / 2, c.z), glm::max(glm::abs(to - from), Vec3(0.2f, 0, 0.2f)) + Vec3(0, height, 0));
}

// Two enemies sent through a 1.4 m doorway at the same time: they go through
// one after the other and stand by the rig, their centres never closer than
// two agent radii.
TEST_F(WalkTest, TwoEnemiesThroughADoorwayKeepApartAndBothArrive) {
    const json pieces = json::array({Wall(Vec3(-10, 0, 4), Vec3(-0.7f, 0, 4)), Wall(Vec3(0.7f, 0, 4), Vec3(10, 0, 4))});
    Build({{-0.4f, 0, 7}, {0.4f, 0, 7.2f}}, pieces);
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 2u);
    const float radius = Agent(foes[0])->radius;
    float closest = 1e9f;
    auto bothInReach = [&] {
        for (auto* e : foes)
            if (FlatDistance(e->transform().position(), rig->transform().position()) > 0.85f) return false;
        return true;
    };
    for (double t = 0; t < 12 && !bothInReach(); t += kFrame) {
        Step();
        closest = std::min(closest, FlatDistance(foes[0]->transform().position(), foes[1]->transform().position()));
        for (auto* e : foes) {
            const Vec3 p = e->transform().position();
            if (std::abs(p.z - 4) < 0.1f + 0.15f) {
                ASSERT_LT(std::abs(p.x), 0.7f - 0.15f) << "through the wall beside the doorway";
            }
        }
    }
    EXPECT_TRUE(bothInReach()) << "both come through and reach the player";
    EXPECT_GE(closest, 2 * radius) << "the bodies overlap";
}

// A crate between the enemy and the rig: the enemy walks round it (never
// inside its footprint) and arrives.
TEST_F(WalkTest, AnEnemyBehindACrateWalksRoundIt) {
    const json pieces = json::array({Piece("box", Vec3(0, 0.6f, 4), Vec3(3, 1.2f, 1))});
    Build({{0, 0, 6}}, pieces);
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 1u);
    Transform& body = foes[0]->transform();
    float widest = 0;
    bool arrived = false;
    for (double t = 0; t < 12 && !arrived; t += kFrame) {
        Step();
        const Vec3 p = body.position();
        ASSERT_FALSE(std::abs(p.x) < 1.5f + 0.2f && std::abs(p.z - 4) < 0.5f + 0.2f)
            << "walked into the crate at " << p.x << " " << p.z;
        widest = std::max(widest, std::abs(p.x));
        arrived = FlatDistance(p, rig->transform().position()) <= 0.85f;
    }
    EXPECT_TRUE(arrived);
    EXPECT_GT(widest, 1.5f) << "the way goes round the end of the crate";
}

// The enemy is walled in: it walks to the point of its pen nearest the rig
// and stands there, idle, facing the player; it never passes the wall and
// does not slide or jitter once there.
TEST_F(WalkTest, AnUnreachableRigLeavesTheEnemyIdleAtTheNearestPoint) {
    const json pieces = json::array({Wall(Vec3(-2, 0, 4), Vec3(2, 0, 4)), Wall(Vec3(-2, 0, 8), Vec3(2, 0, 8)),
                                     Wall(Vec3(-2, 0, 4), Vec3(-2, 0, 8)), Wall(Vec3(2, 0, 4), Vec3(2, 0, 8))});
    Build({{0.5f, 0, 6.5f}}, pieces);
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 1u);
    Transform& body = foes[0]->transform();
    for (double t = 0; t < 5; t += kFrame) {
        Step();
        ASSERT_GT(body.position().z, 4.1f) << "through the wall";
    }
    const Vec3 settled = body.position();
    EXPECT_LT(settled.z, 4.6f) << "it came as near as the pen allows";
    EXPECT_NEAR(settled.x, 0, 0.3f) << "on the straight line to the rig";
    float drift = 0;
    for (int i = 0; i < 240; ++i) {
        Step();
        drift = std::max(drift, glm::distance(body.position(), settled));
    }
    EXPECT_LT(drift, 0.01f) << "standing still";
    Animator* anim = foes[0]->gameObject().GetComponent<Animator>();
    EXPECT_EQ(anim->GetCurrentState(), "Idle");
    EXPECT_LT(glm::dot(body.forward(), Vec3(0, 0, -1)), 1.01f);
    EXPECT_GT(glm::dot(body.forward(), Vec3(0, 0, -1)), 0.95f) << "facing the player";
}

// While a ragdoll the agent is off and nothing but physics moves the body; a
// body that comes to rest off the mesh (on a crate too small to walk on) is
// put on the nearest point of the mesh when it stands up, and walks on.
TEST_F(WalkTest, TheAgentIsOffDuringRagdollAndAStoodUpBodyOffTheMeshIsWarpedOntoIt) {
    // Too high to step onto, low enough to come down from alive.
    const json pieces = json::array({Piece("box", Vec3(1.5f, 0.3f, 6), Vec3(1.4f, 0.6f, 1.4f))});
    // It waits on top of the crate; knocked over there, it rests there.
    Build({{1.5f, 0.6f, 6}}, pieces, true);
    NavMeshHit hit;
    ASSERT_FALSE(NavMesh::SamplePosition(Vec3(1.5f, 0.6f, 6), hit, 0.4f)) << "the crate's top is no ground";
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 1u);
    EnemyBehaviour* e = foes[0];
    EnemyPhysic* physic = e->gameObject().GetComponent<EnemyPhysic>();
    physic->EnableRagDoll();
    // Sent somewhere while down (as a chicken or the army would be): nothing moves it yet.
    Walker(e)->Move(Vec3(-5, 0, 20), [] {});
    Animator* anim = e->gameObject().GetComponent<Animator>();
    bool stood = false;
    Vec3 rose{0};  // where the body was in its last frame as a ragdoll
    for (double t = 0; t < 8 && !stood; t += kFrame) {
        rose = e->transform().position();
        ASSERT_FALSE(Agent(e)->isActiveAndEnabled()) << "the agent steers a ragdoll";
        ASSERT_FALSE(anim->enabled()) << "the animation poses a ragdoll";
        Step();
        stood = !physic->IsRagDoll;
    }
    ASSERT_TRUE(stood) << "dead " << e->EnemyHealth->IsDeath() << " at " << e->transform().position().y;
    EXPECT_TRUE(std::abs(rose.x - 1.5f) < 0.7f && std::abs(rose.z - 6) < 0.7f && rose.y > 0.6f)
        << "it rose on the crate, at " << rose.x << " " << rose.y << " " << rose.z;
    EXPECT_TRUE(Agent(e)->isActiveAndEnabled());
    EXPECT_TRUE(Agent(e)->isOnNavMesh());
    const Vec3 p = e->transform().position();
    EXPECT_NEAR(p.y, content::kEnemyPelvisHeight, 0.06f) << "down on the floor";
    EXPECT_LT(FlatDistance(p, Vec3(1.5f, 0, 6)), 2.0f) << "beside the crate";
    ASSERT_TRUE(NavMesh::SamplePosition(p - Vec3(0, content::kEnemyPelvisHeight, 0), hit, 0.3f));
    EXPECT_TRUE(StepUntil([&] { return FlatDistance(e->transform().position(), rig->transform().position()) <= 0.85f; }, 8))
        << "and walks to the player";
}

// In a speed level the rig keeps running: a walker re-aims at where it is
// every frame; elsewhere it keeps the goal it was sent to.
TEST_F(WalkTest, InASpeedLevelTheWalkerFollowsTheRigEveryFrame) {
    Build({{0, 0, 10}});
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 1u);
    NavMeshAgent* agent = Agent(foes[0]);
    const Vec3 first = agent->destination();
    struct Case {
        BonusLevelType level;
        bool follows;
    };
    for (const Case& c : {Case{BonusLevelType::None, false}, Case{BonusLevelType::Speed, true}}) {
        SCOPED_TRACE(int(c.level));
        GameManager::BonusLevelType = c.level;
        const Vec3 to = rig->transform().position() + Vec3(c.follows ? 2.0f : 1.0f, 0, 1.5f);
        rig->transform().setPosition(to);
        Step(2);
        if (c.follows) EXPECT_LT(FlatDistance(agent->destination(), to), 0.1f);
        else EXPECT_LT(FlatDistance(agent->destination(), first), 0.1f);
    }
    GameManager::BonusLevelType = BonusLevelType::None;
}

// The play record tells a fall on the enemy's own feet (its way led over an
// edge: a level fault) from a body flicked or knocked off one.
TEST_F(WalkTest, AFallOnItsOwnFeetIsCountedApartFromARagdollsFall) {
    for (bool ragdoll : {false, true}) {
        SCOPED_TRACE(ragdoll);
        Engine::ResetForTests();
        testing_support::ResetAllServices();
        Build({{0, 0, 6}}, json::array(), true);
        auto foes = Wake();
        ASSERT_EQ(foes.size(), 1u);
        EnemyBehaviour* e = foes[0];
        EnemyPhysic* physic = e->gameObject().GetComponent<EnemyPhysic>();
        if (ragdoll) {
            physic->EnableRagDoll();
            Step();
            // Dropped through the floor, every part at once.
            for (Rigidbody* rb : physic->GetRbs()) rb->setPosition(rb->position() - Vec3(0, 2.5f, 0));
        } else {
            e->transform().setPosition(e->transform().position() - Vec3(0, 1.6f, 0));
        }
        ASSERT_TRUE(StepUntil([&] { return e->EnemyHealth->IsDeath(); }, 3));
        EXPECT_EQ(PlayStats::Current().kills["fall"], 1);
        EXPECT_EQ(PlayStats::Current().counts.count("walkedOffEdge"), ragdoll ? 0u : 1u);
    }
}

// The performance test's switch: agent speed 0 holds every walker where it
// is, idle; speed 2 sets them going again.
TEST_F(WalkTest, AgentSpeedZeroHoldsTheWalkersAndTwoSetsThemGoing) {
    Build({{-1, 0, 7}, {1, 0, 7}});
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 2u);
    Step(30);
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>()) a->speed = 0;
    Step(60);
    std::vector<Vec3> held;
    for (auto* e : foes) held.push_back(e->transform().position());
    Step(120);
    for (size_t i = 0; i < foes.size(); ++i) {
        EXPECT_LT(glm::distance(foes[i]->transform().position(), held[i]), 0.02f);
        EXPECT_EQ(foes[i]->gameObject().GetComponent<Animator>()->GetCurrentState(), "Idle");
    }
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>()) a->speed = 2;
    EXPECT_TRUE(StepUntil(
        [&] {
            for (auto* e : foes)
                if (FlatDistance(e->transform().position(), rig->transform().position()) > 0.85f) return false;
            return true;
        },
        8));
}

} // namespace
