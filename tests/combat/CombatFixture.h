#pragma once
// Scenario tests of the combat in the headless game: a tiny level (a floor,
// the rig, a route that stops at each zone, the zones' enemies) built by the
// level builder from data, driven by scripted pointer input.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "combat/Hand.h"
#include "combat/HandControllerNew.h"
#include "combat/PlayerDeath.h"
#include "combat/ShelbanZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/app/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "support/TempDir.h"
#include "route/MoveController.h"
#include "support/EngineFixture.h"

namespace combat_test {

using namespace engine;
using nlohmann::json;

// An enemy as a level file places it (floor position).
struct Foe {
    Vec3 at;
    int health = 1;
    bool waits = false;
    std::string type = "Stickman";
    json extra = json::object();  // the type's own fields (a thrower's ammo, a boss's waves, ...)
};

// A zone: where the rig stops for it and its enemies.
struct ZoneLayout {
    float stopZ;
    std::vector<Foe> foes;
};

class CombatTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        App::SetAssetDir(FLICK_ASSET_DIR);
        App::SetResourceDir(FLICK_RESOURCE_DIR);
        App::SetDataDir(data.path());
        Engine::AddSystem(&InputSystem::Instance());
        PhysicsSystem::Get();
        Time::setFixedDeltaTime(0.01f);
    }

    // Builds the level: the rig at the origin facing +Z, one route segment
    // per zone ending at its stop, then the elevator far ahead.
    void Build(const std::vector<ZoneLayout>& zones) {
        json level;
        level["name"] = "Level0";
        level["rig"] = {{"position", {0, 0, 0}}};
        level["geometry"] = json::array({{{"kind", "floor"}, {"position", {0, -0.1, 30}}, {"size", {30, 0.2, 90}}}});
        json route = json::array(), jz = json::array();
        for (size_t i = 0; i < zones.size(); ++i) {
            const std::string id = "z" + std::to_string(i);
            route.push_back({{"waypoints", json::array({{{"position", {0, 0, zones[i].stopZ}}, {"zone", id}}})}});
            json enemies = json::array();
            for (const Foe& f : zones[i].foes) {
                json e = {{"type", f.type}, {"position", {f.at.x, f.at.y, f.at.z}}, {"rotation", {0, 180, 0}},
                          {"health", f.health}, {"waits", f.waits}};
                e.update(f.extra);
                enemies.push_back(e);
            }
            jz.push_back({{"id", id}, {"enemies", enemies}});
        }
        level["route"] = route;
        level["zones"] = jz;
        if (!props.empty()) level["props"] = props;
        level["elevator"] = {{"position", {0, 0, 70}}, {"rotation", {0, 180, 0}},
                             {"route", json::array({{{"waypoints", json::array({{{"position", {0, 0, 68}}}})}}})}};
        content::LevelBuilder::Build(content::LevelFile::Parse(level.dump(), "Level0.json"));
        Step();
        mover = FindObjectOfType<MoveController>();
        flick = FindObjectOfType<ShelbanZone>();
        player = FindObjectOfType<PlayerDeath>();
        view = FindObjectOfType<HandControllerNew>();
        ASSERT_TRUE(mover && flick && player && view);
        mover->OnStartMove.Add(this, [this] { lastStartMove = Time::time(); });
        mover->OnEndMove.Add(this, [this] { ++stops; });
    }

    // Steps until the rig has stopped `n` times in all (and its zone woke).
    bool WaitForStop(int n = 1, double maxSeconds = 20) {
        return StepUntil([&] { return stops >= n; }, maxSeconds) && (Step(2), true);
    }
    void StepSeconds(double s) { Step(int(s / kFrame + 0.5)); }

    // A press, a short hold (the wind-up) and a release at a screen point.
    void Flick(Vec2 at = Centre(), double hold = 0.25) {
        ScriptedInput::Press(at);
        Step();
        StepSeconds(hold);
        ScriptedInput::Release(at);
        Step();
    }
    static Vec2 Centre() { return Vec2(Screen::width() * 0.5f, Screen::height() * 0.5f); }

    std::vector<EnemyBehaviour*> Enemies(int zone = 0) {
        auto zs = EnemyZone::GetZones();
        return zone < int(zs.size()) ? zs[size_t(zone)]->GetEnemies() : std::vector<EnemyBehaviour*>{};
    }
    static EnemyHealth* Health(EnemyBehaviour* e) { return e->EnemyHealth.Get(); }
    static EnemyPhysic* Physic(EnemyBehaviour* e) { return e->gameObject().GetComponent<EnemyPhysic>(); }

    // Whether an effect of that name is playing now.
    static bool Playing(const std::string& sound) {
        for (AudioSource* s : FindObjectsOfType<AudioSource>())
            if (s->clip() && s->clip()->name() == sound && s->isPlaying()) return true;
        return false;
    }

    testutil::TempDir data;
    json props = json::array();  // level props the next Build places, as a level file lists them
    MoveController* mover = nullptr;
    ShelbanZone* flick = nullptr;
    PlayerDeath* player = nullptr;
    HandControllerNew* view = nullptr;
    int stops = 0;
    double lastStartMove = -1;
};

} // namespace combat_test
