// Baking the navigation mesh: the scene's static colliders and obstacle
// footprints go through Recast into one Detour tile. A level is baked again
// every time it is loaded (a retry, the next run of a bonus scene), so the
// finished mesh data is kept by the fingerprint of what went in: the same
// geometry, obstacles and settings give back the same bytes without baking.
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine::nav_detail {

namespace {

// Triangle soup in the flat layout Recast reads: three floats a vertex, three indices a triangle.
// Add returns the new vertex's index, so the first one gives 3 / 3 - 1 = 0.
struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    int Add(const Vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return int(verts.size() / 3 - 1);
    }
    void Tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
};

// An obstacle's footprint, widened by the agents' clearance, and its height range.
struct Footprint {
    // Corners in order round the outline, as rcMarkConvexPolyArea expects. The struct holds only
    // floats, so the fingerprint can hash its raw bytes without meeting padding.
    float verts[12];
    float ymin, ymax;
};

bool OnObstacle(const GameObject& go) { return go.GetComponent<NavMeshObstacle>() != nullptr; }

bool Baked(const Collider* c, uint32_t mask) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) return false;
    if (!LayerMask(mask).Contains(c->gameObject().layer())) return false;
    // A body can move its collider after the bake, so it is no fixed ground.
    if (c->GetComponentInParent<Rigidbody>()) return false;
    // Looks at the collider's own object only; a collider on a child of an obstacle is still
    // baked.
    if (OnObstacle(c->gameObject())) return false;
    return true;
}

void AddBox(Geometry& g, const Transform& t, const Vec3& center, const Vec3& size) {
    int base = int(g.verts.size() / 3);
    Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is (+x,
        // -y, +z), and the face {2, 3, 7, 6} is the top, since all four have bit 1 set.
        Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        g.Add(t.TransformPoint(corner));
    }
    Vec3 c = t.TransformPoint(center);
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto V = [&](int i) { return Vec3(g.verts[size_t(3 * i)], g.verts[size_t(3 * i + 1)], g.verts[size_t(3 * i + 2)]); };
    for (const auto& f : faces) {
        int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        // The direction from box centre to face centre is outward whatever the transform, so a
        // mirroring scale cannot turn faces inward. For a box of size 2, the top's first triangle
        // has edges (2, 0, 0) and (2, 0, 2), whose cross product is (0, -4, 0); against the
        // outward (0, 1, 0) that gives -4, so two corners are swapped and the normal points up.
        Vec3 fc = (V(q[0]) + V(q[1]) + V(q[2]) + V(q[3])) * 0.25f;
        for (int tri = 0; tri < 2; ++tri) {
            // Splits the quad as a fan from its first corner: 0, 1, 2 and then 0, 2, 3.
            int a = q[0], b = q[1 + tri], d = q[2 + tri];
            Vec3 n = glm::cross(V(b) - V(a), V(d) - V(a));
            // Outward faces: Recast reads (v1 - v0) × (v2 - v0) as the normal.
            if (glm::dot(n, fc - c) < 0) std::swap(b, d);
            g.Tri(a, b, d);
        }
    }
}

// The order in which colliders are found is the order of the bytes hashed later, so the same
// colliders found in another order count as new input.
void Collect(Geometry& g, uint32_t mask) {
    for (BoxCollider* b : FindObjectsOfType<BoxCollider>())
        if (Baked(b, mask)) AddBox(g, b->transform(), b->center(), b->size());
    for (MeshCollider* m : FindObjectsOfType<MeshCollider>()) {
        if (!Baked(m, mask)) continue;
        const auto& v = m->vertices();
        const auto& ix = m->indices();
        // A mesh's indices count from its own first vertex. After one box they must be shifted by
        // 8.
        int base = int(g.verts.size() / 3);
        for (const Vec3& p : v) g.Add(m->transform().TransformPoint(p));
        // Whole triangles only: one or two leftover indices are ignored.
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            // Without this an index past the mesh would, once shifted, reach another collider's
            // vertices or run off the array.
            if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) continue;
            g.Tri(base + int(ix[i]), base + int(ix[i + 1]), base + int(ix[i + 2]));
        }
    }
}

Footprint FootprintOf(const NavMeshObstacle& obs, float clearance) {
    const Transform& t = obs.transform();
    Vec3 h = glm::abs(obs.size) * 0.5f;
    Vec3 sc = glm::abs(t.lossyScale());
    Vec3 ax = t.rotation() * Vec3(1, 0, 0), az = t.rotation() * Vec3(0, 0, 1);
    // Only the horizontal part of the axes counts, so a tilted obstacle still gets an upright
    // rectangle on the ground.
    ax.y = az.y = 0;
    ax = SafeNormalize(ax);
    az = SafeNormalize(az);
    // An axis pointing straight up leaves nothing to normalize; the rectangle then follows the
    // world axes.
    if (ax == Vec3(0) || az == Vec3(0)) {
        ax = Vec3(1, 0, 0);
        az = Vec3(0, 0, 1);
    }
    // Clearance is in world units, so it is added after scaling: size 2, scale 1.5 and clearance
    // 0.3 give a half width of 1 * 1.5 + 0.3 = 1.8.
    const float hx = h.x * sc.x + clearance, hz = h.z * sc.z + clearance;
    const Vec3 c = t.TransformPoint(obs.center);
    const Vec3 corners[4] = {c - ax * hx - az * hz, c + ax * hx - az * hz, c + ax * hx + az * hz, c - ax * hx + az * hz};
    Footprint f{};
    for (int i = 0; i < 4; ++i) {
        f.verts[i * 3] = corners[i].x;
        f.verts[i * 3 + 1] = corners[i].y;
        f.verts[i * 3 + 2] = corners[i].z;
    }
    // Starts inverted so the first corner sets both ends. Heights come from all eight transformed
    // corners, tilt included, and get no clearance.
    f.ymin = 1e30f;
    f.ymax = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = obs.center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        float y = t.TransformPoint(corner).y;
        f.ymin = std::min(f.ymin, y);
        f.ymax = std::max(f.ymax, y);
    }
    return f;
}

// FNV-1a over the raw bytes of everything the bake reads.
struct Fingerprint {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // The length goes in first, so {1, 2} followed by {3} does not feed the same bytes as {1}
    // followed by {2, 3}. T must have no padding or pointers.
    template <typename T>
    void Add(const std::vector<T>& v) {
        size_t n = v.size();
        Add(&n, sizeof n);
        Add(v.data(), v.size() * sizeof(T));
    }
};

struct CachedBake {
    std::vector<unsigned char> data;
    int polyCount = 0;
};

// Enough for every level scene of a run; the oldest entry goes first.
constexpr size_t kCacheEntries = 64;
std::map<uint64_t, CachedBake>& Cache() {
    static std::map<uint64_t, CachedBake> cache;
    return cache;
}
// The keys of Cache() in the order they were stored. The two must change together, or eviction
// would name keys the map no longer has.
std::vector<uint64_t>& CacheOrder() {
    static std::vector<uint64_t> order;
    return order;
}

// Recast from geometry to Detour tile data; false when nothing is walkable.
bool BuildTile(const Geometry& g, const std::vector<Footprint>& prints, const NavMeshBuildSettings& st,
               CachedBake& out) {
    // Needs at least one vertex, because rcCalcBounds reads the first one unconditionally; Bake
    // returns early when there are no triangles.
    const int nv = int(g.verts.size() / 3), nt = int(g.tris.size() / 3);
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentSlope;
    // Recast wants these in cells. Height and radius round up and climb rounds down, so rounding
    // never lets an agent through where it would not fit. The default settings give 1.8 / 0.05 =
    // 36, 0.4 / 0.05 = 8 and 0.3 / 0.15 = 2.
    cfg.walkableHeight = int(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(st.agentRadius / cfg.cs));
    // Short edges keep polygons small, so paths planned between their edges
    // take the shorter way round an obstacle.
    cfg.maxEdgeLen = int(2 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Islands smaller than this (the top of a crate) are no ground to walk on.
    cfg.minRegionArea = std::max(4, int(std::ceil(st.minIslandArea / (cfg.cs * cfg.cs))));
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    // Recast rounds a surface up to the next cell: start the cells a hair
    // above a whole number of cells below the lowest point, so floors at
    // round heights come out where they are rather than a cell higher.
    cfg.bmin[1] -= 1 - 1e-3f;
    // Leaves headroom for an agent above the highest surface.
    cfg.bmax[1] += st.agentHeight + 1;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied in 64 bits, as 50,000 x 50,000 cells would overflow an int. At 0.15 a cell, the
    // limit is a square of roughly 950 units a side.
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 40'000'000) {
        FLICK_LOG("NavMesh: level too large to bake (" << cfg.width << " x " << cfg.height << " cells)");
        return false;
    }

    rcContext ctx(false);
    // Frees the intermediate results on every way out of the function.
    struct Owned {
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        ~Owned() {
            rcFreeHeightField(hf);
            rcFreeCompactHeightfield(chf);
            rcFreeContourSet(cset);
            rcFreePolyMesh(pmesh);
            rcFreePolyMeshDetail(dmesh);
        }
    } o;
    // Zero is Recast's unwalkable area; the marking step below changes only triangles within the
    // slope limit.
    std::vector<unsigned char> areas(size_t(nt), 0);
    bool ok = rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
        ok = rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *o.hf, cfg.walkableClimb);
    }
    if (ok) {
        // The filters edit the solid heightfield, so they must run before the compact one is built
        // from it. Erosion then pulls the ground back from walls and edges by the agent's radius.
        // Obstacles are not in the geometry and are marked only afterwards, which is why their
        // footprints carry the clearance themselves.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf);
    }
    if (ok) {
        // Each obstacle gets its own area (1, 2, ... in order) so its polygons can be switched.
        for (size_t i = 0; i < prints.size() && i + 1 < RC_WALKABLE_AREA; ++i) {
            const Footprint& f = prints[i];
            // The lowered bottom reaches the ground below an obstacle that hangs a little above
            // it: with a climb of 0.4, a bottom at 0.6 is marked from 0.6 - 0.4 - 0.5 = -0.3.
            rcMarkConvexPolyArea(&ctx, f.verts, 4, f.ymin - st.agentClimb - 0.5f, f.ymax, static_cast<unsigned char>(i + 1),
                                 *o.chf);
        }
    }
    // Each stage reads the one before: distances, regions, contours, polygons, detail heights.
    // Regions do not cross from one area into another, so a polygon belongs to a single obstacle
    // or to plain ground.
    ok = ok && rcBuildDistanceField(&ctx, *o.chf) &&
         rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    ok = ok && rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset);
    ok = ok && rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh);
    ok = ok && rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh);
    if (!ok || o.pmesh->npolys == 0) {
        FLICK_LOG("NavMesh: nothing walkable");
        return false;
    }
    // Obstacle polygons start walkable too, so the cached bytes say nothing about which obstacles
    // are switched on.
    for (int i = 0; i < o.pmesh->npolys; ++i) o.pmesh->flags[i] = kWalk;

    dtNavMeshCreateParams p{};
    p.verts = o.pmesh->verts;
    p.vertCount = o.pmesh->nverts;
    p.polys = o.pmesh->polys;
    p.polyAreas = o.pmesh->areas;
    p.polyFlags = o.pmesh->flags;
    p.polyCount = o.pmesh->npolys;
    p.nvp = o.pmesh->nvp;
    p.detailMeshes = o.dmesh->meshes;
    p.detailVerts = o.dmesh->verts;
    p.detailVertsCount = o.dmesh->nverts;
    p.detailTris = o.dmesh->tris;
    p.detailTriCount = o.dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    p.walkableHeight = st.agentHeight;
    p.walkableRadius = st.agentRadius;
    p.walkableClimb = st.agentClimb;
    rcVcopy(p.bmin, o.pmesh->bmin);
    rcVcopy(p.bmax, o.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        FLICK_LOG("NavMesh: could not build the mesh data");
        return false;
    }
    out.data.assign(data, data + dataSize);
    dtFree(data);
    out.polyCount = o.pmesh->npolys;
    return true;
}

} // namespace

void NavWorld::ClearBakeCache() {
    Cache().clear();
    CacheOrder().clear();
}

bool NavWorld::Bake() {
    auto t0 = std::chrono::steady_clock::now();
    const NavMeshBuildSettings& st = NavMesh::settings;
    // Agents leave the crowd while the mesh changes.
    for (auto& a : agents) a->idx = -1;
    Free();
    // Set before any early return, so a failed bake also uses up the request.
    bakedScene = SceneManager::GetActiveScene();
    rebakeWanted = false;
    lastBakeFromCache = false;
    WatchScenes();

    Geometry g;
    Collect(g, st.layerMask);
    // A single NaN or infinity would spoil the bounds and with them the grid size.
    for (float f : g.verts)
        if (!std::isfinite(f)) {
            FLICK_LOG("NavMesh: non-finite geometry, nothing baked");
            bakeFailed = true;
            return false;
        }
    if (g.tris.empty()) {
        bakeFailed = true;
        return false;
    }
    std::vector<Footprint> prints;
    // An obstacle's area is its place in prints plus one, the number BuildTile marks: the third
    // gets 3 from index 2. Once the areas run out, the rest keep 0 and have no footprint.
    for (auto& ob : obstacles) {
        ob->version = ob->obstacle->transform().Version();
        ob->area = 0;
        if (prints.size() + 1 >= RC_WALKABLE_AREA) continue;
        prints.push_back(FootprintOf(*ob->obstacle, st.agentRadius));
        ob->area = static_cast<unsigned char>(prints.size());
    }

    Fingerprint fp;
    // Raw bytes again: seven floats and a 32-bit mask leave no padding, and a new field must keep
    // it so.
    fp.Add(&st, sizeof st);
    fp.Add(g.verts);
    fp.Add(g.tris);
    fp.Add(prints);
    auto& cache = Cache();
    auto hit = cache.find(fp.h);
    CachedBake fresh;
    const CachedBake* bake = nullptr;
    if (hit != cache.end()) {
        bake = &hit->second;
        lastBakeFromCache = true;
    } else if (BuildTile(g, prints, st, fresh)) {
        bake = &fresh;
    } else {
        bakeFailed = true;
        return false;
    }

    // Detour owns (and frees) the copy it is given.
    auto* data = static_cast<unsigned char*>(dtAlloc(int(bake->data.size()), DT_ALLOC_PERM));
    std::memcpy(data, bake->data.data(), bake->data.size());
    mesh.reset(dtAllocNavMesh());
    // Only a successful init takes over the buffer, so the failure path frees it here.
    if (dtStatusFailed(mesh->init(data, int(bake->data.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh.reset();
        bakeFailed = true;
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), 2048);
    polyCount = bake->polyCount;
    // Stored only once Detour has accepted the data. bake may point at fresh, so it must not be
    // read after the move below. A hit does not renew an entry's place in the order.
    if (!lastBakeFromCache) {
        if (cache.size() >= kCacheEntries) {
            cache.erase(CacheOrder().front());
            CacheOrder().erase(CacheOrder().begin());
        }
        cache.emplace(fp.h, std::move(fresh));
        CacheOrder().push_back(fp.h);
    }
    filter.setIncludeFlags(kWalk);
    filter.setExcludeFlags(0);
    bakeFailed = false;
    // Needed after a cached bake as well, since obstacle state is not part of the fingerprint.
    ApplyObstacleFlags();
    ResetCrowd();
    // Covers collecting and hashing too; a failed bake leaves the earlier figure.
    lastBakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

} // namespace engine::nav_detail
