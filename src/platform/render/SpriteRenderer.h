#pragma once
// World-space pictures and text:
//   SpriteRenderer  a textured quad in the world (optionally always facing the camera)
//   TextMesh        a line or block of text in the world (labels such as the
//                   elevator's level number)
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    ~SpriteRenderer() override;
    std::shared_ptr<Sprite> sprite;
    Color color = Colors::white;
    bool flipX = false, flipY = false;
    // Turns to face the camera (keeps the object's scale).
    bool billboard = false;
    bool additive = false;
    // World size of the quad; zero uses the sprite's pixels / pixelsPerUnit.
    Vec2 size{0};
    Vec2 worldSize() const;
    void OnEnable() override;
    void OnDisable() override;
};

class TextMesh : public Component {
public:
    ~TextMesh() override;
    std::string text;
    Color color = Colors::white;
    // World height of one line of text at scale 1.
    float characterSize = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool richText = true;
    bool billboard = false;
    // Outline width in world units (0 = none) and colour.
    float outlineWidth = 0.0f;
    Color outlineColor = Colors::black;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
