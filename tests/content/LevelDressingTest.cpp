// The dressing of the shipped levels: free-standing pieces keep clear of
// play, the dressing adds nothing solid and stays within the draw budget, and
// the merged meshes face the way the renderer draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content/ClimaxBanner.h"
#include "content/LevelBuilder.h"
#include "content/LevelDressing.h"
#include "content/LevelFile.h"
#include "content/MeshKit.h"
#include "platform/app/App.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "support/EngineFixture.h"

using content::LevelData;
using content::LevelFile;
using engine::Vec3;

namespace {

std::vector<std::pair<std::string, LevelData>> Shipped() {
    engine::App::SetAssetDir(FLICK_ASSET_DIR);
    std::vector<std::pair<std::string, LevelData>> out;
    for (const std::string& name : LevelFile::ShippedSceneNames())
        out.emplace_back(name, LevelFile::Load(LevelFile::PathFor(name)));
    return out;
}

float SegmentDistance2D(Vec3 p, Vec3 a, Vec3 b) {
    p.y = a.y = b.y = 0;
    const Vec3 ab = b - a;
    const float L = glm::dot(ab, ab);
    const float t = L <= 0 ? 0.0f : std::clamp(glm::dot(p - a, ab) / L, 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

const char* kStyles[] = {"Green", "Orange", "Blue", "Violet", "Aqua"};

TEST(LevelDressingTest, TheStyleFollowsTheLevelsPlaceInItsBlockUnlessTheFileFixesIt) {
    LevelData d;
    const std::pair<int, const char*> cases[] = {{0, "Green"}, {1, "Green"}, {2, "Orange"}, {5, "Blue"},
                                                 {7, "Violet"}, {9, "Aqua"}, {19, "Aqua"}, {43, "Orange"}};
    for (const auto& [index, style] : cases) EXPECT_EQ(content::ResolvedStyle(d, index), style) << index;
    d.style = "Violet";
    EXPECT_EQ(content::ResolvedStyle(d, 0), "Violet");
    EXPECT_TRUE(content::IsClimaxScene("Level29"));
    EXPECT_FALSE(content::IsClimaxScene("Level28"));
    EXPECT_FALSE(content::IsClimaxScene("Level9b"));
}

// Plants, lamps and shelves stand on a floor, keep out of the rig's way, away
// from every enemy and every line the player aims along, and off the props
// and the elevators, in every style every level can be drawn in.
TEST(LevelDressingTest, FreeStandingPiecesKeepClearOfPlay) {
    int placed = 0;
    for (const auto& [name, d] : Shipped()) {
        std::vector<Vec3> route{d.rig.position};
        for (const auto& s : d.route)
            if (s.active)
                for (const auto& w : s.waypoints) route.push_back(w.pose.position);
        for (const auto& s : d.elevator.route)
            for (const auto& w : s.waypoints) route.push_back(w.pose.position);
        std::map<std::string, Vec3> stops;
        for (const auto& s : d.route)
            for (const auto& w : s.waypoints)
                if (!w.zone.empty()) stops[w.zone] = w.pose.position;
        for (const char* style : kStyles) {
            for (const content::DecorSpot& spot : content::PlanDecor(d, style)) {
                ++placed;
                const std::string where = name + " " + style + ": " + spot.what;
                const Vec3 p = spot.position;
                float off = 1e9f;
                for (size_t i = 0; i + 1 < route.size(); ++i)
                    if (std::abs(route[i].y - p.y) < 2.5f || std::abs(route[i + 1].y - p.y) < 2.5f)
                        off = std::min(off, SegmentDistance2D(p, route[i], route[i + 1]));
                EXPECT_GE(off, content::kDecorClearOfRoute + spot.radius - 0.01f) << where << ": in the rig's way";
                for (const auto& z : d.zones)
                    for (const auto& e : z.enemies) {
                        EXPECT_GE(glm::length(e.pose.position - p), content::kDecorClearOfEnemies + spot.radius - 0.01f)
                            << where << ": on an enemy of " << z.id;
                        auto it = stops.find(z.id);
                        if (it != stops.end() && std::abs(it->second.y - p.y) <= 2.5f)
                            EXPECT_GE(SegmentDistance2D(p, it->second, e.pose.position),
                                      content::kDecorClearOfAimLines + spot.radius - 0.01f)
                                << where << ": across the aim at an enemy of " << z.id;
                    }
                for (const auto& prop : d.props)
                    EXPECT_GE(glm::length(prop.pose.position - p), content::kDecorClearOfProps + spot.radius - 0.01f)
                        << where << ": on a " << content::ToString(prop.kind);
                EXPECT_GE(glm::length(d.elevator.pose.position - p), 3.0f) << where << ": at the elevator";
            }
        }
    }
    EXPECT_GT(placed, 100) << "the levels are dressed with free-standing pieces";
}

class LevelDressingBuildTest : public testing_support::EngineFixture {};

// The built dressing has no collider anywhere under it (it cannot change the
// route, the walkable mesh or a flight) and every level stays within its
// budget: two meshes (lit and glowing) per reveal group, a bounded number of
// triangles, and a banner only in the climax scenes.
TEST_F(LevelDressingBuildTest, DressingIsDecorationOnlyWithinTheBudget) {
    for (const auto& [name, d] : Shipped()) {
        SCOPED_TRACE(name);
        engine::Engine::ResetForTests();
        testing_support::ResetAllServices();
        content::DressingInfo info;
        engine::GameObject* root = content::DressLevel(d, content::ResolvedStyle(d, 0), nullptr,
                                                       [](const std::string&) { return nullptr; }, &info);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(root->GetComponentsInChildren<engine::Collider>().empty());
        const auto renderers = root->GetComponentsInChildren<engine::MeshRenderer>();
        EXPECT_EQ(int(renderers.size()), info.meshes);
        // Lit and glowing, and for a climax the banner's frame (lit, glowing) and cloth.
        const bool climax = content::IsClimaxScene(name);
        EXPECT_GE(info.meshes, 1);
        EXPECT_LE(info.meshes, climax ? 5 : 2);
        EXPECT_LE(info.triangles, 60000);
        int tris = 0;
        for (auto* r : renderers) tris += int(r->mesh->triangleCount());
        EXPECT_EQ(tris, info.triangles);
        EXPECT_EQ(!root->GetComponentsInChildren<engine::TextMesh>().empty(), climax);
        const auto banners = root->GetComponentsInChildren<ClimaxBanner>();
        ASSERT_EQ(banners.size(), climax ? 1u : 0u);
        if (!climax) continue;
        // It waits for the last fight of the route.
        const content::WayPointData* last = nullptr;
        for (const auto& seg : d.route)
            for (const auto& w : seg.waypoints)
                if (!w.zone.empty()) last = &w;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(d.zones[size_t(banners[0]->zoneIndex)].id, last->zone);
    }
}

// A small garden: one big open floor, a winding route over it, a flower bed
// beside it and the lift at the far end; with `walls`, two tall walls make
// the same floor a room.
LevelData Garden(bool walls) {
    LevelData d;
    d.name = "Garden";
    d.rig.position = Vec3(0, 0, -2);
    auto piece = [&](content::PieceKind kind, Vec3 at, Vec3 size) {
        content::PieceData p;
        p.kind = kind;
        p.pose.position = at;
        p.size = size;
        d.geometry.push_back(p);
    };
    piece(content::PieceKind::Floor, Vec3(0, -0.1f, 20), Vec3(24, 0.2f, 50));
    piece(content::PieceKind::Box, Vec3(7, 0.25f, 20), Vec3(3, 0.5f, 3));
    if (walls)
        for (float x : {-12.1f, 12.1f}) piece(content::PieceKind::Wall, Vec3(x, 2, 20), Vec3(0.2f, 4, 50));
    content::SegmentData seg;
    for (Vec3 w : {Vec3(0, 0, 0), Vec3(0, 0, 12), Vec3(-3, 0, 20), Vec3(-3, 0, 40)}) {
        content::WayPointData wp;
        wp.pose.position = w;
        seg.waypoints.push_back(wp);
    }
    d.route.push_back(seg);
    d.elevator.pose.position = Vec3(-3, 0, 43);
    return d;
}

std::vector<Vec3> RouteOf(const LevelData& d) {
    std::vector<Vec3> route{d.rig.position};
    for (const auto& w : d.route[0].waypoints) route.push_back(w.pose.position);
    return route;
}

float RouteDistance2D(Vec3 p, const std::vector<Vec3>& route) {
    float best = 1e9f;
    for (size_t i = 0; i + 1 < route.size(); ++i) best = std::min(best, SegmentDistance2D(p, route[i], route[i + 1]));
    return best;
}

// An open lawn in the garden style is a park: a path laid just above the
// grass along the whole route and nowhere else, benches and lamps lining it,
// trees further out, and the low box on the lawn a flower bed rather than a
// sofa. The same floor as a room, or in another style, gets none of it.
TEST_F(LevelDressingBuildTest, AnOpenLawnBecomesAParkAlongTheRoute) {
    struct Case {
        bool walls;
        const char* style;
        bool park;
    };
    for (const Case& c : {Case{false, "Green", true}, Case{true, "Green", false}, Case{false, "Blue", false}}) {
        SCOPED_TRACE(std::string(c.style) + (c.walls ? " room" : " open"));
        engine::Engine::ResetForTests();
        testing_support::ResetAllServices();
        const LevelData d = Garden(c.walls);
        const auto route = RouteOf(d);
        engine::GameObject* root = content::DressLevel(d, c.style, nullptr, [](const std::string&) { return nullptr; });
        ASSERT_NE(root, nullptr);
        const auto decor = content::PlanDecor(d, c.style);
        std::vector<Vec3> path, overBed;
        for (auto* r : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            if (r->gameObject().name() != "DressingLit") continue;
            for (const auto& v : r->mesh->vertices) {
                const Vec3 p = v.position;
                // Above the mown stripes (1.2 cm) and below anything that stands on the grass.
                if (p.y > 0.0125f && p.y < 0.03f) path.push_back(p);
                if (p.x > 5.8f && p.x < 8.2f && p.z > 18.8f && p.z < 21.2f) overBed.push_back(p);
            }
        }
        auto count = [&](const std::string& what) {
            return std::count_if(decor.begin(), decor.end(), [&](const auto& s) { return s.what == what; });
        };
        if (!c.park) {
            EXPECT_TRUE(path.empty());
            EXPECT_EQ(count("bench") + count("parklamp") + count("tree") + count("shrub"), 0);
            continue;
        }
        ASSERT_FALSE(path.empty());
        // The feet of the pieces standing on the grass are not path.
        auto underPiece = [&](Vec3 p) {
            for (const auto& s : decor)
                if (glm::length(Vec3(p.x - s.position.x, 0, p.z - s.position.z)) < s.radius + 0.3f) return true;
            return false;
        };
        for (const Vec3& p : path)
            if (!underPiece(p)) EXPECT_LE(RouteDistance2D(p, route), 1.3f) << "path off the route at " << p.x << "," << p.z;
        // Every stop of the route on the lawn has the path at its side.
        for (size_t i = 1; i < route.size(); ++i) {
            float nearest = 1e9f;
            for (const Vec3& p : path) nearest = std::min(nearest, glm::length(Vec3(p.x - route[i].x, 0, p.z - route[i].z)));
            EXPECT_LE(nearest, 1.3f) << "no path at waypoint " << i;
        }
        EXPECT_GE(count("bench"), 2);
        EXPECT_GE(count("parklamp"), 2);
        EXPECT_GE(count("tree"), 2);
        for (const auto& s : decor)
            if (s.what == "bench") EXPECT_LE(RouteDistance2D(s.position, route), content::kDecorClearOfRoute + 2.0f) << "a bench away from the path";
        // A bed is low: blooms stand above the box, nothing as tall as a sofa's back.
        ASSERT_FALSE(overBed.empty());
        float top = 0;
        for (const Vec3& p : overBed) top = std::max(top, p.y);
        EXPECT_GT(top, 0.6f);
        EXPECT_LT(top, 0.85f);
    }
}

// The banner hangs rolled up until it drops, then opens fully, once.
TEST_F(LevelDressingBuildTest, TheClimaxBannerDropsOpenOnce) {
    const auto levels = Shipped();
    const auto it = std::find_if(levels.begin(), levels.end(), [](const auto& l) { return l.first == "Level9"; });
    ASSERT_NE(it, levels.end());
    engine::GameObject* root =
        content::DressLevel(it->second, "Aqua", nullptr, [](const std::string&) { return nullptr; });
    auto banners = root->GetComponentsInChildren<ClimaxBanner>();
    ASSERT_EQ(banners.size(), 1u);
    ClimaxBanner* b = banners[0];
    Step();
    engine::Transform* cloth = b->cloth.Get();
    ASSERT_NE(cloth, nullptr);
    EXPECT_NEAR(cloth->localScale().y, ClimaxBanner::rolledUp, 1e-4f);
    EXPECT_FALSE(b->IsOpen());
    b->Drop();
    b->Drop();
    EXPECT_TRUE(b->IsOpen());
    for (int i = 0; i < 120; ++i) Step();
    EXPECT_NEAR(cloth->localScale().y, 1.0f, 1e-3f);
    ASSERT_NE(b->confetti.Get(), nullptr);
}

// Every quad the kit makes faces along its normal as the renderer culls:
// the engine's own orienting pass finds nothing to turn.
TEST(MeshKitTest, FacesAreWoundOutwardsForTheRenderer) {
    content::Palette palette;
    content::MeshKit kit(palette);
    const int red = palette.Cell(0xFF0000u), blue = palette.Cell(0x0000FFu);
    EXPECT_EQ(palette.Cell(0xFF0000u), red);
    EXPECT_NE(red, blue);
    kit.Box(Vec3(1, 2, 3), Vec3(1, 2, 0.5f), red);
    kit.BoxYaw(Vec3(0), Vec3(2, 1, 1), 30, blue);
    kit.Cone(Vec3(0), 0.5f, 0.2f, 1.0f, red);
    kit.Ball(Vec3(0, 3, 0), 0.4f, blue);
    kit.Tile(0, 0, 1, 1, 0.1f, red);
    kit.Panel(Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1), 1, 1, blue);
    auto mesh = kit.Finish("test");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), kit.triangles());
    const auto before = mesh->indices;
    mesh->OrientToNormals();
    int checked = 0;
    for (size_t i = 0; i + 2 < before.size(); i += 3) {
        // A ball's pole corners meet: those slivers have no face to turn.
        const Vec3 a = mesh->vertices[before[i]].position, b = mesh->vertices[before[i + 1]].position,
                   c = mesh->vertices[before[i + 2]].position;
        if (glm::length(glm::cross(b - a, c - a)) < 1e-5f) continue;
        ++checked;
        EXPECT_EQ(mesh->indices[i + 1], before[i + 1]) << "triangle " << i / 3 << " faces inwards";
    }
    EXPECT_GT(checked, 80);
    // Every vertex samples the middle of its colour's cell.
    const auto tex = palette.MakeTexture();
    for (const auto& v : mesh->vertices) {
        const int x = int(v.uv.x * 64), y = int(v.uv.y * 64);
        const uint8_t* px = &tex->pixels()[(size_t(y) * 64 + size_t(x)) * 4];
        EXPECT_TRUE((px[0] == 255 && px[2] == 0) || (px[0] == 0 && px[2] == 255));
    }
}

TEST(MeshKitTest, APaletteHoldsAtMostItsCellsAndReusesColours) {
    content::Palette palette;
    for (uint32_t i = 0; i < 300; ++i) palette.Cell(i * 7919u);
    EXPECT_EQ(palette.size(), size_t(content::Palette::kCells));
    EXPECT_EQ(palette.Cell(0x123456u), content::Palette::kCells - 1);
    content::MeshKit empty(palette);
    EXPECT_EQ(empty.Finish("none"), nullptr);
}

} // namespace
