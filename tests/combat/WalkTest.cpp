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
#include "prefs/TempDir.h"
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
    void Build(const std::vector<Vec3>& enemies, const json& pieces = json::array(), float stopZ = 0.5f) {
        json level;
        level["name"] = "Level0";
        level["rig"] = {{"position", {0, 0, 0}}};
        json geometry = json::array({Piece("floor", Vec3(0, -0.1f, 10), Vec3(20, 0.2f, 30))});
        for (const auto& p : pieces) geometry.push_back(p);
        level["geometry"] = geometry;
        json foes = json::array();
        for (const Vec3& at : enemies)
            foes.push_back({{"type", "Stickman"}, {"position", {at.x, at.y, at.z}}, {"rotation", {0, 180, 0}}, {"health", 3}});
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

TEST_F(WalkTest, Probe) {
    Build({{-0.45f, 0, 5.0f}, {0.45f, 0, 5.3f}}, json::array(), 1.0f);
    auto foes = Wake();
    ASSERT_EQ(foes.size(), 2u);
    for (int i = 0; i < 400; ++i) {
        Step();
        if (i % 20 == 0)
            for (auto* e : foes) {
                auto* a = Agent(e);
                printf("%d %s en=%d on=%d pos=%.2f %.2f %.2f vel=%.2f st=%d\n", i, e->name().c_str(), a->isActiveAndEnabled(),
                       a->isOnNavMesh(), e->transform().position().x, e->transform().position().y,
                       e->transform().position().z, glm::length(a->velocity()), int(a->pathStatus()));
            }
    }
}

} // namespace
