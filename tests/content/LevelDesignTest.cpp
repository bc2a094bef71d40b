// The design rules of the shipped level set: how many fights a level has,
// that bonus runs never stop, that the climax levels end in the biggest
// fight, that nobody stands in mid-air, that enemies wait where the player
// can aim at them, that the rig rides into the elevator through its door and
// that the game gets harder over its first forty levels, and that every
// enemy that walks can walk to the player on the level's navigation mesh
// without stepping off a drop that would kill it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "combat/EnemyHealth.h"
#include "combat/EnemyPunchDistance.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/app/App.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"
#include "route/Door.h"
#include "support/EngineFixture.h"

using content::LevelData;
using content::LevelFile;
using content::PieceData;
using content::PieceKind;
using engine::Vec3;

namespace {

// Height of a piece's walkable top at (x, z), or nothing when (x, z) lies
// outside it or the piece cannot be walked on. Mirrors the shapes the level
// builder makes: floors are boxes centred on their position, stairs rise in
// equal steps along local +Z from their position's height, ramps are a
// 0.2-thick slab along the slope.
std::optional<float> WalkableTop(const PieceData& p, float x, float z) {
    if (p.kind != PieceKind::Floor && p.kind != PieceKind::Stairs && p.kind != PieceKind::Ramp) return std::nullopt;
    const Vec3 local = glm::inverse(engine::EulerToQuat(p.pose.rotation)) * (Vec3(x, 0, z) - Vec3(p.pose.position.x, 0, p.pose.position.z));
    const Vec3 s = p.size;
    const float eps = 1e-3f;
    if (std::abs(local.x) > s.x / 2 + eps || std::abs(local.z) > s.z / 2 + eps) return std::nullopt;
    const float along = std::clamp(local.z + s.z / 2, 0.0f, s.z);
    switch (p.kind) {
        case PieceKind::Stairs: {
            const int n = p.steps > 0 ? p.steps : std::max(2, static_cast<int>(s.y / 0.25f));
            const int i = std::min(n - 1, static_cast<int>(along / (s.z / static_cast<float>(n))));
            return p.pose.position.y + s.y * static_cast<float>(i + 1) / static_cast<float>(n);
        }
        case PieceKind::Ramp: {
            const float angle = std::atan2(s.y, s.z);
            return p.pose.position.y + along / s.z * s.y + 0.1f / std::cos(angle);
        }
        default:
            return p.pose.position.y + s.y / 2;
    }
}

// A ray cast down from just above the point: the first walkable top it meets,
// if that lies within `reach` of the point.
bool StandsOnFloor(const LevelData& level, const Vec3& at, float reach = 0.3f) {
    std::optional<float> best;
    for (const PieceData& p : level.geometry)
        if (auto top = WalkableTop(p, at.x, at.z); top && *top <= at.y + reach && (!best || *top > *best)) best = top;
    return best && *best >= at.y - reach;
}

struct Shipped {
    std::string name;
    int index = 0;  // level index for Level<i>, bonus number for Level<i>b
    bool bonus = false;
    LevelData data;
};

const std::vector<Shipped>& Levels() {
    static const std::vector<Shipped> all = [] {
        engine::App::SetAssetDir(FLICK_ASSET_DIR);
        std::vector<Shipped> out;
        for (const std::string& name : LevelFile::ShippedSceneNames()) {
            Shipped s;
            s.name = name;
            s.bonus = name.back() == 'b';
            s.index = std::stoi(name.substr(5));
            s.data = LevelFile::Load(LevelFile::PathFor(name));
            out.push_back(std::move(s));
        }
        return out;
    }();
    return all;
}

// The zones in the order the route reaches them.
std::vector<const content::ZoneData*> ZonesAlongTheRoute(const LevelData& d) {
    std::vector<const content::ZoneData*> out;
    for (const auto& seg : d.route)
        for (const auto& w : seg.waypoints)
            if (!w.zone.empty()) out.push_back(d.FindZone(w.zone));
    return out;
}

float Yaw(const Vec3& from, const Vec3& to) { return std::atan2(to.x - from.x, to.z - from.z) * engine::Rad2Deg; }
float Wrap180(float a) { return std::remainder(a, 360.0f); }

TEST(LevelDesignTest, FloorProbeFollowsThePieceShapes) {
    LevelData d;
    PieceData floor;
    floor.kind = PieceKind::Floor;
    floor.pose.position = Vec3(0, -0.1f, 5);
    floor.size = Vec3(4, 0.2f, 10);
    PieceData stairs;  // four steps from y 0 to 1 over z 10..14, turned to rise towards +X
    stairs.kind = PieceKind::Stairs;
    stairs.pose.position = Vec3(12, 0, 0);
    stairs.pose.rotation = Vec3(0, 90, 0);
    stairs.size = Vec3(2, 1, 4);
    stairs.steps = 4;
    PieceData wall;
    wall.kind = PieceKind::Wall;
    wall.pose.position = Vec3(0, 2, 20);
    wall.size = Vec3(4, 4, 0.2f);
    d.geometry = {floor, stairs, wall};
    struct Case {
        Vec3 at;
        bool standing;
    };
    const Case cases[] = {
        {{0, 0, 5}, true},        // on the floor
        {{1.9f, 0, 9.9f}, true},  // at its corner
        {{0, 0, 10.5f}, false},   // just past its end
        {{0, 0.5f, 5}, false},    // half a metre above it
        {{0, -0.4f, 5}, false},   // sunk into it
        {{10.5f, 0.25f, 0}, true},  // first step
        {{13.5f, 1.0f, 0}, true},   // top step
        {{13.5f, 0.25f, 0}, false}, // under the top step
        {{12, 0.5f, 1.5f}, false},  // beside the flight
        {{0, 4, 20}, false},        // on top of a wall: not walkable
    };
    for (const Case& c : cases)
        EXPECT_EQ(StandsOnFloor(d, c.at), c.standing) << c.at.x << " " << c.at.y << " " << c.at.z;
}

TEST(LevelDesignTest, EveryLevelSceneIsShipped) {
    EXPECT_EQ(Levels().size(), 47u);
}

TEST(LevelDesignTest, NormalLevelsStopForThreeToSevenFights) {
    for (const Shipped& s : Levels()) {
        if (s.bonus) continue;
        const size_t zones = s.data.zones.size();
        EXPECT_GE(zones, 3u) << s.name;
        EXPECT_LE(zones, 7u) << s.name;
        // The rig stops for every zone: a zone on a point it runs past would
        // move it on mid-segment when cleared.
        for (const auto& seg : s.data.route)
            for (size_t j = 0; j + 1 < seg.waypoints.size(); ++j)
                EXPECT_TRUE(seg.waypoints[j].zone.empty()) << s.name << ": zone " << seg.waypoints[j].zone;
        for (const auto& z : s.data.zones) EXPECT_FALSE(z.enemies.empty()) << s.name << ": zone " << z.id;
    }
}

TEST(LevelDesignTest, BonusLevelsRunWithoutStopping) {
    for (const Shipped& s : Levels()) {
        if (!s.bonus) continue;
        EXPECT_TRUE(s.data.speedLevel) << s.name;
        EXPECT_NE(s.data.style, "ByLevelGenerate") << s.name << ": bonus scenes have a style of their own";
        for (const auto* segs : {&s.data.route, &s.data.elevator.route})
            for (const auto& seg : *segs) EXPECT_TRUE(seg.waypoints.back().zone.empty()) << s.name;
        EXPECT_FALSE(s.data.zones.empty()) << s.name;
        for (const auto& z : s.data.zones)
            for (const auto& e : z.enemies) EXPECT_TRUE(e.waits) << s.name << ": zone " << z.id;
    }
}

TEST(LevelDesignTest, ClimaxLevelsEndInTheBiggestFight) {
    for (const Shipped& s : Levels()) {
        if (s.bonus || s.index % 10 != 9) continue;
        const auto zones = ZonesAlongTheRoute(s.data);
        ASSERT_FALSE(zones.empty()) << s.name;
        size_t total = 0;
        for (const auto* z : zones) total += z->enemies.size();
        const double average = static_cast<double>(total) / static_cast<double>(zones.size());
        const size_t last = zones.back()->enemies.size();
        EXPECT_GE(static_cast<double>(last), 1.5 * average) << s.name;
        EXPECT_GE(last, 10u) << s.name;
    }
}

TEST(LevelDesignTest, EveryWaypointAndEnemyStandsOnAFloor) {
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        EXPECT_TRUE(StandsOnFloor(d, d.rig.position)) << s.name << ": the rig's start";
        for (const auto* segs : {&d.route, &d.elevator.route})
            for (size_t i = 0; i < segs->size(); ++i)
                for (size_t j = 0; j < (*segs)[i].waypoints.size(); ++j)
                    EXPECT_TRUE(StandsOnFloor(d, (*segs)[i].waypoints[j].pose.position))
                        << s.name << ": segment " << i << " waypoint " << j;
        for (const auto& z : d.zones)
            for (size_t k = 0; k < z.enemies.size(); ++k)
                EXPECT_TRUE(StandsOnFloor(d, z.pose.position + z.enemies[k].pose.position))
                    << s.name << ": zone " << z.id << " enemy " << k;
    }
}

// Where the rig stops, the zone's enemies stand 4-9 m ahead inside the aiming
// range (yaw within 40 degrees, the chest neither more than 10 degrees above
// nor below the eye) and face the rig; in a bonus run they wait 4-8 m ahead of
// the point that wakes them, close enough to the route to be flicked.
TEST(LevelDesignTest, EnemiesWaitWhereThePlayerCanAim) {
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        for (const auto& seg : d.route)
            for (size_t j = 0; j < seg.waypoints.size(); ++j) {
                const auto& w = seg.waypoints[j];
                if (w.zone.empty()) continue;
                const Vec3 stop = w.pose.position;
                const float look = w.pose.rotation.y;
                for (const auto& e : d.FindZone(w.zone)->enemies) {
                    const Vec3 p = d.FindZone(w.zone)->pose.position + e.pose.position;
                    const float dist = glm::length(Vec3(p.x - stop.x, 0, p.z - stop.z));
                    const float aside = Wrap180(Yaw(stop, p) - look);
                    const std::string where = s.name + ": zone " + w.zone;
                    if (s.bonus) {
                        const float ahead = std::cos(aside * engine::Deg2Rad) * dist;
                        const float side = std::sin(aside * engine::Deg2Rad) * dist;
                        EXPECT_GE(ahead, 4.0f) << where;
                        EXPECT_LE(ahead, 8.05f) << where;
                        EXPECT_LE(std::abs(side), 2.2f) << where;
                        continue;
                    }
                    EXPECT_GE(dist, 4.0f) << where;
                    EXPECT_LE(dist, 9.05f) << where;
                    EXPECT_LE(std::abs(aside), 40.0f) << where;
                    const float rise = std::atan2(p.y + 1.0f - (stop.y + 1.6f), dist) * engine::Rad2Deg;
                    EXPECT_LE(std::abs(rise), 10.0f) << where;
                    EXPECT_LE(std::abs(Wrap180(e.pose.rotation.y - Yaw(p, stop))), 2.0f) << where << ": faces away";
                }
            }
    }
}

// An enemy that walks to the rig ends on the rig's floor; if that lies more
// than the falling-death height below where it started, it dies of the fall on
// the stairs instead of by the player's hand (with a little to spare for the
// walker settling on the floor).
TEST(LevelDesignTest, NoWalkingEnemyComesDownFarEnoughToDieOfTheFall) {
    constexpr float spare = 0.1f;
    int walkers = 0;
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        for (const auto& seg : d.route)
            for (const auto& w : seg.waypoints) {
                if (w.zone.empty()) continue;
                const content::ZoneData* zone = d.FindZone(w.zone);
                for (const auto& e : zone->enemies) {
                    if (e.waits) continue;
                    ++walkers;
                    const float drop = zone->pose.position.y + e.pose.position.y - w.pose.position.y;
                    EXPECT_LE(drop, EnemyHealth::deathFall - spare)
                        << s.name << ": zone " << w.zone << ", enemy at " << e.pose.position.x << ","
                        << e.pose.position.y << "," << e.pose.position.z;
                }
            }
    }
    EXPECT_GT(walkers, 100) << "the walkers of the shipped levels were checked";
}

// The cabin opens towards its local -Z: the last stretch of the elevator
// route must run along the cabin's forward axis and end inside it.
TEST(LevelDesignTest, TheRigRidesIntoTheElevatorThroughItsDoor) {
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        Vec3 before = d.rig.position;
        for (const auto& seg : d.route) before = seg.waypoints.back().pose.position;
        std::vector<Vec3> path{before};
        for (const auto& seg : d.elevator.route)
            for (const auto& w : seg.waypoints) path.push_back(w.pose.position);
        ASSERT_GE(path.size(), 2u) << s.name;
        const Vec3 end = path.back(), prev = path[path.size() - 2];
        const Vec3 cabinForward = engine::EulerToQuat(d.elevator.pose.rotation) * Vec3(0, 0, 1);
        const Vec3 travel = glm::normalize(Vec3(end.x - prev.x, 0, end.z - prev.z));
        EXPECT_GT(glm::dot(travel, cabinForward), 0.95f) << s.name << ": the rig must come in through the door";
        const Vec3 offset = glm::inverse(engine::EulerToQuat(d.elevator.pose.rotation)) * (end - d.elevator.pose.position);
        EXPECT_LT(std::abs(offset.x), 1.0f) << s.name;
        EXPECT_GT(offset.z, -1.1f) << s.name << ": the route ends outside the cabin";
        EXPECT_LT(offset.z, 1.0f) << s.name;
    }
}

TEST(LevelDesignTest, DifficultyRisesOverTheFirstForty) {
    // per block of ten: mean enemies and mean hit points per level
    std::map<int, std::pair<double, double>> blocks;
    for (const Shipped& s : Levels()) {
        if (s.bonus) continue;
        int enemies = 0, hits = 0;
        for (const auto& z : s.data.zones)
            for (const auto& e : z.enemies) ++enemies, hits += e.health;
        blocks[s.index / 10].first += enemies / 10.0;
        blocks[s.index / 10].second += hits / 10.0;
    }
    ASSERT_EQ(blocks.size(), 4u);
    for (int b = 1; b < 4; ++b) {
        EXPECT_GT(blocks[b].first, blocks[b - 1].first) << "enemies, block " << b;
        EXPECT_GT(blocks[b].second, blocks[b - 1].second) << "hit points, block " << b;
    }
    EXPECT_GT(blocks[3].second / blocks[3].first, blocks[0].second / blocks[0].first)
        << "enemies get tougher, not only more numerous";
    // The first level is the gentlest: one-hit stickmen only.
    for (const auto& z : Levels().front().data.zones)
        for (const auto& e : z.enemies) EXPECT_EQ(e.health, 1);
}


// Distance in the floor plane from a point to the route (the rig's start and
// every active waypoint, in order, through the elevator route).
float DistanceToRoute(const LevelData& d, const Vec3& p) {
    std::vector<Vec3> pts{d.rig.position};
    for (const auto* segs : {&d.route, &d.elevator.route})
        for (const auto& seg : *segs)
            if (seg.active)
                for (const auto& w : seg.waypoints) pts.push_back(w.pose.position);
    float best = 1e9f;
    const Vec3 q(p.x, 0, p.z);
    for (size_t i = 1; i < pts.size(); ++i) {
        const Vec3 a(pts[i - 1].x, 0, pts[i - 1].z), b(pts[i].x, 0, pts[i].z);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

// Horizontal distance from p to the polyline.
float DistanceToRoute(const Vec3& p, const std::vector<Vec3>& route) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const Vec3 a(route[i].x, 0, route[i].z), b(route[i + 1].x, 0, route[i + 1].z), q(p.x, 0, p.z);
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::length(q - (a + ab * t)));
    }
    return best;
}

// Props stand on a floor. Pick-ups and energy detectors sit on the route, where
// the rig runs through them; hazards (fans, panes, walls, extinguishers,
// electric boxes) stand off it, where flicked enemies fly, and none crowds the
// elevator's doorway.
TEST(LevelDesignTest, PropsStandOnAFloorWithHazardsOffTheRouteAndGatesOnIt) {
    using content::PropKind;
    int placed = 0;
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        for (size_t i = 0; i < d.props.size(); ++i) {
            const auto& p = d.props[i];
            if (p.kind == PropKind::Door) continue;
            ++placed;
            const std::string where = s.name + ": prop " + std::to_string(i) + " (" + content::ToString(p.kind) + ")";
            EXPECT_TRUE(StandsOnFloor(d, p.pose.position)) << where;
            const float off = DistanceToRoute(d, p.pose.position);
            if (p.kind == PropKind::Pickup || p.kind == PropKind::EnergyDetector) EXPECT_LE(off, 0.6f) << where;
            else EXPECT_GE(off, 1.5f) << where << ": in the rig's way";
            EXPECT_GE(glm::length(p.pose.position - d.elevator.pose.position), 3.0f) << where << ": at the elevator";
        }
    }
    EXPECT_GT(placed, 0) << "the shipped levels place props besides doors";
}

// The solid piece (wall, box, pillar) whose box, grown by pad, holds p, if any.
const PieceData* SolidAt(const LevelData& d, const Vec3& p, float pad) {
    for (const PieceData& g : d.geometry) {
        if (g.kind != PieceKind::Wall && g.kind != PieceKind::Box && g.kind != PieceKind::Pillar) continue;
        const Vec3 local = glm::inverse(engine::EulerToQuat(g.pose.rotation)) * (p - g.pose.position);
        const Vec3 h = g.size * 0.5f;
        if (std::abs(local.x) < h.x + pad && std::abs(local.z) < h.z + pad && std::abs(local.y) < h.y) return &g;
    }
    return nullptr;
}

bool IsHazard(content::PropKind k) {
    using content::PropKind;
    return k == PropKind::Fan || k == PropKind::Glass || k == PropKind::Wall || k == PropKind::Extinguisher ||
           k == PropKind::ElectricBox;
}

// Room a prop takes on the floor round its foot.
float PropRoom(content::PropKind k) {
    using content::PropKind;
    switch (k) {
        case PropKind::Fan: return 0.6f;
        case PropKind::Glass: return 0.1f;
        case PropKind::Wall: return 0.2f;
        case PropKind::Extinguisher: return 0.25f;
        case PropKind::ElectricBox: return 0.35f;
        default: return 0.3f;
    }
}

// Every hazard of a normal level serves one of its zones and stands where that
// zone's flicks go: 3.5 to 14 m from the stop, within 40 degrees of the stop's
// facing, with nothing solid on the line from the eye to it. No prop stands in
// the scenery (a pane only at its middle) or on another prop.
TEST(LevelDesignTest, HazardsStandInReachOfTheirZoneAndNoPropOverlapsAnother) {
    int hazards = 0;
    for (const Shipped& s : Levels()) {
        const LevelData& d = s.data;
        std::map<std::string, const content::WayPointData*> stops;
        for (const auto& seg : d.route)
            for (const auto& w : seg.waypoints)
                if (!w.zone.empty()) stops[w.zone] = &w;
        for (size_t i = 0; i < d.props.size(); ++i) {
            const auto& p = d.props[i];
            if (p.kind == content::PropKind::Door) continue;
            const std::string where = s.name + ": prop " + std::to_string(i) + " (" + content::ToString(p.kind) + ")";
            const Vec3 at = p.pose.position;
            const float room = PropRoom(p.kind);
            for (float y : {0.1f, 0.8f, 1.5f})
                EXPECT_EQ(SolidAt(d, at + Vec3(0, y, 0), p.kind == content::PropKind::Glass ? 0.0f : room), nullptr)
                    << where << ": stands in the scenery";
            for (size_t j = 0; j < d.props.size(); ++j) {
                const auto& o = d.props[j];
                if (j == i || o.kind == content::PropKind::Door) continue;
                EXPECT_GE(glm::length(o.pose.position - at), room + PropRoom(o.kind) + 0.2f)
                    << where << ": on prop " << j;
            }
            if (!IsHazard(p.kind) || s.bonus) continue;
            ++hazards;
            ASSERT_FALSE(p.zone.empty()) << where << ": serves no zone";
            ASSERT_TRUE(stops.count(p.zone)) << where << ": its zone " << p.zone << " has no stop";
            const content::WayPointData& stop = *stops[p.zone];
            const Vec3 sp = stop.pose.position;
            const float dist = glm::length(Vec3(at.x - sp.x, 0, at.z - sp.z));
            EXPECT_GE(dist, 3.5f) << where;
            EXPECT_LE(dist, 14.0f) << where << ": out of a flick's reach";
            EXPECT_LE(std::abs(Wrap180(Yaw(sp, at) - stop.pose.rotation.y)), 40.0f) << where << ": outside the aim";
            const Vec3 eye = sp + Vec3(0, 1.6f, 0), aim = at + Vec3(0, 1.0f, 0);
            for (int k = 1; k < 10; ++k) {
                const PieceData* wall = SolidAt(d, eye + (aim - eye) * (float(k) / 10.0f), 0.0f);
                EXPECT_EQ(wall, nullptr) << where << ": behind the scenery";
                if (wall) break;
            }
        }
    }
    EXPECT_GE(hazards, 30) << "the hazards placed across the normal levels";
}

class LevelWalkTest : public testing_support::EngineFixture {};

// Each level is built as the game builds it and its mesh baked. When a zone
// wakes, every enemy that does not wait walks to the rig's stop: the way must
// lead there (doors the rig has kicked through by then are open, the others
// closed), end within punching range, and never go down by the height at
// which a fall kills.
// Every prop stands on the level's walkable mesh as the game bakes it, and a
// hazard of a normal level can be walked to from its zone's stop: it stands
// in the fight's own space, not behind a wall or over a drop out of play.
TEST_F(LevelWalkTest, EveryPropStandsOnTheMeshAndHazardsShareTheirStopsFloor) {
    for (const Shipped& s : Levels()) {
        if (s.data.props.empty()) continue;
        SCOPED_TRACE(s.name);
        engine::Engine::ResetForTests();
        testing_support::ResetAllServices();
        content::LevelBuilder::Build(s.data);
        Step();
        ASSERT_TRUE(engine::NavMesh::IsBaked());
        std::map<std::string, Vec3> stops;
        for (const auto& seg : s.data.route)
            for (const auto& w : seg.waypoints)
                if (!w.zone.empty()) stops[w.zone] = w.pose.position;
        // Doors are open for this: the question is the floor, not the door.
        for (Door* d : engine::FindObjectsOfType<Door>())
            if (engine::NavMeshObstacle* o = d->navObstacle.Get()) o->setEnabled(false);
        for (size_t i = 0; i < s.data.props.size(); ++i) {
            const auto& p = s.data.props[i];
            if (p.kind == content::PropKind::Door) continue;
            const std::string where = "prop " + std::to_string(i) + " (" + content::ToString(p.kind) + ")";
            engine::NavMeshHit hit;
            // The mesh keeps an agent's radius from walls, so a prop against one is
            // found within a metre of its foot.
            ASSERT_TRUE(engine::NavMesh::SamplePosition(p.pose.position, hit, 1.0f)) << where << ": off the mesh";
            EXPECT_LT(std::abs(hit.position.y - p.pose.position.y), 0.3f) << where << ": on another floor";
            if (!IsHazard(p.kind) || s.bonus || p.zone.empty()) continue;
            EXPECT_TRUE(engine::NavMesh::HasPath(stops.at(p.zone), hit.position)) << where << ": cut off from its stop";
        }
    }
}

TEST_F(LevelWalkTest, EveryWalkerHasAWayToItsStopWithoutAFatalDrop) {
    const float punch = EnemyPunchDistance{}.distance;
    for (const Shipped& s : Levels()) {
        SCOPED_TRACE(s.name);
        engine::Engine::ResetForTests();
        testing_support::ResetAllServices();
        content::LevelBuilder::Build(s.data);
        Step();
        ASSERT_TRUE(engine::NavMesh::IsBaked());
        std::vector<Vec3> route{s.data.rig.position};
        for (const auto& seg : s.data.route) {
            if (!seg.active) continue;
            for (const auto& w : seg.waypoints) {
                route.push_back(w.pose.position);
                if (w.zone.empty()) continue;
                // Doors on the way here have been kicked off.
                for (Door* d : engine::FindObjectsOfType<Door>())
                    if (engine::NavMeshObstacle* o = d->navObstacle.Get())
                        o->setEnabled(DistanceToRoute(d->transform().position(), route) > 1.0f);
                const content::ZoneData* z = s.data.FindZone(w.zone);
                for (size_t k = 0; k < z->enemies.size(); ++k) {
                    const auto& e = z->enemies[k];
                    if (e.waits) continue;
                    const Vec3 from = z->pose.position + engine::EulerToQuat(z->pose.rotation) * e.pose.position;
                    const std::string who = "zone " + z->id + " enemy " + std::to_string(k);
                    std::vector<Vec3> path;
                    const bool reaches = engine::NavMesh::CalculatePath(from, w.pose.position, path);
                    EXPECT_TRUE(reaches) << who << ": no way to the stop";
                    if (path.empty()) continue;
                    const Vec3 end = path.back();
                    EXPECT_LE(glm::length(Vec3(end.x - w.pose.position.x, 0, end.z - w.pose.position.z)), punch)
                        << who << ": the way ends out of punching range";
                    // Measured from where it stands at the start, as its health does.
                    float lowest = from.y;
                    for (const Vec3& p : path) lowest = std::min(lowest, p.y);
                    EXPECT_LT(from.y - lowest, EnemyHealth::deathFall - 0.05f) << who << ": a fatal drop";
                }
            }
        }
    }
}

} // namespace
