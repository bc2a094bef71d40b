// The glyph atlas: baked ahead on worker threads or on the spot, it is the
// same atlas, glyph for glyph and pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/render/Font.h"

using engine::Font;
using engine::GlyphInfo;

namespace {

bool HaveFont() { return std::filesystem::exists(Font::defaultPath); }

// Every codepoint the atlas is asked for in play, and some it does not hold.
std::vector<uint32_t> Codepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 0; c < 300; ++c) cps.push_back(c);
    for (uint32_t c : {0x2026u, 0x20ACu, 0x2022u, 0x2191u, 0x2193u, 0x2190u, 0x2192u, 0x2605u, 0x2713u, 0x4E00u})
        cps.push_back(c);
    return cps;
}

void ExpectSameAtlas(Font& baked, Font& reference, const char* how) {
    ASSERT_TRUE(baked.atlas() && reference.atlas());
    EXPECT_TRUE(baked.atlas()->pixels() == reference.atlas()->pixels()) << how << ": the atlas pixels differ";
    for (uint32_t cp : Codepoints()) {
        const GlyphInfo& a = baked.Glyph(cp);
        const GlyphInfo& b = reference.Glyph(cp);
        EXPECT_EQ(a.visible, b.visible) << how << ", codepoint " << cp;
        EXPECT_EQ(a.advance, b.advance) << how << ", codepoint " << cp;
        EXPECT_EQ(a.uv, b.uv) << how << ", codepoint " << cp;
        EXPECT_EQ(a.quadMin, b.quadMin) << how << ", codepoint " << cp;
        EXPECT_EQ(a.quadMax, b.quadMax) << how << ", codepoint " << cp;
    }
}

TEST(FontAtlas, BakedAheadOnWorkersIsTheAtlasBakedOnTheSpot) {
    if (!HaveFont()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
    Font reference;
    ASSERT_TRUE(reference.Load(Font::defaultPath));
    ASSERT_FALSE(reference.bakedAtlas());
    int visible = 0;
    for (uint32_t cp : Codepoints()) visible += reference.Glyph(cp).visible;
    EXPECT_GT(visible, 180) << "the atlas holds the interface's glyphs";

    Font ahead;
    ASSERT_TRUE(ahead.Load(Font::defaultPath));
    ahead.StartBaking();
    EXPECT_FALSE(ahead.bakedAtlas()) << "only the fields are worked out ahead; packing waits for first use";
    ExpectSameAtlas(ahead, reference, "baked ahead");
    ahead.StartBaking();  // baked already: nothing more to do
    ExpectSameAtlas(ahead, reference, "asked again after the bake");
}

// A font loaded again while its fields are being worked out waits for them,
// then bakes from the font it now holds; one going away mid-bake does too.
TEST(FontAtlas, LoadingAgainOrDestroyingDuringTheBakeIsSafe) {
    if (!HaveFont()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
    Font reference;
    ASSERT_TRUE(reference.Load(Font::defaultPath));
    Font reloaded;
    ASSERT_TRUE(reloaded.Load(Font::defaultPath));
    reloaded.StartBaking();
    ASSERT_TRUE(reloaded.Load(Font::defaultPath));
    ExpectSameAtlas(reloaded, reference, "loaded again mid-bake");
    {
        Font gone;
        ASSERT_TRUE(gone.Load(Font::defaultPath));
        gone.StartBaking();
    }
}

TEST(FontAtlas, AFontThatDidNotLoadBakesABlankAtlas) {
    Font missing;
    EXPECT_FALSE(missing.Load("/nonexistent/font.ttf"));
    missing.StartBaking();
    ASSERT_TRUE(missing.atlas());
    EXPECT_FALSE(missing.Glyph('A').visible);
    for (uint8_t p : missing.atlas()->pixels()) ASSERT_EQ(p, 0);
}

// The atlas is only as tall as its glyphs need, rounded up to a power of two:
// every glyph lies inside it, the lowest one would not fit in half of it, and
// the rows below the glyphs are blank.
TEST(FontAtlas, IsAsTallAsItsGlyphsNeed) {
    if (!HaveFont()) GTEST_SKIP() << "no DejaVu Sans Bold on this machine";
    Font font;
    ASSERT_TRUE(font.Load(Font::defaultPath));
    const auto& atlas = font.atlas();
    ASSERT_TRUE(atlas);
    const int w = atlas->width(), h = atlas->height();
    EXPECT_EQ(w, Font::kAtlasWidth);
    EXPECT_LE(h, Font::kAtlasMaxHeight);
    EXPECT_EQ(h & (h - 1), 0) << h << " is not a power of two";
    int lowest = 0, visible = 0;
    for (uint32_t cp : Codepoints()) {
        const GlyphInfo& g = font.Glyph(cp);
        if (!g.visible) continue;
        ++visible;
        const int bottom = int(std::lround(g.uv.w * float(h)));
        EXPECT_LE(bottom, h) << "codepoint " << cp;
        EXPECT_EQ(float(std::lround(g.uv.y * float(h))), g.uv.y * float(h)) << "codepoint " << cp << " off the texel grid";
        lowest = std::max(lowest, bottom);
    }
    EXPECT_GT(visible, 180);
    EXPECT_GT(lowest, h / 2) << "half the height would hold every glyph";
    const auto& px = atlas->pixels();
    for (size_t i = size_t(lowest) * size_t(w); i < px.size(); ++i) ASSERT_EQ(px[i], 0) << "below the glyphs, at " << i;
}

} // namespace
