// Level of detail of the curved primitives: each carries coarser versions
// that the renderer draws when the curve is small on screen. They must have
// fewer triangles, keep the mesh's size, and only stand in while their
// silhouette stays within the tolerance of the full mesh's.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Mesh.h"

namespace engine::test {

namespace {

// How far inside the true circle the widest ring of the mesh (about the Y
// axis) comes: the middle of its edges, where a polygon strays most.
float RingError(const Mesh& m, float radius) {
    float outer = 0;
    for (const MeshVertex& v : m.vertices) outer = std::max(outer, glm::length(Vec2(v.position.x, v.position.z)));
    float inner = radius;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const Vec3 a = m.vertices[m.indices[i + k]].position, b = m.vertices[m.indices[i + (k + 1) % 3]].position;
            const float ra = glm::length(Vec2(a.x, a.z)), rb = glm::length(Vec2(b.x, b.z));
            if (ra < outer * 0.999f || rb < outer * 0.999f || std::fabs(a.y - b.y) > 1e-4f) continue;
            const Vec3 mid = (a + b) * 0.5f;
            inner = std::min(inner, glm::length(Vec2(mid.x, mid.z)));
        }
    return radius - inner;
}

struct LodCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    bool ring;     // round about Y: its widest ring shows the silhouette's error
    float radius;  // of the curve
};

} // namespace

class MeshLod : public ::testing::TestWithParam<LodCase> {};

TEST_P(MeshLod, CoarserVersionsHaveFewerTrianglesTheSameBoundsAndAreChosenOnlyWhenSmall) {
    const LodCase& c = GetParam();
    const auto full = c.make();
    ASSERT_FALSE(full->lods.empty());
    EXPECT_FLOAT_EQ(full->curveRadius, c.radius);
    size_t previous = full->triangleCount();
    float previousMax = 1e9f;
    for (const Mesh::Lod& l : full->lods) {
        EXPECT_LT(l.mesh->triangleCount(), previous);
        EXPECT_LT(l.maxPixels, previousMax) << "coarsest last, for ever smaller curves";
        EXPECT_TRUE(l.mesh->lods.empty());
        previous = l.mesh->triangleCount();
        previousMax = l.maxPixels;
        // About the same size: apart by at most what a coarse ring cuts off
        // (or, where the full mesh has no vertex on the widest ring, adds).
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(l.mesh->bounds().extents[axis], full->bounds().extents[axis], 0.3f * c.radius);
    }
    // Near (many pixels per unit): the full mesh. Far: the coarsest.
    EXPECT_EQ(full->ForPixelsPerUnit(1e4f), full.get());
    EXPECT_EQ(full->ForPixelsPerUnit(1e-3f), full->lods.back().mesh.get());
    // Each version is chosen up to its own limit, and the error it makes on
    // screen there stays within the tolerance (radial spread of the edges).
    for (const Mesh::Lod& l : full->lods) {
        const float pixelsPerUnit = l.maxPixels / c.radius;
        EXPECT_EQ(full->ForPixelsPerUnit(pixelsPerUnit * 0.999f), l.mesh.get());
        if (c.ring) {
            EXPECT_LE(RingError(*l.mesh, c.radius) * pixelsPerUnit, Mesh::kLodTolerancePixels * 1.01f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshLod,
    ::testing::Values(LodCase{"Capsule", [] { return Mesh::Capsule(0.1f, 0.6f, 12); }, true, 0.1f},
                      LodCase{"Sphere", [] { return Mesh::Sphere(0.25f, 9); }, true, 0.25f},
                      LodCase{"Cone", [] { return Mesh::Cone(0.3f, 0.3f, 1.0f, 14); }, true, 0.3f},
                      LodCase{"SmoothCylinder", [] { return Mesh::Cylinder(0.2f, 1.0f, 16, false); }, true, 0.2f},
                      LodCase{"RoundedBox", [] { return Mesh::RoundedBox(Vec3(1, 0.5f, 2), 0.1f, 2); }, false, 0.1f}),
    [](const ::testing::TestParamInfo<LodCase>& i) { return std::string(i.param.name); });

TEST(MeshLodChoice, FacetedAndCoarsePrimitivesHaveNoCoarserVersion) {
    // Faceted meshes are drawn as they are at any distance (the facets are the look).
    EXPECT_TRUE(Mesh::Sphere(0.5f, 5, true)->lods.empty());
    EXPECT_TRUE(Mesh::Cylinder(0.5f, 1.0f, 12, true)->lods.empty());
    EXPECT_TRUE(Mesh::Capsule(0.5f, 2.0f, 12, true)->lods.empty());
    // Already as coarse as the coarsest version: nothing to add.
    EXPECT_TRUE(Mesh::Capsule(0.5f, 2.0f, 6)->lods.empty());
    EXPECT_TRUE(Mesh::Sphere(0.5f, 4)->lods.empty());
    // A mesh without versions is its own choice at every size.
    const auto quad = Mesh::Quad();
    EXPECT_EQ(quad->ForPixelsPerUnit(0.001f), quad.get());
}

} // namespace engine::test
