#pragma once
// Internal: world settings shared by the physics layer (gravity, layer matrix).
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"

namespace engine::physics_detail {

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
