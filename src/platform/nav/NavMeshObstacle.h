#pragma once
// A box that agents cannot walk through (a breakable wall, a pane of glass).
// Its footprint, widened by the agents' clearance, is cut out of the mesh:
// paths lead around it. Disabling the component (or its object) opens the
// way at once; enabling closes it again. Moving it re-bakes the mesh.
// carving is kept for scene data: carving and blocking obstacles both cut
// the mesh here.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class NavMeshObstacle : public Component {
public:
    Vec3 center{0};
    Vec3 size{1};
    bool carving = true;

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshObstacle() override;
};

} // namespace engine
