#pragma once
// A TrueType font (DejaVu Sans Bold by default) with a signed-distance-field
// glyph atlas: one atlas baked at a base size draws crisp text at any size,
// and outlines come from the same field. Metrics work without a GPU, so text
// layout (wrapping, best fit) is the same headless and windowed; the atlas
// pixels are baked on first use by the renderer. A window can start the bake
// early (StartBaking) on worker threads, while it opens: the distance fields
// are worked out in parallel and packed in the same order as a bake on the
// spot, so the atlas comes out the same either way.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace engine {

struct GlyphInfo {
    float advance = 0;  // pen advance at the base size, pixels
    // Quad of the glyph's distance field relative to the pen on the baseline
    // (y up), at the base size, and its place in the atlas (v = 0 at top).
    Vec2 quadMin{0}, quadMax{0};
    Vec4 uv{0};
    bool visible = false;
};

class Font {
public:
    Font();
    ~Font();
    // The game's font; loaded from the system's DejaVu Sans Bold.
    static Font& Default();
    static constexpr const char* defaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    bool Load(const std::string& path, std::string* error = nullptr);
    bool loaded() const;

    // Size the atlas is baked at, and the distance field's scale: the field
    // value (0..1) changes by this much per base-size pixel.
    static constexpr float baseSize = 48.0f;
    static constexpr float sdfOnEdge = 180.0f / 255.0f;
    static constexpr float sdfPerPixel = 24.0f / 255.0f;
    // The glyph atlas: rows this wide, as tall as the glyphs need (a power
    // of two) and never taller than the most.
    static constexpr int kAtlasWidth = 1024;
    static constexpr int kAtlasMaxHeight = 1024;

    // Metrics in pixels at a font size.
    float ascent(float size) const { return ascentBase * size / baseSize; }
    float descent(float size) const { return descentBase * size / baseSize; }  // negative
    float lineHeight(float size) const { return lineBase * size / baseSize; }
    float Advance(uint32_t codepoint, float size) const;
    float Kerning(uint32_t a, uint32_t b, float size) const;
    bool HasGlyph(uint32_t codepoint) const;

    // Glyph for drawing; bakes the atlas first if needed.
    const GlyphInfo& Glyph(uint32_t codepoint);
    const std::shared_ptr<Texture>& atlas();
    // The atlas if it has been baked already (nullptr otherwise).
    const std::shared_ptr<Texture>& bakedAtlas() const { return atlasTexture; }
    // Begins working out the glyphs' distance fields in the background; the
    // first use of the atlas then only packs them. Does nothing when the atlas
    // is baked or already on its way, or the font did not load.
    void StartBaking();

    // One glyph's distance field, as worked out before packing.
    struct BakedGlyph;

private:
    void BakeAtlas();
    // Waits for a bake begun by StartBaking (or works the fields out now).
    std::vector<BakedGlyph> TakeFields();
    std::future<std::vector<BakedGlyph>> pendingFields;
    uint32_t Resolve(uint32_t cp) const;
    struct Impl;
    std::unique_ptr<Impl> impl;
    float ascentBase = 0, descentBase = 0, lineBase = 0;
    std::unordered_map<uint32_t, GlyphInfo> glyphs;
    std::shared_ptr<Texture> atlasTexture;
};

} // namespace engine
