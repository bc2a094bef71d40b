/*
 * Collects coloured geometry in one growing list of vertices and indices and turns it into a
 * single mesh at the end. A palette hands out cell numbers for colours; the shape methods turn a
 * cell into one texture coordinate and pass their faces to Quad, which appends the corners and
 * settles the winding. Finish copies the lists into a mesh, and MakeTexture paints the cells that
 * give it its colours. Cells hold good only within the palette that issued them.
 */
#include "content/MeshKit.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace content {

// The top byte is masked off, so 0xFF336699 and 0x336699 share a cell. With 256 colours stored, a
// new one gets cell 255 and shows the colour already there, while known colours are still found.
int Palette::Cell(uint32_t rgb) {
    rgb &= 0xFFFFFF;
    auto it = std::find(colours.begin(), colours.end(), rgb);
    if (it != colours.end()) return int(it - colours.begin());
    if (int(colours.size()) == kCells) return kCells - 1;
    colours.push_back(rgb);
    return int(colours.size()) - 1;
}

// Channels are clamped before scaling, so an overbright value cannot spill into its neighbour's
// bits: 1.5 becomes 255, and 0.5 becomes 127.5, rounded to 128.
int Palette::Cell(Color c) {
    auto ch = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return Cell((ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b));
}

// Sixteen cells make a row. Cell 17 is column 1, row 1, so both coordinates are (4 + 2) / 64 =
// 0.09375, the middle of its 4x4 block.
Vec2 Palette::Uv(int cell) const {
    const int cx = cell % 16, cy = cell / 16;
    return Vec2((float(cx) * 4.0f + 2.0f) / 64.0f, (float(cy) * 4.0f + 2.0f) / 64.0f);
}

// Takes a snapshot: a colour added afterwards is not painted in it, so call this once the shapes
// have asked for their cells.
std::shared_ptr<Texture> Palette::MakeTexture() const {
    auto tex = std::make_shared<Texture>(64, 64);
    tex->name = "DressingPalette";
    tex->filter = Texture::Filter::Nearest;
    auto& px = tex->pixels();
    for (size_t i = 0; i < colours.size(); ++i) {
        const int cx = int(i) % 16, cy = int(i) / 16;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Four bytes per pixel, 64 pixels per row: cell 17 starts at (4 * 64 + 4) * 4 =
                // byte 1040.
                const size_t o = (size_t(cy * 4 + y) * 64 + size_t(cx * 4 + x)) * 4;
                px[o] = uint8_t(colours[i] >> 16);
                px[o + 1] = uint8_t(colours[i] >> 8);
                px[o + 2] = uint8_t(colours[i]);
                px[o + 3] = 255;
            }
    }
    tex->MarkDirty();
    return tex;
}

// Corners must run round the outline, since the two triangles share the diagonal from p[0] to
// p[2]. Each face gets its own four vertices, which keeps the shading flat.
void MeshKit::Quad(const Vec3 p[4], Vec3 n, Vec2 uv) {
    const uint32_t base = uint32_t(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({p[i], n, uv});
    // Wind the pair so that its front faces along the normal. The renderer
    // mirrors Z, so a front face's right-handed cross product points against it.
    // The diagonals' cross product stays true when two corners meet (a ball's poles, a cone's tip).
    const Vec3 face = glm::cross(p[2] - p[0], p[3] - p[1]);
    if (glm::dot(face, n) <= 0) {
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
    } else {
        for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
    }
}

// Each axis gives two opposite faces, 24 vertices in all. Both use the same corner order, because
// Quad winds them by the normal.
void MeshKit::Box(Vec3 c, Vec3 s, int cell, Quat rot) {
    const Vec2 uv = pal.Uv(cell);
    const Vec3 h = s * 0.5f;
    const Vec3 axes[3] = {rot * Vec3(1, 0, 0), rot * Vec3(0, 1, 0), rot * Vec3(0, 0, 1)};
    for (int a = 0; a < 3; ++a) {
        const int u = (a + 1) % 3, v = (a + 2) % 3;
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * sign;
            const Vec3 fc = c + n * h[a];
            const Vec3 du = axes[u] * h[u], dv = axes[v] * h[v];
            const Vec3 p[4] = {fc - du - dv, fc + du - dv, fc + du + dv, fc - du + dv};
            Quad(p, n, uv);
        }
    }
}

void MeshKit::BoxYaw(Vec3 centre, Vec3 size, float yaw, int cell) {
    Box(centre, size, cell, AngleAxis(yaw, Vec3(0, 1, 0)));
}

void MeshKit::Cone(Vec3 base, float r0, float r1, float height, int cell, int segments) {
    const Vec2 uv = pal.Uv(cell);
    // How far the side normals tip upwards: radius 1 to 0 over height 2 gives 0.5, a cylinder
    // gives 0. The floor on height avoids a division by zero.
    const float slope = (r0 - r1) / std::max(height, 1e-4f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * float(i) / float(segments), a1 = 6.2831853f * float(i + 1) / float(segments);
        const Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        const Vec3 p[4] = {base + d0 * r0, base + d1 * r0, base + d1 * r1 + Vec3(0, height, 0),
                           base + d0 * r1 + Vec3(0, height, 0)};
        // Needs three or more segments; with two, d0 and d1 are opposite and their sum has no
        // direction. The underside gets no cap.
        const Vec3 mid = glm::normalize(d0 + d1);
        Quad(p, glm::normalize(mid + Vec3(0, slope, 0)), uv);
        // The top cap as a fan of quads (degenerate last corner) keeps one code path.
        if (r1 > 0.001f) {
            const Vec3 top = base + Vec3(0, height, 0);
            const Vec3 q[4] = {top, top + d0 * r1, top + d1 * r1, top};
            Quad(q, Vec3(0, 1, 0), uv);
        }
    }
}

void MeshKit::Ball(Vec3 c, float r, int cell) {
    const Vec2 uv = pal.Uv(cell);
    constexpr int rings = 4, segs = 7;
    auto at = [&](int ring, int seg) {
        const float th = 3.14159265f * float(ring) / float(rings);
        const float ph = 6.2831853f * float(seg) / float(segs);
        return Vec3(std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            // Ring 0 is the top pole and ring 4 the bottom, where two corners of a quad coincide.
            const Vec3 d[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            const Vec3 p[4] = {c + d[0] * r, c + d[1] * r, c + d[2] * r, c + d[3] * r};
            const Vec3 n = glm::normalize(d[0] + d[1] + d[2] + d[3]);
            // Faceted on purpose: one normal per face, as the rest of the art.
            Quad(p, n, uv);
        }
}

void MeshKit::Tile(float x0, float z0, float x1, float z1, float y, int cell) {
    const Vec3 p[4] = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    Quad(p, Vec3(0, 1, 0), pal.Uv(cell));
}

void MeshKit::Panel(Vec3 c, Vec3 right, Vec3 normal, float w, float h, int cell) {
    // The cross product needs right and normal not to be parallel; their lengths do not matter.
    const Vec3 up = glm::normalize(glm::cross(normal, right));
    const Vec3 du = glm::normalize(right) * (w * 0.5f), dv = up * (h * 0.5f);
    const Vec3 p[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
    Quad(p, glm::normalize(normal), pal.Uv(cell));
}

// Copies the lists, so the kit can go on growing afterwards. Callers must allow for the null
// result of an empty kit.
std::shared_ptr<Mesh> MeshKit::Finish(const std::string& name) const {
    if (indices.empty()) return nullptr;
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->vertices = vertices;
    m->indices = indices;
    m->Finish();
    return m;
}

} // namespace content
