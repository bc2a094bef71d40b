/*
 * Keeps one shared navigation mesh, its path query and the crowd walking on it in step with the
 * scene. Each Animate pass re-bakes if needed, places or warps agents, plans pending destinations,
 * advances the crowd, then writes positions and headings to the transforms and raises the
 * unreachable events. Agents and obstacles sit in slots that point at their components without
 * owning them, so a component has to unregister before it dies. Path questions from game code go
 * straight to the query and may cause a bake themselves.
 */
#include "platform/nav/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/StartupTrace.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/time/Time.h"

namespace engine {

NavMeshBuildSettings NavMesh::settings;

namespace nav_detail {

namespace {

// Crowd capacity. Past it addAgent gives a negative index, Place fails, and Animate tries that
// agent again each frame.
constexpr int kMaxAgents = 256;
// Corridor buffer, counted in polygons. A longer route comes back cut short, so its last polygon
// is not the goal and callers treat it as incomplete.
constexpr int kMaxPath = 512;
// Half extents of the search box: 2 units sideways, 4 up or down. The two wider boxes below are
// fallbacks, tried only after this one finds nothing.
constexpr float kPlaceExtents[3] = {2.0f, 4.0f, 2.0f};
constexpr float kWarpExtents[3] = {6.0f, 6.0f, 6.0f};
constexpr float kFarExtents[3] = {25.0f, 50.0f, 25.0f};

} // namespace

// The static local makes creation and registration with the engine happen together, once, on the
// first call.
NavWorld& NavWorld::Get() {
    static NavWorld* instance = [] {
        auto* s = new NavWorld();
        Engine::AddSystem(s);
        return s;
    }();
    return *instance;
}

// Crowd and query point into the mesh, so they go before it. Obstacle slots survive, but their
// area ids belonged to the freed mesh; 0 marks them as not baked in, which makes EnsureBaked ask
// for a new bake once a mesh exists and they are enabled.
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
    // Cleared before the slots are freed, so an agent that unregisters after shutdown finds null
    // and returns.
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

// A crowd is bound to the mesh it was initialised with, so a new mesh needs a new crowd and every
// agent has to be added again.
void NavWorld::ResetCrowd() {
    crowd.reset(dtAllocCrowd());
    // 2.0 is the largest agent radius the crowd is sized for; SyncParams clamps to the same bound.
    crowd->init(kMaxAgents, 2.0f, mesh.get());
    *crowd->getEditableFilter(0) = filter;
    dtObstacleAvoidanceParams oa = *crowd->getObstacleAvoidanceParams(0);
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    crowd->setObstacleAvoidanceParams(0, &oa);
    // Agents come back where they stand, heading where they were going.
    for (auto& a : agents) {
        // The old index belongs to the freed crowd. Left in place, it would make Place remove
        // whichever agent has that number in the new one.
        a->idx = -1;
        NavMeshAgent* ag = a->agent;
        if (Place(*a, ag->transform().position() - Vec3(0, ag->baseOffset, 0)) && ag->pathSet) {
            // dest may hold the nearest reachable point on the old mesh; planning starts again
            // from the point first asked for.
            ag->dest = ag->requested;
            ag->pendingRequest = true;
        }
    }
}

// Opens or closes obstacles without a bake. Each baked obstacle's polygons carry its area id;
// flags of 0 fail the query filter, so paths go around them, and kWalk lets paths through again.
void NavWorld::ApplyObstacleFlags() {
    if (!mesh) return;
    // Detour's public getTile is the const overload; a call through the non-const mesh would pick
    // the private one.
    const dtNavMesh* cm = mesh.get();
    for (auto& ob : obstacles) {
        bool block = ob->obstacle->isActiveAndEnabled();
        ob->applied = block;
        if (!ob->area) continue;
        for (int ti = 0; ti < cm->getMaxTiles(); ++ti) {
            const dtMeshTile* tile = cm->getTile(ti);
            if (!tile || !tile->header) continue;
            // References within a tile differ only in the low bits that hold the polygon index, so
            // base | i names polygon i.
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
        // Moving matters only for an obstacle already cut into the mesh. One without an area is
        // caught by the next test as soon as it is enabled.
        if (ob->obstacle->transform().Version() != ob->version && ob->area) rebakeWanted = true;
        if (!ob->area && ob->obstacle->isActiveAndEnabled() && mesh) rebakeWanted = true;
    }
    // After a failed bake the wish is dropped instead of being retried every frame; RequestBake, a
    // loaded scene or a change of active scene clears the failure.
    if ((rebakeWanted || !mesh) && !bakeFailed) {
        Bake();
        StartupTrace::Mark("navigation mesh baked");
    } else if (rebakeWanted && bakeFailed) rebakeWanted = false;
}

void NavWorld::WatchScenes() {
    // A freshly loaded scene brings its own level: bake again before agents move.
    SceneManager::sceneLoaded.AddUnique(this, [this](const std::string&) {
        rebakeWanted = true;
        // The failure belonged to the previous level and must not block the first bake of this
        // one.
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
    // Without a mesh the slot keeps index -1, and Animate places the agent after the bake.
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
    // A known obstacle coming back already has its footprint in the mesh, so switching flags is
    // enough. Only a new one needs a bake.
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

// For an obstacle that is gone for good. A new bake is requested only if a slot was really
// removed.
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

// The search can succeed and still find nothing, hence the extra test of ref, where 0 is Detour's
// null reference. Blocked polygons fail the filter, so a point inside a closed obstacle snaps to
// open ground beside it. On failure out is left untouched.
bool NavWorld::Nearest(const Vec3& p, const float* ext, dtPolyRef& ref, Vec3& out) const {
    ref = 0;
    if (!query || !IsFinite(p)) return false;
    float pt[3] = {p.x, p.y, p.z}, nearest[3];
    if (dtStatusFailed(query->findNearestPoly(pt, ext, &filter, &ref, nearest)) || !ref) return false;
    out = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

// pos is at mesh level: callers subtract baseOffset and it is added back on writing. With an
// offset of 0.5 and a transform at height 3 the search starts at 2.5, and a hit at 2.4 puts the
// transform at 2.9. The old crowd entry goes first, together with its move target, so a caller
// that had a path must request it again.
bool NavWorld::Place(AgentSlot& s, const Vec3& pos) {
    Unplace(s);
    if (!crowd) return false;
    dtPolyRef ref;
    Vec3 at;
    // Near the mesh first; a body thrown further off (onto a crate, past a
    // ledge) comes back to the nearest walkable point around it.
    if (!Nearest(pos, kPlaceExtents, ref, at) && !Nearest(pos, kWarpExtents, ref, at)) {
        FLICK_LOG("NavMeshAgent " << s.agent->name() << ": not near the navigation mesh");
        return false;
    }
    dtCrowdAgentParams p{};
    s.idx = crowd->addAgent(&at.x, &p);
    if (s.idx < 0) return false;
    // Forced, because the agent was just added with zeroed parameters and the cached settings may
    // look unchanged.
    SyncParams(s, true);
    NavMeshAgent* a = s.agent;
    if (a->updatePosition) a->transform().setPosition(at + Vec3(0, a->baseOffset, 0));
    s.writtenPosition = a->transform().position();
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
    // Non-finite settings fall back to the component's defaults, except speed, which becomes 0 so
    // that the agent stands still.
    p.radius = std::clamp(std::isfinite(a->radius) ? a->radius : 0.5f, 0.05f, 2.0f);
    p.height = std::max(std::isfinite(a->height) ? a->height : 2.0f, 0.1f);
    p.maxAcceleration = std::max(std::isfinite(a->acceleration) ? a->acceleration : 8.0f, 0.0f);
    p.maxSpeed = std::max(std::isfinite(a->speed) ? a->speed : 0.0f, 0.0f);
    // Neighbours within a few body widths count: further out a pair walking
    // side by side would push each other off their line.
    p.collisionQueryRange = p.radius * 8;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 1;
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

// Plans with findPath only to judge whether the goal can be reached and to choose the end point;
// the crowd then steers there by itself. A true result makes Animate raise onUnreachable.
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
        // The corridor stops short of the goal's polygon, so the goal moves to the point of the
        // last polygon closest to it.
        st = NavMeshPathStatus::PathPartial;
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(path[n - 1], &end.x, closest, nullptr)))
            end = Vec3(closest[0], closest[1], closest[2]);
        endRef = path[n - 1];
    }
    // A goal off the mesh is reached only as close as the mesh goes.
    Vec3 dxz = end - want;
    dxz.y = 0;
    // A full corridor still counts as partial if the mesh ends short of the request. A target 0.3
    // beside the edge exceeds the 0.1 allowed sideways; height may differ by the agent's height,
    // or by 1 if that is more.
    if (st == NavMeshPathStatus::PathComplete &&
        (glm::length(dxz) > 0.1f || std::abs(end.y - want.y) > std::max(NavMesh::settings.agentHeight, 1.0f)))
        st = NavMeshPathStatus::PathPartial;
    a->dest = end;
    a->status = st;
    // A stopped agent gets its dest and status but no crowd target, so it does not start walking.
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

// False does not mean empty: with an incomplete route points still leads to the nearest reachable
// place. It stays empty when an end is off the mesh or no corridor is found.
bool NavWorld::CalculatePath(const Vec3& a, const Vec3& b, std::vector<Vec3>& points) {
    points.clear();
    EnsureBaked();
    dtPolyRef ra, rb;
    Vec3 pa, pb;
    if (!Nearest(a, kPlaceExtents, ra, pa) || !Nearest(b, kPlaceExtents, rb, pb)) return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    query->findPath(ra, rb, &pa.x, &pb.x, &filter, path, &n, kMaxPath);
    if (n == 0) return false;
    const bool complete = path[n - 1] == rb;
    Vec3 end = pb;
    if (!complete) {
        float closest[3];
        if (dtStatusSucceed(query->closestPointOnPoly(path[n - 1], &pb.x, closest, nullptr)))
            end = Vec3(closest[0], closest[1], closest[2]);
    }
    constexpr int kMaxPoints = 2048;
    std::vector<float> verts(kMaxPoints * 3);
    int count = 0;
    // All crossings adds a point at each polygon edge passed, not just at corners, so the line
    // follows the ground's height.
    query->findStraightPath(&pa.x, &end.x, path, n, verts.data(), nullptr, nullptr, &count, kMaxPoints,
                            DT_STRAIGHTPATH_ALL_CROSSINGS);
    for (int i = 0; i < count; ++i) points.emplace_back(verts[size_t(i * 3)], verts[size_t(i * 3 + 1)], verts[size_t(i * 3 + 2)]);
    return complete;
}

void NavWorld::Animate() {
    // A scene that uses no agents or obstacles is not made to bake here.
    if (agents.empty() && obstacles.empty() && !rebakeWanted) return;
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
            // More than a thousandth of a unit away from the last written position means that game
            // code moved it. Placing it again drops the crowd target, so an existing path is
            // requested anew.
            if (a->pathSet) a->pendingRequest = true;
        } else if (glm::distance(a->transform().position(), s.writtenPosition) > 1e-3f) {
            // Moved by game code: the agent follows. (Turning it does not.)
            bool had = a->pathSet;
            if (!Place(s, a->transform().position() - Vec3(0, a->baseOffset, 0))) continue;
            if (had) a->pendingRequest = true;
        }
        SyncParams(s, false);
        if (a->pendingRequest && ApplyDestination(s)) unreachable.emplace_back(a);
    }
    // With time paused, warps and planning above still happen, but nothing moves or turns.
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
        // Below this speed the heading is held, so a nearly still agent does not twitch. At 120
        // degrees per second and a 1/60 s frame, one pass turns at most 2 degrees.
        if (a->updateRotation && dt > 0 && glm::length(flat) > 0.05f)
            t.setRotation(RotateTowards(t.rotation(), LookRotation(flat), a->angularSpeed * dt));
        // Read after the write, so the agent's own step is not taken for a warp next frame.
        s.writtenPosition = t.position();
        // Arrival: stop within the stopping distance of the destination.
        if (a->pathSet && ag->targetState == DT_CROWDAGENT_TARGET_VALID && !a->stopped) {
            Vec3 d = a->dest - pos;
            d.y = 0;
            // Short of a goal it cannot reach, it goes all the way to the nearest point.
            const float stopAt = a->status == NavMeshPathStatus::PathComplete ? a->stoppingDistance : 0;
            // Measured on the ground plane. Even with a stopping distance of 0, 0.05 counts as
            // arrived. Resetting the target ends its valid state, so this runs once per request.
            if (glm::length(d) <= std::max(stopAt, 0.05f)) {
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
void NavMesh::RequestBake() { nav_detail::NavWorld::Get().RequestBake(); }
bool NavMesh::IsBaked() { return nav_detail::NavWorld::Get().baked(); }
bool NavMesh::LastBakeWasCached() { return nav_detail::NavWorld::Get().lastBakeFromCache; }
void NavMesh::ClearBakeCache() { nav_detail::NavWorld::ClearBakeCache(); }
double NavMesh::LastBakeMilliseconds() { return nav_detail::NavWorld::Get().lastBakeMs; }
int NavMesh::PolygonCount() { return nav_detail::NavWorld::Get().polyCount; }

// A range that is not finite or not positive becomes 1000. Unlike HasPath, this bakes only when
// there is no mesh at all and leaves a pending re-bake waiting.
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
    // The search volume is a box, whose corners lie further out than its sides: for a range of 2,
    // a corner is about 3.46 away.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

bool NavMesh::HasPath(const Vec3& a, const Vec3& b) { return nav_detail::NavWorld::Get().HasPath(a, b); }
bool NavMesh::CalculatePath(const Vec3& a, const Vec3& b, std::vector<Vec3>& points) {
    return nav_detail::NavWorld::Get().CalculatePath(a, b, points);
}

} // namespace engine
