#pragma once
// An axis-aligned box in world space (centre and half extents).
#include "platform/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(const Vec3& p) const {
        Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        Vec3 d = glm::abs(o.center - center);
        Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    void Encapsulate(const Bounds& o) {
        Vec3 lo = glm::min(min(), o.min()), hi = glm::max(max(), o.max());
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
};

} // namespace engine
