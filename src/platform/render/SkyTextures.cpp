/*
 * Computes the sky's colour and cloud amount along a direction, and bakes both into textures.
 * MakeGradient samples GradientColour at even steps of height, and GradientCoordinate turns a
 * height back into the matching texture coordinate. MakeClouds evaluates the same noise as
 * CloudNoise, with tables in place of repeated hashing, and stores it after CloudRamp. The rest of
 * CloudCover, its smoothing and its fade with height, is not in the image.
 */
#include "platform/render/SkyTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::sky {

namespace {

float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Fract(float x) { return x - std::floor(x); }

// Depends on the lattice point alone, so neighbouring cells agree on the corners they share and
// the noise has no seams.
float Hash(float x, float y) { return Fract(std::sin(x * 127.1f + y * 311.7f) * 43758.5453f); }

float Noise(float x, float y) {
    const float ix = std::floor(x), iy = std::floor(y);
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3.0f - 2.0f * fx);
    fy = fy * fy * (3.0f - 2.0f * fy);
    const float a = Hash(ix, iy), b = Hash(ix + 1, iy), c = Hash(ix, iy + 1), d = Hash(ix + 1, iy + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Vec3 GradientColour(float y, const Vec3& top, const Vec3& horizon, const Vec3& bottom) {
    // The clamp keeps what pow and sqrt receive within 0..1; both exponents are below one, so the
    // colour leaves the horizon tone quickly.
    y = std::clamp(y, -1.0f, 1.0f);
    Vec3 c = y > 0 ? Mix(horizon, top, std::pow(y, 0.55f)) : Mix(horizon, bottom, std::sqrt(-y));
    // The band mixes in at half strength at y = 0 and has faded to about 0.009 at a height of 0.1.
    return Mix(c, horizon * 1.04f + Vec3(0.03f), std::exp(-std::abs(y) * 40.0f) * 0.5f);
}

// 1.75 is the sum of the octave weights, which keeps the result in 0..1. MakeClouds repeats these
// scales, offsets and weights, so a change here has to be made there too.
float CloudNoise(Vec2 uv) {
    return (Noise(uv.x, uv.y) + 0.5f * Noise(uv.x * 2.13f + 7.1f, uv.y * 2.13f + 7.1f) +
            0.25f * Noise(uv.x * 4.37f + 3.3f, uv.y * 4.37f + 3.3f)) /
           1.75f;
}

Vec2 CloudPlane(const Vec3& dir) {
    const float len = std::max(1e-6f, glm::length(dir));
    // The length cancels out, so dir need not be normalised. A level unit direction gives 0.9 /
    // 0.15 = 6, which is kCloudExtent.
    return Vec2(dir.x, dir.z) * (0.9f / (std::max(dir.y, 0.0f) + 0.15f * len));
}

float CloudRamp(float noise) { return std::clamp((noise - 0.5f) / 0.24f, 0.0f, 1.0f); }

float CloudCover(float noise, float y) {
    const float t = CloudRamp(noise);
    return t * t * (3.0f - 2.0f * t) * Smooth(0.03f, 0.25f, y);
}

float GradientCoordinate(float y) {
    // Aims at texel centres: y = -1 gives 0.5 / 1024 and y = 1 gives 1023.5 / 1024.
    return ((std::clamp(y, -1.0f, 1.0f) + 1.0f) * 0.5f * float(kGradientSize - 1) + 0.5f) / float(kGradientSize);
}

std::shared_ptr<Texture> MakeGradient(const Vec3& top, const Vec3& horizon, const Vec3& bottom) {
    auto t = std::make_shared<Texture>(kGradientSize, 1);
    auto& px = t->pixels();
    for (int i = 0; i < kGradientSize; ++i) {
        const Vec3 c = GradientColour(-1.0f + 2.0f * float(i) / float(kGradientSize - 1), top, horizon, bottom);
        uint8_t* p = &px[size_t(i) * 4];
        p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = 255;
    }
    t->name = "SkyGradient";
    return t;
}

std::shared_ptr<Texture> MakeClouds() {
    auto t = std::make_shared<Texture>(kCloudSize, kCloudSize, Texture::Format::R8);
    auto& px = t->pixels();
    const float step = 2.0f * kCloudExtent / float(kCloudSize);
    // Each octave's lattice hashes once, in a table over the lattice points
    // the image reaches, instead of four sines per octave per texel.
    struct Octave {
        float scale, offset, weight;
        int lo = 0, n = 0;
        std::vector<float> hash;
    };
    Octave octaves[3] = {{1.0f, 0.0f, 1.0f}, {2.13f, 7.1f, 0.5f}, {4.37f, 3.3f, 0.25f}};
    for (Octave& o : octaves) {
        // With a scale of 2.13 and an offset of 7.1, lo is -7 and n is 29: points -7..21, which
        // leaves room for the cell + 1 corner at the far edge.
        o.lo = int(std::floor(-kCloudExtent * o.scale + o.offset)) - 1;
        o.n = int(std::floor(kCloudExtent * o.scale + o.offset)) + 3 - o.lo;
        o.hash.resize(size_t(o.n) * size_t(o.n));
        for (int y = 0; y < o.n; ++y)
            for (int x = 0; x < o.n; ++x) o.hash[size_t(y) * size_t(o.n) + size_t(x)] = Hash(float(x + o.lo), float(y + o.lo));
    }
    // The lattice cell and the smoothed place in it of each column and each
    // row, per octave: the same for a whole row or column of texels.
    struct Axis {
        std::vector<int> cell;
        std::vector<float> weight;
    };
    auto along = [&](const Octave& o) {
        Axis a;
        for (int i = 0; i < kCloudSize; ++i) {
            const float x = (-kCloudExtent + (float(i) + 0.5f) * step) * o.scale + o.offset, x0 = std::floor(x);
            const float f = x - x0;
            a.cell.push_back(int(x0) - o.lo);
            a.weight.push_back(f * f * (3.0f - 2.0f * f));
        }
        return a;
    };
    Axis axes[3];
    for (int k = 0; k < 3; ++k) axes[k] = along(octaves[k]);
    for (int j = 0; j < kCloudSize; ++j)
        for (int i = 0; i < kCloudSize; ++i) {
            float sum = 0;
            for (int k = 0; k < 3; ++k) {
                const Octave& o = octaves[k];
                const float* row = &o.hash[size_t(axes[k].cell[size_t(j)]) * size_t(o.n) + size_t(axes[k].cell[size_t(i)])];
                const float fx = axes[k].weight[size_t(i)], fy = axes[k].weight[size_t(j)];
                const float a = row[0], b = row[1], c = row[o.n], d = row[o.n + 1];
                sum += o.weight * ((a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy);
            }
            // Ramping before rounding spends the 256 byte levels on noise 0.5..0.74 rather than on
            // 0..1.
            px[size_t(j) * kCloudSize + size_t(i)] = Byte(CloudRamp(sum / 1.75f));
        }
    t->name = "SkyClouds";
    return t;
}

} // namespace engine::sky
