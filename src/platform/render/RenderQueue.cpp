/*
 * Turns the registered mesh renderers into the ordered list one camera draws. Build first drops
 * those with nothing to draw, then gives each survivor a rank and a distance, sorts on the pair
 * and keeps just the renderer and its pass. Entries are raw pointers, so a queue must not outlive
 * the renderers in it.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registry.h"

namespace engine {

RenderQueue RenderQueue::Build(const Camera& cam) {
    RenderQueue q;
    const Vec3 camPos = cam.transform().position();
    struct Sorted {
        RenderQueue::Entry entry;
        int rank;         // pass, with the view model's blended parts after its opaque ones
        float distance;   // blended parts draw farthest first
    };
    std::vector<Sorted> items;
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->mesh || r->sharedMaterials().empty() || !r->isActiveAndEnabled()) continue;
        // Masking with 31 keeps the shift inside 32 bits; layer 33 would test bit 1.
        if (!((cam.cullingMask >> (r->gameObject().layer() & 31)) & 1u)) continue;
        if (!r->alwaysDraw && !r->viewModel && !cam.IsVisible(r->bounds())) continue;
        const Material* m = r->sharedMaterials()[0].get();
        if (!m) continue;
        const bool blended = m->blend() != BlendMode::Opaque;
        const RenderPass pass = r->viewModel ? RenderPass::ViewModel
                                             : (blended ? RenderPass::WorldBlended : RenderPass::WorldOpaque);
        const int rank = r->viewModel ? (blended ? 3 : 2) : (blended ? 1 : 0);
        // Opaque items all get 0, so within their rank the stable sort keeps registry order.
        const float d = blended ? glm::distance(r->transform().position(), camPos) : 0.0f;
        items.push_back({{r, pass}, rank, d});
    }
    std::stable_sort(items.begin(), items.end(), [](const Sorted& a, const Sorted& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.distance > b.distance;
    });
    q.entries.reserve(items.size());
    for (const Sorted& s : items) q.entries.push_back(s.entry);
    return q;
}

} // namespace engine
