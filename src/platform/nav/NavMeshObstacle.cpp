/*
 * Ties an obstacle's life to the navigation world: enabling registers it, disabling refreshes the
 * walkable flags, and destruction drops its slot.
 */
#include "platform/nav/NavMeshObstacle.h"

#include "platform/nav/NavWorld.h"

namespace engine {

void NavMeshObstacle::OnEnable() { nav_detail::NavWorld::Get().Register(this); }
void NavMeshObstacle::OnDisable() { nav_detail::NavWorld::Get().Unregister(this); }

NavMeshObstacle::~NavMeshObstacle() {
    auto& w = nav_detail::NavWorld::Get();
    w.Forget(this);
}

} // namespace engine
