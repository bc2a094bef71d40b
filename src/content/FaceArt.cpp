#include "content/FaceArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "content/Art.h"

using namespace engine;

namespace content::faces {

namespace {

// A face is painted in degrees on the skull: x to the viewer's right, y up,
// the same window the patch covers, so what is round here is round on the head.
using Shape = std::function<float(Vec2)>;  // signed distance in degrees, negative inside

struct Layer {
    Shape shape;
    uint32_t rgb;
};

constexpr uint32_t kDarkInk = 0x2A1A1C, kLightInk = 0xF2F2F6;
constexpr uint32_t kWhite = 0xFFFFFF, kPupil = 0x17171C, kMouth = 0x5A1820, kTongue = 0xE8506A, kTear = 0x6EC8FF;
// How far the outline stands out around the eyes and the open mouths.
constexpr float kOutline = 1.7f;
// Lines' half thickness: a little over one texel, so they hold together at play distance.
constexpr float kLine = 2.4f;
// The features as painted are this much smaller than they show on the head.
constexpr float kFeatureScale = 0.87f;

Shape Ellipse(Vec2 c, Vec2 r) {
    return [=](Vec2 p) { return (glm::length((p - c) / r) - 1.0f) * std::min(r.x, r.y); };
}
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}
Shape Stroke(std::vector<Vec2> points, float half = kLine) {
    return [points = std::move(points), half](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < points.size(); ++i) d = std::min(d, SegmentDistance(p, points[i], points[i + 1]));
        return d - half;
    };
}
// A bent line across `halfWidth` either side of (cx, cy) whose middle sags
// `sag` below its ends (a smile; negative sag arches like a frown).
Shape Curve(float cx, float cy, float halfWidth, float sag, float half = kLine) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= 12; ++i) {
        const float t = float(i) / 6.0f - 1.0f;
        pts.emplace_back(cx + t * halfWidth, cy + sag * t * t - sag);
    }
    return Stroke(std::move(pts), half);
}
Shape Both(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape Grown(Shape a, float by) {
    return [=](Vec2 p) { return a(p) - by; };
}
Shape Below(float y) {
    return [=](Vec2 p) { return p.y - y; };
}
Shape Above(float y) {
    return [=](Vec2 p) { return y - p.y; };
}

struct Painter {
    uint32_t ink;
    std::vector<Layer> layers;
    void Add(Shape s, uint32_t rgb) { layers.push_back({std::move(s), rgb}); }
    // An outlined shape: the ink a little wider underneath, the fill on top.
    void Outlined(const Shape& s, uint32_t fill) {
        Add(Grown(s, kOutline), ink);
        Add(s, fill);
    }
    // An open eye looking a little `look` to the side, `r` its white's radii.
    void Eye(Vec2 c, Vec2 r = Vec2(8.5f, 10.0f), float pupil = 4.8f, Vec2 look = Vec2(0)) {
        Outlined(Ellipse(c, r), kWhite);
        Add(Ellipse(c + look + Vec2(0, -1.0f), Vec2(pupil)), kPupil);
        Add(Ellipse(c + look + Vec2(1.6f, 1.2f), Vec2(1.5f)), kWhite);
    }
    void Eyes(Vec2 r = Vec2(8.5f, 10.0f), float pupil = 4.8f, Vec2 look = Vec2(0)) {
        for (float s : {-1.0f, 1.0f}) Eye(Vec2(s * kEyeX, kEyeY), r, pupil, look);
    }
    // An open mouth: its outline, the dark inside, then what shows in it.
    void Mouth(const Shape& m, const std::vector<std::pair<Shape, uint32_t>>& inside = {}) {
        Outlined(m, kMouth);
        for (const auto& [s, rgb] : inside) Add(Both(s, m), rgb);
    }
    static constexpr float kEyeX = 20.0f, kEyeY = 10.0f;
};

std::vector<Layer> Layers(Face f, Ink inkKind) {
    Painter p{inkKind == Ink::Dark ? kDarkInk : kLightInk, {}};
    const float ex = Painter::kEyeX, ey = Painter::kEyeY;
    switch (f) {
    case Face::Smile:
        p.Eyes();
        p.Add(Curve(0, -19, 14, 7), p.ink);
        break;
    case Face::Grin: {
        p.Eyes();
        const Shape m = Both(Ellipse(Vec2(0, -19), Vec2(16, 13)), Below(-17));
        p.Mouth(m, {{Above(-22.5f), kWhite}, {Ellipse(Vec2(0, -33), Vec2(8, 5)), kTongue}});
        break;
    }
    case Face::Angry:
        p.Eyes(Vec2(8.5f, 8.5f), 4.6f, Vec2(0, -1.5f));
        for (float s : {-1.0f, 1.0f})
            p.Add(Stroke({Vec2(s * (ex + 11), ey + 14), Vec2(s * (ex - 9), ey + 6)}, 3.0f), p.ink);
        p.Add(Curve(0, -26, 12, -5), p.ink);
        break;
    case Face::Surprised:
        p.Eyes(Vec2(10, 12), 3.4f);
        for (float s : {-1.0f, 1.0f}) p.Add(Curve(s * ex, ey + 19, 8, -3, 2.0f), p.ink);
        p.Mouth(Ellipse(Vec2(0, -27), Vec2(6.5f, 8.5f)));
        break;
    case Face::Sad:
        p.Eyes(Vec2(8.5f, 9.5f), 4.8f, Vec2(0, -1.5f));
        for (float s : {-1.0f, 1.0f})
            p.Add(Stroke({Vec2(s * (ex + 10), ey + 9), Vec2(s * (ex - 8), ey + 15)}, 2.2f), p.ink);
        p.Add(Curve(0, -27, 11, -6), p.ink);
        p.Add(Ellipse(Vec2(-ex - 6, ey - 14), Vec2(3, 4.5f)), kTear);
        break;
    case Face::Laugh: {
        for (float s : {-1.0f, 1.0f}) p.Add(Curve(s * ex, ey + 1, 8, -5, 2.6f), p.ink);
        const Shape m = Both(Ellipse(Vec2(0, -16), Vec2(17, 16)), Below(-13));
        p.Mouth(m, {{Above(-17.5f), kWhite}, {Ellipse(Vec2(0, -31), Vec2(10, 6.5f)), kTongue}});
        break;
    }
    case Face::Wink:
        p.Eye(Vec2(-ex, ey));
        p.Add(Curve(ex, ey - 1, 8, -4, 2.6f), p.ink);
        p.Outlined(Both(Ellipse(Vec2(5, -27), Vec2(5.5f, 7)), Below(-21)), kTongue);
        p.Add(Curve(0, -19, 14, 6), p.ink);
        break;
    case Face::Smirk:
        p.Eyes(Vec2(8.5f, 9.0f), 4.6f, Vec2(2.8f, 0));
        p.Add(Stroke({Vec2(-ex - 9, ey + 13), Vec2(-ex + 8, ey + 16)}, 2.2f), p.ink);
        p.Add(Stroke({Vec2(ex - 8, ey + 12), Vec2(ex + 9, ey + 12)}, 2.2f), p.ink);
        p.Add(Stroke({Vec2(-12, -25), Vec2(6, -23), Vec2(13, -18)}), p.ink);
        break;
    case Face::KnockedOut:
        // Crosses for eyes and a wobbly mouth: out cold.
        for (float s : {-1.0f, 1.0f}) {
            const Vec2 c(s * ex, ey);
            p.Add(Stroke({c + Vec2(-7, -7), c + Vec2(7, 7)}, 2.8f), p.ink);
            p.Add(Stroke({c + Vec2(-7, 7), c + Vec2(7, -7)}, 2.8f), p.ink);
        }
        {
            std::vector<Vec2> wave;
            for (int i = 0; i <= 16; ++i) {
                const float x = -14.0f + 28.0f * float(i) / 16.0f;
                wave.emplace_back(x, -25.0f + 3.0f * std::sin(x * 0.45f));
            }
            p.Add(Stroke(std::move(wave)), p.ink);
        }
        break;
    }
    return std::move(p.layers);
}

// Paints one cell: each pixel's layers composited over one another (with a
// pixel's width of soft edge), stored as plain colour and coverage. Pixels
// nothing covers keep the ink's colour at zero coverage, so the filtered
// edge of a line does not fade through black or white.
void PaintCell(std::vector<uint8_t>& px, int atlasWidth, int cellX, int cellY, Face f, Ink ink) {
    const std::vector<Layer> layers = Layers(f, ink);
    const uint32_t back = ink == Ink::Dark ? kDarkInk : kLightInk;
    const float degX = 2 * kYawHalf / float(kCell), degY = (kPitchHigh - kPitchLow) / float(kCell);
    const float soft = 0.5f * (degX + degY) * kFeatureScale;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // Painted a little larger than drawn up, so the features hold at play distance.
            const Vec2 p = kFeatureScale * Vec2(-kYawHalf + (float(x) + 0.5f) * degX, kPitchHigh - (float(y) + 0.5f) * degY);
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied
            for (const Layer& l : layers) {
                const float c = std::clamp(0.5f - l.shape(p) / soft, 0.0f, 1.0f);
                if (c <= 0) continue;
                r = float((l.rgb >> 16) & 255) * c + r * (1 - c);
                g = float((l.rgb >> 8) & 255) * c + g * (1 - c);
                b = float(l.rgb & 255) * c + b * (1 - c);
                a = c + a * (1 - c);
            }
            // The outermost ring of texels stays clear: neighbouring cells never bleed in.
            if (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1) a = 0;
            const size_t o = (size_t(cellY * kCell + y) * size_t(atlasWidth) + size_t(cellX * kCell + x)) * 4;
            if (a > 1e-4f) {
                px[o] = uint8_t(std::lround(std::min(255.0f, r / a)));
                px[o + 1] = uint8_t(std::lround(std::min(255.0f, g / a)));
                px[o + 2] = uint8_t(std::lround(std::min(255.0f, b / a)));
            } else {
                px[o] = uint8_t(back >> 16), px[o + 1] = uint8_t(back >> 8), px[o + 2] = uint8_t(back);
            }
            px[o + 3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
}

} // namespace

const char* Name(Face f) {
    static const char* const names[kFaces] = {"Smile", "Grin", "Angry", "Surprised", "Sad",
                                              "Laugh", "Wink", "Smirk", "KnockedOut"};
    return names[int(f)];
}

int CellOf(Face f, Ink ink) { return int(f) + (ink == Ink::Light ? kFaces : 0); }

std::shared_ptr<Texture> PaintAtlas(int threads) {
    auto tex = std::make_shared<Texture>(kAtlasWidth, kAtlasHeight);
    tex->name = "FaceAtlas";
    tex->filter = Texture::Filter::Linear;
    tex->clampToEdge = true;
    auto& px = tex->pixels();
    // The first level's enemies wait on this while the game starts: the cells
    // are painted on several threads at once, each thread its own cells (no
    // cell's texels are written by two).
    auto paint = [&px](size_t first, size_t stride) {
        for (size_t k = first; k < size_t(2 * kFaces); k += stride) {
            const Ink ink = k < size_t(kFaces) ? Ink::Dark : Ink::Light;
            const Face face = Face(k % size_t(kFaces));
            const int cell = CellOf(face, ink);
            PaintCell(px, kAtlasWidth, cell % kColumns, cell / kColumns, face, ink);
        }
    };
    const size_t n = threads > 0 ? size_t(threads) : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 6);
    std::vector<std::future<void>> work;
    for (size_t t = 1; t < n; ++t) work.push_back(std::async(std::launch::async, paint, t, n));
    paint(0, n);
    for (auto& w : work) w.get();
    tex->MarkDirty();
    return tex;
}

const std::shared_ptr<Texture>& Atlas() {
    static const std::shared_ptr<Texture> atlas = PaintAtlas();
    return atlas;
}

std::shared_ptr<Mesh> Patch(Face f, Ink ink) {
    static std::array<std::shared_ptr<Mesh>, kColumns * kRows> cache;
    const int cell = CellOf(f, ink);
    auto& mesh = cache[size_t(cell)];
    if (mesh) return mesh;
    mesh = std::make_shared<Mesh>();
    mesh->name = std::string("Face") + Name(f);
    constexpr int nx = 10, ny = 8;
    const float col = float(cell % kColumns), row = float(cell / kColumns);
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const float u = float(i) / nx, v = float(j) / ny;
            // The viewer's right is the wearer's left (-X): the picture is not mirrored on the head.
            const float yaw = glm::radians(kYawHalf * (1 - 2 * u));
            const float pitch = glm::radians(kPitchHigh + (kPitchLow - kPitchHigh) * v);
            const Vec3 n(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
            mesh->vertices.push_back({n, n, Vec2((col + u) / kColumns, (row + v) / kRows)});
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const uint32_t a = uint32_t(j * (nx + 1) + i), b = a + 1, c = a + nx + 1, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) mesh->indices.push_back(k);
        }
    mesh->OrientToNormals();
    mesh->Finish();
    // Every patch is the same geometry on its own cell: drawn as the first
    // cell's patch moved across the atlas, all faces in one batch.
    if (cell != 0) {
        mesh->uvSource = Patch(Face(0), Ink::Dark);
        mesh->uvShift = Vec2(col / kColumns, row / kRows);
    }
    return mesh;
}

const std::shared_ptr<Material>& FaceMaterial() {
    static const std::shared_ptr<Material> mat = [] {
        auto m = Material::Create(ShaderKind::Transparent, Colors::white, "Face");
        m->mainTexture = Atlas();
        return m;
    }();
    return mat;
}

} // namespace content::faces
