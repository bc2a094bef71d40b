#pragma once
// The sky's two lookup images, made on the CPU once so that the sky's pixels
// only read them: the colour from the nadir to the zenith (with the bright
// band along the horizon), and the cloud layer's noise over the part of the
// high cloud plane that can be seen. A software GL pays for every sine and
// power per pixel; two texture reads are a small part of that.
#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine::sky {

// The sky's colour seen along a direction whose height (the unit vector's y)
// is y: the top colour overhead, the horizon colour at the horizon, the bottom
// colour straight down, and a bright band along the horizon line.
Vec3 GradientColour(float y, const Vec3& top, const Vec3& horizon, const Vec3& bottom);

// The cloud layer: smooth value noise of three octaves, in 0..1, at a point
// of the cloud plane (uv: the direction's xz over its height, see CloudPlane).
float CloudNoise(Vec2 uv);
// Where a direction (any length, pointing above the horizon) meets the cloud plane.
Vec2 CloudPlane(const Vec3& dir);
// How much of the sky is cloud along a direction of height y at that cloud
// noise: none below a threshold, thinning towards the horizon haze.
float CloudCover(float noise, float y);

// The gradient image: kGradientSize texels in a row, the first at y = -1,
// the last at y = +1 (texel centres), RGB the colour.
constexpr int kGradientSize = 1024;
std::shared_ptr<Texture> MakeGradient(const Vec3& top, const Vec3& horizon, const Vec3& bottom);
// The texel coordinate (0..1) of height y in the gradient image.
float GradientCoordinate(float y);

// The cloud image: kCloudSize squared, R8. It holds the noise remapped so
// that the cover's threshold spans the full byte range (see CloudRamp),
// over cloud-plane points -kCloudExtent..kCloudExtent in u and v (texel centres).
constexpr int kCloudSize = 512;
constexpr float kCloudExtent = 6.0f;  // a direction level with the horizon meets the plane this far out
std::shared_ptr<Texture> MakeClouds();
// The cloud noise's ramp through the cover threshold, 0..1: what the cloud image stores.
float CloudRamp(float noise);

} // namespace engine::sky
