#pragma once
// A camera: perspective (or orthographic) view of the layers in its culling
// mask, drawn in depth order. Projections work headless too (the screen size
// is then the virtual one), so the game's screen-space logic runs in tests.
//
// Conventions: world Y up, +Z forward, +X right. Screen points are pixels with
// the origin at the bottom-left; viewport points are 0..1 across the camera's
// rectangle; the z of both is the depth in world units in front of the
// camera. A point behind the camera comes out mirrored through the centre
// (x and y inverted) with a negative z, as the perspective divide gives it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Camera : public Component {
public:
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    // When above 0, the field across the view in degrees: the vertical field
    // then follows the aspect (a tall portrait view keeps a useful width).
    float horizontalFieldOfView = 0.0f;
    // The vertical field in force: fieldOfView, or the one horizontalFieldOfView gives.
    float verticalFieldOfView() const;
    // The view model's own vertical field (the first-person hand keeps its
    // size and place whatever the world's field); 0 uses fieldOfView.
    float viewModelFieldOfView = 0.0f;
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor = Color32(49, 77, 121);
    // Bit i set draws objects of layer i.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Cameras draw in increasing depth; the interface comes after all of them.
    float depth = 0;
    // Normalised viewport rectangle within the screen or target.
    Rect rect{0, 0, 1, 1};
    // Draws into this texture instead of the screen (previews in the interface).
    std::shared_ptr<RenderTexture> targetTexture;
    // Draws the ground shadows of what it sees (low quality turns this off
    // for the main camera).
    bool renderShadows = true;
    // Candidate for Camera::main() (the game's view camera).
    bool isMainCamera = true;
    // Overlay cameras drawn right after this one, into the same target
    // (depth cleared by their own clear flags); they are not drawn on their own.
    std::vector<Ref<Camera>> stack;
    // Whether some enabled camera has this one in its stack.
    bool isStacked() const;

    // The main camera: the first enabled camera marked isMainCamera that
    // draws to the screen; nullptr when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    Rect pixelRect() const;

    // Left-handed camera space (x right, y up, z forward) from world space.
    Mat4 worldToCameraMatrix() const;
    // Camera space to clip space (GL conventions, the Z mirror included).
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    // The projection the view model is drawn with.
    Mat4 viewModelProjectionMatrix() const;

    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 ScreenToViewportPoint(const Vec3& screen) const;
    Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
    Ray ViewportPointToRay(const Vec3& viewport) const;
    Ray ScreenPointToRay(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& screen) const { return ScreenPointToRay(Vec3(screen, 0)); }

    // Whether a world box is at least partly inside the view.
    bool IsVisible(const Bounds& b) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
