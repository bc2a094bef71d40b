#pragma once
// Internal to the navigation layer: the Detour mesh, query and crowd behind
// NavMesh, NavMeshAgent and NavMeshObstacle.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class NavMeshAgent;
class NavMeshObstacle;
class Scene;
}

namespace engine::nav_detail {

enum PolyFlags : unsigned short { kWalk = 1 };

struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int idx = -1;               // crowd index, -1 while not placed
    Vec3 writtenPosition{0};  // where the agent last put its transform
    float lastSpeed = -1, lastAccel = -1, lastRadius = -1, lastHeight = -1;
};

struct ObstacleSlot {
    NavMeshObstacle* obstacle = nullptr;
    unsigned char area = 0;   // area id in the current mesh, 0 = not baked in
    bool applied = false;     // blocking flags currently set
    uint64_t version = 0;
};

class NavWorld : public EngineSystem {
public:
    static NavWorld& Get();

    void Animate() override;
    void Shutdown() override;

    bool Bake();
    bool baked() const { return mesh != nullptr; }
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    void Register(NavMeshObstacle* o);
    void Unregister(NavMeshObstacle* o);
    void Forget(NavMeshObstacle* o);

    // Agent operations.
    bool Place(AgentSlot& s, const Vec3& pos);
    void Unplace(AgentSlot& s);
    // Plans the agent's path; true when its goal cannot be reached.
    bool ApplyDestination(AgentSlot& s);
    void SyncParams(AgentSlot& s, bool force);
    const dtCrowdAgent* CrowdAgent(const AgentSlot& s) const;
    bool Nearest(const Vec3& p, const float* halfExtents, dtPolyRef& ref, Vec3& out) const;
    bool HasPath(const Vec3& a, const Vec3& b);
    bool CalculatePath(const Vec3& a, const Vec3& b, std::vector<Vec3>& points);
    void RequestBake() {
        rebakeWanted = true;
        bakeFailed = false;
    }
    static void ClearBakeCache();

    double lastBakeMs = 0;
    int polyCount = 0;
    bool lastBakeFromCache = false;

private:
    NavWorld() = default;
    void EnsureBaked();
    void WatchScenes();
    void ApplyObstacleFlags();
    void ResetCrowd();
    void Free();

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;

    std::vector<std::unique_ptr<AgentSlot>> agents;
    std::vector<std::unique_ptr<ObstacleSlot>> obstacles;
    const Scene* bakedScene = nullptr;
    bool bakeFailed = false;  // nothing walkable: do not retry every frame
    bool rebakeWanted = false;

    friend class engine::NavMeshAgent;
};

} // namespace engine::nav_detail
