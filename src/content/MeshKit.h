#pragma once
// Static scenery merged into one mesh: boxes, cylinders, cones, balls and
// flat tiles in world space, each coloured by a cell of a small palette
// texture. A whole level's dressing drawn this way costs one draw call per
// mesh whatever the number of pieces, because every piece shares the mesh,
// the texture and the blend mode.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace content {

// Up to 256 colours, each a 4x4 cell of a 64x64 texture sampled at its centre.
class Palette {
public:
    static constexpr int kCells = 256;
    // The cell of that colour, added on first use (the last cell once full).
    int Cell(uint32_t rgb);
    int Cell(engine::Color c);
    engine::Vec2 Uv(int cell) const;
    size_t size() const { return colours.size(); }
    // The texture of the colours used so far.
    std::shared_ptr<engine::Texture> MakeTexture() const;

private:
    std::vector<uint32_t> colours;
};

class MeshKit {
public:
    explicit MeshKit(Palette& palette) : pal(palette) {}

    // A box of `size` centred on `centre`, turned by `rot`.
    void Box(engine::Vec3 centre, engine::Vec3 size, int cell, engine::Quat rot = engine::IdentityQuat());
    // A box turned by a yaw in degrees about the up axis.
    void BoxYaw(engine::Vec3 centre, engine::Vec3 size, float yawDegrees, int cell);
    // An upright cylinder (or truncated cone) standing on `base`.
    void Cone(engine::Vec3 base, float bottomRadius, float topRadius, float height, int cell, int segments = 8);
    void Cylinder(engine::Vec3 base, float radius, float height, int cell, int segments = 8) {
        Cone(base, radius, radius, height, cell, segments);
    }
    // A low-poly ball (bushes, tree crowns, lamp globes).
    void Ball(engine::Vec3 centre, float radius, int cell);
    // A flat tile facing up between two corners at height y.
    void Tile(float x0, float z0, float x1, float z1, float y, int cell);
    // A flat rectangle facing `normal` (a window pane, a sign), centred on `centre`,
    // `right` along its width.
    void Panel(engine::Vec3 centre, engine::Vec3 right, engine::Vec3 normal, float width, float height, int cell);

    size_t triangles() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    // The mesh of everything added (nullptr when empty).
    std::shared_ptr<engine::Mesh> Finish(const std::string& name) const;

private:
    void Quad(const engine::Vec3 p[4], engine::Vec3 n, engine::Vec2 uv);
    Palette& pal;
    std::vector<engine::MeshVertex> vertices;
    std::vector<uint32_t> indices;
};

} // namespace content
