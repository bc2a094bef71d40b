// Shared shapes: every size of a sphere, box, cylinder or capsule is drawn
// as one shape scaled (and, for a capsule, stretched), so a crowd's parts
// share a few instanced draws. What the renderer draws from the shape must be
// the very mesh it stands for: same positions, normals, texture coordinates
// and triangles, worked out here exactly as the lit shader does it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/render/Mesh.h"

namespace engine::test {

namespace {

// A shape vertex as the lit shader places it: the capsule's halves moved
// apart along Y, then the scale (part of the instance's model matrix).
Vec3 Place(const Mesh& m, Vec3 p) {
    p.y += (p.y > 0 ? 1.0f : (p.y < 0 ? -1.0f : 0.0f)) * m.shapeStretch;
    return p * m.shapeScale;
}

// A shape normal through the model's inverse transpose, as the shader's normal matrix does.
Vec3 PlaceNormal(const Mesh& m, Vec3 n) { return glm::normalize(n / m.shapeScale); }

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    std::function<std::shared_ptr<Mesh>()> other;  // another size of the same shape
};

} // namespace

class MeshShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshShape, TheShapeScaledIsExactlyTheMeshAndOtherSizesShareIt) {
    const ShapeCase& c = GetParam();
    const auto mesh = c.make();
    ASSERT_TRUE(mesh->shape) << "no shared shape";
    const Mesh& shape = *mesh->shape;
    EXPECT_FALSE(shape.shape) << "a shape stands for itself";
    ASSERT_EQ(shape.vertices.size(), mesh->vertices.size());
    ASSERT_EQ(shape.indices, mesh->indices) << "the same triangles, in the same order";
    const float size = glm::length(mesh->bounds().extents);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const MeshVertex& want = mesh->vertices[i];
        const MeshVertex& got = shape.vertices[i];
        const Vec3 p = Place(*mesh, got.position);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want.position[k], 1e-5f * size) << "vertex " << i;
        EXPECT_GT(glm::dot(PlaceNormal(*mesh, got.normal), want.normal), 0.99999f) << "normal " << i;
        EXPECT_EQ(got.uv, want.uv) << "uv " << i;
    }
    // The same kind at another size is drawn from the very same shape.
    const auto other = c.other();
    EXPECT_EQ(other->shape, mesh->shape);
    EXPECT_NE(other->shapeScale, mesh->shapeScale);
}

INSTANTIATE_TEST_SUITE_P(
    Primitives, MeshShape,
    ::testing::Values(
        ShapeCase{"Box", [] { return Mesh::Box(Vec3(0.3f, 2.0f, 0.7f)); }, [] { return Mesh::Box(Vec3(4, 1, 1)); }},
        ShapeCase{"Sphere", [] { return Mesh::Sphere(0.12f, 9); }, [] { return Mesh::Sphere(1.5f, 9); }},
        ShapeCase{"FacetedSphere", [] { return Mesh::Sphere(0.3f, 5, true); }, [] { return Mesh::Sphere(0.05f, 5, true); }},
        ShapeCase{"Cylinder", [] { return Mesh::Cylinder(0.2f, 1.3f, 16, false); },
                  [] { return Mesh::Cylinder(0.9f, 0.1f, 16, false); }},
        ShapeCase{"FacetedCylinder", [] { return Mesh::Cylinder(0.85f, 0.3f, 24); }, [] { return Mesh::Cylinder(0.1f, 2, 24); }},
        // Long and short limbs: the stretch goes either way.
        ShapeCase{"LongCapsule", [] { return Mesh::Capsule(0.08f, 0.9f, 12); }, [] { return Mesh::Capsule(0.3f, 0.7f, 12); }},
        ShapeCase{"ShortCapsule", [] { return Mesh::Capsule(0.3f, 0.7f, 12); }, [] { return Mesh::Capsule(0.2f, 0.9f, 12); }},
        ShapeCase{"FacetedCapsule", [] { return Mesh::Capsule(0.1f, 0.5f, 12, true); },
                  [] { return Mesh::Capsule(0.2f, 0.5f, 12, true); }}),
    [](const ::testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(MeshShapeKinds, TessellationAndFacetsAreShapesOfTheirOwn) {
    EXPECT_NE(Mesh::Sphere(0.5f, 9)->shape, Mesh::Sphere(0.5f, 8)->shape);
    EXPECT_NE(Mesh::Sphere(0.5f, 5)->shape, Mesh::Sphere(0.5f, 5, true)->shape);
    EXPECT_NE(Mesh::Capsule(0.1f, 1, 12)->shape, Mesh::Capsule(0.1f, 1, 14)->shape);
    EXPECT_NE(Mesh::Cylinder(0.5f, 1, 12, false)->shape, Mesh::Cylinder(0.5f, 1, 12, true)->shape);
}

TEST(MeshShapeKinds, SizesTheShapeCannotStandForKeepTheirOwnMesh) {
    // A flat box would give the lighting a singular normal matrix.
    EXPECT_FALSE(Mesh::Box(Vec3(0, 1, 1))->shape);
    EXPECT_FALSE(Mesh::Sphere(0, 9)->shape);
    // A capsule no taller than its width has no straight middle to stretch.
    EXPECT_FALSE(Mesh::Capsule(0.5f, 1.0f, 12)->shape);
    EXPECT_FALSE(Mesh::Capsule(0.5f, 0.4f, 12)->shape);
}

TEST(MeshShapeKinds, CapsuleShapesKeepEveryVertexOffTheMiddleAtEveryLevelOfDetail) {
    // The shader tells the halves apart by the sign of y: no vertex may sit at 0.
    const auto capsule = Mesh::Capsule(0.1f, 0.8f, 12);
    ASSERT_TRUE(capsule->shape);
    std::vector<const Mesh*> versions{capsule->shape.get()};
    for (const Mesh::Lod& l : capsule->shape->lods) versions.push_back(l.mesh.get());
    EXPECT_GT(versions.size(), 1u) << "the shape keeps the coarser versions far away";
    for (const Mesh* m : versions)
        for (const MeshVertex& v : m->vertices) EXPECT_GE(std::fabs(v.position.y), 1.0f - 1e-5f);
}

TEST(MeshShapeKinds, AnEditedMeshIsNoLongerDrawnAsItsShape) {
    const auto box = Mesh::Box(Vec3(2));
    ASSERT_TRUE(box->shape);
    box->vertices[0].position.x += 1;
    box->Finish();
    EXPECT_FALSE(box->shape);
}

} // namespace engine::test
