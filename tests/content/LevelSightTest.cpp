// What the player's camera sees of the shipped levels: the eye, riding the
// route at eye height, never comes near enough to a piece of scenery to show
// its inside (walls, the underside of stair flights, ceilings), and no two
// pieces of different colours share a face (they flicker as the depth
// buffer picks one or the other frame by frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "content/LevelFile.h"
#include "content/Prefabs.h"
#include "platform/app/App.h"
#include "platform/core/Math.h"

using content::LevelData;
using content::LevelFile;
using content::PieceData;
using content::PieceKind;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// A solid box of scenery in world space, as the level builder makes it.
struct Box {
    Vec3 centre;
    Quat rotation;
    Vec3 half;
    std::string color;
    std::string what;  // for messages
};

// Mirrors MakePiece: floors, walls, boxes and pillars are one box; stairs are
// one solid box per step from the piece's base up to the step's top; a ramp
// is a 0.2-thick slab along its slope.
std::vector<Box> PieceBoxes(const PieceData& p, size_t index) {
    const Quat q = engine::EulerToQuat(p.pose.rotation);
    const Vec3 s = p.size;
    const std::string what = std::string(content::ToString(p.kind)) + " #" + std::to_string(index);
    std::vector<Box> out;
    switch (p.kind) {
        case PieceKind::Stairs: {
            const int n = p.steps > 0 ? p.steps : std::max(2, static_cast<int>(s.y / 0.25f));
            const float depth = s.z / static_cast<float>(n);
            for (int i = 0; i < n; ++i) {
                const float h = s.y * static_cast<float>(i + 1) / static_cast<float>(n);
                const Vec3 local(0, h * 0.5f, -s.z * 0.5f + depth * (static_cast<float>(i) + 0.5f));
                out.push_back({p.pose.position + q * local, q, Vec3(s.x, h, depth) * 0.5f, p.color,
                               what + " step " + std::to_string(i)});
            }
            break;
        }
        case PieceKind::Ramp: {
            const float angle = std::atan2(s.y, s.z) * engine::Rad2Deg;
            const float len = std::sqrt(s.y * s.y + s.z * s.z);
            const Quat slope = q * engine::EulerToQuat(Vec3(-angle, 0, 0));
            out.push_back({p.pose.position + q * Vec3(0, s.y * 0.5f, 0), slope, Vec3(s.x, 0.2f, len) * 0.5f, p.color, what});
            break;
        }
        default: out.push_back({p.pose.position, q, s * 0.5f, p.color, what}); break;
    }
    return out;
}

std::vector<Box> LevelBoxes(const LevelData& d) {
    std::vector<Box> all;
    for (size_t i = 0; i < d.geometry.size(); ++i) {
        auto b = PieceBoxes(d.geometry[i], i);
        all.insert(all.end(), b.begin(), b.end());
    }
    return all;
}

// Distance from a point to a box (0 inside).
float Distance(const Box& b, const Vec3& p) {
    const Vec3 local = glm::inverse(b.rotation) * (p - b.centre);
    const Vec3 out = glm::max(glm::abs(local) - b.half, Vec3(0));
    return glm::length(out);
}

// The rig's path: from its start through every waypoint, the elevator route
// last, sampled every 10 cm (the route tween runs a smooth curve through the
// same points; the straight legs between them are what the designs lay out).
std::vector<Vec3> RoutePath(const LevelData& d) {
    std::vector<Vec3> points{d.rig.position};
    for (const auto* segs : {&d.route, &d.elevator.route})
        for (const auto& seg : *segs)
            for (const auto& w : seg.waypoints) points.push_back(w.pose.position);
    std::vector<Vec3> out;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const float len = glm::length(points[i + 1] - points[i]);
        const int n = std::max(1, static_cast<int>(std::ceil(len / 0.1f)));
        for (int k = 0; k < n; ++k) out.push_back(glm::mix(points[i], points[i + 1], static_cast<float>(k) / n));
    }
    out.push_back(points.back());
    return out;
}

// Room the eye needs around it: the near plane's corners reach about 0.06 m
// from the eye, and the head bobs and shakes a little on hits.
constexpr float kEyeClearance = 0.25f;

// The first place where the eye comes closer than kEyeClearance to a piece, or "".
std::string FirstTightSpot(const LevelData& d) {
    const std::vector<Box> boxes = LevelBoxes(d);
    for (const Vec3& p : RoutePath(d)) {
        const Vec3 eye = p + Vec3(0, content::kEyeHeight, 0);
        for (const Box& b : boxes)
            if (Distance(b, eye) < kEyeClearance) {
                char where[96];
                std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", p.x, p.y, p.z);
                return b.what + where;
            }
    }
    return "";
}

// ------------------------------------------------------------ coplanar faces

struct Face {
    Vec3 normal;
    float offset;                 // plane: dot(normal, x) = offset
    std::array<Vec3, 4> corners;  // world space, in order round the face
};

std::array<Face, 6> Faces(const Box& b) {
    std::array<Face, 6> faces;
    const Vec3 axes[3] = {b.rotation * Vec3(1, 0, 0), b.rotation * Vec3(0, 1, 0), b.rotation * Vec3(0, 0, 1)};
    for (int a = 0; a < 3; ++a)
        for (int sign = 0; sign < 2; ++sign) {
            const float sg = sign ? -1.0f : 1.0f;
            const Vec3 n = axes[a] * sg;
            const Vec3 c = b.centre + n * b.half[a];
            const int u = (a + 1) % 3, v = (a + 2) % 3;
            const Vec3 du = axes[u] * b.half[u], dv = axes[v] * b.half[v];
            Face& f = faces[size_t(a * 2 + sign)];
            f.normal = n;
            f.offset = glm::dot(n, c);
            f.corners = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
        }
    return faces;
}

// Area of the overlap of two convex polygons in a plane (Sutherland-Hodgman).
float OverlapArea(std::vector<Vec2> subject, const std::vector<Vec2>& clip) {
    auto cross = [](Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    auto area = [](const std::vector<Vec2>& poly) {
        float s = 0;
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
            s += a.x * b.y - b.x * a.y;
        }
        return s * 0.5f;
    };
    std::vector<Vec2> c = clip;
    if (area(c) < 0) std::reverse(c.begin(), c.end());
    for (size_t i = 0; i < c.size() && !subject.empty(); ++i) {
        const Vec2 a = c[i], b = c[(i + 1) % c.size()];
        std::vector<Vec2> in;
        for (size_t j = 0; j < subject.size(); ++j) {
            const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
            const float dp = cross(a, b, p), dq = cross(a, b, q);
            if (dp >= 0) in.push_back(p);
            if ((dp >= 0) != (dq >= 0)) in.push_back(p + (q - p) * (dp / (dp - dq)));
        }
        subject = std::move(in);
    }
    return subject.size() < 3 ? 0.0f : std::abs(area(subject));
}

// Two faces facing the same way in the same plane, sharing more than a
// sliver of area (touching along an edge is fine).
bool Coplanar(const Face& a, const Face& b) {
    if (glm::dot(a.normal, b.normal) < 0.9999f || std::abs(a.offset - b.offset) > 2e-3f) return false;
    const Vec3 n = a.normal;
    const Vec3 u = engine::SafeNormalize(std::abs(n.y) < 0.9f ? glm::cross(n, Vec3(0, 1, 0)) : glm::cross(n, Vec3(1, 0, 0)));
    const Vec3 v = glm::cross(n, u);
    auto flat = [&](const Face& f) {
        std::vector<Vec2> out;
        for (const Vec3& c : f.corners) out.emplace_back(glm::dot(c, u), glm::dot(c, v));
        return out;
    };
    return OverlapArea(flat(a), flat(b)) > 1e-3f;
}

// Every pair of pieces of different colours with a shared face.
std::vector<std::string> CoplanarFaces(const LevelData& d) {
    const std::vector<Box> boxes = LevelBoxes(d);
    std::vector<std::array<Face, 6>> faces;
    for (const Box& b : boxes) faces.push_back(Faces(b));
    std::vector<std::string> out;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            if (boxes[i].color == boxes[j].color) continue;
            // Far apart: no face can touch (bounding spheres).
            if (glm::distance(boxes[i].centre, boxes[j].centre) >
                glm::length(boxes[i].half) + glm::length(boxes[j].half) + 0.01f)
                continue;
            for (const Face& a : faces[i])
                for (const Face& b : faces[j])
                    if (Coplanar(a, b)) out.push_back(boxes[i].what + " (" + boxes[i].color + ") and " + boxes[j].what +
                                                      " (" + boxes[j].color + ")");
        }
    return out;
}

// ------------------------------------------------------------ fixtures

PieceData Piece(PieceKind kind, Vec3 at, Vec3 size, const char* color, Vec3 rotation = Vec3(0), int steps = 0) {
    PieceData p;
    p.kind = kind;
    p.pose.position = at;
    p.pose.rotation = rotation;
    p.size = size;
    p.color = color;
    p.steps = steps;
    return p;
}

LevelData Corridor(std::vector<PieceData> extra) {
    LevelData d;
    d.rig.position = Vec3(0, 0, 0);
    d.geometry = {Piece(PieceKind::Floor, Vec3(0, -0.1f, 10), Vec3(3, 0.2f, 24), "floor"),
                  Piece(PieceKind::Wall, Vec3(-1.6f, 2, 10), Vec3(0.2f, 4, 24), "wall"),
                  Piece(PieceKind::Wall, Vec3(1.6f, 2, 10), Vec3(0.2f, 4, 24), "wall")};
    d.geometry.insert(d.geometry.end(), extra.begin(), extra.end());
    content::SegmentData seg;
    content::WayPointData w;
    w.pose.position = Vec3(0, 0, 20);
    seg.waypoints.push_back(w);
    d.route.push_back(seg);
    return d;
}

TEST(LevelSightTest, TheProbesSeeWhatThePlayerWouldSee) {
    struct Case {
        const char* what;
        std::vector<PieceData> extra;
        bool tight;
        bool coplanar;
    };
    const std::vector<Case> cases = {
        {"an open corridor", {}, false, false},
        {"a wall across the route", {Piece(PieceKind::Wall, Vec3(0, 2, 12), Vec3(3, 4, 0.2f), "wall")}, true, false},
        {"a low beam at eye height",
         {Piece(PieceKind::Box, Vec3(0, 1.75f, 8), Vec3(3, 0.3f, 0.3f), "trim")}, true, false},
        {"a stair flight overhead, its underside at 1.7 m",
         {Piece(PieceKind::Stairs, Vec3(0, 1.7f, 8), Vec3(3, 1.2f, 3), "trim", Vec3(0), 4)}, true, false},
        {"a beam high above the eye", {Piece(PieceKind::Box, Vec3(0, 2.6f, 8), Vec3(3, 0.3f, 0.3f), "trim")}, false, false},
        {"a rug of another colour on the floor's top",
         {Piece(PieceKind::Floor, Vec3(0, -0.1f, 5), Vec3(2, 0.2f, 2), "accent")}, false, true},
        {"a rug of the floor's own colour", {Piece(PieceKind::Floor, Vec3(0, -0.1f, 5), Vec3(2, 0.2f, 2), "floor")}, false,
         false},
        {"a rug a centimetre higher", {Piece(PieceKind::Floor, Vec3(0, -0.09f, 5), Vec3(2, 0.2f, 2), "accent")}, false,
         false},
        {"a turned rug sharing the floor's top",
         {Piece(PieceKind::Floor, Vec3(0, -0.1f, 5), Vec3(1, 0.2f, 1), "accent", Vec3(0, 45, 0))}, false, true},
        {"a stair whose top step is level with a landing of another colour",
         {Piece(PieceKind::Stairs, Vec3(0, 0, 14), Vec3(3, 1, 2), "trim", Vec3(0), 4),
          Piece(PieceKind::Floor, Vec3(0, 0.9f, 15.2f), Vec3(3, 0.2f, 1.2f), "light")},
         false, true},
        {"two walls of different colours meeting edge to edge",
         {Piece(PieceKind::Wall, Vec3(2.2f, 2, 10), Vec3(1, 4, 0.2f), "accent"),
          Piece(PieceKind::Wall, Vec3(3.2f, 2, 10), Vec3(1, 4, 0.2f), "dark")},
         false, false},
    };
    for (const Case& c : cases) {
        const LevelData d = Corridor(c.extra);
        EXPECT_EQ(!FirstTightSpot(d).empty(), c.tight) << c.what << ": " << FirstTightSpot(d);
        EXPECT_EQ(!CoplanarFaces(d).empty(), c.coplanar) << c.what;
    }
}

const std::vector<LevelData>& Shipped() {
    static const std::vector<LevelData> all = [] {
        engine::App::SetAssetDir(FLICK_ASSET_DIR);
        std::vector<LevelData> out;
        for (const std::string& name : LevelFile::ShippedSceneNames()) out.push_back(LevelFile::Load(LevelFile::PathFor(name)));
        return out;
    }();
    return all;
}

TEST(LevelSightTest, TheEyeKeepsClearOfTheSceneryAlongEveryRoute) {
    ASSERT_EQ(Shipped().size(), 47u);
    for (const LevelData& d : Shipped()) EXPECT_EQ(FirstTightSpot(d), "") << d.name;
}

TEST(LevelSightTest, NoTwoPiecesOfDifferentColoursShareAFace) {
    ASSERT_EQ(Shipped().size(), 47u);
    for (const LevelData& d : Shipped()) {
        const auto found = CoplanarFaces(d);
        std::string list;
        for (const std::string& f : found) list += "\n  " + f;
        EXPECT_TRUE(found.empty()) << d.name << ": " << found.size() << " shared faces:" << list;
    }
}

} // namespace
