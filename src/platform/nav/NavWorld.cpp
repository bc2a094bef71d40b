#include "platform/nav/NavWorld.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace engine {

NavMeshBuildSettings NavMesh::settings;

namespace nav_detail {

namespace {

constexpr int kMaxAgents = 256;
constexpr int kMaxPath = 512;
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kFarExtents[3] = {25.0f, 50.0f, 25.0f};

struct Geometry {
    std::vector<float> verts;
    std::vector<int> tris;
    int Add(const Vec3& v) {
        verts.insert(verts.end(), {v.x, v.y, v.z});
        return int(verts.size() / 3 - 1);
    }
    void Tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
};

bool OnObstacle(const GameObject& go) { return go.GetComponent<NavMeshObstacle>() != nullptr; }

bool Baked(const Collider* c, uint32_t mask) {
    if (!c->isActiveAndEnabled() || c->isTrigger()) return false;
    if (!LayerMask(mask).Contains(c->gameObject().layer())) return false;
    if (c->GetComponentInParent<Rigidbody>()) return false;
    if (OnObstacle(c->gameObject())) return false;
    return true;
}

void AddBox(Geometry& g, const Transform& t, const Vec3& center, const Vec3& size) {
    int base = int(g.verts.size() / 3);
    Vec3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner = center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        g.Add(t.TransformPoint(corner));
    }
    Vec3 c = t.TransformPoint(center);
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    auto V = [&](int i) { return Vec3(g.verts[size_t(3 * i)], g.verts[size_t(3 * i + 1)], g.verts[size_t(3 * i + 2)]); };
    for (const auto& f : faces) {
        int q[4] = {base + f[0], base + f[1], base + f[2], base + f[3]};
        Vec3 fc = (V(q[0]) + V(q[1]) + V(q[2]) + V(q[3])) * 0.25f;
        for (int tri = 0; tri < 2; ++tri) {
            int a = q[0], b = q[1 + tri], d = q[2 + tri];
            Vec3 n = glm::cross(V(b) - V(a), V(d) - V(a));
            // Outward faces: Recast reads (v1 - v0) × (v2 - v0) as the normal.
            if (glm::dot(n, fc - c) < 0) std::swap(b, d);
            g.Tri(a, b, d);
        }
    }
}

} // namespace

NavWorld& NavWorld::Get() {
    static NavWorld* instance = [] {
        auto* s = new NavWorld();
        Engine::AddSystem(s);
        return s;
    }();
    return *instance;
}

void NavWorld::Free() {
    crowd.reset();
    query.reset();
    mesh.reset();
    polyCount = 0;
    for (auto& o : obstacles) {
        o->area = 0;
        o->applied = false;
    }
}

void NavWorld::Shutdown() {
    for (auto& a : agents) a->agent->slot = nullptr;
    agents.clear();
    obstacles.clear();
    Free();
    bakedScene = nullptr;
    bakeFailed = false;
    rebakeWanted = false;
    lastBakeMs = 0;
    NavMesh::settings = NavMeshBuildSettings{};
}

bool NavWorld::Bake() {
    auto t0 = std::chrono::steady_clock::now();
    const NavMeshBuildSettings& st = NavMesh::settings;
    // Agents leave the crowd while the mesh changes.
    for (auto& a : agents) a->idx = -1;
    Free();
    bakedScene = SceneManager::GetActiveScene();
    rebakeWanted = false;
    WatchScenes();

    Geometry g;
    for (BoxCollider* b : FindObjectsOfType<BoxCollider>())
        if (Baked(b, st.layerMask)) AddBox(g, b->transform(), b->center(), b->size());
    for (MeshCollider* m : FindObjectsOfType<MeshCollider>()) {
        if (!Baked(m, st.layerMask)) continue;
        const auto& v = m->vertices();
        const auto& ix = m->indices();
        int base = int(g.verts.size() / 3);
        for (const Vec3& p : v) g.Add(m->transform().TransformPoint(p));
        for (size_t i = 0; i + 2 < ix.size(); i += 3) {
            if (ix[i] >= v.size() || ix[i + 1] >= v.size() || ix[i + 2] >= v.size()) continue;
            g.Tri(base + int(ix[i]), base + int(ix[i + 1]), base + int(ix[i + 2]));
        }
    }
    const int nv = int(g.verts.size() / 3), nt = int(g.tris.size() / 3);
    for (float f : g.verts)
        if (!std::isfinite(f)) {
            FLICK_LOG("NavMesh: non-finite geometry, nothing baked");
            bakeFailed = true;
            return false;
        }
    if (nt == 0) {
        bakeFailed = true;
        return false;
    }

    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.agentSlope;
    cfg.walkableHeight = int(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(st.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
    cfg.bmin[1] -= 1;
    cfg.bmax[1] += st.agentHeight + 1;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 40'000'000) {
        FLICK_LOG("NavMesh: level too large to bake (" << cfg.width << " x " << cfg.height << " cells)");
        bakeFailed = true;
        return false;
    }

    rcContext ctx(false);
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
    std::vector<unsigned char> areas(size_t(nt), 0);
    bool ok = rcCreateHeightfield(&ctx, *o.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nv, g.tris.data(), nt, areas.data());
        ok = rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), areas.data(), nt, *o.hf, cfg.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *o.hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *o.hf);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *o.hf, *o.chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *o.chf);
    }
    if (ok) {
        // Each obstacle gets its own area so its polygons can be switched.
        unsigned char next = 1;
        for (auto& ob : obstacles) {
            NavMeshObstacle* obs = ob->obstacle;
            ob->version = obs->transform().Version();
            if (next >= RC_WALKABLE_AREA) break;
            const Transform& t = obs->transform();
            Vec3 h = glm::abs(obs->size) * 0.5f;
            Vec3 sc = glm::abs(t.lossyScale());
            // The footprint, widened by the agents' clearance.
            Vec3 ax = t.rotation() * Vec3(1, 0, 0), az = t.rotation() * Vec3(0, 0, 1);
            ax.y = az.y = 0;
            ax = SafeNormalize(ax);
            az = SafeNormalize(az);
            if (ax == Vec3(0) || az == Vec3(0)) {
                ax = Vec3(1, 0, 0);
                az = Vec3(0, 0, 1);
            }
            const float hx = h.x * sc.x + st.agentRadius, hz = h.z * sc.z + st.agentRadius;
            const Vec3 c = t.TransformPoint(obs->center);
            const Vec3 corners[4] = {c - ax * hx - az * hz, c + ax * hx - az * hz, c + ax * hx + az * hz,
                                     c - ax * hx + az * hz};
            float verts[12];
            for (int i = 0; i < 4; ++i) {
                verts[i * 3] = corners[i].x;
                verts[i * 3 + 1] = corners[i].y;
                verts[i * 3 + 2] = corners[i].z;
            }
            float ymin = 1e30f, ymax = -1e30f;
            for (int i = 0; i < 8; ++i) {
                Vec3 corner = obs->center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
                float y = t.TransformPoint(corner).y;
                ymin = std::min(ymin, y);
                ymax = std::max(ymax, y);
            }
            rcMarkConvexPolyArea(&ctx, verts, 4, ymin - st.agentClimb - 0.5f, ymax, next, *o.chf);
            ob->area = next++;
        }
    }
    ok = ok && rcBuildDistanceField(&ctx, *o.chf) &&
         rcBuildRegions(&ctx, *o.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    ok = ok && rcBuildContours(&ctx, *o.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *o.cset);
    ok = ok && rcBuildPolyMesh(&ctx, *o.cset, cfg.maxVertsPerPoly, *o.pmesh);
    ok = ok && rcBuildPolyMeshDetail(&ctx, *o.pmesh, *o.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *o.dmesh);
    if (!ok || o.pmesh->npolys == 0) {
        FLICK_LOG("NavMesh: nothing walkable");
        bakeFailed = true;
        return false;
    }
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
        bakeFailed = true;
        return false;
    }
    mesh.reset(dtAllocNavMesh());
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        mesh.reset();
        bakeFailed = true;
        return false;
    }
    query.reset(dtAllocNavMeshQuery());
    query->init(mesh.get(), 2048);
    polyCount = o.pmesh->npolys;
    filter.setIncludeFlags(kWalk);
    filter.setExcludeFlags(0);
    bakeFailed = false;
    ApplyObstacleFlags();
    ResetCrowd();
    lastBakeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return true;
}

void NavWorld::ResetCrowd() {
    crowd.reset(dtAllocCrowd());
    crowd->init(kMaxAgents, 2.0f, mesh.get());
    *crowd->getEditableFilter(0) = filter;
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    // Agents come back where they stand, heading where they were going.
    for (auto& a : agents) {
        a->idx = -1;
        NavMeshAgent* ag = a->agent;
        if (Place(*a, ag->transform().position() - Vec3(0, ag->baseOffset, 0)) && ag->pathSet) {
            ag->dest = ag->requested;
            ag->pendingRequest = true;
        }
    }
}

void NavWorld::ApplyObstacleFlags() {
    if (!mesh) return;
    const dtNavMesh* cm = mesh.get();
    for (auto& ob : obstacles) {
        bool block = ob->obstacle->isActiveAndEnabled();
        ob->applied = block;
        if (!ob->area) continue;
        for (int ti = 0; ti < cm->getMaxTiles(); ++ti) {
            const dtMeshTile* tile = cm->getTile(ti);
            if (!tile || !tile->header) continue;
            dtPolyRef base = mesh->getPolyRefBase(tile);
            for (int i = 0; i < tile->header->polyCount; ++i)
                if (tile->polys[i].getArea() == ob->area) mesh->setPolyFlags(base | dtPolyRef(i), block ? 0 : kWalk);
        }
    }
}

void NavWorld::EnsureBaked() {
    if (SceneManager::GetActiveScene() != bakedScene) {
        bakeFailed = false;
        rebakeWanted = true;
    }
    for (auto& ob : obstacles) {
        if (ob->obstacle->transform().Version() != ob->version && ob->area) rebakeWanted = true;
        if (!ob->area && ob->obstacle->isActiveAndEnabled() && mesh) rebakeWanted = true;
    }
    if ((rebakeWanted || !mesh) && !bakeFailed) Bake();
    else if (rebakeWanted && bakeFailed) rebakeWanted = false;
}

void NavWorld::WatchScenes() {
    // A freshly loaded scene brings its own level: bake again before agents move.
    SceneManager::sceneLoaded.AddUnique(this, [this](const std::string&) {
        rebakeWanted = true;
        bakeFailed = false;
    });
}

void NavWorld::Register(NavMeshAgent* a) {
    WatchScenes();
    if (a->slot) return;
    auto s = std::make_unique<AgentSlot>();
    s->agent = a;
    a->slot = s.get();
    AgentSlot* raw = s.get();
    agents.push_back(std::move(s));
    if (mesh) Place(*raw, a->transform().position() - Vec3(0, a->baseOffset, 0));
}

void NavWorld::Unregister(NavMeshAgent* a) {
    AgentSlot* s = a->slot;
    if (!s) return;
    Unplace(*s);
    a->slot = nullptr;
    std::erase_if(agents, [s](auto& p) { return p.get() == s; });
}

void NavWorld::Register(NavMeshObstacle* o) {
    WatchScenes();
    for (auto& ob : obstacles)
        if (ob->obstacle == o) {
            ApplyObstacleFlags();
            return;
        }
    auto s = std::make_unique<ObstacleSlot>();
    s->obstacle = o;
    obstacles.push_back(std::move(s));
    rebakeWanted = true;
}

void NavWorld::Forget(NavMeshObstacle* o) {
    size_t before = obstacles.size();
    std::erase_if(obstacles, [o](auto& p) { return p->obstacle == o; });
    if (obstacles.size() != before) rebakeWanted = true;
}

void NavWorld::Unregister(NavMeshObstacle* o) {
    // A switched-off obstacle stays in the mesh with its polygons walkable.
    ApplyObstacleFlags();
    (void)o;
}

bool NavWorld::Nearest(const Vec3& p, const float* ext, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query || !IsFinite(p)) return false;
    float pt[3] = {p.x, p.y, p.z}, nearest[3];
    if (dtStatusFailed(query->findNearestPoly(pt, ext, &filter, &ref, nearest)) || !ref) return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

bool NavWorld::Place(AgentSlot& s, const Vec3& pos) {
    Unplace(s);
    if (!crowd) return false;
    dtPolyRef ref;
    Vec3 at;
    if (!Nearest(pos, kPlaceExtents, ref, at)) {
        FLICK_LOG("NavMeshAgent " << s.agent->name() << ": not near the navigation mesh");
        return false;
    }
    dtCrowdAgentParams p{};
    s.idx = crowd->addAgent(&at.x, &p);
    if (s.idx < 0) return false;
    SyncParams(s, true);
    NavMeshAgent* a = s.agent;
    if (a->updatePosition) a->transform().setPosition(at + Vec3(0, a->baseOffset, 0));
    s.writtenVersion = a->transform().Version();
    return true;
}

void NavWorld::Unplace(AgentSlot& s) {
    if (s.idx >= 0 && crowd) crowd->removeAgent(s.idx);
    s.idx = -1;
}

void NavWorld::SyncParams(AgentSlot& s, bool force) {
    if (s.idx < 0) return;
    NavMeshAgent* a = s.agent;
    if (!force && a->speed == s.lastSpeed && a->acceleration == s.lastAccel && a->radius == s.lastRadius &&
        a->height == s.lastHeight)
        return;
    s.lastSpeed = a->speed;
    s.lastAccel = a->acceleration;
    s.lastRadius = a->radius;
    s.lastHeight = a->height;
    dtCrowdAgentParams p{};
    p.radius = std::clamp(std::isfinite(a->radius) ? a->radius : 0.5f, 0.05f, 2.0f);
    p.height = std::max(std::isfinite(a->height) ? a->height : 2.0f, 0.1f);
    p.maxAcceleration = std::max(std::isfinite(a->acceleration) ? a->acceleration : 8.0f, 0.0f);
    p.maxSpeed = std::max(std::isfinite(a->speed) ? a->speed : 0.0f, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    crowd->updateAgentParameters(s.idx, &p);
}

const dtCrowdAgent* NavWorld::CrowdAgent(const AgentSlot& s) const {
    if (s.idx < 0 || !crowd) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(s.idx);
    return ag && ag->active ? ag : nullptr;
}

bool NavWorld::ApplyDestination(AgentSlot& s) {
    NavMeshAgent* a = s.agent;
    a->pendingRequest = false;
    const dtCrowdAgent* ag = CrowdAgent(s);
    if (!ag) return false;
    const Vec3 want = a->requested;
    dtPolyRef endRef;
    Vec3 end;
    NavMeshPathStatus st = NavMeshPathStatus::PathComplete;
    if (!Nearest(want, kPlaceExtents, endRef, end) && !Nearest(want, kFarExtents, endRef, end)) {
        a->status = NavMeshPathStatus::PathInvalid;
        a->dest = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        crowd->resetMoveTarget(s.idx);
        return true;
    }
    dtPolyRef startRef = ag->corridor.getFirstPoly();
    dtPolyRef path[kMaxPath];
    int n = 0;
    query->findPath(startRef, endRef, ag->npos, &end.x, &filter, path, &n, kMaxPath);
    if (n == 0) {
        st = NavMeshPathStatus::PathInvalid;
        end = Vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
        endRef = startRef;
    } else if (path[n - 1] != endRef) {
        st = NavMeshPathStatus::PathPartial;
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(path[n - 1], &end.x, closest, nullptr)))
            end = Vec3(closest[0], closest[1], closest[2]);
        endRef = path[n - 1];
    }
    // A goal off the mesh is reached only as close as the mesh goes.
    Vec3 dxz = end - want;
    dxz.y = 0;
    if (st == NavMeshPathStatus::PathComplete &&
        (glm::length(dxz) > 0.1f || std::abs(end.y - want.y) > std::max(NavMesh::settings.agentHeight, 1.0f)))
        st = NavMeshPathStatus::PathPartial;
    a->dest = end;
    a->status = st;
    if (!a->stopped) crowd->requestMoveTarget(s.idx, endRef, &end.x);
    return st != NavMeshPathStatus::PathComplete;
}

bool NavWorld::HasPath(const Vec3& a, const Vec3& b) {
    EnsureBaked();
    dtPolyRef ra, rb;
    Vec3 pa, pb;
    if (!Nearest(a, kPlaceExtents, ra, pa) || !Nearest(b, kPlaceExtents, rb, pb)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    query->findPath(ra, rb, &pa.x, &pb.x, &filter, path, &n, kMaxPath);
    return n > 0 && path[n - 1] == rb;
}

void NavWorld::Animate() {
    if (agents.empty() && obstacles.empty()) return;
    EnsureBaked();
    if (!crowd) return;
    // Obstacles switched since last frame.
    bool changed = false;
    for (auto& ob : obstacles)
        if (ob->area && ob->obstacle->isActiveAndEnabled() != ob->applied) changed = true;
    if (changed) ApplyObstacleFlags();

    // Listeners hear of unreachable goals after the pass (they may switch agents off).
    std::vector<Ref<NavMeshAgent>> unreachable;
    for (size_t i = 0; i < agents.size(); ++i) {
        AgentSlot& s = *agents[i];
        NavMeshAgent* a = s.agent;
        if (s.idx < 0) {
            if (!Place(s, a->transform().position() - Vec3(0, a->baseOffset, 0))) continue;
            if (a->pathSet) a->pendingRequest = true;
        } else if (a->transform().Version() != s.writtenVersion) {
            // Moved by game code: the agent follows.
            bool had = a->pathSet;
            if (!Place(s, a->transform().position() - Vec3(0, a->baseOffset, 0))) continue;
            if (had) a->pendingRequest = true;
        }
        SyncParams(s, false);
        if (a->pendingRequest && ApplyDestination(s)) unreachable.emplace_back(a);
    }
    const float dt = Time::deltaTime();
    if (dt > 0) crowd->update(dt, nullptr);

    for (size_t i = 0; i < agents.size(); ++i) {
        AgentSlot& s = *agents[i];
        NavMeshAgent* a = s.agent;
        const dtCrowdAgent* ag = CrowdAgent(s);
        if (!ag) continue;
        Vec3 pos(ag->npos[0], ag->npos[1], ag->npos[2]);
        Vec3 vel(ag->vel[0], ag->vel[1], ag->vel[2]);
        Transform& t = a->transform();
        if (a->updatePosition && dt > 0) t.setPosition(pos + Vec3(0, a->baseOffset, 0));
        Vec3 flat(vel.x, 0, vel.z);
        if (a->updateRotation && dt > 0 && glm::length(flat) > 0.05f)
            t.setRotation(RotateTowards(t.rotation(), LookRotation(flat), a->angularSpeed * dt));
        s.writtenVersion = t.Version();
        // Arrival: stop within the stopping distance of the destination.
        if (a->pathSet && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !a->stopped) {
            Vec3 d = a->dest - pos;
            d.y = 0;
            if (glm::length(d) <= std::max(a->stoppingDistance, 0.05f)) {
                // Arrived: stand still here rather than coast past the goal.
                crowd->resetMoveTarget(s.idx);
                if (dtCrowdAgent* e = crowd->getEditableAgent(s.idx)) {
                    dtVset(e->vel, 0, 0, 0);
                    dtVset(e->nvel, 0, 0, 0);
                    dtVset(e->dvel, 0, 0, 0);
                }
            }
        }
    }
    for (auto& r : unreachable)
        if (NavMeshAgent* a = r.Get()) a->onUnreachable.Invoke(*a);
}

} // namespace nav_detail

// ---------------------------------------------------------------- NavMesh

bool NavMesh::Bake() { return nav_detail::NavWorld::Get().Bake(); }
bool NavMesh::IsBaked() { return nav_detail::NavWorld::Get().baked(); }
double NavMesh::LastBakeMilliseconds() { return nav_detail::NavWorld::Get().lastBakeMs; }
int NavMesh::PolygonCount() { return nav_detail::NavWorld::Get().polyCount; }

bool NavMesh::SamplePosition(const Vec3& position, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    auto& w = nav_detail::NavWorld::Get();
    if (!w.baked()) w.Bake();
    if (!std::isfinite(maxDistance) || maxDistance <= 0) maxDistance = 1000;
    float ext[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref;
    Vec3 p;
    if (!w.Nearest(position, ext, ref, p)) return false;
    float d = glm::distance(p, position);
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::HasPath(const Vec3& a, const Vec3& b) { return nav_detail::NavWorld::Get().HasPath(a, b); }

} // namespace engine
