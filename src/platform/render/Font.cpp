#include "platform/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <stb_truetype.h>

#include "platform/app/Log.h"
#include "platform/app/StartupTrace.h"

namespace engine {

struct Font::Impl {
    std::string data;
    stbtt_fontinfo info{};
    float scale = 1;  // font units to base-size pixels
    bool ok = false;
};

Font::Font() : impl(std::make_unique<Impl>()) {}
Font::~Font() {
    if (pendingFields.valid()) pendingFields.wait();  // it reads impl
}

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
    // A bake under way reads the font being replaced: let it finish first.
    if (pendingFields.valid()) pendingFields.wait();
    pendingFields = {};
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

// The glyphs every atlas holds: printable ASCII, Latin-1 and the few symbols
// the interface uses (ellipsis, euro, bullet, arrows, star, tick, times).
static std::vector<uint32_t> AtlasCodepoints() {
    std::vector<uint32_t> set;
    for (uint32_t c = 32; c < 127; ++c) set.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) set.push_back(c);
    for (uint32_t c : {0x2026u, 0x20ACu, 0x2022u, 0x2191u, 0x2193u, 0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x00D7u})
        set.push_back(c);
    return set;
}

struct Font::BakedGlyph {
    uint32_t cp = 0;
    int advance = 0;  // font units
    int w = 0, h = 0, xo = 0, yo = 0;
    std::vector<unsigned char> field;  // w * h, empty for a glyph with no outline
};

namespace {

constexpr int kFieldPad = 6;

// The distance fields of codepoints [begin, end) of the set: reads the font
// only, so several of these run at once on one font.
std::vector<Font::BakedGlyph> WorkOutFields(const stbtt_fontinfo& info, float scale, const std::vector<uint32_t>& set,
                                            size_t begin, size_t end) {
    const unsigned char onEdge = static_cast<unsigned char>(Font::sdfOnEdge * 255.0f + 0.5f);
    const float perPixel = Font::sdfPerPixel * 255.0f;
    std::vector<Font::BakedGlyph> out;
    for (size_t i = begin; i < end; ++i) {
        const uint32_t cp = set[i];
        if (stbtt_FindGlyphIndex(&info, int(cp)) == 0 && cp != '?') continue;
        Font::BakedGlyph g;
        g.cp = cp;
        int lsb;
        stbtt_GetCodepointHMetrics(&info, int(cp), &g.advance, &lsb);
        unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, int(cp), kFieldPad, onEdge, perPixel, &g.w, &g.h, &g.xo, &g.yo);
        if (sdf && g.w > 0 && g.h > 0) g.field.assign(sdf, sdf + size_t(g.w) * g.h);
        if (sdf) stbtt_FreeSDF(sdf, nullptr);
        out.push_back(std::move(g));
    }
    return out;
}

// All the set's fields, split over a few threads and joined in the set's order.
std::vector<Font::BakedGlyph> WorkOutAllFields(const stbtt_fontinfo& info, float scale) {
    const std::vector<uint32_t> set = AtlasCodepoints();
    const size_t parts = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    const size_t per = (set.size() + parts - 1) / parts;
    std::vector<std::future<std::vector<Font::BakedGlyph>>> work;
    for (size_t p = 1; p < parts; ++p)
        work.push_back(std::async(std::launch::async, WorkOutFields, std::cref(info), scale, std::cref(set),
                                  std::min(set.size(), p * per), std::min(set.size(), (p + 1) * per)));
    std::vector<Font::BakedGlyph> all = WorkOutFields(info, scale, set, 0, std::min(set.size(), per));
    for (auto& w : work) {
        std::vector<Font::BakedGlyph> part = w.get();
        std::move(part.begin(), part.end(), std::back_inserter(all));
    }
    return all;
}

} // namespace

void Font::StartBaking() {
    if (atlasTexture || pendingFields.valid() || !impl->ok) return;
    pendingFields = std::async(std::launch::async, WorkOutAllFields, std::cref(impl->info), impl->scale);
}

std::vector<Font::BakedGlyph> Font::TakeFields() {
    if (pendingFields.valid()) return pendingFields.get();
    return WorkOutAllFields(impl->info, impl->scale);
}

void Font::BakeAtlas() {
    // The glyphs are packed in rows across a fixed width; the atlas is only
    // as tall as the rows they fill, rounded up to a power of two (so a
    // glyph's texture coordinates are exact), not a square held mostly empty
    // both here and in the GL driver.
    std::vector<BakedGlyph> fields;
    if (impl->ok) fields = TakeFields();
    struct Place {
        int x = 0, y = 0;
        bool packed = false;
    };
    std::vector<Place> places(fields.size());
    int x = 1, y = 1, rowH = 0, usedH = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const BakedGlyph& f = fields[i];
        if (f.field.empty()) continue;
        if (x + f.w + 1 > kAtlasWidth) x = 1, y += rowH + 1, rowH = 0;
        if (y + f.h + 1 > kAtlasMaxHeight) {
            fields.resize(i);  // no room left: the rest stay out, as on a full atlas
            break;
        }
        places[i] = {x, y, true};
        x += f.w + 1;
        rowH = std::max(rowH, f.h);
        usedH = std::max(usedH, y + f.h + 1);
    }
    int H = 1;
    while (H < usedH) H *= 2;
    const int W = kAtlasWidth;
    atlasTexture = std::make_shared<Texture>(W, H, Texture::Format::R8);
    atlasTexture->name = "FontAtlas";
    if (!impl->ok) return;
    auto& px = atlasTexture->pixels();
    for (size_t i = 0; i < fields.size(); ++i) {
        const BakedGlyph& f = fields[i];
        GlyphInfo g;
        g.advance = f.advance * impl->scale;
        if (places[i].packed) {
            const int gx = places[i].x, gy = places[i].y;
            for (int r = 0; r < f.h; ++r)
                std::copy(f.field.begin() + size_t(r) * f.w, f.field.begin() + size_t(r) * f.w + f.w,
                          px.begin() + (size_t(gy + r) * W + gx));
            g.quadMin = Vec2(float(f.xo), float(-(f.yo + f.h)));
            g.quadMax = Vec2(float(f.xo + f.w), float(-f.yo));
            g.uv = Vec4(float(gx) / W, float(gy) / H, float(gx + f.w) / W, float(gy + f.h) / H);
            g.visible = true;
        }
        glyphs[f.cp] = g;
    }
    atlasTexture->MarkDirty();
    StartupTrace::Mark("font glyphs baked");
}

} // namespace engine
