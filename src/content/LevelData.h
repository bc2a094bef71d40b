#pragma once
// A level scene as read from its data file (assets/levels/<Scene>.json).
// The file format is documented in assets/levels/README.md; this is its
// in-memory form, already checked for consistency by LevelFile::Parse.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace content {

// Kinds of enemy a zone can hold.
enum class EnemyKind { Stickman, Man, Woman, Thrower, Chicken, Jetpack, ArmyBoss, Sheep };
// Kinds of prop a level can place.
enum class PropKind { Door, Fan, Glass, Wall, Extinguisher, ElectricBox, Pickup, EnergyDetector };
// Pieces of static geometry.
enum class PieceKind { Floor, Wall, Box, Stairs, Ramp, Pillar };

const char* ToString(EnemyKind k);
const char* ToString(PropKind k);
const char* ToString(PieceKind k);

struct Pose {
    engine::Vec3 position{0};
    engine::Vec3 rotation{0};  // Euler degrees
};

struct WayPointData {
    Pose pose;
    float speed = 1;
    float actionDelay = 0;
    std::string zone;                  // id of the zone this waypoint starts, or empty
    std::vector<std::string> actions;  // named routines run after actionDelay
    std::vector<std::string> reveal;   // geometry groups kept hidden until this waypoint
};

struct SegmentData {
    std::vector<WayPointData> waypoints;
    bool active = true;  // an inactive segment is skipped and uses no number
};

struct EnemyData {
    EnemyKind kind = EnemyKind::Stickman;
    Pose pose;
    int health = 1;             // hits it takes
    float delay = 0;            // seconds after zone activation before it sets off
    float forwardPower = 0;     // 0 = the prefab's default
    float upPower = 0;          // 0 = the prefab's default
    float walkSpeed = 0;        // walking speed in metres per second; 0 = the prefab's default
    std::string animation;      // idle animation set ("Idle", "Talking", "Dancing", ...)
    bool waits = false;         // stays where it stands (speed levels)
    // Throwers only.
    float activateDelay = 0;    // seconds after activation before the first wind-up
    float throwCooldown = 3;    // seconds between the starts of two throws
    int ammo = 3;               // throws before it walks in
    float throwSpeed = 1;       // speed of the throw animation (> 0)
    std::string throwObject;    // "Bottle", "Brick", "Barrel", "Chicken" (live ones); empty: a random object
    bool throwTutorial = false; // this thrower teaches flicking an object back
    // The army boss only.
    int sendArmyCount = 3;      // waves (at least 1)
    float sendArmyDelay = 4;    // seconds between waves (above 0)
    bool waitForDeath = false;  // the next wave goes once the last is dead
    std::optional<engine::Vec3> escapePoint;  // where it flees once its zone is done
};

struct ZoneData {
    std::string id;
    Pose pose;
    std::vector<EnemyData> enemies;
};

struct PropData {
    PropKind kind = PropKind::Door;
    Pose pose;
    engine::Vec3 size{1};
    bool ignoreEnemy = false;
    std::string zone;  // zone the prop belongs to, if any
};

struct PieceData {
    PieceKind kind = PieceKind::Floor;
    Pose pose;
    engine::Vec3 size{1};
    std::string color = "floor";  // palette slot: floor, wall, accent, trim, dark, light
    std::string group;            // reveal group, or empty
    int steps = 0;                // Stairs: number of steps (0 = from the size)

    // The steps a stair is built of: the given number, or one per 25 cm of rise.
    int StepCount() const { return steps > 0 ? steps : std::max(2, static_cast<int>(size.y / 0.25f)); }
};

struct ElevatorData {
    Pose pose;
    std::vector<SegmentData> route;  // the route into the cabin (first child holds it)
};

struct LevelData {
    std::string name;            // scene name, e.g. "Level3" or "Level0b"
    std::string style = "ByLevelGenerate";
    bool speedLevel = false;     // a bonus scene: the route never stops
    Pose rig;
    std::vector<PieceData> geometry;
    std::vector<SegmentData> route;
    ElevatorData elevator;
    std::vector<Pose> decoyElevators;
    std::vector<ZoneData> zones;
    std::vector<PropData> props;

    const ZoneData* FindZone(const std::string& id) const;
};

} // namespace content
