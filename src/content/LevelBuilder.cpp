#include "content/LevelBuilder.h"

#include <cstdio>
#include <string>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "content/LevelFile.h"
#include "flow/ApplicationLoader.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"

using namespace engine;

namespace content {

namespace {

GameObject* Node(const std::string& name, Transform* parent, const Pose& pose = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPositionAndRotation(pose.position, EulerToQuat(pose.rotation));
    return go;
}

void BuildSegments(const std::vector<SegmentData>& segments, Transform* parent, const char* prefix) {
    for (size_t i = 0; i < segments.size(); ++i) {
        GameObject* seg = Node(std::string(prefix) + std::to_string(i), parent);
        seg->SetActive(segments[i].active);
        for (size_t j = 0; j < segments[i].waypoints.size(); ++j)
            Node("WayPoint" + std::to_string(j), &seg->transform(), segments[i].waypoints[j].pose);
    }
}

} // namespace

GameObject* LevelBuilder::Build(const LevelData& level) {
    GameObject* root = GameObject::Create(level.name);

    GameObject* geometry = Node("Geometry", &root->transform());
    for (const PieceData& piece : level.geometry) {
        GameObject* go = Node(ToString(piece.kind), &geometry->transform(), piece.pose);
        go->transform().setLocalScale(piece.size);
    }

    GameObject* route = Node("LevelWayPoints", nullptr);
    BuildSegments(level.route, &route->transform(), "Segment");
    GameObject* elevatorRoute = Node("ElevatorWayPoints", nullptr);
    BuildSegments(level.elevator.route, &elevatorRoute->transform(), "Route");
    Node("Elevator", nullptr, level.elevator.pose);
    for (size_t i = 0; i < level.decoyElevators.size(); ++i)
        Node("DecoyElevator" + std::to_string(i), nullptr, level.decoyElevators[i]);

    GameObject* zones = Node("EnemyZones", nullptr);
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const ZoneData& z = level.zones[i];
        GameObject* zone = Node("Zone_" + z.id, &zones->transform(), z.pose);
        zone->AddComponent<EnemyZone>()->ZoneIndex = static_cast<int>(i);
        for (size_t j = 0; j < z.enemies.size(); ++j)
            Node(std::string(ToString(z.enemies[j].kind)) + std::to_string(j), &zone->transform(), z.enemies[j].pose);
    }

    GameObject* props = Node("Props", nullptr);
    for (const PropData& p : level.props) Node(ToString(p.kind), &props->transform(), p.pose);

    GameObject* rig = Node("Rig", nullptr, level.rig);
    rig->AddComponent<PlayerDeath>();
    return root;
}

void RegisterGameScenes() {
    SceneManager::RegisterBuilder("Boot", [](Scene&) {
        // The boot object survives every level load: the loader, the ad
        // facade and the analytics live on it for the whole run.
        GameObject* boot = GameObject::Create("ApplicationLoader");
        boot->AddComponent<ApplovinManager>();
        boot->AddComponent<FirebaseAnalytics>();
        boot->AddComponent<Analytics>();
        boot->AddComponent<ApplicationLoader>();
    });
    SceneManager::SetFallbackBuilder([](Scene& scene) {
        const auto path = LevelFile::PathFor(scene.name());
        if (!std::filesystem::exists(path)) return false;
        try {
            LevelBuilder::Build(LevelFile::Load(path));
        } catch (const LevelFileError& e) {
            // A broken level file is a shipping fault: say so even with the log off.
            std::fprintf(stderr, "flick: %s\n", e.what());
            throw;
        }
        return true;
    });
}

} // namespace content
