// The sky's lookup images: each texel is the sky's own sum at its place, the
// images reach every direction the sky can be seen along, and reading them
// between texels (as the GL's filtering does) stays close to the sums.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/SkyTextures.h"

namespace engine::test {

namespace {

const Vec3 kTop(0.23f, 0.25f, 0.55f), kHorizon(1.0f, 0.67f, 0.47f), kBottom(1.0f, 0.78f, 0.63f);

// The gradient image read at texel coordinate s with linear filtering and clamping.
Vec3 Filtered(const Texture& t, float s) {
    const float x = std::clamp(s * float(t.width()) - 0.5f, 0.0f, float(t.width() - 1));
    const int i = std::min(int(x), t.width() - 2);
    const float f = x - float(i);
    auto texel = [&](int k) {
        const uint8_t* p = &t.pixels()[size_t(k) * 4];
        return Vec3(p[0], p[1], p[2]) / 255.0f;
    };
    return glm::mix(texel(i), texel(i + 1), f);
}

} // namespace

TEST(SkyTextures, CloudTexelsHoldTheCloudNoiseAtTheirCentres) {
    const auto clouds = sky::MakeClouds();
    ASSERT_EQ(clouds->width(), sky::kCloudSize);
    ASSERT_EQ(clouds->height(), sky::kCloudSize);
    ASSERT_EQ(clouds->format(), Texture::Format::R8);
    const float step = 2.0f * sky::kCloudExtent / float(sky::kCloudSize);
    int off = 0, ramped = 0, full = 0;
    for (int j = 0; j < sky::kCloudSize; ++j)
        for (int i = 0; i < sky::kCloudSize; ++i) {
            const Vec2 uv(-sky::kCloudExtent + (float(i) + 0.5f) * step, -sky::kCloudExtent + (float(j) + 0.5f) * step);
            const float want = sky::CloudRamp(sky::CloudNoise(uv)) * 255.0f;
            const int got = clouds->pixels()[size_t(j) * sky::kCloudSize + size_t(i)];
            if (std::fabs(float(got) - want) > 1.0f) ++off;
            if (got > 0 && got < 255) ++ramped;
            if (got == 255) ++full;
        }
    EXPECT_EQ(off, 0);
    // Some of the sky is clear, some clouded, some in between.
    const int all = sky::kCloudSize * sky::kCloudSize;
    EXPECT_GT(ramped, all / 20);
    EXPECT_GT(full, all / 100);
    EXPECT_LT(ramped + full, all * 9 / 10);
}

TEST(SkyTextures, EveryDirectionAboveTheHorizonMeetsTheCloudPlaneInsideTheImage) {
    float reach = 0;
    for (float y : {0.0f, 0.001f, 0.03f, 0.2f, 0.7f, 1.0f})
        for (int a = 0; a < 36; ++a) {
            const float ang = float(a) * 10.0f * 3.14159265f / 180.0f, r = std::sqrt(1.0f - y * y);
            for (float len : {1.0f, 37.5f}) {
                const Vec2 uv = sky::CloudPlane(Vec3(r * std::cos(ang), y, r * std::sin(ang)) * len);
                reach = std::max({reach, std::fabs(uv.x), std::fabs(uv.y)});
            }
        }
    EXPECT_LE(reach, sky::kCloudExtent);
    EXPECT_GT(reach, sky::kCloudExtent * 0.95f) << "the image is not much bigger than what is seen";
    // Below the horizon the plane is never met: no cloud there, whatever the noise.
    EXPECT_EQ(sky::CloudCover(1.0f, -0.2f), 0.0f);
    EXPECT_EQ(sky::CloudCover(0.4f, 0.8f), 0.0f);
    EXPECT_FLOAT_EQ(sky::CloudCover(0.8f, 0.5f), 1.0f);
}

TEST(SkyTextures, GradientReadAtAnyHeightIsTheSkysColourThere) {
    const auto g = sky::MakeGradient(kTop, kHorizon, kBottom);
    ASSERT_EQ(g->width(), sky::kGradientSize);
    EXPECT_FLOAT_EQ(sky::GradientCoordinate(-1.0f), 0.5f / sky::kGradientSize);
    EXPECT_FLOAT_EQ(sky::GradientCoordinate(1.0f), (sky::kGradientSize - 0.5f) / sky::kGradientSize);
    // The ends are the sky's three colours (the band all but gone there).
    EXPECT_NEAR(glm::length(sky::GradientColour(1.0f, kTop, kHorizon, kBottom) - kTop), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(sky::GradientColour(-1.0f, kTop, kHorizon, kBottom) - kBottom), 0.0f, 1e-3f);
    // Heights around the horizon, where the colour changes fastest, and between texels.
    for (float y : {-1.0f, -0.61f, -0.1f, -0.013f, -0.0007f, 0.0f, 0.0004f, 0.0021f, 0.011f, 0.04f, 0.33f, 0.9f, 1.0f}) {
        // The screen holds no more than full brightness.
        const Vec3 want = glm::clamp(sky::GradientColour(y, kTop, kHorizon, kBottom), Vec3(0), Vec3(1));
        const Vec3 got = Filtered(*g, sky::GradientCoordinate(y));
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 2.5f / 255) << "y " << y << " channel " << c;
    }
    // Another sky's colours make another image.
    const auto other = sky::MakeGradient(kHorizon, kTop, kBottom);
    EXPECT_NE(other->pixels(), g->pixels());
}

} // namespace engine::test
