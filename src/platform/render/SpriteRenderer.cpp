/*
 * Keeps sprite renderers and text meshes listed in a Registry per type while they are enabled, and
 * works out a sprite quad's world size.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Registry.h"

namespace engine {

SpriteRenderer::~SpriteRenderer() { Registry<SpriteRenderer>::Remove(this); }
void SpriteRenderer::OnEnable() { Registry<SpriteRenderer>::Add(this); }
void SpriteRenderer::OnDisable() { Registry<SpriteRenderer>::Remove(this); }

Vec2 SpriteRenderer::worldSize() const {
    if (size != Vec2(0)) return size;
    if (!sprite) return Vec2(1);
    // At 100 pixels per unit a 200x50 sprite measures 2x0.5; the floor of 1 rules out division by
    // zero.
    return sprite->size() / std::max(1.0f, sprite->pixelsPerUnit);
}

TextMesh::~TextMesh() { Registry<TextMesh>::Remove(this); }
void TextMesh::OnEnable() { Registry<TextMesh>::Add(this); }
void TextMesh::OnDisable() { Registry<TextMesh>::Remove(this); }

} // namespace engine
