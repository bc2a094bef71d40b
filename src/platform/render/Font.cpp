#include "platform/render/Font.h"

#include <fstream>
#include <sstream>

#include <stb_truetype.h>

#include "platform/app/Log.h"

namespace engine {

struct Font::Impl {
    std::string data;
    stbtt_fontinfo info{};
    float scale = 1;  // font units to base-size pixels
    bool ok = false;
};

Font::Font() : impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

Font& Font::Default() {
    static Font font;
    static const bool loadedOnce = [] {
        std::string err;
        if (!font.Load(defaultPath, &err)) FLICK_LOG("Font: " << err);
        return true;
    }();
    (void)loadedOnce;
    return font;
}

bool Font::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open font " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    impl->data = ss.str();
    const auto* bytes = reinterpret_cast<const unsigned char*>(impl->data.data());
    if (impl->data.size() < 12 || stbtt_GetFontOffsetForIndex(bytes, 0) < 0 ||
        !stbtt_InitFont(&impl->info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0))) {
        if (error) *error = "not a usable TrueType font: " + path;
        impl->ok = false;
        return false;
    }
    impl->ok = true;
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, baseSize);
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
    ascentBase = asc * impl->scale;
    descentBase = desc * impl->scale;
    lineBase = (asc - desc + gap) * impl->scale;
    glyphs.clear();
    atlasTexture.reset();
    return true;
}

bool Font::loaded() const { return impl->ok; }

bool Font::HasGlyph(uint32_t cp) const { return impl->ok && stbtt_FindGlyphIndex(&impl->info, int(cp)) != 0; }

uint32_t Font::Resolve(uint32_t cp) const {
    if (cp == '\t') return ' ';
    return HasGlyph(cp) ? cp : uint32_t('?');
}

float Font::Advance(uint32_t cp, float size) const {
    if (!impl->ok) return size * 0.55f;  // no font file: a plausible monospace guess
    int adv, lsb;
    stbtt_GetCodepointHMetrics(&impl->info, int(Resolve(cp)), &adv, &lsb);
    return adv * impl->scale * size / baseSize;
}

float Font::Kerning(uint32_t a, uint32_t b, float size) const {
    if (!impl->ok) return 0;
    return stbtt_GetCodepointKernAdvance(&impl->info, int(Resolve(a)), int(Resolve(b))) * impl->scale * size / baseSize;
}

const std::shared_ptr<Texture>& Font::atlas() {
    if (!atlasTexture) BakeAtlas();
    return atlasTexture;
}

const GlyphInfo& Font::Glyph(uint32_t cp) {
    if (!atlasTexture) BakeAtlas();
    static const GlyphInfo none;
    auto it = glyphs.find(Resolve(cp));
    return it == glyphs.end() ? none : it->second;
}

void Font::BakeAtlas() {
    const int W = 1024, H = 1024;
    atlasTexture = std::make_shared<Texture>(W, H, Texture::Format::R8);
    atlasTexture->name = "FontAtlas";
    if (!impl->ok) return;
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x2026u, 0x20ACu, 0x2022u, 0x2191u, 0x2193u, 0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x00D7u})
        set.push_back(c);
    const int pad = 6;
    const unsigned char onEdge = static_cast<unsigned char>(sdfOnEdge * 255.0f + 0.5f);
    const float perPixel = sdfPerPixel * 255.0f;
    int x = 1, y = 1, rowH = 0;
    auto& px = atlasTexture->pixels();
    for (uint32_t cp : set) {
        if (!HasGlyph(cp) && cp != '?') continue;
        GlyphInfo g;
        int adv, lsb;
        stbtt_GetCodepointHMetrics(&impl->info, int(cp), &adv, &lsb);
        g.advance = adv * impl->scale;
        int w = 0, h = 0, xo = 0, yo = 0;
        unsigned char* sdf = stbtt_GetCodepointSDF(&impl->info, impl->scale, int(cp), pad, onEdge, perPixel, &w, &h, &xo, &yo);
        if (sdf && w > 0 && h > 0) {
            if (x + w + 1 > W) x = 1, y += rowH + 1, rowH = 0;
            if (y + h + 1 > H) {
                stbtt_FreeSDF(sdf, nullptr);
                break;
            }
            for (int r = 0; r < h; ++r)
                std::copy(sdf + r * w, sdf + r * w + w, px.begin() + (size_t(y + r) * W + x));
            g.quadMin = Vec2(float(xo), float(-(yo + h)));
            g.quadMax = Vec2(float(xo + w), float(-yo));
            g.uv = Vec4(float(x) / W, float(y) / H, float(x + w) / W, float(y + h) / H);
            g.visible = true;
            x += w + 1;
            rowH = std::max(rowH, h);
        }
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        glyphs[cp] = g;
    }
    atlasTexture->MarkDirty();
}

} // namespace engine
