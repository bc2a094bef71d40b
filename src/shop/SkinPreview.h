#pragma once
// A 3D preview of one hand skin for the interface: the skin's model turning
// slowly in a little studio far below the level, filmed by a camera of its
// own into a render texture that an Image shows over the screens. One
// preview serves each screen; changing the skin rebuilds the model.
#include <memory>

#include "combat/HandView.h"
#include "platform/core/Object.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Image;
class RenderTexture;
class Transform;
}

class SkinPreview {
public:
    // Layer of the studio's objects; only the preview camera draws it.
    static constexpr int kLayer = 20;

    // The studio at a depth of its own (each screen its own spot), shown in image.
    SkinPreview(engine::Image* image, float studioX);
    ~SkinPreview();
    SkinPreview(const SkinPreview&) = delete;
    SkinPreview& operator=(const SkinPreview&) = delete;

    void Show(HandView view);
    // Stops filming and removes the model.
    void Hide();
    HandView Shown() const { return shown; }
    bool Active() const { return active; }
    // Plays a gesture on the model ("RockNRoll", "GoodJob", "Comeon").
    void Gesture(const char* trigger);
    // Turns the model a little; called every frame by the owning screen.
    void Tick(float dt);
    engine::GameObject* Model() const { return model.Get(); }

private:
    engine::Ref<engine::GameObject> studio;
    engine::Ref<engine::Transform> turntable;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Camera> camera;
    std::shared_ptr<engine::RenderTexture> target;
    HandView shown = HandView::Default;
    bool active = false;
    float angle = 0;
};
