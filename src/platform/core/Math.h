#pragma once
// Vector maths for the whole game, on GLM. Conventions fixed once: Y up, +Z
// forward, +X right; Euler angles in degrees, applied Z first, then X, then Y,
// and reported in 0..360. Rotations use the ordinary matrix formulas, so a
// positive yaw turns +Z towards +X and a positive pitch looks down.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Vectors {
inline constexpr Vec3 zero{0, 0, 0};
inline constexpr Vec3 one{1, 1, 1};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 left{-1, 0, 0};
} // namespace Vectors

inline Quat IdentityQuat() { return Quat(1, 0, 0, 0); }

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees, each in 0..360, of a rotation.
Vec3 QuatToEuler(const Quat& q);
// Rotation whose +Z looks along forward with +Y as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vectors::up);
// Rotation of angle degrees about an axis.
Quat AngleAxis(float degrees, const Vec3& axis);
// Angle in degrees between two rotations.
float QuatAngle(const Quat& a, const Quat& b);
// Rotation that turns direction from into direction to.
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Wraps an angle in degrees to 0..360.
float Repeat360(float degrees);
// Wraps an angle in degrees to -180..180.
float DeltaAngle(float current, float target);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float InverseLerp(float a, float b, float v);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Angle in degrees between two directions (0..180).
float VectorAngle(const Vec3& a, const Vec3& b);
// Signed angle in degrees from a to b about axis.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
// Normalised vector, or zero when v is (nearly) zero.
Vec3 SafeNormalize(const Vec3& v);
bool IsFinite(const Vec3& v);
bool IsFinite(const Quat& q);

// A half-line: origin and unit direction. Shared by camera picking and
// physics ray casts.
struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box by centre and half size (extents), in world units.
struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
    void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
    void Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max())); }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 d = glm::abs(o.center - center);
        const Vec3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

constexpr float Deg2Rad = 0.017453292519943295f;
constexpr float Rad2Deg = 57.29577951308232f;

} // namespace engine
