#pragma once
// Components that put geometry on screen.
//   MeshRenderer        a mesh with its material(s); world bounds follow the object
//   SkinnedMeshRenderer a character's body made of rigid parts: one switch and
//                       one set of bounds for all the part renderers under it
//   BlobShadow          a soft dark disc on the ground under a character
//   InterfaceElement    marker base for objects laid out by the interface
//                       (the world pass leaves their particles to it)
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;

    // The first material, made this renderer's own copy on first call.
    Material* material();
    void setMaterial(std::shared_ptr<Material> m);
    // The first material as shared (no copy).
    const std::shared_ptr<Material>& sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> m);
    // All materials (one per sub-mesh; meshes here have one, extra ones are ignored).
    std::vector<std::shared_ptr<Material>>& sharedMaterials() { return mats; }
    // Copies every shared material into this renderer's own on first call.
    std::vector<std::shared_ptr<Material>>& materials();

    // Axis-aligned box around the mesh in world space, following the object
    // (ragdoll parts move on their own, so each part has its own).
    Bounds bounds() const;
    Bounds localBounds() const { return mesh ? mesh->bounds() : Bounds{}; }
    bool isVisibleToAnyCamera = false;  // set by the renderer's last frame

    bool castShadows = true;
    // Drawn even when its bounds are out of the view (first-person hands near the lens).
    bool alwaysDraw = false;
    // Part of the view model (the first-person hand): drawn after the whole
    // world over a cleared depth buffer, so the world never hides or cuts it.
    bool viewModel = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::shared_ptr<Material>> mats;
    bool ownsMaterials = false;
    mutable uint64_t boundsVersion = 0;
    mutable Bounds cachedBounds;
};

class SkinnedMeshRenderer : public Component {
public:
    // The part renderers (usually every MeshRenderer under the body's root).
    std::vector<Ref<MeshRenderer>> parts;
    // Collects every MeshRenderer below this object into parts.
    void CollectParts();
    // Switches all parts on or off together.
    void setEnabledParts(bool on);
    // Union of the parts' world bounds (the object's position when it has none).
    Bounds bounds() const;
    void OnEnable() override { setEnabledParts(true); }
    void OnDisable() override { setEnabledParts(false); }
};

class BlobShadow : public Component {
public:
    ~BlobShadow() override;
    float radius = 0.45f;
    float opacity = 0.35f;
    // World height of the ground the shadow lies on.
    float groundHeight = 0.0f;
    // Shadows fade and shrink with height above the ground; gone at this height.
    float fadeHeight = 4.0f;
    void OnEnable() override;
    void OnDisable() override;
};

class InterfaceElement : public Component {};

} // namespace engine
