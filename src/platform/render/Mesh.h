#pragma once
// Triangle meshes: positions, normals and texture coordinates with an index
// list, plus the procedural primitives the game's art is made of. Primitive
// meshes are low-poly on purpose: the look is flat and clean, and a level's
// worth of characters stays cheap on a software renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // Recomputes the bounds and schedules a GPU upload; call after editing.
    void Finish();
    const Bounds& bounds() const { return localBounds; }
    size_t triangleCount() const { return indices.size() / 3; }

    // Gives each triangle its own vertices with the face normal (hard edges).
    void MakeFlat();
    // Turns triangles so that their front (for the renderer) faces along the vertex normals.
    void OrientToNormals();

    // --- Primitives (centred on the origin) ---
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3(1));
    // Sphere of that radius; detail = rings (segments are twice that).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int rings = 8, bool flat = false);
    // Capsule along Y: total height includes the end caps.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, bool flat = false);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12, bool flat = true);
    // Truncated cone along Y (skirts, hats): bottom and top radii.
    static std::shared_ptr<Mesh> Cone(float bottomRadius, float topRadius, float height, int segments = 12);
    // Ground plane in XZ facing +Y.
    static std::shared_ptr<Mesh> Plane(Vec2 size = Vec2(10), int divisions = 1);
    // Unit quad in XY facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad(Vec2 size = Vec2(1));
    // Box with rounded edges (props, the hand's palm); radius <= half the smallest side.
    static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int cornerSegments = 2);

    // Shared instances of the common primitives (do not edit them).
    enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Plane, Quad, RoundedBox };
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

    // Level of detail. The curved primitives carry coarser versions of
    // themselves, which the renderer draws when the curve is small on screen:
    // lod.mesh stands in while curveRadius (the radius of the mesh's curved
    // surface, in its own units) covers at most lod.maxPixels, which keeps the
    // silhouette within kLodTolerancePixels of the full mesh. Coarsest last.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float maxPixels = 0;
    };
    std::vector<Lod> lods;
    float curveRadius = 0;
    static constexpr float kLodTolerancePixels = 0.75f;
    // The version to draw when one unit of the mesh covers pixelsPerUnit on screen.
    Mesh* ForPixelsPerUnit(float pixelsPerUnit);

    // The shared shape this mesh is drawn as. Spheres, boxes, cylinders and
    // capsules of every size are the same few shapes: this mesh is exactly
    // `shape` with its vertices scaled by shapeScale (after a capsule's two
    // hemispheres are moved apart along Y by shapeStretch, in the shape's
    // units, one up, one down). The renderer draws every mesh of one shape
    // in one instanced batch instead of one batch per size. Editing the
    // vertices and calling Finish() drops the shape.
    std::shared_ptr<Mesh> shape;
    Vec3 shapeScale{1};
    float shapeStretch = 0;

    // The shared mesh this one is drawn as when only its texture coordinates
    // differ: exactly `uvSource` with every coordinate moved by uvShift (the
    // cells of one atlas on the same patch of geometry). The renderer draws
    // all of them in uvSource's batch. Finish() drops it, like the shape.
    std::shared_ptr<Mesh> uvSource;
    Vec2 uvShift{0};

    // GPU side, managed by the renderer.
    unsigned vao = 0, vbo = 0, ibo = 0;
    bool dirty = true;

private:
    Bounds localBounds;
};

} // namespace engine
