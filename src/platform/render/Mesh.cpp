/*
 * Builds the basic shapes as vertex and index lists and prepares them for drawing. A builder adds
 * vertices whose normals say which way is out, then Done settles the winding, facets the mesh if
 * asked and measures its bounds. Curved shapes also get coarser versions, from which
 * ForPixelsPerUnit chooses by size on screen. Some point to a shared shape plus a scale, which
 * must be attached after Done because Finish clears it. Shared shapes and Primitive's meshes sit
 * in static storage, so one mesh serves many users.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace engine {

namespace detail {
void ReleaseMeshGpu(Mesh& m);
} // namespace detail

Mesh::~Mesh() { detail::ReleaseMeshGpu(*this); }

// Has to run after the vertices change: it measures the bounds again, drops the shared shape,
// which may no longer match, and sets dirty. The lods and curveRadius stay as they are.
void Mesh::Finish() {
    // An empty mesh has no vertices[0] to start lo and hi from, so it gets default bounds.
    if (vertices.empty()) {
        localBounds = Bounds{};
    } else {
        Vec3 lo = vertices[0].position, hi = lo;
        for (const MeshVertex& v : vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        localBounds = Bounds::FromMinMax(lo, hi);
    }
    shape.reset();
    uvSource.reset();
    uvShift = Vec2(0);
    dirty = true;
}

// Walks from the finest coarser version to the coarsest and stops at the first whose limit is too
// small, so lods must be in order of falling maxPixels. With limits of 13 and 3, a curve radius of
// 5 pixels takes the first version and 2 pixels the second. The returned mesh stays owned by this
// one, or is this one.
Mesh* Mesh::ForPixelsPerUnit(float pixelsPerUnit) {
    Mesh* chosen = this;
    const float px = curveRadius * pixelsPerUnit;
    for (const Lod& l : lods) {
        // The negated test also stops on a NaN size, which keeps the full mesh.
        if (!(px <= l.maxPixels)) break;
        chosen = l.mesh.get();
    }
    return chosen;
}

// Gives each triangle three vertices of its own, so that no normal is shared across an edge. The
// corner order is kept, so winding set by OrientToNormals survives; after that call the cross
// product points inwards, and flipping it here is the usual case.
void Mesh::MakeFlat() {
    std::vector<MeshVertex> out;
    out.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex a = vertices[indices[i]], b = vertices[indices[i + 1]], c = vertices[indices[i + 2]];
        Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // Keep the outward side the vertex normals agreed on.
        if (glm::dot(n, a.normal + b.normal + c.normal) < 0) n = -n;
        n = SafeNormalize(n);
        // A normalized vector has length 1, so a length below 0.5 means the corners coincide or
        // lie on one line.
        if (glm::length(n) < 0.5f) continue;  // degenerate
        a.normal = b.normal = c.normal = n;
        out.push_back(a);
        out.push_back(b);
        out.push_back(c);
    }
    vertices = std::move(out);
    indices.resize(vertices.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    Finish();
}

void Mesh::OrientToNormals() {
    // The renderer mirrors Z into GL's right-handed space, which flips the
    // sense of rotation: a triangle faces outwards when its (right-handed)
    // cross product points against the outward normal.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        Vec3 fn = glm::cross(b.position - a.position, c.position - a.position);
        // Swapping two corners reverses the turn. Box's +X face starts with its cross product
        // along +X, the same way as its normal, and is swapped; its -X face has the same corner
        // order, opposes its normal and stays.
        if (glm::dot(fn, a.normal + b.normal + c.normal) > 0) std::swap(indices[i + 1], indices[i + 2]);
    }
}

namespace {

constexpr float kPi = 3.14159265358979f;

// Splits the quad along a-c. The corners must follow one another around it, in either direction,
// since Done corrects the winding.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// The winding is settled first because MakeFlat keeps the corner order it is given.
std::shared_ptr<Mesh> Done(std::shared_ptr<Mesh> m, const char* name, bool flat = false) {
    m->name = name;
    m->OrientToNormals();
    if (flat) m->MakeFlat();
    m->Finish();
    return m;
}

// How far a circle drawn with this angular step between vertices strays
// from the true one, as a fraction of its radius (at the middle of a chord).
float ChordError(float stepRadians) { return 1.0f - std::cos(stepRadians * 0.5f); }

// Adds a coarser version, used while the curve's error stays within the tolerance.
void AddLod(Mesh& m, std::shared_ptr<Mesh> coarse, float stepRadians) {
    // ForPixelsPerUnit looks only at the list of the mesh it is called on, so a version's own lods
    // would just take up memory.
    coarse->lods.clear();
    // A sphere of 4 rings steps by 45° and strays by 1 - cos(22.5°) = 0.076 of its radius, so it
    // serves up to about 13 times kLodTolerancePixels. The floor prevents a division by zero.
    m.lods.push_back({std::move(coarse), Mesh::kLodTolerancePixels / std::max(1e-6f, ChordError(stepRadians))});
}

// The shared shapes, one per kind and tessellation, made on first use.
// While one is being made its own primitive call must not look for a shape.
bool makingShape = false;

// While make runs, the entry for the key is still empty. Without makingShape, the builder's own
// UseShape call would come back here, find it empty and call make again without end.
std::shared_ptr<Mesh> SharedShape(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> shapes;
    auto& s = shapes[key];
    if (!s) {
        makingShape = true;
        s = make();
        makingShape = false;
    }
    return s;
}

// Gives m its shared shape when the scale is a real one (a flat or
// mirrored size would turn the lighting's normals).
void UseShape(Mesh& m, const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make, Vec3 scale,
              float stretch = 0) {
    // The negated test turns away NaN as well. A mesh without a shape still has its own vertices.
    if (makingShape || !(scale.x > 1e-6f && scale.y > 1e-6f && scale.z > 1e-6f)) return;
    m.shape = SharedShape(key, make);
    m.shapeScale = scale;
    // Only Capsule passes a stretch: the length of cyl in radii, less the 1 already in the shape.
    // Radius 0.5 and height 3 give cyl = 1 and a stretch of 1 / 0.5 - 1 = 1.
    m.shapeStretch = stretch;
}

} // namespace

std::shared_ptr<Mesh> Mesh::Box(Vec3 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
    // could hold only one normal.
    for (int a = 0; a < 3; ++a) {
        for (int s = -1; s <= 1; s += 2) {
            Vec3 n = axes[a] * float(s);
            Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            for (int k = 0; k < 4; ++k) {
                float su = (k == 1 || k == 2) ? 1.f : -1.f;
                float sv = (k >= 2) ? 1.f : -1.f;
                // Picks a corner of a cube from -1 to 1, then scales it per axis. For size (2, 4,
                // 6), the first corner of the +X face is (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
                Vec3 p = (n + u * su + v * sv) * h;
                AddVertex(*m, p, n, Vec2(su * 0.5f + 0.5f, sv * 0.5f + 0.5f));
            }
            AddQuad(*m, base, base + 1, base + 2, base + 3);
        }
    }
    m = Done(m, "Box");
    UseShape(*m, "box", [] { return Box(Vec3(1)); }, size);
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float r, int rings, bool flat) {
    auto m = std::make_shared<Mesh>();
    rings = std::max(3, rings);
    // Twice as many segments as rings gives the same angular step both ways: 8 rings and 16
    // segments both step by 22.5°.
    const int segs = rings * 2;
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * float(i) / rings;  // 0 at top
        // The column at j == segs lies on column 0 but has u = 1. Without it the texture would run
        // backwards across the last strip.
        for (int j = 0; j <= segs; ++j) {
            float th = 2 * kPi * float(j) / segs;
            Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            AddVertex(*m, n * r, n, Vec2(float(j) / segs, float(i) / rings));
        }
    }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segs; ++j) {
            uint32_t a = i * (segs + 1) + j, b = a + 1, c = a + segs + 2, d = a + segs + 1;
            // In the top row a and b both lie at the pole, and in the bottom row c and d do, so
            // half of each quad would have no area and is left out.
            if (i == 0) m->indices.insert(m->indices.end(), {a, c, d});
            else if (i == rings - 1) m->indices.insert(m->indices.end(), {a, b, d});
            else AddQuad(*m, a, b, c, d);
        }
    m = Done(m, "Sphere", flat);
    // Faceted spheres keep their facets; smooth ones get coarser rings far away.
    m->curveRadius = r;
    if (!flat)
        for (int coarse : {4})
            if (coarse < rings) AddLod(*m, Sphere(r, coarse, false), kPi / coarse);
    // The shape has diameter 1, so the scale is this sphere's diameter. The ring count and facets
    // are part of the key because a scale cannot change them.
    UseShape(*m, "sphere " + std::to_string(rings) + (flat ? " flat" : ""), [=] { return Sphere(0.5f, rings, flat); },
             Vec3(2 * r));
    return m;
}

std::shared_ptr<Mesh> Mesh::Capsule(float r, float height, int segs, bool flat) {
    auto m = std::make_shared<Mesh>();
    // Rounds down to an even count of at least 6: 13 becomes 12, which gives 4 rings per
    // hemisphere and 10 rows in all.
    segs = std::max(6, segs / 2 * 2);
    const int half = segs / 4 + 1;  // rings per hemisphere
    // The height includes both round ends: radius 0.5 and height 2 leave cyl = 0.5. A height of 2r
    // or less gives 0, which makes a sphere and attaches no shape.
    const float cyl = std::max(0.0f, height * 0.5f - r);
    // Rings from the top pole down to the bottom pole; the equator appears
    // twice (top and bottom hemisphere), which makes the straight middle.
    std::vector<std::pair<float, float>> ringsPhiOffset;
    for (int i = 0; i <= half; ++i) ringsPhiOffset.push_back({kPi * 0.5f * float(i) / half, cyl});
    for (int i = 0; i <= half; ++i) ringsPhiOffset.push_back({kPi * 0.5f + kPi * 0.5f * float(i) / half, -cyl});
    const int rows = static_cast<int>(ringsPhiOffset.size());
    for (int i = 0; i < rows; ++i) {
        auto [phi, off] = ringsPhiOffset[i];
        for (int j = 0; j <= segs; ++j) {
            float th = 2 * kPi * float(j) / segs;
            Vec3 n(std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th));
            AddVertex(*m, n * r + Vec3(0, off, 0), n, Vec2(float(j) / segs, float(i) / (rows - 1)));
        }
    }
    // The band between the two equator rows is the straight wall. The last test below is for cyl =
    // 0, where those rows can coincide and the band is empty.
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j < segs; ++j) {
            uint32_t a = i * (segs + 1) + j, b = a + 1, c = a + segs + 2, d = a + segs + 1;
            if (i == 0) m->indices.insert(m->indices.end(), {a, c, d});
            else if (i == rows - 2) m->indices.insert(m->indices.end(), {a, b, d});
            else if (ringsPhiOffset[i].second != ringsPhiOffset[i + 1].second || ringsPhiOffset[i].first != ringsPhiOffset[i + 1].first)
                AddQuad(*m, a, b, c, d);
        }
    m = Done(m, "Capsule", flat);
    m->curveRadius = r;
    if (!flat)
        for (int coarse : {6})
            if (coarse < segs) AddLod(*m, Capsule(r, height, coarse, false), 2 * kPi / coarse);
    // The shape: radius 1 with hemispheres 1 above and below the middle, so
    // that no vertex lies at y = 0 and the shader can tell the halves apart.
    if (cyl > 0)
        UseShape(*m, "capsule " + std::to_string(segs) + (flat ? " flat" : ""),
                 [=] { return Capsule(1.0f, 4.0f, segs, flat); }, Vec3(r), cyl / std::max(r, 1e-6f) - 1.0f);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float rb, float rt, float height, int segs) {
    auto m = std::make_shared<Mesh>();
    segs = std::max(3, segs);
    const float hy = height * 0.5f;
    // Tilts the side normals up when the base is wider: rb = 1, rt = 0 and height 2 give 0.5, so
    // the normal is (cos, 0.5, sin) before normalizing. Equal radii give level normals.
    const float slope = (rb - rt) / std::max(1e-4f, height);
    for (int j = 0; j <= segs; ++j) {
        float th = 2 * kPi * float(j) / segs;
        Vec3 d(std::cos(th), 0, std::sin(th));
        Vec3 n = glm::normalize(d + Vec3(0, slope, 0));
        AddVertex(*m, d * rb + Vec3(0, -hy, 0), n, Vec2(float(j) / segs, 1));
        AddVertex(*m, d * rt + Vec3(0, hy, 0), n, Vec2(float(j) / segs, 0));
    }
    // Side vertices come in pairs, the bottom one at 2j and the top one at 2j + 1.
    for (int j = 0; j < segs; ++j) AddQuad(*m, j * 2, j * 2 + 2, j * 2 + 3, j * 2 + 1);
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hy : -hy, rr = cap ? rt : rb;
        // A radius of 0 is a point, so a sharp cone has no top cap.
        if (rr <= 0) continue;
        Vec3 n(0, cap ? 1.f : -1.f, 0);
        // Caps repeat the rim with vertices of their own, since their normals point straight up or
        // down and not sideways. The rim follows the centre directly, so triangle j uses c + 1 + j
        // and c + 2 + j.
        uint32_t c = AddVertex(*m, Vec3(0, y, 0), n, Vec2(0.5f));
        for (int j = 0; j <= segs; ++j) {
            float th = 2 * kPi * float(j) / segs;
            AddVertex(*m, Vec3(std::cos(th) * rr, y, std::sin(th) * rr), n, Vec2(0.5f + 0.5f * std::cos(th), 0.5f + 0.5f * std::sin(th)));
        }
        for (int j = 0; j < segs; ++j) m->indices.insert(m->indices.end(), {c, c + 1 + j, c + 2 + j});
    }
    m = Done(m, "Cone");
    m->curveRadius = std::max(rb, rt);
    for (int coarse : {6})
        if (coarse < segs) AddLod(*m, Cone(rb, rt, height, coarse), 2 * kPi / coarse);
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float r, float height, int segs, bool flat) {
    auto m = Cone(r, r, height, segs);
    m->name = "Cylinder";
    if (flat) {
        // Its facets are the look: no coarser versions.
        m->MakeFlat();
        // The lods came from Cone with smooth sides, and MakeFlat does not touch them.
        m->lods.clear();
    }
    UseShape(*m, "cylinder " + std::to_string(segs) + (flat ? " flat" : ""), [=] { return Cylinder(0.5f, 1.0f, segs, flat); },
             Vec3(2 * r, height, 2 * r));
    return m;
}

std::shared_ptr<Mesh> Mesh::Plane(Vec2 size, int div) {
    auto m = std::make_shared<Mesh>();
    div = std::max(1, div);
    for (int i = 0; i <= div; ++i)
        for (int j = 0; j <= div; ++j) {
            float u = float(j) / div, v = float(i) / div;
            AddVertex(*m, Vec3((u - 0.5f) * size.x, 0, (v - 0.5f) * size.y), Vec3(0, 1, 0), Vec2(u, v));
        }
    for (int i = 0; i < div; ++i)
        for (int j = 0; j < div; ++j) {
            // A row holds div + 1 vertices, so a + div + 1 is the vertex one row further: div = 2
            // gives 9 vertices and 4 quads.
            uint32_t a = i * (div + 1) + j;
            AddQuad(*m, a, a + 1, a + div + 2, a + div + 1);
        }
    return Done(m, "Plane");
}

std::shared_ptr<Mesh> Mesh::Quad(Vec2 size) {
    auto m = std::make_shared<Mesh>();
    const Vec3 n(0, 0, -1);
    // v runs against y, so the upper edge has v = 0. The face looks along -Z.
    AddVertex(*m, Vec3(-size.x / 2, -size.y / 2, 0), n, Vec2(0, 1));
    AddVertex(*m, Vec3(size.x / 2, -size.y / 2, 0), n, Vec2(1, 1));
    AddVertex(*m, Vec3(size.x / 2, size.y / 2, 0), n, Vec2(1, 0));
    AddVertex(*m, Vec3(-size.x / 2, size.y / 2, 0), n, Vec2(0, 0));
    AddQuad(*m, 0, 1, 2, 3);
    return Done(m, "Quad");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vec3 size, float radius, int cornerSegs) {
    auto m = std::make_shared<Mesh>();
    const Vec3 H = size * 0.5f;
    const float r = std::clamp(radius, 0.001f, std::min({H.x, H.y, H.z}));
    const Vec3 I = H - Vec3(r);
    cornerSegs = std::max(1, cornerSegs);
    // Cube-surface coordinates along one axis: the flat part, then the
    // rounded edge sampled at even angles (up to 45°, the other half is the
    // neighbouring face's).
    auto coords = [&](float inner) {
        std::vector<float> c;
        // The tangent turns even angles into distances on the face. With cornerSegs = 2 the
        // offsets beyond the flat part are 0.414r and r, for 22.5° and 45°, and the outermost
        // lands on the cube's edge.
        for (int k = cornerSegs; k >= 1; --k) c.push_back(-(inner + r * std::tan(kPi * 0.25f * k / cornerSegs)));
        c.push_back(-inner);
        c.push_back(inner);
        for (int k = 1; k <= cornerSegs; ++k) c.push_back(inner + r * std::tan(kPi * 0.25f * k / cornerSegs));
        return c;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = -1; s <= 1; s += 2) {
            int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            auto us = coords(I[ua]), vs = coords(I[va]);
            uint32_t base = static_cast<uint32_t>(m->vertices.size());
            for (size_t i = 0; i < vs.size(); ++i)
                for (size_t j = 0; j < us.size(); ++j) {
                    Vec3 p(0);
                    p[axis] = s * (I[axis] + r);
                    p[ua] = us[j];
                    p[va] = vs[i];
                    // c is the nearest point of the inner box, and the vertex lies r away from it
                    // towards p. On the flat part that is straight out; past it the surface
                    // curves. Neighbouring faces meet at 45° with equal positions and normals, so
                    // the shading shows no seam.
                    Vec3 c = glm::clamp(p, -I, I);
                    Vec3 n = SafeNormalize(p - c);
                    AddVertex(*m, c + n * r, n, Vec2(float(j) / (us.size() - 1), float(i) / (vs.size() - 1)));
                }
            const uint32_t w = static_cast<uint32_t>(us.size());
            for (uint32_t i = 0; i + 1 < vs.size(); ++i)
                for (uint32_t j = 0; j + 1 < w; ++j) {
                    uint32_t a = base + i * w + j;
                    AddQuad(*m, a, a + 1, a + w + 1, a + w);
                }
        }
    }
    m = Done(m, "RoundedBox");
    // The rounded edges get fewer steps far away, and at last none.
    m->curveRadius = r;
    // The order matters to ForPixelsPerUnit: a 45° step allows about 13 times the tolerance, the
    // plain box's 90° step only about 3.4 times, so the box comes last.
    if (cornerSegs > 1) AddLod(*m, RoundedBox(size, radius, 1), kPi * 0.25f);
    AddLod(*m, Box(size), kPi * 0.5f);
    return m;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType t) {
    // Indexed by the enum's value, so a new PrimitiveType needs a slot here as well as a case
    // below. Callers share the cached mesh, and changing it changes it for all of them.
    static std::shared_ptr<Mesh> cache[7];
    auto& slot = cache[static_cast<int>(t)];
    if (!slot) {
        switch (t) {
        case PrimitiveType::Box: slot = Box(); break;
        case PrimitiveType::Sphere: slot = Sphere(0.5f, 8); break;
        case PrimitiveType::Capsule: slot = Capsule(0.5f, 2.0f, 12); break;
        case PrimitiveType::Cylinder: slot = Cylinder(0.5f, 2.0f, 12); break;
        case PrimitiveType::Plane: slot = Plane(Vec2(10), 1); break;
        case PrimitiveType::Quad: slot = Quad(); break;
        case PrimitiveType::RoundedBox: slot = RoundedBox(Vec3(1), 0.15f, 2); break;
        }
    }
    return slot;
}

} // namespace engine
