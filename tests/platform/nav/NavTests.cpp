/*
 * Bakes walkable meshes from small box levels, queries them and steers agents over them, checking
 * path status, position and callbacks. A typical test lays down boxes, runs a few frames so that
 * the mesh is baked and the agent is put on it, then calls SetDestination. Path status can be read
 * straight after that call, while arrival is judged by position after some simulated seconds. Most
 * tests leave baking to the frame loop; those that call NavMesh::Bake themselves do so to read its
 * result or to have a mesh before any frame has run.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

class NavTest : public testing_support::EngineFixture {
protected:
    // The position is the box's centre and the size its full extent, so a floor at y = -0.5 with
    // height 1 has its top at y = 0, the height the tests expect agents to stand at.
    static GameObject* Box(const char* name, Vec3 pos, Vec3 size) {
        BuildScope s;
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(pos);
        go->AddComponent<BoxCollider>()->setSize(size);
        return go;
    }
    // The speed of 4 units a second sets the waiting times in the tests: a 12-unit walk takes
    // about 3 seconds, so Run(4) leaves time to spare. The radius keeps the agent's centre a
    // little inside the edges of a floor.
    static NavMeshAgent* Agent(Vec3 pos, float stopping = 0.2f) {
        BuildScope s;
        GameObject* go = GameObject::Create("walker");
        go->transform().setPosition(pos);
        auto* a = go->AddComponent<NavMeshAgent>();
        a->stoppingDistance = stopping;
        a->speed = 4;
        a->radius = 0.3f;
        return a;
    }
    // Converts seconds to whole frames at 60 per second, dropping any fraction: Run(0.05f) is
    // three frames.
    static void Run(float seconds) { Step(int(seconds * 60), 1.0 / 60); }
    // Height is left out because an agent's y may differ slightly from the floor's, which would
    // otherwise count against the arrival tolerance.
    static float FlatDistance(Vec3 a, Vec3 b) {
        a.y = b.y = 0;
        return glm::distance(a, b);
    }
};

TEST_F(NavTest, BakesWalkableTopsOfStaticBoxesOnly) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    {
        // The crate covers x from 15 to 25 with its top at y = 0.5. The floor ends at x = 5, so
        // the sample at x = 20 with a reach of 2 could find a surface there only if the crate had
        // been baked.
        BuildScope s;  // a crate with a body is not level geometry
        GameObject* crate = GameObject::Create("crate");
        crate->transform().setPosition(Vec3(20, 0, 0));
        crate->AddComponent<Rigidbody>();
        crate->AddComponent<BoxCollider>()->setSize(Vec3(10, 1, 10));
    }
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_GT(NavMesh::PolygonCount(), 0);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(1, 3, 1), hit, 5));
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(20, 0.5f, 0), hit, 2)) << "bodies are not baked";
}

TEST_F(NavTest, NothingToBakeIsReportedNotFatal) {
    EXPECT_FALSE(NavMesh::Bake());
    NavMeshAgent* a = Agent(Vec3(0));
    Run(0.1f);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination(Vec3(std::nanf(""))));
}

class WalkAround : public NavTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a solid wall baked into the level and once with an obstacle of the same size,
// expecting the same walk from both.
TEST_P(WalkAround, AgentWalksAroundAndStopsWithinStoppingDistance) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    if (GetParam()) {
        Box("wall", Vec3(0, 1, 0), Vec3(8, 2, 0.5f));
    } else {
        BuildScope s;  // a navigation obstacle with no collider at all
        GameObject* o = GameObject::Create("barrier");
        o->transform().setPosition(Vec3(0, 1, 0));
        o->AddComponent<NavMeshObstacle>()->size = Vec3(8, 2, 0.5f);
    }
    NavMeshAgent* a = Agent(Vec3(0, 0, -5), 0.5f);
    Run(0.05f);
    ASSERT_TRUE(a->isOnNavMesh());
    Vec3 goal(0, 0, 5);
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    EXPECT_TRUE(a->hasPath());
    // The request stays pending until a frame has run, so one frame passes before the remaining
    // distance is read. The straight line is 10 units; going round an end at x = 4 takes at least
    // 2 * sqrt(4² + 5²), about 12.8, so more than 10.5 shows a detour.
    Engine::Frame(1.0 / 60);
    EXPECT_GT(a->remainingDistance(), 10.5f) << "the path goes round the wall";
    bool crossedWall = false;
    float maxSpeed = 0;
    for (int i = 0; i < 60 * 15; ++i) {
        Engine::Frame(1.0 / 60);
        Vec3 p = a->transform().position();
        // This is the barrier's exact footprint, half of 0.5 by half of 8. At 4 units a second the
        // agent moves about 0.07 a frame, so it cannot pass through the 0.5 depth between two
        // checks unnoticed.
        if (std::abs(p.z) < 0.25f && std::abs(p.x) < 4) crossedWall = true;
        maxSpeed = std::max(maxSpeed, glm::length(a->velocity()));
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_LE(maxSpeed, 4.01f);
    EXPECT_LE(FlatDistance(a->transform().position(), goal), 0.5f + 0.05f);
    EXPECT_LE(a->remainingDistance(), 0.55f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.2f);
    EXPECT_LT(glm::length(a->velocity()), 0.2f) << "it stopped";
}

INSTANTIATE_TEST_SUITE_P(WallOrObstacle, WalkAround, ::testing::Bool());

TEST_F(NavTest, ObstacleTogglesThePassage) {
    // The floor is just as wide as the glass, 4 units, so there is no way round and the obstacle
    // alone decides whether the two halves connect.
    Box("floor", Vec3(0, -0.5f, 0), Vec3(4, 1, 20));
    GameObject* glass;
    {
        BuildScope s;
        glass = GameObject::Create("glass");
        glass->transform().setPosition(Vec3(0, 1, 0));
        // If this collider were baked as well, switching the obstacle off would not open the
        // passage.
        glass->AddComponent<BoxCollider>()->setSize(Vec3(4, 2, 0.2f));  // left to the obstacle
        auto* o = glass->AddComponent<NavMeshObstacle>();
        o->size = Vec3(4, 2, 0.2f);
    }
    NavMeshAgent* a = Agent(Vec3(0, 0, -6));
    Run(0.05f);
    ASSERT_TRUE(NavMesh::IsBaked());
    EXPECT_FALSE(NavMesh::HasPath(Vec3(0, 0, -6), Vec3(0, 0, 6)));
    a->SetDestination(Vec3(0, 0, 6));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // Unhindered, the 12 units would take 3 seconds, so an agent still short of the glass after 4
    // has been stopped by it.
    Run(4);
    EXPECT_LT(a->transform().position().z, -0.2f) << "held up by the glass";
    glass->GetComponent<NavMeshObstacle>()->setEnabled(false);  // the pane breaks
    // No frame runs between the switch and this query, so a toggled obstacle has to count from the
    // very next path query.
    EXPECT_TRUE(NavMesh::HasPath(Vec3(0, 0, -6), Vec3(0, 0, 6)));
    a->SetDestination(Vec3(0, 0, 6));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    Run(5);
    EXPECT_LT(FlatDistance(a->transform().position(), Vec3(0, 0, 6)), 0.3f);
    glass->GetComponent<NavMeshObstacle>()->setEnabled(true);
    EXPECT_FALSE(NavMesh::HasPath(Vec3(0, 0, -6), Vec3(0, 0, 6)));
}

TEST_F(NavTest, UnreachableDestinationIsReportedAndApproached) {
    Box("near", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    Box("far", Vec3(0, -0.5f, 12), Vec3(6, 1, 6));  // an island across a gap
    NavMeshAgent* a = Agent(Vec3(0, 0, 0));
    int told = 0;
    a->onUnreachable.Add([&](NavMeshAgent&) { ++told; });
    Run(0.05f);
    Vec3 goal(0, 0, 12);
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
    // With the mesh already baked, the report arrives during SetDestination itself, before any
    // further frame.
    EXPECT_EQ(told, 1);
    // The agent keeps both points: the goal as asked for, and the reachable point it really walks
    // to, near the floor's edge at z = 3.
    EXPECT_EQ(a->requestedDestination(), goal);
    EXPECT_GT(a->destination().z, 2.0f);
    EXPECT_LT(a->destination().z, 3.1f) << "the reachable point nearest the goal";
    Run(4);
    EXPECT_LT(FlatDistance(a->transform().position(), a->destination()), 0.3f);
    // Far off the mesh altogether: partial as well; nothing near at all: invalid.
    a->SetDestination(Vec3(0, 30, 0));
    EXPECT_NE(a->pathStatus(), NavMeshPathStatus::PathComplete);
    a->SetDestination(Vec3(500, 0, 500));
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
    // One report per failed request, whether the path was partial or invalid: the island, the
    // point high above and the point far away.
    EXPECT_EQ(told, 3);
}

TEST_F(NavTest, DisabledAgentLeavesItsTransformAloneAndSnapsWhenEnabled) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    NavMeshAgent* a = Agent(Vec3(0, 1.5f, 0));
    Run(0.05f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.2f) << "snapped onto the mesh";
    a->SetDestination(Vec3(5, 0, 0));
    Run(0.5f);
    float x = a->transform().position().x;
    EXPECT_GT(x, 0.3f);
    a->setEnabled(false);
    EXPECT_FALSE(a->SetDestination(Vec3(-5, 0, 0)));
    a->transform().setPosition(Vec3(-3, 2, -3));  // thrown somewhere while a ragdoll
    Run(1);
    // Compared exactly, without a tolerance: a disabled agent must not write to its transform at
    // all, or it would fight whatever else is moving the object.
    EXPECT_EQ(a->transform().position(), Vec3(-3, 2, -3));
    a->setEnabled(true);
    Run(0.05f);
    EXPECT_NEAR(a->transform().position().x, -3, 0.2f);
    EXPECT_NEAR(a->transform().position().y, 0, 0.2f);
    EXPECT_TRUE(a->SetDestination(Vec3(3, 0, 3)));
    Run(4);
    EXPECT_LT(FlatDistance(a->transform().position(), Vec3(3, 0, 3)), 0.3f);
}

TEST_F(NavTest, PathPendingUntilTheCrowdTakesTheRequest) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    NavMeshAgent* a = Agent(Vec3(0));
    Run(0.05f);
    a->SetDestination(Vec3(4, 0, 0));
    EXPECT_TRUE(a->pathPending());
    Engine::Frame(1.0 / 60);
    EXPECT_FALSE(a->pathPending());
    a->setIsStopped(true);
    // Gives the agent time to brake before its position is noted, so the next half second measures
    // standing still and not slowing down.
    Run(1);
    float x = a->transform().position().x;
    Run(0.5f);
    EXPECT_NEAR(a->transform().position().x, x, 0.05f) << "stopped agents stay";
    // No new SetDestination follows: the goal survives the stop and the walk resumes towards it.
    a->setIsStopped(false);
    Run(3);
    EXPECT_LT(FlatDistance(a->transform().position(), Vec3(4, 0, 0)), 0.3f);
}

TEST_F(NavTest, WarpAndTimeScaleZero) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    NavMeshAgent* a = Agent(Vec3(0));
    Run(0.05f);
    EXPECT_TRUE(a->Warp(Vec3(5, 0, 5)));
    EXPECT_NEAR(a->transform().position().x, 5, 0.05f);
    // A refused warp leaves the agent where it was, which the check for x = 5 after the pause
    // relies on.
    EXPECT_FALSE(a->Warp(Vec3(100, 0, 100)));
    a->SetDestination(Vec3(-5, 0, 5));
    Time::setTimeScale(0);
    // Frames keep running here, but with no game time passing. The destination set before the
    // pause is still followed afterwards.
    Run(1);
    EXPECT_NEAR(a->transform().position().x, 5, 0.05f) << "paused game, agents stand";
    Time::setTimeScale(1);
    Run(4);
    EXPECT_LT(FlatDistance(a->transform().position(), Vec3(-5, 0, 5)), 0.3f);
}

TEST_F(NavTest, RebakesForANewScene) {
    Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
    ASSERT_TRUE(NavMesh::Bake());
    SceneManager::RegisterBuilder("Other", [](Scene&) {
        BuildScope s;
        GameObject* g = GameObject::Create("floor2");
        g->transform().setPosition(Vec3(50, -0.5f, 0));
        g->AddComponent<BoxCollider>()->setSize(Vec3(10, 1, 10));
        GameObject* w = GameObject::Create("walker");
        w->transform().setPosition(Vec3(50, 0, 0));
        w->AddComponent<NavMeshAgent>();
    });
    // Nothing calls Bake after this, so the walker can be on the mesh at x = 50 only if the scene
    // change led to a new bake. Run(0.1f) gives six frames for loading, baking and placing the
    // agent.
    SceneManager::LoadSceneAsync("Other");
    Run(0.1f);
    auto* a = FindObjectOfType<NavMeshAgent>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isOnNavMesh());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 0, 0), hit, 1)) << "the old floor is gone";
}

} // namespace

namespace {
// Covers listeners that disable and destroy their own agent while the agents are being gone
// through. Three agents are used so that others are still waiting their turn when one drops out.
TEST_F(NavTest, ListenerMaySwitchTheAgentOffWhenToldOfAnUnreachableGoal) {
    Box("near", Vec3(0, -0.5f, 0), Vec3(6, 1, 6));
    Box("far", Vec3(0, -0.5f, 12), Vec3(6, 1, 6));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        NavMeshAgent* a = Agent(Vec3(float(i) - 1, 0, 0));
        // Asked before the mesh exists: planned during the agents' pass.
        EXPECT_TRUE(a->SetDestination(Vec3(0, 0, 12)));
        // Adding the listener after the request is early enough here, because without a mesh the
        // planning, and so the report, waits for a later frame.
        a->onUnreachable.Add([](NavMeshAgent& self) {
            self.setEnabled(false);
            GameObject::Destroy(&self.gameObject());
        });
        agents.push_back(a);
    }
    Run(0.2f);
    EXPECT_EQ(FindObjectOfType<NavMeshAgent>(), nullptr);
}
} // namespace
