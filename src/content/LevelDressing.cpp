/*
 * Covers a level's plain pieces with drawn detail and reports what it made. DressLevel turns the
 * level into a Scene of world boxes, route and aim lines, then sends the pieces through the
 * function for their kind, which adds coloured shapes to the Kits of the piece's reveal group.
 * PlanDecor picks spots for free-standing pieces clear of play, BuildDecor shapes them, and
 * BuildHorizon sets the surroundings. AddMeshes has to come last, because it turns the filled kits
 * into meshes. Variation comes from Hash over places, so a level is dressed the same way each
 * time.
 */
#include "content/LevelDressing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "content/ClimaxBanner.h"
#include "content/MeshKit.h"
#include "content/Prefabs.h"
#include "platform/core/GameObject.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace content {

namespace {

// --- colours ---------------------------------------------------------------

uint32_t Shade(uint32_t rgb, float f) {
    // Multiplies each channel on its own and clamps, so factors above 1 brighten until a channel
    // is full: 0x80 at 1.25 becomes 0xA0, while 0xFF stays 0xFF. Bits above the lowest 24 are
    // dropped.
    auto ch = [&](int s) { return uint32_t(std::clamp(float((rgb >> s) & 255) * f, 0.0f, 255.0f)) << s; };
    return ch(16) | ch(8) | ch(0);
}
// Blends channel by channel from a at t = 0 to b at t = 1 and cuts off fractions: black to white
// at 0.3 gives 76 in each channel.
uint32_t Mix(uint32_t a, uint32_t b, float t) {
    auto ch = [&](int s) {
        const float x = float((a >> s) & 255), y = float((b >> s) & 255);
        return uint32_t(std::clamp(x + (y - x) * t, 0.0f, 255.0f)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}
// A stable number in [0, 1) for a place: the dressing never draws from the
// game's random stream, so it cannot shift what happens in play.
float Hash(float x, float z, int salt) {
    // Places are rounded down to 10 cm cells, so two points in one cell share a value, and the
    // salt tells separate uses apart. The step through int32_t keeps negative coordinates well
    // defined, which a direct cast to unsigned would not.
    uint32_t h = uint32_t(int32_t(std::floor(x * 10.0f))) * 73856093u ^ uint32_t(int32_t(std::floor(z * 10.0f))) * 19349663u ^
                 uint32_t(salt) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Twenty-four bits fit a float exactly, so the result stays below 1. Callers depend on that:
    // int(Hash(...) * 6) runs from 0 to 5 and can index a table of six.
    return float(h & 0xFFFFFF) / float(0x1000000);
}

// --- the styles' dressing --------------------------------------------------

enum class FloorPattern { Planks, Tiles, Carpet, Checker, SmallTiles };
// Besides the skyline, this value decides whether DressWall adds pipes and whether DressBox puts a
// screen on a desk.
enum class Horizon { Hills, Mesas, City, Towers, Sea };

struct Theme {
    FloorPattern floor;
    float tileX, tileZ, grout;
    uint32_t wood, fabric, leaf, pot, glass, ground, far1, far2;
    Horizon horizon;
    float windowWidth;
    std::vector<std::string> decor;  // free-standing pieces, picked in turn
};

// Green: a home with parquet and garden hills; Orange: a warm warehouse
// district of tiles and crates; Blue: offices with carpet and a city
// skyline; Violet: a marble mall among towers; Aqua: a seaside resort of
// small tiles, palms and sea.
const Theme& ThemeFor(const std::string& style) {
    // Built on the first call and kept, so the returned references stay valid for the whole run.
    // An unknown name gets Green's row.
    static const std::map<std::string, Theme> themes = {
        {"Green", {FloorPattern::Planks, 0.3f, 1.8f, 0.015f, 0xC08A5A, 0x5E8F6A, 0x4FA35A, 0xD9774B, 0xBFE6FF, 0x86BF6B,
                   0x6FAE63, 0x9ACD7E, Horizon::Hills, 1.3f, {"plant", "lamp", "shelf", "bush"}}},
        {"Orange", {FloorPattern::Tiles, 1.0f, 1.0f, 0.04f, 0xB87A48, 0xD9634A, 0x6E9E4B, 0x9C5B3A, 0xFFE7C2, 0xE6C38F,
                    0xD69A66, 0xEDB985, Horizon::Mesas, 1.1f, {"barrel", "plant", "crates", "lamp"}}},
        {"Blue", {FloorPattern::Carpet, 1.0f, 1.0f, 0.0f, 0x9A7B5C, 0x4A6FA5, 0x4E9C6A, 0xF2F2F2, 0xCDEBFF, 0x97A3B0,
                  0x8FA5C2, 0xB6C6DA, Horizon::City, 1.8f, {"cooler", "plant", "shelf", "lamp"}}},
        {"Violet", {FloorPattern::Checker, 1.2f, 1.2f, 0.012f, 0x8C6A8F, 0xB0579E, 0x5BA37A, 0xE8E0F5, 0xF3D9FF, 0xB3A7C9,
                    0x8E7FB8, 0xC3B4E6, Horizon::Towers, 1.2f, {"display", "plant", "lamp", "bush"}}},
        {"Aqua", {FloorPattern::SmallTiles, 0.5f, 0.5f, 0.035f, 0xC9A477, 0xF08A6B, 0x3FA36B, 0xF4E4C8, 0xD4FBFF, 0x4FC3CF,
                  0x6FD6C8, 0xF2DDAE, Horizon::Sea, 1.4f, {"palm", "lounger", "plant", "lamp"}}},
    };
    auto it = themes.find(style);
    return it != themes.end() ? it->second : themes.at("Green");
}

// --- the level's pieces as world boxes --------------------------------------

struct Box3 {
    float x0, x1, y0, y1, z0, z1;
    float sx() const { return x1 - x0; }
    float sy() const { return y1 - y0; }
    float sz() const { return z1 - z0; }
    Vec3 centre() const { return Vec3((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2); }
};

// The world box of an upright piece turned by a multiple of 90 degrees (the
// only ones the dressing dresses); stairs and ramps are left as they are.
std::optional<Box3> WorldBox(const PieceData& p) {
    // An empty result means the piece has no exact box: DressLevel then leaves it out of the
    // per-kind dressing, FloorAt passes over it, and Blocked uses a rough box instead.
    if (p.kind == PieceKind::Stairs || p.kind == PieceKind::Ramp) return std::nullopt;
    if (std::abs(p.pose.rotation.x) > 0.01f || std::abs(p.pose.rotation.z) > 0.01f) return std::nullopt;
    // The double fmod brings negative turns into 0 to 360: -90 becomes 270. The remainder by 90
    // may sit just above 0 or just below 90, since small rounding can fall on either side of a
    // right angle.
    const float yaw = std::fmod(std::fmod(p.pose.rotation.y, 360.0f) + 360.0f, 360.0f);
    const float r = std::fmod(yaw, 90.0f);
    if (r > 0.01f && r < 89.99f) return std::nullopt;
    Vec3 s = p.size;
    // An odd number of quarter turns swaps width and depth: a 4 by 0.2 wall at 270 degrees is
    // three quarter turns, so it becomes 0.2 by 4. At 180 degrees nothing changes.
    if (int(std::lround(yaw / 90.0f)) % 2 == 1) std::swap(s.x, s.z);
    const Vec3 c = p.pose.position;
    return Box3{c.x - s.x / 2, c.x + s.x / 2, c.y - s.y / 2, c.y + s.y / 2, c.z - s.z / 2, c.z + s.z / 2};
}

// The level in the form the dressing queries. boxes runs parallel to level.geometry, so index i
// means the same piece in both. The level is held by reference and must outlive the Scene.
struct Scene {
    const LevelData& level;
    std::vector<std::optional<Box3>> boxes;
    std::vector<Vec3> route;  // the rig's path, elevator ride included
    std::vector<std::pair<Vec3, Vec3>> aimLines;  // stop → enemy
    explicit Scene(const LevelData& l) : level(l) {
        for (const auto& p : l.geometry) boxes.push_back(WorldBox(p));
        route.push_back(l.rig.position);
        for (const auto& s : l.route)
            if (s.active)
                for (const auto& w : s.waypoints) route.push_back(w.pose.position);
        for (const auto& s : l.elevator.route)
            for (const auto& w : s.waypoints) route.push_back(w.pose.position);
        // Maps a zone to the waypoint that starts it; if several name one zone, the last wins. A
        // zone that no waypoint starts has no stop to aim from, so it gives no aim lines.
        std::map<std::string, Vec3> stops;
        for (const auto& s : l.route)
            for (const auto& w : s.waypoints)
                if (!w.zone.empty()) stops[w.zone] = w.pose.position;
        for (const auto& z : l.zones) {
            auto it = stops.find(z.id);
            if (it == stops.end()) continue;
            for (const auto& e : z.enemies) aimLines.emplace_back(it->second, e.pose.position);
        }
    }

    // The top of the highest floor under (x, z) within `reach` of y.
    std::optional<float> FloorAt(float x, float z, float y, float reach = 0.3f) const {
        // Edges count as inside, so a point on the seam of two floors still finds one. Where
        // floors overlap within reach, the highest top wins; no floor gives an empty result.
        std::optional<float> best;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const auto& b = boxes[i];
            if (!b || level.geometry[i].kind != PieceKind::Floor) continue;
            if (x < b->x0 || x > b->x1 || z < b->z0 || z > b->z1) continue;
            if (std::abs(b->y1 - y) <= reach && (!best || b->y1 > *best)) best = b->y1;
        }
        return best;
    }
    // Whether a solid piece (or a stair or ramp, by its bounds) takes up any of the upright cylinder.
    bool Blocked(Vec3 foot, float radius, float height) const {
        for (size_t i = 0; i < level.geometry.size(); ++i) {
            const PieceData& p = level.geometry[i];
            if (p.kind == PieceKind::Floor) continue;
            Box3 b;
            if (boxes[i]) {
                b = *boxes[i];
            } else {
                // Pieces without an exact box get a generous square: 0.75 of the longer side
                // covers the half diagonal of a square at any yaw (about 0.71). A ramp 2 m wide
                // and 6 m long reaches 4.5 m each way, and 3 m of headroom is kept above it.
                const float r = std::max(p.size.x, p.size.z) * 0.75f;
                b = {p.pose.position.x - r, p.pose.position.x + r, p.pose.position.y - 0.1f, p.pose.position.y + p.size.y + 3,
                     p.pose.position.z - r, p.pose.position.z + r};
            }
            if (foot.x + radius < b.x0 || foot.x - radius > b.x1 || foot.z + radius < b.z0 || foot.z - radius > b.z1) continue;
            // The 5 cm lift lets something stand on a piece whose top is level with its foot,
            // instead of being blocked by what carries it.
            if (foot.y + height < b.y0 || foot.y + 0.05f > b.y1) continue;
            return true;
        }
        return false;
    }
    float RouteDistance(Vec3 p) const { return PolylineDistance(p, route); }

    static float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
        const Vec3 ab = b - a;
        // L is the squared length, and a zero-length stretch falls back to its start point instead
        // of dividing by zero. From (5,0,0) to the stretch (0,0,0)-(4,0,0), t is 20 / 16, clamped
        // to 1, so the distance is 1.
        const float L = glm::dot(ab, ab);
        const float t = L <= 0 ? 0.0f : std::clamp(glm::dot(p - a, ab) / L, 0.0f, 1.0f);
        return glm::length(p - (a + ab * t));
    }
    static float PolylineDistance(Vec3 p, const std::vector<Vec3>& pts) {
        // With no points the answer stays at 1e9, meaning far from everything; a single point has
        // no stretch, so it is measured directly below.
        float best = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i) best = std::min(best, SegmentDistance(p, pts[i], pts[i + 1]));
        if (pts.size() == 1) best = glm::length(p - pts[0]);
        return best;
    }
};

// --- building the meshes -----------------------------------------------------

struct Kits {
    // Both kits take their colours from this palette, and a cell number means nothing in the
    // palette of another Kits. It is declared first because members are initialised in order and
    // the two kits are built from it.
    Palette palette;
    MeshKit lit{palette}, glow{palette};
};

// Whether tall walls stand along the edges of a floor (a room, not open ground).
bool Walled(const Box3& f, const Scene& scene) {
    // Counts walls at least 2 m tall that touch the floor's bounds widened by half a metre and
    // stand at its height. Two are enough to call it a room. Walls inside the bounds count as well
    // as those on the edge.
    int walls = 0;
    for (size_t i = 0; i < scene.boxes.size(); ++i) {
        const auto& w = scene.boxes[i];
        if (!w || scene.level.geometry[i].kind != PieceKind::Wall || w->sy() < 2.0f) continue;
        if (w->x1 < f.x0 - 0.5f || w->x0 > f.x1 + 0.5f || w->z1 < f.z0 - 0.5f || w->z0 > f.z1 + 0.5f) continue;
        if (w->y0 > f.y1 + 0.5f || w->y1 < f.y1) continue;
        ++walls;
    }
    return walls >= 2;
}

// A garden's big open ground: a lawn with a path, beds, benches and trees
// rather than a floor of planks.
bool IsLawn(const Box3& f, const Theme& th, const Scene& scene) {
    // The size test is on area: 16 by 16 m (256) passes, 20 by 12 m (240) does not. The plank
    // pattern belongs to the Green theme, so the other themes have no lawns.
    return th.floor == FloorPattern::Planks && f.sx() * f.sz() > 250.0f && !Walled(f, scene);
}
// The lawn a piece stands on, if any.
std::optional<Box3> LawnUnder(float x, float z, float y, const Theme& th, const Scene& scene) {
    for (size_t i = 0; i < scene.boxes.size(); ++i) {
        const auto& f = scene.boxes[i];
        if (!f || scene.level.geometry[i].kind != PieceKind::Floor) continue;
        if (x < f->x0 || x > f->x1 || z < f->z0 || z > f->z1 || std::abs(f->y1 - y) > 0.3f) continue;
        if (IsLawn(*f, th, scene)) return f;
    }
    return std::nullopt;
}

// The parts of the route that run over a lawn at its height: the path the park is laid along.
std::vector<std::pair<Vec3, Vec3>> LawnPath(const Box3& f, const Scene& scene) {
    // Both ends of a stretch must be on the lawn, so one that crosses the edge is left out whole,
    // not cut. Dropping stretches under 5 cm removes repeated points.
    std::vector<std::pair<Vec3, Vec3>> out;
    auto on = [&](Vec3 p) { return p.x >= f.x0 && p.x <= f.x1 && p.z >= f.z0 && p.z <= f.z1 && std::abs(p.y - f.y1) < 0.5f; };
    for (size_t i = 0; i + 1 < scene.route.size(); ++i) {
        const Vec3 a = scene.route[i], b = scene.route[i + 1];
        if (on(a) && on(b) && glm::length(b - a) > 0.05f) out.emplace_back(a, b);
    }
    return out;
}

// The park on a lawn: a gravel path with stone edging along the route, and
// clipped hedges down the lawn's long sides with gaps between them.
void DressPark(const Box3& b, const Theme& th, const Scene& scene, Kits& k) {
    const int gravel = k.palette.Cell(0xDCC9A0), edging = k.palette.Cell(0xB9B2A4);
    const float half = 1.1f, y = b.y1 + 0.02f;
    const auto path = LawnPath(b, scene);
    for (const auto& [a, e] : path) {
        const Vec3 d = e - a;
        const float len = std::hypot(d.x, d.z);
        // The yaw turns the box's own z axis onto the stretch: a path running towards +x gives
        // atan2(1, 0), or 90 degrees. The boxes can then be given as a width in x and a length in
        // z.
        const Quat q = AngleAxis(std::atan2(d.x, d.z) * Rad2Deg, Vec3(0, 1, 0));
        const Vec3 mid((a.x + e.x) / 2, y, (a.z + e.z) / 2);
        k.lit.Box(mid, Vec3(2 * half, 0.012f, len), gravel, q);
        // The stone edging stops 1.1 m short of both ends, so it does not cross the gravel where
        // the path bends: a 10 m stretch gets 7.8 m. Very short stretches keep a 10 cm stub.
        for (float side : {-1.0f, 1.0f})
            k.lit.Box(mid + q * Vec3(side * (half + 0.06f), 0.02f, 0), Vec3(0.12f, 0.05f, std::max(0.1f, len - 2 * half)), edging, q);
    }
    // Round the bends: a disc of gravel where two stretches meet.
    for (size_t i = 0; i + 1 < path.size(); ++i)
        k.lit.Cylinder(Vec3(path[i].second.x, y - 0.006f, path[i].second.z), half, 0.012f, gravel, 10);
    const int hedge = k.palette.Cell(Shade(th.leaf, 0.72f)), hedgeTop = k.palette.Cell(Shade(th.leaf, 0.85f));
    const bool alongZ = b.sz() >= b.sx();
    const float L = alongZ ? b.sz() : b.sx();
    const float start = alongZ ? b.z0 : b.x0;
    for (float side : {-1.0f, 1.0f}) {
        const float at = alongZ ? (side < 0 ? b.x0 + 0.5f : b.x1 - 0.5f) : (side < 0 ? b.z0 + 0.5f : b.z1 - 0.5f);
        // Four-metre hedges with one-metre gaps, the last ending at least half a metre before the
        // corner. On a 20 m side they start at 1, 6 and 11 m; one at 16 would end at 20, past the
        // 19.5 limit.
        for (float s = 1.0f; s + 4.0f <= L - 0.5f; s += 5.0f) {
            const float m = start + s + 2.0f;
            const Vec3 c = alongZ ? Vec3(at, b.y1 + 0.45f, m) : Vec3(m, b.y1 + 0.45f, at);
            const Vec3 size = alongZ ? Vec3(0.8f, 0.9f, 4.0f) : Vec3(4.0f, 0.9f, 0.8f);
            k.lit.Box(c, size, ((int(s / 5.0f) + (side > 0)) & 1) ? hedge : hedgeTop);
        }
    }
}

// Lays flat tiles just above the floor's top in the theme's pattern, or a striped lawn and its
// park. Floors narrower than 35 cm or thinner than 5 cm are left plain.
void DressFloor(const Box3& b, const Theme& th, const StylePalette& pal, const Scene& scene, Kits& k) {
    const float w = b.sx(), d = b.sz();
    if (std::min(w, d) < 0.35f || b.sy() < 0.05f) return;
    // A copy, because the size may be doubled below. An Orange floor of 60 by 40 m would take 2400
    // one-metre tiles; one doubling makes them 2 by 2 m and brings the count to 600.
    float cx = th.tileX, cz = th.tileZ;
    if (IsLawn(b, th, scene)) {
        // A garden's big open ground is a lawn in mown stripes, not a deck.
        const int i0 = int(std::floor(b.x0 / 2.0f)), i1 = int(std::ceil(b.x1 / 2.0f));
        // The stripes are counted from the world's origin, so neighbouring lawns continue one
        // pattern, and the outer stripes are cut to the lawn's edge.
        for (int i = i0; i < i1; ++i) {
            const float x0 = std::max(b.x0, float(i) * 2.0f), x1 = std::min(b.x1, float(i + 1) * 2.0f);
            if (x1 - x0 < 0.02f) continue;
            k.lit.Tile(x0, b.z0, x1, b.z1, b.y1 + 0.012f, k.palette.Cell((i & 1) ? Shade(th.leaf, 1.25f) : Shade(th.leaf, 1.1f)));
        }
        DressPark(b, th, scene, k);
        return;
    }
    // Huge roofs and plazas get larger tiles so a level stays within its triangle budget.
    while (w * d / (cx * cz) > 1200.0f) cx *= 2, cz *= 2;
    const float y = b.y1 + 0.012f;
    const float g = th.grout;
    // The grid starts at the world's origin, not at the floor's corner, so floors with equal tile
    // sizes join without a jump in the pattern. floor and ceil take in the partly covered tiles at
    // both ends.
    const int i0 = int(std::floor(b.x0 / cx)), i1 = int(std::ceil(b.x1 / cx));
    for (int i = i0; i < i1; ++i) {
        // Planks are staggered row by row.
        const float shift = th.floor == FloorPattern::Planks ? float(((i % 3) + 3) % 3) * cz / 3.0f : 0.0f;
        // Taking the row's shift off before rounding keeps the shifted planks covering both ends
        // of the floor. With 1.8 m planks the rows are offset by 0, 0.6 and 1.2 m, and the double
        // remainder keeps that cycle going for negative rows.
        const int j0 = int(std::floor((b.z0 - shift) / cz)), j1 = int(std::ceil((b.z1 - shift) / cz));
        for (int j = j0; j < j1; ++j) {
            // Tiles are cut to the floor's bounds, and grout is taken from the grid lines alone,
            // so a tile cut by the floor's edge runs right up to it. Slivers under 2 cm are
            // dropped.
            const float tx0 = std::max(b.x0, float(i) * cx + g), tx1 = std::min(b.x1, float(i + 1) * cx - g);
            const float tz0 = std::max(b.z0, float(j) * cz + shift + g), tz1 = std::min(b.z1, float(j + 1) * cz + shift - g);
            if (tx1 - tx0 < 0.02f || tz1 - tz0 < 0.02f) continue;
            const float hsh = Hash(float(i), float(j), 7);
            uint32_t c = pal.floor;
            switch (th.floor) {
                case FloorPattern::Planks: c = Mix(pal.floor, th.wood, 0.55f + 0.15f * hsh); break;
                case FloorPattern::Tiles: c = Shade(Mix(pal.floor, 0xFFFFFF, 0.3f), 0.94f + 0.1f * hsh); break;
                case FloorPattern::Carpet: c = ((i + j) & 1) ? Shade(pal.floor, 0.9f) : Shade(pal.floor, 1.02f); break;
                case FloorPattern::Checker: c = ((i + j) & 1) ? Mix(pal.floor, 0xFFFFFF, 0.6f) : Shade(pal.floor, 0.86f); break;
                case FloorPattern::SmallTiles: c = hsh < 0.07f ? pal.accent : Shade(Mix(pal.floor, 0xFFFFFF, 0.35f), 0.95f + 0.08f * hsh); break;
            }
            k.lit.Tile(tx0, tz0, tx1, tz1, y, k.palette.Cell(c));
        }
    }
}

// Adds trim, pipes, windows, doors, lights and posters to a wall, depending on its height and
// length. The wall is treated as a length L and a thickness t whichever way it runs, so most of
// the code below serves both directions.
void DressWall(const Box3& b, const Theme& th, const StylePalette& pal, Kits& k) {
    const bool alongX = b.sx() >= b.sz();
    const float L = alongX ? b.sx() : b.sz(), t = alongX ? b.sz() : b.sx(), h = b.sy();
    if (L < 0.15f) return;
    const Vec3 c = b.centre();
    // Centres a box on the wall at a distance along it. Passing a thickness above t makes the one
    // box stand out on both faces: t + 0.07 shows 3.5 cm on each side.
    auto box = [&](float along, float y, float len, float height, float thick, int cell, MeshKit& kit) {
        const Vec3 at = alongX ? Vec3(c.x + along, y, c.z) : Vec3(c.x, y, c.z + along);
        const Vec3 size = alongX ? Vec3(len, height, thick) : Vec3(thick, height, len);
        kit.Box(at, size, cell);
    };
    if (h < 2.0f) {
        // A parapet: a rounded-off coping on top.
        box(0, b.y1 + 0.03f, L + 0.04f, 0.06f, t + 0.08f, k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.45f)), k.lit);
        return;
    }
    // Skirting, a cornice that gives every wall the same finished top, and a dado rail.
    box(0, b.y0 + 0.08f, L, 0.16f, t + 0.04f, k.palette.Cell(Shade(Mix(pal.wall, pal.dark, 0.45f), 1.0f)), k.lit);
    box(0, b.y1 + 0.05f, L + 0.04f, 0.1f, t + 0.12f, k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.3f)), k.lit);
    if (h >= 3.0f) box(0, b.y0 + 1.0f, L, 0.07f, t + 0.03f, k.palette.Cell(Mix(pal.accent, pal.wall, 0.35f)), k.lit);
    // Warehouses and offices: a pipe run under the cornice, both faces.
    if ((th.horizon == Horizon::Mesas || th.horizon == Horizon::City) && h >= 3.0f && L >= 2.0f) {
        const int pipe = k.palette.Cell(th.horizon == Horizon::Mesas ? 0x8A9096 : 0xD8DDE3);
        box(0, b.y1 - 0.32f, L, 0.1f, t + 0.2f, pipe, k.lit);
    }
    // Windows, seen from both sides.
    if (L >= 2.6f && h >= 3.2f) {
        const float spacing = 3.0f;
        // One opening per 3 m after leaving 0.8 m for the ends, and at least one: 12 m gives
        // int(11.2 / 3) = 3. The openings are then spread evenly over the full length.
        const int n = std::max(1, int((L - 0.8f) / spacing));
        const float ww = std::min(th.windowWidth, spacing - 0.8f);
        const float bottom = b.y0 + 1.3f, top = std::min(b.y0 + 2.7f, b.y1 - 0.45f);
        const float wh = top - bottom;
        if (wh < 0.6f) return;
        const int frame = k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.55f));
        const int glass = k.palette.Cell(th.glass);
        const int sill = k.palette.Cell(Shade(pal.trim, 0.85f));
        const int door = k.palette.Cell(Shade(th.wood, 0.8f)), doorPanel = k.palette.Cell(Shade(th.wood, 0.65f));
        const int brass = k.palette.Cell(0xE0B84A), lamp = k.palette.Cell(0xFFF1C4), bracket = k.palette.Cell(0x3A3F46);
        static const uint32_t posters[] = {0xE8574F, 0x3FA7D6, 0xF2B134, 0x59C08A, 0x9A6BD6};
        for (int i = 0; i < n; ++i) {
            // The middle of slot i of n. For 12 m and three slots that is -4, 0 and 4, and the
            // gaps used for lights and posters lie between them at -2 and 2.
            const float along = -L / 2 + L * (float(i) + 0.5f) / float(n);
            const float ym = (bottom + top) / 2;
            // Between two openings: a wall light, and on every other gap a framed poster, both faces.
            if (i > 0) {
                const float gapAt = -L / 2 + L * float(i) / float(n);
                const int tint = k.palette.Cell(posters[int(Hash(c.x + gapAt, c.z, 5) * 5) % 5]);
                for (float side : {-1.0f, 1.0f}) {
                    const Vec3 normal = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
                    const Vec3 right = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
                    const Vec3 base = (alongX ? Vec3(c.x + gapAt, 0, c.z) : Vec3(c.x, 0, c.z + gapAt)) + normal * (t / 2);
                    const Vec3 sconce = base + Vec3(0, std::min(b.y0 + 2.95f, b.y1 - 0.35f), 0);
                    k.lit.Box(sconce + normal * 0.05f, alongX ? Vec3(0.1f, 0.22f, 0.1f) : Vec3(0.1f, 0.22f, 0.1f), bracket);
                    k.glow.Box(sconce + normal * 0.1f + Vec3(0, 0.13f, 0), Vec3(0.22f, 0.14f, 0.22f), lamp);
                    if (i % 2 == 0 && L / float(n) >= 2.4f) {
                        const Vec3 at = base + Vec3(0, b.y0 + 1.75f, 0);
                        // Frame, picture and white strip sit 14, 20 and 24 mm off the wall, so the
                        // layers do not fight for the same depth.
                        k.lit.Panel(at + normal * 0.014f, right, normal, 0.72f, 0.98f, frame);
                        k.lit.Panel(at + normal * 0.02f, right, normal, 0.6f, 0.86f, tint);
                        k.lit.Panel(at + normal * 0.024f + Vec3(0, 0.22f, 0), right, normal, 0.46f, 0.12f, k.palette.Cell(0xFFFFFF));
                    }
                }
            }
            // Slots 1, 4, 7 and so on become doors once a wall has three openings. The continue at
            // the end of this block keeps the window parts from being built in the same slot.
            if (n >= 3 && i % 3 == 1) {
                // A door in place of every third window, seen from both sides.
                const float dw = std::min(0.95f, th.windowWidth), dh = std::min(2.15f, b.y1 - b.y0 - 0.5f);
                for (float side : {-1.0f, 1.0f}) {
                    const Vec3 normal = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
                    const Vec3 right = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
                    const Vec3 at = (alongX ? Vec3(c.x + along, b.y0 + dh / 2, c.z) : Vec3(c.x, b.y0 + dh / 2, c.z + along)) +
                                    normal * (t / 2 + 0.012f);
                    k.lit.Panel(at, right, normal, dw, dh, door);
                    k.lit.Panel(at + normal * 0.006f + Vec3(0, 0.45f, 0), right, normal, dw * 0.7f, dh * 0.3f, doorPanel);
                    k.lit.Panel(at + normal * 0.006f - Vec3(0, 0.35f, 0), right, normal, dw * 0.7f, dh * 0.3f, doorPanel);
                    k.lit.Box(at + normal * 0.04f + right * (dw * 0.36f) - Vec3(0, 0.05f, 0), Vec3(0.07f, 0.07f, 0.07f), brass);
                }
                // The frame reaches 3.5 cm out from each face, past the door panel at 1.2 cm, so
                // the door looks set in.
                box(along, b.y0 + dh + 0.05f, dw + 0.2f, 0.1f, t + 0.07f, frame, k.lit);
                box(along - dw / 2 - 0.05f, b.y0 + dh / 2, 0.1f, dh, t + 0.07f, frame, k.lit);
                box(along + dw / 2 + 0.05f, b.y0 + dh / 2, 0.1f, dh, t + 0.07f, frame, k.lit);
                continue;
            }
            for (float side : {-1.0f, 1.0f}) {
                const Vec3 normal = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
                const Vec3 right = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
                const Vec3 at = (alongX ? Vec3(c.x + along, ym, c.z) : Vec3(c.x, ym, c.z + along)) + normal * (t / 2 + 0.012f);
                k.glow.Panel(at, right, normal, ww, wh, glass);
            }
            box(along, top + 0.04f, ww + 0.16f, 0.08f, t + 0.07f, frame, k.lit);
            box(along, bottom - 0.05f, ww + 0.24f, 0.1f, t + 0.14f, sill, k.lit);
            box(along - ww / 2 - 0.04f, (bottom + top) / 2, 0.08f, wh, t + 0.07f, frame, k.lit);
            box(along + ww / 2 + 0.04f, (bottom + top) / 2, 0.08f, wh, t + 0.07f, frame, k.lit);
            box(along, (bottom + top) / 2, 0.05f, wh, t + 0.05f, frame, k.lit);  // the mullion
        }
    }
}

// A ramp: anti-slip bands across the slope and a painted line down each side,
// on the slab the level builder makes (0.2 thick along the slope).
void DressRamp(const PieceData& p, const StylePalette& pal, Kits& k) {
    // The run is size.z and the rise size.y: 4 and 3 give a slope 5 m long, tipped by 36.9
    // degrees. Ramps have no world box, so this works from the piece itself and its own rotation.
    const Vec3 s = p.size;
    const float len = std::sqrt(s.y * s.y + s.z * s.z);
    if (len < 0.5f || s.x < 0.5f) return;
    const Quat slab = EulerToQuat(p.pose.rotation) * AngleAxis(-std::atan2(s.y, s.z) * Rad2Deg, Vec3(1, 0, 0));
    // The piece's position is at the height of the ramp's foot, so the slab's middle lies half the
    // rise above it.
    const Vec3 centre = p.pose.position + EulerToQuat(p.pose.rotation) * Vec3(0, s.y * 0.5f, 0);
    const int band = k.palette.Cell(Shade(pal.floor, 0.78f)), line = k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.3f));
    // The slab's top is 0.1 above its middle. Bands centred at 0.112 and 2 cm thick start 2 mm
    // clear of it; the side lines go another 2 mm higher because they cross the bands' ends. A 5 m
    // slope gets five bands.
    for (float z = -len / 2 + 0.5f; z < len / 2 - 0.3f; z += 0.9f)
        k.lit.Box(centre + slab * Vec3(0, 0.112f, z), Vec3(s.x - 0.3f, 0.02f, 0.3f), band, slab);
    for (float x : {-s.x / 2 + 0.18f, s.x / 2 - 0.18f})
        k.lit.Box(centre + slab * Vec3(x, 0.114f, 0), Vec3(0.1f, 0.02f, len - 0.1f), line, slab);
}

void DressPillar(const Box3& b, const StylePalette& pal, Kits& k) {
    const Vec3 c = b.centre();
    const int light = k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.4f));
    k.lit.Box(Vec3(c.x, b.y0 + 0.13f, c.z), Vec3(b.sx() + 0.14f, 0.26f, b.sz() + 0.14f), light);
    k.lit.Box(Vec3(c.x, b.y1 - 0.1f, c.z), Vec3(b.sx() + 0.18f, 0.2f, b.sz() + 0.18f), light);
}

// Books, cans, boxes on a shelf board: a row of small upright blocks.
void Books(MeshKit& kit, Palette& palette, Vec3 from, Vec3 dir, float length, float depthOut, Vec3 out, float salt) {
    // Fills a row from one end until the next block would not fit. Blocks are 5 to 11 cm wide and
    // 20 to 34 cm high, taken from Hash over the position in the row and the salt, so callers vary
    // the salt from shelf to shelf to avoid identical rows. dir must run along x or z.
    static const uint32_t colours[] = {0xD9534F, 0x5BC0DE, 0xF0AD4E, 0x5CB85C, 0x8E6CC9, 0xEDE3C8};
    float s = 0.04f;
    int i = 0;
    while (s < length - 0.1f) {
        const float w = 0.05f + 0.06f * Hash(s, salt, i);
        const float hgt = 0.2f + 0.14f * Hash(salt, s, i + 3);
        if (s + w > length - 0.04f) break;
        const int cell = palette.Cell(colours[int(Hash(s, salt, i + 9) * 6) % 6]);
        const Vec3 at = from + dir * (s + w / 2) + out * (depthOut * 0.5f) + Vec3(0, hgt / 2, 0);
        const Vec3 size = std::abs(dir.x) > 0.5f ? Vec3(w, hgt, depthOut) : Vec3(depthOut, hgt, w);
        kit.Box(at, size, cell);
        s += w + 0.01f;
        ++i;
    }
}

// The long face of a box that looks away from the route: the back of a sofa
// or a desk goes there, the front faces the player.
Vec3 AwayFromRoute(const Box3& b, const Scene& scene) {
    // Samples the route's distance one metre out from the middle on both long sides and returns
    // the unit normal of the farther one; a tie goes to the positive axis.
    const Vec3 c = b.centre();
    const bool alongX = b.sx() >= b.sz();
    const Vec3 n = alongX ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const float dp = scene.RouteDistance(c + n * 1.0f), dm = scene.RouteDistance(c - n * 1.0f);
    return dp >= dm ? n : -n;
}

// Chooses what a plain box becomes from its size, plus a lawn test for flower beds. The first
// match wins, so the order of the tests matters. A box of 2 by 0.8 m turns into a sofa when 0.5 m
// high and into a desk when 1 m high; whatever matches nothing ends as a crate.
void DressBox(const Box3& b, const Theme& th, const StylePalette& pal, const Scene& scene, Kits& k) {
    const float h = b.sy(), w = std::min(b.sx(), b.sz()), l = std::max(b.sx(), b.sz());
    if (h < 0.25f) return;
    const Vec3 c = b.centre();
    const bool alongX = b.sx() >= b.sz();
    const Vec3 dirL = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
    auto sized = [&](float len, float height, float depth) { return alongX ? Vec3(len, height, depth) : Vec3(depth, height, len); };
    if (h >= 2.6f || (w * l >= 14.0f && h >= 1.8f)) {
        // A building: rows of lit windows on every face.
        const int glass = k.palette.Cell(Mix(th.glass, 0xFFF3C4, 0.3f));
        const int sill = k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.4f));
        for (int face = 0; face < 4; ++face) {
            const bool fx = face < 2;
            const float sign = (face % 2) ? 1.0f : -1.0f;
            const float span = fx ? b.sx() : b.sz();
            const Vec3 normal = fx ? Vec3(0, 0, sign) : Vec3(sign, 0, 0);
            const Vec3 right = fx ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
            const Vec3 faceC = c + normal * ((fx ? b.sz() : b.sx()) / 2);
            // A face under 3 m gives no columns, which also keeps the division by cols from being
            // reached with zero. A 10 m face gives int(9.4 / 2.4) = 3.
            const int cols = int((span - 0.6f) / 2.4f);
            for (float y = b.y0 + 1.2f; y + 1.0f < b.y1 - 0.4f; y += 3.0f)
                for (int i = 0; i < cols; ++i) {
                    const float along = -span / 2 + span * (float(i) + 0.5f) / float(cols);
                    const Vec3 at = Vec3(faceC.x, y + 0.7f, faceC.z) + right * along;
                    // A pane and a flat sill: two quads a window, however big the block.
                    k.glow.Panel(at + normal * 0.012f, right, normal, 1.2f, 1.3f, glass);
                    k.lit.Panel(Vec3(at.x, y, at.z) + normal * 0.012f, right, normal, 1.45f, 0.12f, sill);
                }
        }
        return;
    }
    const int wood = k.palette.Cell(th.wood), woodDark = k.palette.Cell(Shade(th.wood, 0.72f));
    if (h <= 0.75f && w >= 1.0f && LawnUnder(c.x, c.z, b.y0, th, scene)) {
        // A flower bed on the lawn: a stone kerb, dark soil, low leaves and rows of blooms.
        static const uint32_t blooms[] = {0xFF4F6D, 0xFFD23F, 0xFFFFFF, 0xB86BFF, 0xFF8A3D, 0xFF9EC7};
        const int kerb = k.palette.Cell(0xC9C1B2), soil = k.palette.Cell(0x6B4A32);
        const int leaves = k.palette.Cell(Mix(th.leaf, 0x2E6B30, 0.4f));
        const float t = 0.16f;
        // The pair along x takes the corners, and the pair along z is shortened to fit between
        // them, so the kerbs meet without overlapping.
        for (float s : {-1.0f, 1.0f}) {
            k.lit.Box(Vec3(c.x, b.y1 + 0.04f, c.z + s * (b.sz() / 2 - t / 2 + 0.02f)), Vec3(b.sx() + 0.04f, 0.1f, t), kerb);
            k.lit.Box(Vec3(c.x + s * (b.sx() / 2 - t / 2 + 0.02f), b.y1 + 0.04f, c.z), Vec3(t, 0.1f, b.sz() - 2 * t + 0.04f), kerb);
        }
        k.lit.Tile(b.x0 + t, b.z0 + t, b.x1 - t, b.z1 - t, b.y1 + 0.015f, soil);
        const int pick = int(Hash(c.x, c.z, 21) * 6);
        const int colA = k.palette.Cell(blooms[pick % 6]), colB = k.palette.Cell(blooms[(pick + 2) % 6]);
        const float step = 0.62f;
        const int nx = std::max(1, int((b.sx() - 2 * t) / step)), nz = std::max(1, int((b.sz() - 2 * t) / step));
        k.lit.Box(Vec3(c.x, b.y1 + 0.08f, c.z), Vec3(b.sx() - 2 * t - 0.12f, 0.14f, b.sz() - 2 * t - 0.12f), leaves);
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < nz; ++j) {
                const float x = b.x0 + t + (b.sx() - 2 * t) * (float(i) + 0.5f) / float(nx);
                const float z = b.z0 + t + (b.sz() - 2 * t) * (float(j) + 0.5f) / float(nz);
                k.lit.BoxYaw(Vec3(x, b.y1 + 0.2f, z), Vec3(0.26f, 0.14f, 0.26f), 45.0f * float((i + j) & 1), ((i + j) & 1) ? colA : colB);
            }
        return;
    }
    if (h > 1.5f && w <= 1.0f) {
        // A bookcase: boards on both long faces with a row of books on each.
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 out = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
            for (float y = b.y0 + 0.35f; y < b.y1 - 0.2f; y += 0.42f) {
                k.lit.Box(Vec3(c.x, y, c.z) + out * (w / 2 + 0.06f), sized(l, 0.04f, 0.12f), wood);
                Books(k.lit, k.palette, Vec3(c.x, y + 0.02f, c.z) - dirL * (l / 2) + out * (w / 2), dirL, l, 0.1f, out, y * 7 + side);
            }
        }
        return;
    }
    if (h <= 0.75f && l >= 1.6f) {
        // A sofa: cushions on the seat, a back on the side away from the route, armrests.
        const Vec3 back = AwayFromRoute(b, scene);
        const int fabric = k.palette.Cell(th.fabric), cushion = k.palette.Cell(Mix(th.fabric, 0xFFFFFF, 0.25f));
        // Cushions of about 85 cm, fitted to the length: 2.4 m rounds to three of 80 cm.
        const int n = std::max(1, int(std::lround(l / 0.85f)));
        const float cl = l / float(n);
        for (int i = 0; i < n; ++i) {
            const Vec3 at = Vec3(c.x, b.y1 + 0.07f, c.z) + dirL * (-l / 2 + cl * (float(i) + 0.5f)) - back * 0.08f;
            k.lit.Box(at, sized(cl - 0.06f, 0.14f, w - 0.28f), cushion);
        }
        k.lit.Box(Vec3(c.x, b.y1 + 0.3f, c.z) + back * (w / 2 - 0.12f), sized(l, 0.6f, 0.24f), fabric);
        for (float e : {-1.0f, 1.0f})
            k.lit.Box(Vec3(c.x, b.y1 + 0.15f, c.z) + dirL * (e * (l / 2 - 0.1f)), sized(0.2f, 0.3f, w), fabric);
        return;
    }
    if (h > 0.65f && h <= 1.3f && l >= 1.0f) {
        // A desk or counter: an overhanging top, a screen or a lamp on it, drawer fronts.
        const Vec3 back = AwayFromRoute(b, scene);
        k.lit.Box(Vec3(c.x, b.y1 + 0.03f, c.z), sized(l + 0.1f, 0.06f, w + 0.1f), k.palette.Cell(Mix(th.wood, 0xFFFFFF, 0.2f)));
        const int drawer = k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.5f));
        for (int i = 0; i < int(l / 0.7f); ++i) {
            const Vec3 at = Vec3(c.x, b.y1 - 0.25f, c.z) + dirL * (-l / 2 + 0.35f + 0.7f * float(i)) - back * (w / 2 + 0.01f);
            k.lit.Box(at, sized(0.5f, 0.22f, 0.03f), drawer);
        }
        // Slides the item along the top by an amount fixed for this place, with its middle at
        // least 40 cm from the ends: on a 2 m desk between -0.6 and 0.6.
        const float off = (Hash(c.x, c.z, 3) - 0.5f) * (l - 0.8f);
        const Vec3 top = Vec3(c.x, b.y1 + 0.06f, c.z) + dirL * off + back * (w * 0.2f);
        // The City and Towers themes get a screen whose lit face is on the route's side; the
        // others get a pot with a ball of leaves.
        if (th.horizon == Horizon::City || th.horizon == Horizon::Towers) {
            const int dark = k.palette.Cell(0x2B2F36);
            k.lit.Box(top + Vec3(0, 0.05f, 0), sized(0.25f, 0.1f, 0.2f), dark);
            k.lit.Box(top + Vec3(0, 0.32f, 0), sized(0.62f, 0.4f, 0.05f), dark);
            k.glow.Box(top + Vec3(0, 0.32f, 0) - back * 0.03f, sized(0.55f, 0.33f, 0.01f), k.palette.Cell(0x9FE0FF));
        } else {
            k.lit.Cylinder(top, 0.1f, 0.3f, k.palette.Cell(th.pot), 6);
            k.lit.Ball(top + Vec3(0, 0.42f, 0), 0.2f, k.palette.Cell(th.leaf));
        }
        return;
    }
    // A crate: boards round every edge and a brace across the two wide faces.
    const float e = 0.07f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            k.lit.Box(Vec3(c.x + sx * (b.sx() / 2 - e / 2 + 0.015f), c.y, c.z + sz * (b.sz() / 2 - e / 2 + 0.015f)), Vec3(e, h + 0.01f, e), woodDark);
        }
    for (float sy : {-1.0f, 1.0f}) {
        const float y = c.y + sy * (h / 2 - e / 2 + 0.015f);
        for (float s : {-1.0f, 1.0f}) {
            k.lit.Box(Vec3(c.x, y, c.z + s * (b.sz() / 2 - e / 2 + 0.015f)), Vec3(b.sx() + 0.01f, e, e), wood);
            k.lit.Box(Vec3(c.x + s * (b.sx() / 2 - e / 2 + 0.015f), y, c.z), Vec3(e, e, b.sz() + 0.01f), wood);
        }
    }
    for (float s : {-1.0f, 1.0f}) {
        const Vec3 out = alongX ? Vec3(0, 0, s) : Vec3(s, 0, 0);
        const float diag = std::sqrt(l * l + h * h);
        const float angle = std::atan2(h, l) * Rad2Deg;
        // The brace follows the face's diagonal: 2 m by 1 m gives a diagonal of 2.24 m at 26.6
        // degrees. One of the two turns is always zero, since a crate that runs along x tilts
        // about z and one that runs along z tilts about x.
        const Quat rot = AngleAxis(alongX ? angle : 0.0f, Vec3(0, 0, 1)) * AngleAxis(alongX ? 0.0f : -angle, Vec3(1, 0, 0));
        k.lit.Box(c + out * (w / 2 + 0.02f), alongX ? Vec3(diag - 0.1f, e, 0.03f) : Vec3(0.03f, e, diag - 0.1f), wood, rot);
    }
}

// --- free-standing pieces -------------------------------------------------------

void BuildDecor(const DecorSpot& s, Vec3 out, const Theme& th, const StylePalette& pal, Kits& k) {
    // Builds one planned piece with its foot at p. out is a unit vector along x or z that gives
    // the front, and a name that matches nothing builds nothing. PlanDecor reserves a radius and
    // height by the same names, so a piece made bigger here needs its numbers changed there too.
    const Vec3 p = s.position;
    const int pot = k.palette.Cell(th.pot), leaf = k.palette.Cell(th.leaf), leaf2 = k.palette.Cell(Mix(th.leaf, 0xFFFF80, 0.25f));
    const Vec3 side(out.z, 0, -out.x);
    if (s.what == "plant") {
        k.lit.Cone(p, 0.2f, 0.26f, 0.4f, pot, 8);
        k.lit.Ball(p + Vec3(0, 0.75f, 0), 0.36f, leaf);
        k.lit.Ball(p + Vec3(0.12f, 1.08f, -0.05f), 0.24f, leaf2);
    } else if (s.what == "bush") {
        k.lit.Box(p + Vec3(0, 0.2f, 0), Vec3(0.9f, 0.4f, 0.9f) , k.palette.Cell(Mix(pal.trim, 0xFFFFFF, 0.3f)));
        k.lit.Ball(p + Vec3(0, 0.62f, 0), 0.42f, leaf);
    } else if (s.what == "lamp") {
        k.lit.Cylinder(p, 0.2f, 0.04f, k.palette.Cell(0x3A3F46), 8);
        k.lit.Cylinder(p, 0.03f, 1.5f, k.palette.Cell(0x3A3F46), 5);
        k.glow.Cone(p + Vec3(0, 1.42f, 0), 0.27f, 0.15f, 0.34f, k.palette.Cell(0xFFF1C4), 8);
    } else if (s.what == "shelf") {
        const int wood = k.palette.Cell(th.wood);
        const Vec3 size = std::abs(out.x) > 0.5f ? Vec3(0.34f, 1.7f, 1.1f) : Vec3(1.1f, 1.7f, 0.34f);
        k.lit.Box(p + Vec3(0, 0.85f, 0), size, k.palette.Cell(Shade(th.wood, 0.7f)));
        for (float y = 0.35f; y < 1.6f; y += 0.42f) {
            k.lit.Box(p + Vec3(0, y, 0) + out * 0.18f, std::abs(out.x) > 0.5f ? Vec3(0.04f, 0.04f, 1.1f) : Vec3(1.1f, 0.04f, 0.04f), wood);
            Books(k.lit, k.palette, p + Vec3(0, y + 0.02f, 0) + out * 0.1f - side * 0.53f, side, 1.06f, 0.12f, out, y * 13 + p.x);
        }
    } else if (s.what == "barrel") {
        const int red = k.palette.Cell(Mix(pal.accent, 0xC0392B, 0.5f)), ring = k.palette.Cell(0x4A4F55);
        k.lit.Cylinder(p, 0.32f, 0.95f, red, 10);
        for (float y : {0.15f, 0.8f}) k.lit.Cylinder(p + Vec3(0, y, 0), 0.335f, 0.06f, ring, 10);
    } else if (s.what == "crates") {
        k.lit.BoxYaw(p + Vec3(0, 0.3f, 0), Vec3(0.6f, 0.6f, 0.6f), 10, k.palette.Cell(th.wood));
        k.lit.BoxYaw(p + Vec3(0.05f, 0.82f, 0.02f), Vec3(0.44f, 0.44f, 0.44f), -15, k.palette.Cell(Shade(th.wood, 0.8f)));
    } else if (s.what == "cooler") {
        k.lit.Box(p + Vec3(0, 0.5f, 0), Vec3(0.36f, 1.0f, 0.36f), k.palette.Cell(0xF2F4F7));
        k.glow.Cylinder(p + Vec3(0, 1.0f, 0), 0.15f, 0.38f, k.palette.Cell(0x8FD3FF), 8);
    } else if (s.what == "display") {
        k.lit.Cylinder(p, 0.35f, 0.9f, k.palette.Cell(Mix(pal.light, pal.accent, 0.15f)), 10);
        k.glow.Ball(p + Vec3(0, 1.12f, 0), 0.22f, k.palette.Cell(Mix(pal.accent, 0xFFFFFF, 0.5f)));
    } else if (s.what == "palm") {
        const int trunk = k.palette.Cell(0x9C7A54);
        k.lit.Cone(p, 0.16f, 0.1f, 2.4f, trunk, 6);
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * 60.0f;
            // Tilted by 25 degrees first, then turned to its place in the circle. The offset of
            // 0.55 is half the leaf's length, so its inner end meets the top of the trunk.
            const Quat r = AngleAxis(a, Vec3(0, 1, 0)) * AngleAxis(-25.0f, Vec3(1, 0, 0));
            k.lit.Box(p + Vec3(0, 2.4f, 0) + r * Vec3(0, 0, 0.55f), Vec3(0.28f, 0.04f, 1.1f), i % 2 ? leaf : leaf2, r);
        }
    } else if (s.what == "bench") {
        // A slatted park bench facing the path, on two iron legs.
        const int slat = k.palette.Cell(0xA8713F), iron = k.palette.Cell(0x33383E);
        const Vec3 along(out.z, 0, -out.x);
        auto sized = [&](float len, float hgt, float depth) {
            return std::abs(along.x) > 0.5f ? Vec3(len, hgt, depth) : Vec3(depth, hgt, len);
        };
        for (float e : {-0.65f, 0.65f}) k.lit.Box(p + along * e + Vec3(0, 0.23f, 0), sized(0.07f, 0.46f, 0.5f), iron);
        k.lit.Box(p + Vec3(0, 0.45f, 0), sized(1.6f, 0.06f, 0.48f), slat);
        k.lit.Box(p - out * 0.24f + Vec3(0, 0.72f, 0), sized(1.6f, 0.3f, 0.05f), slat);
    } else if (s.what == "parklamp") {
        const int iron = k.palette.Cell(0x2F3A34);
        k.lit.Cylinder(p, 0.12f, 0.25f, iron, 6);
        k.lit.Cylinder(p, 0.05f, 2.7f, iron, 5);
        k.glow.Ball(p + Vec3(0, 2.92f, 0), 0.22f, k.palette.Cell(0xFFF4C9));
    } else if (s.what == "tree") {
        const float sz = 0.85f + 0.3f * Hash(p.x, p.z, 41);
        k.lit.Cone(p, 0.2f * sz, 0.13f * sz, 2.2f * sz, k.palette.Cell(0x7A5A3C), 6);
        k.lit.Ball(p + Vec3(0, 3.0f * sz, 0), 1.25f * sz, Hash(p.z, p.x, 43) < 0.5f ? k.palette.Cell(Shade(th.leaf, 0.85f)) : leaf2);
    } else if (s.what == "shrub") {
        k.lit.Ball(p + Vec3(0, 0.45f, 0), 0.6f, k.palette.Cell(Shade(th.leaf, 0.8f)));
    } else if (s.what == "lounger") {
        const Vec3 size = std::abs(out.x) > 0.5f ? Vec3(1.7f, 0.12f, 0.62f) : Vec3(0.62f, 0.12f, 1.7f);
        k.lit.Box(p + Vec3(0, 0.32f, 0), size, k.palette.Cell(Mix(th.fabric, 0xFFFFFF, 0.2f)));
        k.lit.Box(p + Vec3(0, 0.13f, 0), size * Vec3(0.9f, 2.0f, 0.9f) * Vec3(1, 1, 1), k.palette.Cell(0xF4F4F4));
    }
}

void BuildHorizon(const Scene& scene, const Theme& th, const StylePalette& pal, Kits& k) {
    Vec3 lo(1e9f), hi(-1e9f);
    float ground = 1e9f;
    for (const auto& p : scene.level.geometry) {
        lo = glm::min(lo, p.pose.position - p.size * 0.5f);
        hi = glm::max(hi, p.pose.position + p.size * 0.5f);
        // Stairs and ramps have their position at the foot, other pieces at the middle, so half
        // the height is taken off the latter to reach the underside.
        ground = std::min(ground, p.pose.position.y - (p.kind == PieceKind::Stairs || p.kind == PieceKind::Ramp ? 0.0f : p.size.y * 0.5f));
    }
    if (ground > 1e8f) return;
    ground -= 0.06f;
    const Vec3 c = (lo + hi) * 0.5f;
    const float radius = 0.5f * std::hypot(hi.x - lo.x, hi.z - lo.z);
    // The ground reaches past the fog.
    k.lit.Tile(c.x - 400, c.z - 400, c.x + 400, c.z + 400, ground, k.palette.Cell(th.ground));
    if (th.horizon == Horizon::Sea) {
        // A beach round the resort, the sea beyond.
        k.lit.Tile(lo.x - 14, lo.z - 14, hi.x + 14, hi.z + 14, ground + 0.02f, k.palette.Cell(th.far2));
    }
    const int count = 40;
    for (int i = 0; i < count; ++i) {
        // Steps of 9 degrees, each moved on by up to 5.4, so the spacing looks uneven but the
        // shapes keep their order round the ring.
        const float a = 6.2831853f * (float(i) + Hash(float(i), 1, 11) * 0.6f) / float(count);
        // Between 22 and 56 m beyond the level's own radius, which keeps the shapes outside its
        // bounds.
        const float dist = radius + 22.0f + 34.0f * Hash(float(i), 2, 12);
        const Vec3 base(c.x + std::sin(a) * dist, ground, c.z + std::cos(a) * dist);
        const float r = Hash(float(i), 3, 13);
        const int col1 = k.palette.Cell(Shade(th.far1, 0.9f + 0.2f * r)), col2 = k.palette.Cell(Shade(th.far2, 0.9f + 0.2f * r));
        // Turning by the same angle points a shape's +z away from the level, so its -z face, where
        // the window strips go, looks back at it.
        const float yaw = a * Rad2Deg;
        switch (th.horizon) {
            case Horizon::Hills:
                k.lit.Cone(base, 9 + 8 * r, 2 + 2 * r, 5 + 7 * r, i % 2 ? col1 : col2, 7);
                k.lit.Cylinder(base + Vec3(3, 0, -2), 0.4f, 2.5f, k.palette.Cell(0x8B6A4A), 5);
                k.lit.Cone(base + Vec3(3, 2.0f, -2), 2.2f, 0.0f, 5.0f, k.palette.Cell(th.leaf), 6);
                break;
            case Horizon::Mesas:
                k.lit.BoxYaw(base + Vec3(0, 3 + 4 * r, 0), Vec3(10 + 10 * r, 6 + 8 * r, 8 + 6 * r), yaw, i % 2 ? col1 : col2);
                k.lit.Cone(base + Vec3(0, 6 + 8 * r, 0), 5 + 3 * r, 3, 2 + 2 * r, col2, 6);
                break;
            case Horizon::City:
            case Horizon::Towers: {
                const bool towers = th.horizon == Horizon::Towers;
                const float w = towers ? 5 + 4 * r : 8 + 7 * r;
                // Height uses its own salt, so it does not follow the width: towers run from 22 to
                // 52 m, city blocks from 10 to 36.
                const float height = towers ? 22 + 30 * Hash(float(i), 4, 14) : 10 + 26 * Hash(float(i), 4, 14);
                k.lit.BoxYaw(base + Vec3(0, height / 2, 0), Vec3(w, height, w), yaw, i % 2 ? col1 : col2);
                // Rows of lit windows facing the level.
                const Vec3 toward = glm::normalize(Vec3(c.x - base.x, 0, c.z - base.z));
                const Quat q = AngleAxis(yaw, Vec3(0, 1, 0));
                const Vec3 nrm = q * Vec3(0, 0, -1), rgt = q * Vec3(1, 0, 0);
                (void)toward;
                const int win = k.palette.Cell(towers ? 0xFFE6A8 : 0xDDEBFA);
                for (float y = 3; y < height - 2; y += towers ? 4.0f : 3.5f)
                    k.glow.Panel(base + Vec3(0, y, 0) + nrm * (w / 2 + 0.05f), rgt, nrm, w * 0.8f, 0.8f, win);
                break;
            }
            case Horizon::Sea:
                if (i % 3 == 0) {
                    k.lit.Cone(base, 7 + 5 * r, 3, 1.5f, k.palette.Cell(th.far2), 7);
                    k.lit.Cone(base + Vec3(0, 1.5f, 0), 0.3f, 0.2f, 5, k.palette.Cell(0x9C7A54), 5);
                    k.lit.Ball(base + Vec3(0, 6.5f, 0), 1.6f, k.palette.Cell(th.leaf));
                }
                break;
        }
    }
    (void)pal;
}

// The two meshes of a set of kits (lit and glowing) as children of `where`.
void AddMeshes(Kits& k, Transform* where, DressingInfo& made) {
    // Made after the shapes are all in, when the palette holds the colours they use; both
    // materials share the one texture.
    const auto texture = k.palette.MakeTexture();
    auto lit = Material::Create(ShaderKind::Lit, Colors::white, "Dressing");
    lit->mainTexture = texture;
    auto glow = Material::Create(ShaderKind::Unlit, Colors::white, "DressingGlow");
    glow->mainTexture = texture;
    for (auto [kit, mat, name] : {std::tuple{&k.lit, lit, "DressingLit"}, std::tuple{&k.glow, glow, "DressingGlow"}}) {
        auto mesh = kit->Finish(name);
        if (!mesh) continue;
        GameObject* go = GameObject::Create(name, where);
        auto* r = go->AddComponent<MeshRenderer>(mesh, mat);
        r->castShadows = false;
        ++made.meshes;
        made.triangles += int(mesh->triangleCount());
    }
}

// The climax: a banner hung over the far side of the last fight, with a
// string of lights along its bar; it drops open when that fight begins.
void BuildBanner(const Scene& scene, const StylePalette& pal, Transform* parent, DressingInfo& made) {
    // Takes the last active segment that ends on a waypoint with a zone, and treats that zone as
    // the final fight. A level without one gets no banner.
    const WayPointData* last = nullptr;
    for (const auto& s : scene.level.route)
        if (s.active && !s.waypoints.empty() && !s.waypoints.back().zone.empty()) last = &s.waypoints.back();
    if (!last) return;
    // Has to equal the ZoneIndex that LevelBuilder gives the zone, since ClimaxBanner is handed
    // this number.
    int zoneIndex = 0;
    for (size_t i = 0; i < scene.level.zones.size(); ++i)
        if (scene.level.zones[i].id == last->zone) zoneIndex = int(i);
    const float yaw = last->pose.rotation.y;
    const Quat q = AngleAxis(yaw, Vec3(0, 1, 0));
    const float w = 6.0f, h = 1.3f;
    GameObject* root = GameObject::Create("ClimaxBanner", parent);
    // The bar's middle, 11 m beyond the stop and well above the fight; the cloth hangs below it.
    root->transform().SetPositionAndRotation(last->pose.position + q * Vec3(0, 0, 11.0f) + Vec3(0, 3.6f + h / 2, 0), q);
    Kits frame, cloth;
    frame.lit.Box(Vec3(0, 0.05f, 0), Vec3(w + 0.3f, 0.1f, 0.1f), frame.palette.Cell(0xFFD24A));
    for (float x : {-(w / 2 - 0.2f), w / 2 - 0.2f}) frame.lit.Box(Vec3(x, 2.1f, 0), Vec3(0.04f, 4.0f, 0.04f), frame.palette.Cell(0x444444));
    static const uint32_t bulbs[] = {0xFF5A5A, 0xFFE066, 0x66D9FF, 0x8CFF8C};
    for (int i = 0; i <= 12; ++i) {
        const float x = -w / 2 + w * float(i) / 12.0f;
        // A parabola across the bar: no sag at either end, 0.15 at i = 3 and the full 0.2 in the
        // middle at i = 6.
        const float sag = 0.2f * (1.0f - std::pow(2.0f * float(i) / 12.0f - 1.0f, 2.0f));
        frame.glow.Ball(Vec3(x, 0.3f - sag, -0.06f), 0.09f, frame.palette.Cell(bulbs[i % 4]));
    }
    AddMeshes(frame, &root->transform(), made);
    GameObject* clothObject = GameObject::Create("Cloth", &root->transform());
    cloth.lit.Box(Vec3(0, -h / 2, 0), Vec3(w, h, 0.05f), cloth.palette.Cell(Mix(pal.accent, 0xE0303A, 0.6f)));
    cloth.lit.Box(Vec3(0, -h - 0.04f, 0), Vec3(w, 0.08f, 0.07f), cloth.palette.Cell(0xFFD24A));
    AddMeshes(cloth, &clothObject->transform(), made);
    GameObject* text = GameObject::Create("BannerText", &clothObject->transform());
    // The cloth is 5 cm thick, so its near face is at -0.025; the text stands just in front of
    // that, on the side of the stop.
    text->transform().setLocalPosition(Vec3(0, -h / 2, -0.04f));
    auto* t = text->AddComponent<TextMesh>();
    t->text = "FINAL FIGHT";
    t->characterSize = 0.8f;
    t->color = Color32(255, 240, 200);
    t->outlineWidth = 0.04f;
    t->outlineColor = Color32(90, 20, 30);
    // Confetti from the bar as the banner drops.
    GameObject* burst = GameObject::Create("Confetti", &root->transform());
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 140}};
    ps->shape = ParticleSystem::Shape::Box;
    ps->shapeBox = Vec3(w, 0.2f, 0.3f);
    ps->startSpeed = Vec2(1.5f, 4.5f);
    ps->startSize = Vec2(0.06f, 0.14f);
    ps->startLifetime = Vec2(1.2f, 2.2f);
    ps->startColorA = Color32(255, 90, 90);
    ps->startColorB = Color32(255, 224, 102);
    ps->gravityModifier = 0.45f;
    ps->drag = 0.8f;
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.8f, Color(1)}, {1, Color(1, 1, 1, 0)}};
    auto* banner = root->AddComponent<ClimaxBanner>();
    banner->zoneIndex = zoneIndex;
    banner->cloth = &clothObject->transform();
    banner->confetti = ps;
}

} // namespace

// Works out the style from the level's position, as the entries made in SetUpStyles do, so the
// dressing matches the materials; the two lists must keep the same order. Level index 13 is
// position 3, and 3 / 2 gives 1, Orange. The double remainder also handles a negative index: -1
// becomes 9, Aqua.
std::string ResolvedStyle(const LevelData& level, int levelIndex) {
    static const char* styles[] = {"Green", "Orange", "Blue", "Violet", "Aqua"};
    if (level.style != "ByLevelGenerate") return level.style;
    const int p = ((levelIndex % 10) + 10) % 10;
    return styles[p / 2];
}

// Whole names are compared, so a longer name such as "Level9b" is not a climax. A new climax level
// has to be added here; its light, mood and banner then follow.
bool IsClimaxScene(const std::string& name) {
    return name == "Level9" || name == "Level19" || name == "Level29" || name == "Level39";
}

// Tries spots along walls and beside lawn paths, and keeps those that pass the checks. It draws no
// random numbers, so the same level and style give the same list. out is both the result and the
// list that clearOfPlay measures new pieces against, so the order of placing affects later spots.
std::vector<DecorSpot> PlanDecor(const LevelData& level, const std::string& style) {
    const Scene scene(level);
    const Theme& th = ThemeFor(style);
    std::vector<DecorSpot> out;
    std::vector<Vec3> keepOff;
    for (const auto& p : level.props) keepOff.push_back(p.pose.position);
    std::vector<Vec3> lifts{level.elevator.pose.position};
    for (const auto& d : level.decoyElevators) lifts.push_back(d.position);
    // Room round a piece: off the route, the enemies, the aim lines, the props, the lifts and the other pieces.
    auto clearOfPlay = [&](Vec3 foot, float r) {
        // r widens each clearance, so the distances count from the piece's edge instead of its
        // middle.
        if (scene.RouteDistance(foot) < kDecorClearOfRoute + r) return false;
        for (const auto& z : level.zones)
            for (const auto& e : z.enemies)
                if (glm::length(e.pose.position - foot) < kDecorClearOfEnemies + r) return false;
        for (const auto& [a, e] : scene.aimLines) {
            // Lines whose stop is more than 2.5 m above or below are skipped, so other storeys do
            // not interfere; the rest are compared on the ground plane.
            if (std::abs(foot.y - a.y) > 2.5f) continue;
            const Vec3 fa(foot.x, 0, foot.z);
            if (Scene::SegmentDistance(fa, Vec3(a.x, 0, a.z), Vec3(e.x, 0, e.z)) < kDecorClearOfAimLines + r) return false;
        }
        for (const Vec3& p : keepOff)
            if (glm::length(p - foot) < kDecorClearOfProps + r) return false;
        for (const Vec3& p : lifts)
            if (glm::length(p - foot) < 3.0f + r) return false;
        for (const auto& o : out)
            if (glm::length(o.position - foot) < o.radius + r + 0.8f) return false;
        return true;
    };
    int pick = 0;
    for (size_t i = 0; i < level.geometry.size() && out.size() < 40; ++i) {
        const PieceData& piece = level.geometry[i];
        const auto& b = scene.boxes[i];
        if (piece.kind != PieceKind::Wall || !b || b->sy() < 2.5f) continue;
        const bool alongX = b->sx() >= b->sz();
        const float L = alongX ? b->sx() : b->sz(), t = alongX ? b->sz() : b->sx();
        if (L < 3.0f) continue;
        const Vec3 c = b->centre();
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 out2 = alongX ? Vec3(0, 0, side) : Vec3(side, 0, 0);
            const Vec3 dir = alongX ? Vec3(1, 0, 0) : Vec3(0, 0, 1);
            // Spots start 1.3 m from the ends and repeat every 3.6 m on both sides: a 10 m wall is
            // tried at -3.7, -0.1 and 3.5.
            for (float s = -L / 2 + 1.3f; s <= L / 2 - 1.3f && out.size() < 40; s += 3.6f) {
                DecorSpot spot;
                spot.what = th.decor[size_t(pick) % th.decor.size()];
                spot.radius = spot.what == "shelf" || spot.what == "lounger" ? 0.65f : spot.what == "palm" ? 0.7f : 0.45f;
                spot.height = spot.what == "lamp" ? 1.8f : spot.what == "palm" ? 2.6f : 1.4f;
                const float gap = spot.what == "shelf" ? 0.2f : spot.what == "lounger" ? 0.35f : spot.radius;
                Vec3 foot = Vec3(c.x, b->y0, c.z) + dir * s + out2 * (t / 2 + gap + 0.05f);
                const auto floor = scene.FloorAt(foot.x, foot.z, b->y0);
                if (!floor) continue;
                foot.y = *floor;
                const float r = spot.radius;
                // A floor all round the foot, nothing solid in the way.
                bool ok = true;
                // Probes the floor at four points on the rim with a 5 cm tolerance, so a piece
                // does not hang over an edge or straddle a step.
                for (Vec3 d : {Vec3(r, 0, 0), Vec3(-r, 0, 0), Vec3(0, 0, r), Vec3(0, 0, -r)})
                    if (!scene.FloorAt(foot.x + d.x, foot.z + d.z, foot.y, 0.05f)) ok = false;
                if (!ok || scene.Blocked(foot, r - 0.02f, spot.height)) continue;
                if (!ok || !clearOfPlay(foot, r)) continue;
                spot.position = foot;
                out.push_back(spot);
                ++pick;
            }
        }
    }
    // A park along the path over a lawn: benches and lamps by the path, trees and shrubs further out.
    const size_t parkCap = out.size() + 36;
    for (size_t i = 0; i < level.geometry.size(); ++i) {
        const auto& f = scene.boxes[i];
        if (level.geometry[i].kind != PieceKind::Floor || !f || !IsLawn(*f, th, scene)) continue;
        int near = 0, far = 0;
        for (const auto& [a, e] : LawnPath(*f, scene)) {
            const Vec3 d = e - a;
            const float len = std::hypot(d.x, d.z);
            const Vec3 dir(d.x / len, 0, d.z / len), across(dir.z, 0, -dir.x);
            for (float s = 2.0f; s < len - 1.0f && out.size() < parkCap; s += 4.5f) {
                for (float side : {-1.0f, 1.0f}) {
                    for (int row = 0; row < 2; ++row) {
                        DecorSpot spot;
                        static const char* nearKinds[] = {"bench", "parklamp"};
                        static const char* farKinds[] = {"tree", "shrub", "tree"};
                        spot.what = row == 0 ? nearKinds[near % 2] : farKinds[far % 3];
                        spot.radius = spot.what == "bench" ? 0.8f : spot.what == "parklamp" ? 0.3f : spot.what == "tree" ? 1.3f : 0.7f;
                        spot.height = spot.what == "tree" ? 4.2f : spot.what == "parklamp" ? 3.0f : 1.0f;
                        // The near row stands just beyond the route clearance that clearOfPlay
                        // asks for. The far row is 6.5 to 8.5 m out and set 2.2 m further on, so
                        // it falls between the near pieces.
                        const float offset = row == 0 ? kDecorClearOfRoute + spot.radius + 0.6f : 6.5f + 2.0f * Hash(s, side, 31);
                        Vec3 foot = a + dir * (s + (row ? 2.2f : 0.0f)) + across * (side * offset);
                        foot.y = f->y1;
                        const float r = spot.radius;
                        // Keeps the whole piece a metre inside the lawn, which is why no FloorAt
                        // probe is needed here.
                        if (foot.x - r < f->x0 + 1.0f || foot.x + r > f->x1 - 1.0f || foot.z - r < f->z0 + 1.0f || foot.z + r > f->z1 - 1.0f)
                            continue;
                        if (scene.Blocked(foot, r, spot.height) || !clearOfPlay(foot, r) || out.size() >= parkCap) continue;
                        spot.position = foot;
                        out.push_back(spot);
                        ++(row == 0 ? near : far);
                    }
                }
            }
        }
    }
    return out;
}

GameObject* DressLevel(const LevelData& level, const std::string& style, Transform* parent,
                       const std::function<Transform*(const std::string&)>& groupParent, DressingInfo* info) {
    const Scene scene(level);
    const Theme& th = ThemeFor(style);
    const StylePalette& pal = PaletteFor(style);
    // One pair of kits per reveal group, so hidden parts of the level stay hidden with their dressing.
    std::map<std::string, Kits> kits;
    for (size_t i = 0; i < level.geometry.size(); ++i) {
        const PieceData& p = level.geometry[i];
        const auto& b = scene.boxes[i];
        // Created on first use; pieces without a group use the empty name. A ramp is dressed
        // before the box test because WorldBox gives none for it.
        Kits& k = kits[p.group];
        if (p.kind == PieceKind::Ramp) DressRamp(p, pal, k);
        if (!b) continue;
        switch (p.kind) {
            case PieceKind::Floor: DressFloor(*b, th, pal, scene, k); break;
            case PieceKind::Wall: DressWall(*b, th, pal, k); break;
            case PieceKind::Box: DressBox(*b, th, pal, scene, k); break;
            case PieceKind::Pillar: DressPillar(*b, pal, k); break;
            default: break;
        }
    }
    // The empty-named kits also take the decoration and the horizon, and are created here if no
    // piece was ungrouped.
    Kits& main = kits[""];
    const auto decor = PlanDecor(level, style);
    for (const DecorSpot& s : decor) {
        // Face away from the nearest wall: the side with more room.
        Vec3 out(0, 0, 1);
        float best = -1;
        // Walks out in quarter-metre steps, up to 3 m, until something solid is met. A tie keeps
        // the earlier direction, so a piece with room all round faces +x.
        for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
            float room = 0;
            while (room < 3 && !scene.Blocked(s.position + d * (room + 0.5f), 0.05f, 1.0f)) room += 0.25f;
            if (room > best) best = room, out = d;
        }
        if (s.what == "bench") {
            // A bench faces the path it stands by.
            Vec3 best2(0, 0, 1);
            float nearest = 1e9f;
            for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)}) {
                const float r = scene.RouteDistance(s.position + d);
                if (r < nearest) nearest = r, best2 = d;
            }
            out = best2;
        }
        BuildDecor(s, out, th, pal, main);
    }
    BuildHorizon(scene, th, pal, main);

    GameObject* root = GameObject::Create("Dressing", parent);
    DressingInfo made;
    made.decor = int(decor.size());
    if (IsClimaxScene(level.name)) BuildBanner(scene, pal, &root->transform(), made);
    for (auto& [group, k] : kits) {
        // A group without an object falls back to the dressing's own root. The vertices are world
        // positions, so whichever parent is used has to be at the origin without rotation, as the
        // group objects that LevelBuilder makes are.
        Transform* where = group.empty() ? &root->transform() : groupParent(group);
        AddMeshes(k, where ? where : &root->transform(), made);
    }
    if (info) *info = made;
    return root;
}

void ApplyMood(bool climax) {
    // The settings are static and outlast a scene, so the reset comes first; without it a climax's
    // colours would stay on in the next level.
    RenderSettings::ResetToDefaults();
    // The horizon all round stays in sight: the fog closes in beyond it.
    RenderSettings::fogStartDistance = 30.0f;
    RenderSettings::fogEndDistance = 120.0f;
    if (!climax) return;
    // The last fight of a block: a low evening sun, a warm sky, a glow on everything.
    RenderSettings::skyTop = Color32(58, 64, 140);
    RenderSettings::skyHorizon = Color32(255, 170, 120);
    RenderSettings::skyBottom = Color32(255, 200, 160);
    RenderSettings::fogColor = Color32(246, 170, 130);
    RenderSettings::ambientSky = Color32(190, 170, 230);
    RenderSettings::ambientGround = Color32(160, 110, 100);
    RenderSettings::ambientIntensity = 0.6f;
}

} // namespace content
