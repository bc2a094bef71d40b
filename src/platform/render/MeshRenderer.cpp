/*
 * Keeps drawable components listed while enabled, decides when a renderer's materials become its
 * own copies, and works out world bounds. OnEnable and OnDisable add to and remove from the
 * Registry, and the destructors remove again so that no dangling pointer stays listed. The
 * ownsMaterials flag links the material calls: while it is false, materials() clones before
 * handing anything out. SkinnedMeshRenderer acts on its parts through references that can come
 * back empty.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m)) {
    if (material) mats.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(this); }

Material* MeshRenderer::material() {
    if (mats.empty()) mats.push_back(Material::Create());
    return materials()[0].get();
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!ownsMaterials) {
        for (auto& m : mats)
            if (m) m = m->Clone();
        ownsMaterials = true;
    }
    return mats;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
    if (mats.empty()) mats.push_back(std::move(m));
    else mats[0] = std::move(m);
    // Counts as owned, so material() hands out this very object and not a clone of it.
    ownsMaterials = true;
}

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    static const std::shared_ptr<Material> none;
    return mats.empty() ? none : mats[0];
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (mats.empty()) mats.push_back(std::move(m));
    else mats[0] = std::move(m);
    // The next materials() call clones every slot again, so an edit there leaves the shared
    // material alone.
    ownsMaterials = false;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    // Version 0 is never taken from the cache, since boundsVersion starts at 0.
    if (boundsVersion == t.Version() && boundsVersion != 0) return cachedBounds;
    const Bounds lb = localBounds();
    const Mat4& m = t.localToWorldMatrix();
    // Transformed box: centre moves with the matrix, extents through |M|.
    Vec3 c = Vec3(m * Vec4(lb.center, 1));
    // Absolute values make the box cover any rotation: extents (1, 1, 1) turned 45 degrees about Y
    // give x = 0.707 + 0.707 = 1.414.
    Vec3 e(0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * lb.extents[j];
    cachedBounds = Bounds{c, e};
    boundsVersion = t.Version();
    return cachedBounds;
}

void SkinnedMeshRenderer::CollectParts() {
    parts.clear();
    for (MeshRenderer* r : gameObject().GetComponentsInChildren<MeshRenderer>(true)) parts.emplace_back(r);
}

void SkinnedMeshRenderer::setEnabledParts(bool on) {
    for (auto& p : parts)
        if (MeshRenderer* r = p.Get()) r->setEnabled(on);
}

Bounds SkinnedMeshRenderer::bounds() const {
    bool any = false;
    Bounds b{transform().position(), Vec3(0)};
    for (auto& p : parts) {
        MeshRenderer* r = p.Get();
        if (!r) continue;
        // The first live part replaces the fallback box, so the object's own position does not
        // widen the union.
        if (!any) b = r->bounds(), any = true;
        else b.Encapsulate(r->bounds());
    }
    return b;
}

BlobShadow::~BlobShadow() { Registry<BlobShadow>::Remove(this); }
void BlobShadow::OnEnable() { Registry<BlobShadow>::Add(this); }
void BlobShadow::OnDisable() { Registry<BlobShadow>::Remove(this); }

} // namespace engine
