/*
 * Turns a camera's transform and settings into matrices, and converts points between world,
 * viewport and screen space. Enabled cameras join a shared registry, which the searches for the
 * main camera and for stacked ones walk. The pixel rectangle gives the aspect and the aspect
 * shapes the projection, which places world points and culls boxes; the way back to the world
 * rebuilds the point from the same field and aspect. No matrix is cached, so a changed setting
 * counts from the next call.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_access.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/Registry.h"
#include "platform/render/Screen.h"

namespace engine {

Camera::~Camera() { Registry<Camera>::Remove(this); }
void Camera::OnEnable() { Registry<Camera>::Add(this); }
void Camera::OnDisable() { Registry<Camera>::Remove(this); }

const std::vector<Camera*>& Camera::allCameras() { return Registry<Camera>::All(); }

// With several candidates, registry order decides; a camera drawing to a texture is passed over
// even when marked.
Camera* Camera::main() {
    for (Camera* c : Registry<Camera>::All())
        if (c->isMainCamera && !c->targetTexture && c->isActiveAndEnabled()) return c;
    return nullptr;
}

// Looks only at the stacks of other active cameras, so a disabled base camera does not count and
// neither does a camera listing itself.
bool Camera::isStacked() const {
    for (Camera* c : Registry<Camera>::All())
        if (c != this && c->isActiveAndEnabled())
            for (const Ref<Camera>& s : c->stack)
                if (s.Get() == this) return true;
    return false;
}

Rect Camera::pixelRect() const {
    const float W = float(targetTexture ? targetTexture->width() : Screen::width());
    float H = float(targetTexture ? targetTexture->height() : Screen::height());
    // On the screen, the reserved bottom strip (the banner) is not drawn over.
    const float y0 = targetTexture ? 0.0f : Screen::reservedBottom() * H;
    // Must follow y0, which is a share of the full height. With a height of 2000 and 0.1 reserved,
    // y0 is 200 and H becomes 1800, so a rect.y of 0.5 starts at 200 + 900 = 1100.
    H -= y0;
    return Rect(rect.x * W, y0 + rect.y * H, rect.width * W, rect.height * H);
}

// The floor of one pixel here and in pixelHeight keeps aspect() from dividing by zero.
int Camera::pixelWidth() const { return std::max(1, int(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, int(std::lround(pixelRect().height))); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The conjugate inverts a rotation only for a unit quaternion, hence the normalize. The
    // transform's scale is left out, so depths stay in world units.
    const Quat q = glm::normalize(t.rotation());
    return glm::mat4_cast(glm::conjugate(q)) * glm::translate(Mat4(1), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    // GL looks down -Z; camera space looks down +Z: mirror Z, then project.
    const Mat4 mirror = glm::scale(Mat4(1), Vec3(1, 1, -1));
    Mat4 p;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        p = glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        p = glm::perspective(verticalFieldOfView() * Deg2Rad, aspect(), nearClipPlane, farClipPlane);
    }
    return p * mirror;
}

float Camera::verticalFieldOfView() const {
    if (horizontalFieldOfView <= 0) return fieldOfView;
    const float halfWidth = std::tan(std::clamp(horizontalFieldOfView, 1.0f, 170.0f) * 0.5f * Deg2Rad);
    // Dividing the half width's tangent by the aspect gives the half height's: 90 degrees across
    // at aspect 0.5 is 1 / 0.5 = 2, about 126.9 degrees vertically.
    return std::clamp(2.0f * std::atan(halfWidth / aspect()) * Rad2Deg, 1.0f, 170.0f);
}

Mat4 Camera::viewModelProjectionMatrix() const {
    if (orthographic || viewModelFieldOfView <= 0) return projectionMatrix();
    const Mat4 mirror = glm::scale(Mat4(1), Vec3(1, 1, -1));
    return glm::perspective(viewModelFieldOfView * Deg2Rad, aspect(), nearClipPlane, farClipPlane) * mirror;
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 camSpace = worldToCameraMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * camSpace;
    float w = clip.w;
    // In perspective w is the depth, zero in the camera's own plane; the nudge keeps its sign, so
    // points just behind still come out mirrored.
    if (std::fabs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    const Vec2 ndc = Vec2(clip) / w;
    // z carries the camera-space depth, not the clip depth, because ViewportToWorldPoint needs it
    // to undo this conversion.
    return Vec3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, camSpace.z);
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
    const Rect r = pixelRect();
    return Vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
    const Rect r = pixelRect();
    return Vec3((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
    // Point at depth v.z along the ray through the viewport point.
    const Vec2 ndc(v.x * 2 - 1, v.y * 2 - 1);
    Vec3 camPoint;
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect();
        camPoint = Vec3(ndc.x * w, ndc.y * h, v.z);
    } else {
        // The same field as the projection: a fixed width narrows or widens the height.
        const float ty = std::tan(verticalFieldOfView() * Deg2Rad * 0.5f);
        // The view's half height grows with depth: at 60 degrees and depth 10, the top edge is at
        // 0.577 * 10 = 5.77. At depth 0 every viewport point falls on the camera's position.
        camPoint = Vec3(ndc.x * ty * aspect() * v.z, ndc.y * ty * v.z, v.z);
    }
    return Vec3(glm::inverse(worldToCameraMatrix()) * Vec4(camPoint, 1));
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// Ignores v.z. Two points one unit of depth apart give the direction, which also suits an
// orthographic view, where the rays are parallel.
Ray Camera::ViewportPointToRay(const Vec3& v) const {
    const Vec3 nearP = ViewportToWorldPoint(Vec3(v.x, v.y, nearClipPlane));
    const Vec3 farP = ViewportToWorldPoint(Vec3(v.x, v.y, nearClipPlane + 1.0f));
    return Ray{nearP, SafeNormalize(farP - nearP)};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

bool Camera::IsVisible(const Bounds& b) const {
    // Conservative test of the box's bounding sphere against the six planes.
    const Mat4 m = viewProjectionMatrix();
    const float radius = glm::length(b.extents);
    const Vec4 rows[4] = {glm::row(m, 0), glm::row(m, 1), glm::row(m, 2), glm::row(m, 3)};
    // Clip space keeps -w <= x, y, z <= w; each inequality, written with the matrix rows, is a
    // world-space plane whose positive side is inside.
    const Vec4 planes[6] = {rows[3] + rows[0], rows[3] - rows[0], rows[3] + rows[1],
                            rows[3] - rows[1], rows[3] + rows[2], rows[3] - rows[2]};
    for (const Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        if (len < 1e-8f) continue;
        // The planes are not unit length, so dividing by len gives a true distance. With radius 2,
        // a centre 1.5 outside is kept and one 2.5 outside is rejected.
        if ((glm::dot(Vec3(p), b.center) + p.w) / len < -radius) return false;
    }
    return true;
}

} // namespace engine
