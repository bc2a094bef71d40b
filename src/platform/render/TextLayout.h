#pragma once
// Text layout shared by interface labels and 3D text: rich-text colour tags,
// word wrapping inside a width, best-fit sizing, alignment in a rectangle and
// the glyph quads to draw.
//
// Rich text: <color=red>…</color>, <color=#RRGGBB>…, <color=#RRGGBBAA>…,
// nested; <b>, <i> and <size=n> tags are accepted and ignored (one weight,
// one size per label). A tag that does not parse stays as literal text.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Color.h"

namespace engine {

class Font;

struct RichChar {
    uint32_t codepoint = 0;
    Color color = Colors::white;
    bool tinted = false;  // colour comes from a tag (else the label's colour)
};

// Decodes UTF-8 and, when richText, the colour tags.
std::vector<RichChar> ParseRichText(const std::string& utf8, bool richText = true);
// The visible text without tags.
std::string StripRichText(const std::string& utf8);

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextLine {
    size_t begin = 0, end = 0;  // character range in the chars list
    float width = 0;
};

struct TextBlock {
    std::vector<RichChar> chars;
    std::vector<TextLine> lines;
    float fontSize = 0;
    float lineHeight = 0;
    float width = 0;   // widest line
    float height = 0;  // lines × line height
};

// Breaks text into lines no wider than maxWidth (<= 0: only at newlines).
TextBlock LayoutText(Font& font, std::vector<RichChar> chars, float fontSize, float maxWidth, float lineSpacing = 1.0f);
// Largest integer size in [minSize, maxSize] whose wrapped layout fits the
// box; minSize when none does.
int BestFitFontSize(Font& font, const std::vector<RichChar>& chars, Vec2 box, int minSize, int maxSize,
                    float lineSpacing = 1.0f);

struct GlyphQuad {
    Vec2 min{0}, max{0};  // in the rectangle's space, y up
    Vec4 uv{0};           // u0, v0 (top), u1, v1
    Color color{1};
    bool tinted = false;
};
// Quads of a laid-out block aligned in rect. Bakes the font's atlas.
void BuildGlyphQuads(Font& font, const TextBlock& block, const Rect& rect, TextAnchor anchor,
                     std::vector<GlyphQuad>& out);

} // namespace engine
