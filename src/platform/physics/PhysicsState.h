#pragma once
// Internal: world settings shared by the physics layer (gravity, layer matrix).
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace engine::physics_detail {

// Contact manifolds and collision algorithms kept ready in Bullet's pools.
// Its default of 4096 each is some 4 MB, written through when the world is
// made, while the busiest levels hold under 600 manifolds at once; a moment
// busier than the pools takes the extra ones from the heap (the same objects,
// allocated one by one).
inline constexpr int kContactPoolSize = 1024;


struct PhysicsState {
    Vec3 gravity{0, -9.81f, 0};
    uint32_t matrix[Layers::Count];
    PhysicsState() { Reset(); }
    void Reset() {
        gravity = Vec3(0, -9.81f, 0);
        for (auto& m : matrix) m = 0xFFFFFFFFu;
    }
    bool Collides(int a, int b) const {
        if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return true;
        return (matrix[a] >> b) & 1u;
    }
};

PhysicsState& State();

} // namespace engine::physics_detail
