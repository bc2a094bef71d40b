/*
 * Translates between layer names and numbers by scanning one constant table, and builds masks from
 * names through the same lookup. Names must match exactly, including case and spaces.
 */
#include "platform/physics/Layers.h"

#include "platform/app/Log.h"

namespace engine {

namespace {
struct NamedLayer {
    const char* name;
    int layer;
};
constexpr NamedLayer kLayers[] = {
    {"Default", Layers::Default},   {"TransparentFX", Layers::TransparentFX},
    {"Ignore Raycast", Layers::IgnoreRaycast}, {"Water", Layers::Water},
    {"UI", Layers::UI},             {"Enemy", Layers::Enemy},
    {"Animal", Layers::Animal},     {"Player", Layers::Player},
    {"EnemyDetector", Layers::EnemyDetector}, {"DestroyBall", Layers::DestroyBall},
};
} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    for (const auto& l : kLayers)
        if (name == l.name) return l.layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    for (const auto& l : kLayers)
        if (l.layer == layer) return l.name;
    return {};
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0) {
            FLICK_LOG("LayerMask: no layer named \"" << std::string(n) << "\"");
            // The name has to be skipped, because shifting by -1 is undefined.
            continue;
        }
        // Bits accumulate, so a repeated name changes nothing: "Enemy" (9) and "Player" (11) give
        // 0x200 | 0x800 = 0xA00.
        m |= 1u << l;
    }
    return m;
}

} // namespace engine
