#pragma once
// What one camera draws, and in which pass, worked out before any GL call so
// tests can read it headless. The world comes first: opaque meshes, then
// blended ones back to front. The view model (the first-person hand, flagged
// MeshRenderer::viewModel) comes last, over a cleared depth buffer and with
// its own field of view: doors, enemies and ragdoll limbs in the world never
// hide it or cut through it, and it still takes the scene's light.
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;

enum class RenderPass { WorldOpaque, WorldBlended, ViewModel };

struct RenderQueue {
    struct Entry {
        MeshRenderer* renderer;
        RenderPass pass;
    };
    // In draw order: every WorldOpaque entry, then WorldBlended (farthest
    // first), then ViewModel (opaque before blended).
    std::vector<Entry> entries;

    // The active, visible renderers of the camera's culling mask.
    static RenderQueue Build(const Camera& cam);
};

} // namespace engine
