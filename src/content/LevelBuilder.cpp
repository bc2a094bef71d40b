/*
 * Assembles a playable scene from level data and tells the scene manager how to make the boot
 * scene and the level scenes. Build gathers groups, zones, elevators and the mover in a Built
 * record while it creates them; BuildSegments then wires the waypoints to those objects, so it has
 * to run after all of them exist. RegisterGameScenes connects this to scene loading: one builder
 * fills the lasting boot object, and a fallback loads a level file by scene name and hands it to
 * Build.
 */
#include "audio/SettingsPanel.h"
#include "retention/QuestPanel.h"
#include "retention/RateGamePanel.h"
#include "retention/RetentionWindow.h"
#include "shop/ShopButton.h"
#include "shop/ShopPanel.h"
#include "shop/SkinRewardPanel.h"
#include "rewards/RewardRollPanel.h"
#include "rewards/RewardRoulettePanel.h"
#include "shop/TestSkinPanel.h"
#include "skills/GetSkillPanel.h"
#include "ui/PauseOverlay.h"
#include "skills/SkillPanel.h"
#include "skills/UpgradesPanel.h"
#include "content/LevelBuilder.h"
#include "content/LevelDressing.h"
#include "flow/LevelsManager.h"

#include <cstdio>
#include <string>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include <map>

#include "combat/ComboManager.h"
#include "combat/EnemyZone.h"
#include "content/EnemyPrefabs.h"
#include "content/DebugToolsPrefab.h"
#include "content/Prefabs.h"
#include "content/PropPrefabs.h"
#include "diag/AutoQuality.h"
#include "diag/DebugControls.h"
#include "flow/LevelGenerator.h"
#include "flow/MaterialManager.h"
#include "platform/render/Lighting.h"
#include "platform/ui/EventSystem.h"
#include "platform/render/Material.h"
#include "route/Elevator.h"
#include "route/MoveController.h"
#include "route/WayPoint.h"
#include "economy/ScorePanel.h"
#include "ui/GameOverPanel.h"
#include "ui/LevelProgressPanel.h"
#include "ui/ComboView.h"
#include "ui/EnemyLocationPanel.h"
#include "ui/StartLevelPanel.h"
#include "ui/TutorialAimPanel.h"
#include "content/LevelFile.h"
#include "flow/ApplicationLoader.h"
#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"

using namespace engine;

namespace content {

namespace {

// Creates an object under the parent and turns the pose's Euler degrees into a quaternion. The
// pose is local, so a default pose keeps the parent's own frame; callers pass nullptr for objects
// without a parent.
GameObject* Node(const std::string& name, Transform* parent, const Pose& pose = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPositionAndRotation(pose.position, EulerToQuat(pose.rotation));
    return go;
}

// The style entries of LevelGenerator: with ByLevelGenerate the level's
// position in its block of ten picks the style, two positions per style.
void SetUpStyles(LevelGenerator& gen, const std::string& style, const LevelMaterials& mats) {
    // The order of these names carries meaning: index i becomes enum value i + 1 and block
    // positions 2i and 2i + 1. Blue, at index 2, gets value 3 and positions 4 and 5. ResolvedStyle
    // in the dressing holds the same order and must change with it.
    static const char* styles[] = {"Green", "Orange", "Blue", "Violet", "Aqua"};
    gen.levelStyleType = LevelStyleType::ByLevelGenerate;
    for (int i = 0; i < 5; ++i) {
        GeneratorMaterial entry;
        entry.Type = static_cast<LevelStyleType>(i + 1);
        entry.LevelIndexes = {{2 * i, 2 * i + 1}};
        const StylePalette& p = PaletteFor(styles[i]);
        const std::pair<std::shared_ptr<Material>, uint32_t> slots[] = {
            {mats.floor, p.floor}, {mats.wall, p.wall}, {mats.accent, p.accent},
            {mats.trim, p.trim},   {mats.dark, p.dark}, {mats.light, p.light}};
        for (const auto& [mat, rgb] : slots) {
            GeneratorMaterialData d;
            d.Material = mat;
            // Splits 0xRRGGBB into bytes; the narrowing cast drops the higher bits. For 0xC08A5A
            // the three shifts give 0xC0, 0x8A and 0x5A.
            d.materialPropertyData.Color32[0] = static_cast<uint8_t>(rgb >> 16);
            d.materialPropertyData.Color32[1] = static_cast<uint8_t>(rgb >> 8);
            d.materialPropertyData.Color32[2] = static_cast<uint8_t>(rgb);
            d.materialPropertyData.Color32[3] = 255;
            entry.MaterialData.push_back(d);
        }
        gen.generatorMaterials.push_back(std::move(entry));
        // A style named in the level data replaces the default set above. "ByLevelGenerate"
        // matches no name here, so it leaves the choice to the level's position.
        if (style == styles[i]) gen.levelStyleType = static_cast<LevelStyleType>(i + 1);
    }
}

// Finds objects by their level-data names while a scene is being built. It holds plain pointers
// into the scene and lives no longer than Build, so anything that runs later has to take a Ref
// from it.
struct Built {
    std::map<std::string, EnemyZone*> zones;
    std::map<std::string, GameObject*> groups;
    MoveController* mover = nullptr;
    ElevatorWayPoints* elevatorRoute = nullptr;
    Elevator* elevator = nullptr;
    std::vector<Elevator*> decoys;
};

// Binds a named waypoint action to the routine of the scene object it means.
void BindAction(WayPoint& w, const std::string& name, const Built& b) {
    // The closures below run after Built is gone, so they capture Ref handles by value and test
    // Get() at each call; an action whose target no longer exists then does nothing.
    Ref<MoveController> mover(b.mover);
    // Elevator actions go to the nearest decoy when there is one, else to the real elevator.
    Elevator* target = b.elevator;
    float best = 1e9f;
    for (Elevator* d : b.decoys) {
        float dist = glm::length(d->transform().position() - w.transform().position());
        if (dist < best) best = dist, target = d;
    }
    Ref<Elevator> elevator(target);
    Ref<ElevatorWayPoints> route(b.elevatorRoute);
    std::function<void()> call;
    if (name == "BlockRotation") call = [mover] { if (auto* m = mover.Get()) m->BlockRotation(); };
    else if (name == "UnBlockRotation") call = [mover] { if (auto* m = mover.Get()) m->UnBlockRotation(); };
    else if (name == "OnEndMoveLevel") call = [route] { if (auto* r = route.Get()) r->OnEndMoveLevel(); };
    else if (name == "StartFakeFinishAnimation") call = [elevator] { if (auto* e = elevator.Get()) e->StartFakeFinishAnimation(); };
    else if (name == "OpenDoor") call = [elevator] { if (auto* e = elevator.Get()) e->OpenDoor(); };
    else if (name == "CloseDoor") call = [elevator] { if (auto* e = elevator.Get()) e->CloseDoor(); };
    else if (name == "PressButton") call = [elevator] { if (auto* e = elevator.Get()) e->PressButton(); };
    else if (name == "ButtonTurnOff") call = [elevator] { if (auto* e = elevator.Get()) e->ButtonTurnOff(); };
    if (call) w.action.Add(name, std::move(call));
}

// Makes one object per segment and one child per waypoint, named by their index in the data. An
// inactive segment still gets its object and its number in the name. The record must be complete
// by now, because the actions are bound here at once.
void BuildSegments(const std::vector<SegmentData>& segments, Transform* parent, const char* prefix, const Built& b) {
    for (size_t i = 0; i < segments.size(); ++i) {
        GameObject* seg = Node(std::string(prefix) + std::to_string(i), parent);
        seg->SetActive(segments[i].active);
        for (size_t j = 0; j < segments[i].waypoints.size(); ++j) {
            const WayPointData& d = segments[i].waypoints[j];
            GameObject* go = Node("WayPoint" + std::to_string(j), &seg->transform(), d.pose);
            WayPoint* w = go->AddComponent<WayPoint>();
            w->speed = d.speed;
            w->actionDelay = d.actionDelay;
            // at() throws for an unknown id rather than adding a null zone, so this relies on the
            // consistency check done when the level was parsed. The reveal groups below follow the
            // same rule.
            if (!d.zone.empty()) w->enemyZone = b.zones.at(d.zone);
            for (const auto& a : d.actions) BindAction(*w, a, b);
            for (const auto& g : d.reveal) w->gameObjectsForOptimization.emplace_back(b.groups.at(g));
        }
    }
}

} // namespace

// Builds into the active scene and returns the level's root, which holds the geometry and its
// dressing; zones, props and routes are separate objects beside it. Nothing is checked here, so
// the data has to be consistent beforehand.
GameObject* LevelBuilder::Build(const LevelData& level) {
    Built b;
    GameObject* root = GameObject::Create(level.name);

    // Light and style: the climax of a block has its own evening light.
    const bool climax = IsClimaxScene(level.name);
    ApplyMood(climax);
    GameObject* sun = GameObject::Create("Directional Light");
    // The climax vector dips about 27 degrees below the horizontal (0.45 against a length near 1),
    // which gives the low evening light.
    sun->transform().setRotation(LookRotation(climax ? glm::normalize(Vec3(-0.5f, -0.45f, 0.75f)) : RenderSettings::defaultSunDirection));
    Light* light = sun->AddComponent<Light>();
    light->intensity = climax ? 0.85f : RenderSettings::defaultSunIntensity;
    if (climax) light->color = Color32(255, 196, 150);
    // The same set goes to the style entries and to MakePiece. With two sets, a style would
    // recolour materials that no piece was given.
    const LevelMaterials mats = MakeLevelMaterials();
    GameObject* styleObject = GameObject::Create("LevelGenerator");
    SetUpStyles(*styleObject->AddComponent<LevelGenerator>(), level.style, mats);
    MaterialManager::FillDefaults(*styleObject->AddComponent<MaterialManager>());

    GameObject* geometry = Node("Geometry", &root->transform());
    for (const PieceData& piece : level.geometry) {
        Transform* parent = &geometry->transform();
        if (!piece.group.empty()) {
            // The lookup inserts a null entry the first time a group is named, and the next line
            // fills it, so later pieces of the group share one object. Waypoints reveal that
            // object, and the dressing hangs its meshes there too.
            auto& g = b.groups[piece.group];
            if (!g) g = Node(piece.group, &geometry->transform());
            parent = &g->transform();
        }
        MakePiece(piece, parent, mats);
    }
    DressingInfo dressed;
    // Decoration over the pieces, in the style the level is drawn in (no colliders).
    DressLevel(level, ResolvedStyle(level, LevelsManager::CurrentLevel()), &root->transform(),
               [&b, geometry](const std::string& group) -> Transform* {
                   auto it = b.groups.find(group);
                   return it != b.groups.end() ? &it->second->transform() : &geometry->transform();
               },
               &dressed);
    FLICK_LOG("dressing of " << level.name << ": " << dressed.meshes << " meshes, " << dressed.triangles
                             << " triangles, " << dressed.decor << " free-standing pieces");

    GameObject* zones = Node("EnemyZones", nullptr);
    zones->AddComponent<EnemyZones>();
    for (size_t i = 0; i < level.zones.size(); ++i) {
        const ZoneData& z = level.zones[i];
        GameObject* zone = Node("Zone_" + z.id, &zones->transform(), z.pose);
        EnemyZone* ez = zone->AddComponent<EnemyZone>();
        // The index is the zone's place in the level data. BuildBanner works out the same number
        // to find the last fight's zone, so the two have to agree.
        ez->ZoneIndex = static_cast<int>(i);
        b.zones[z.id] = ez;
        for (const EnemyData& e : z.enemies) MakeEnemy(e, &zone->transform());
    }

    // The level's combo counts, read by the end screen before the next load.
    Node("ComboManager", nullptr)->AddComponent<ComboManager>();

    GameObject* props = Node("Props", nullptr);
    for (const PropData& p : level.props) MakeProp(p, &props->transform());

    // Elevators, rig and elevator route come before the segments, as BindAction looks them up
    // while the waypoints are made.
    b.elevator = MakeElevator(level.elevator.pose, false, nullptr)->GetComponent<Elevator>();
    for (const Pose& d : level.decoyElevators) b.decoys.push_back(MakeElevator(d, true, nullptr)->GetComponent<Elevator>());

    Rig rig = MakeRig(level.rig);
    b.mover = rig.root->GetComponent<MoveController>();

    GameObject* elevatorRoute = Node("ElevatorWayPoints", nullptr);
    // This component is added ahead of its children because a waypoint's OnEndMoveLevel action
    // needs a pointer to it; LevelWayPoints below goes the other way round.
    b.elevatorRoute = elevatorRoute->AddComponent<ElevatorWayPoints>();
    GameObject* route = Node("LevelWayPoints", nullptr);
    BuildSegments(level.route, &route->transform(), "Segment", b);
    BuildSegments(level.elevator.route, &elevatorRoute->transform(), "Route", b);
    route->AddComponent<LevelWayPoints>();  // reads its segments when it wakes, after the build

    GameObject::Create("AutoQuality")->AddComponent<AutoQuality>();
    if (DebugControls::Enabled()) MakeDebugTools();

    // The walkable mesh for this level's enemies, baked once everything built here has woken.
    NavMesh::settings.agentRadius = kEnemyAgentRadius;
    NavMesh::settings.agentHeight = kEnemyAgentHeight;
    NavMesh::settings.agentClimb = kEnemyAgentClimb;
    NavMesh::RequestBake();
    return root;
}

// A scene named "Boot" gets the boot object; a name without a builder of its own falls through to
// the second function, which treats it as the name of a level file.
void RegisterGameScenes() {
    SceneManager::RegisterBuilder("Boot", [](Scene&) {
        // The boot object survives every level load: the loader, the ad
        // facade and the analytics live on it for the whole run.
        GameObject* boot = GameObject::Create("ApplicationLoader");
        // While an advertisement shows, the interface takes no pointer input.
        boot->AddComponent<ApplovinManager>()->rayCaster = [](bool on) { EventSystem::SetPointerInputEnabled(on); };
        boot->AddComponent<FirebaseAnalytics>();
        boot->AddComponent<Analytics>();
        // The interface layer: the screens and the HUD live as long as the boot object.
        boot->AddComponent<ScorePanel>();
        boot->AddComponent<LevelProgressPanel>();
        boot->AddComponent<StartLevelPanel>();
        boot->AddComponent<GameOverPanel>();
        // The in-play overlays: combo texts, the first level's aim hint, enemy arrows.
        boot->AddComponent<ComboView>();
        boot->AddComponent<TutorialAimPanel>();
        boot->AddComponent<EnemyLocationPanel>();
        boot->AddComponent<SkillPanel>();
        boot->AddComponent<ShopPanel>();
        boot->AddComponent<ShopButton>();
        boot->AddComponent<SkinRewardPanel>();
        boot->AddComponent<TestSkinPanel>();
        boot->AddComponent<RewardRollPanel>();
        boot->AddComponent<RewardRoulettePanel>();
        boot->AddComponent<UpgradesPanel>();
        boot->AddComponent<GetSkillPanel>();
        // The start screen's buttons and windows: settings, quests, the rate
        // prompt, and the daily gift over everything.
        boot->AddComponent<SettingsPanel>();
        boot->AddComponent<QuestButton>();
        boot->AddComponent<QuestPanel>();
        boot->AddComponent<RateGamePanel>();
        boot->AddComponent<RetentionWindow>();
        boot->AddComponent<PauseOverlay>();
        if (DebugControls::Enabled()) boot->AddComponent<DebugControls>();
        boot->AddComponent<ApplicationLoader>();
    });
    SceneManager::SetFallbackBuilder([](Scene& scene) {
        const auto path = LevelFile::PathFor(scene.name());
        try {
            LevelBuilder::Build(LevelFile::Load(path));
        } catch (const LevelFileError& e) {
            // A missing or broken level file is a shipping fault: there is nothing to
            // play, so the run ends with the message (even with the log off).
            App::Fail(e.what());
            // Rethrows the same error, so the builder cannot return true for a scene that was not
            // built.
            throw;
        }
        return true;
    });
}

} // namespace content
