/*
 * Builds, converts and blends rotations, wraps angles, and eases numbers and vectors, as free
 * functions that keep no state of their own. Angles are degrees at the interface and become
 * radians only around the trigonometric and GLM calls. LookRotation and FromToRotation first pass
 * their directions through SafeNormalize, which turns a near-zero vector into exact zero, so that
 * they end in identity instead of NaN.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
    return glm::angleAxis(degrees * Deg2Rad, SafeNormalize(axis));
}

Quat EulerToQuat(const Vec3& d) {
    // Applied Z first, then X, then Y: q = Ry * Rx * Rz.
    return glm::angleAxis(d.y * Deg2Rad, Vectors::up) * glm::angleAxis(d.x * Deg2Rad, Vectors::right) *
           glm::angleAxis(d.z * Deg2Rad, Vectors::forward);
}

float Repeat360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle such as -1e-6 plus 360 rounds to exactly 360 in float; this makes it
    // 0, so the result stays below 360.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vec3 QuatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Rotation matrix of Ry*Rx*Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // For R = Ry Rx Rz: R[1][2] (row 2? ) — use explicit element names.
    const float r12 = m[2][1];  // row 1, column 2
    float sx = -r12;
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Beyond about 89.2 degrees of pitch cos x is almost zero, and yaw and roll, read from entries
    // scaled by it, would be rounding noise.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);  // r02, r22
        z = std::atan2(m[0][1], m[1][1]);  // r10, r11
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);  // -r20, r00
        // At pitch 90, yaw 50 and roll 20 come back as yaw 30 and roll 0, the same rotation.
        z = 0;
    }
    return {Repeat360(x * Rad2Deg), Repeat360(y * Rad2Deg), Repeat360(z * Rad2Deg)};
}

Vec3 SafeNormalize(const Vec3& v) {
    float len = glm::length(v);
    return len > 1e-6f ? v / len : Vec3(0);
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = SafeNormalize(forwardIn);
    if (glm::length(f) < 0.5f) return IdentityQuat();
    Vec3 u = SafeNormalize(upIn);
    Vec3 r = glm::cross(u, f);
    if (glm::length(r) < 1e-5f) {
        // Looking straight along up: choose any perpendicular right vector.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vectors::up : Vectors::forward, f);
    }
    r = glm::normalize(r);
    u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: local X, Y, Z in world space
    return glm::normalize(glm::quat_cast(m));
}

float QuatAngle(const Quat& a, const Quat& b) {
    // q and -q are one rotation, hence the absolute value; the dot is the cosine of half the
    // angle.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * Rad2Deg;
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = SafeNormalize(from), b = SafeNormalize(to);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return IdentityQuat();
    // Opposite directions have a vanishing cross product, so any axis perpendicular to a serves
    // for the half turn.
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(Vectors::right, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(Vectors::up, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 c = glm::cross(a, b);
    // (1 + cos, sin * axis) normalises to the half-angle quaternion: at 90 degrees, w and the axis
    // part both have length 0.707. A zero input gives d = 0 and c = 0, hence identity.
    return glm::normalize(Quat(1 + d, c.x, c.y, c.z));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = QuatAngle(from, to);
    if (angle <= 1e-4f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float DeltaAngle(float current, float target) {
    // From 350 to 10, -340 wraps to 20; from 10 to 350, 340 becomes -20.
    float d = Repeat360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float c, float t, float maxDelta) {
    if (std::fabs(t - c) <= maxDelta) return t;
    return c + (t > c ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& c, const Vec3& t, float maxDelta) {
    Vec3 d = t - c;
    float len = glm::length(d);
    if (len <= maxDelta || len < 1e-9f) return t;
    return c + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): smoothTime 0.2 and dt 0.02 give omega 10, x 0.2 and e about 0.819.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that would pass target lands on it with zero velocity, so the value does not swing
    // back.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float VectorAngle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    float d = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
    return std::acos(d) * Rad2Deg;
}

float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float angle = VectorAngle(a, b);
    // Forward to right about up has its cross product along up, so +90; swapped, -90.
    float s = glm::dot(axis, glm::cross(a, b));
    return s < 0 ? -angle : angle;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& n) {
    // Dividing by the squared length means n need not be a unit vector.
    float nn = glm::dot(n, n);
    if (nn < 1e-12f) return v;
    return v - n * (glm::dot(v, n) / nn);
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace engine
