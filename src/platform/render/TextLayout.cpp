/*
 * Turns a marked-up UTF-8 string into positioned glyph quads in stages. ParseRichText yields code
 * points with their colours, LayoutText breaks them into lines held as index ranges into the
 * block's own characters, and BuildGlyphQuads places the visible glyphs in a rectangle.
 * BestFitFontSize repeats LayoutText at trial sizes to pick one. The block carries its font size
 * along, so the quads are spaced with the same advances the lines were measured with, provided the
 * same font is passed.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Font.h"

namespace engine {

namespace {

// Next code point of a UTF-8 string; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    // Needs i < s.size(), and consumes at least one byte, so a caller's loop keeps advancing.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 following
    // bytes.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed and is decoded afresh: E2 41 reads as U+FFFD, then A.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool IsIgnoredTag(const std::string& tag) {
    return tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
           (tag.rfind("size=", 0) == 0 && tag.size() > 5);
}

} // namespace

// Nested colours sit on a stack whose top tints each character. A tag that is unknown, unclosed or
// has an unreadable colour falls through, and its '<' and the rest come out as plain text.
std::vector<RichChar> ParseRichText(const std::string& s, bool rich) {
    std::vector<RichChar> out;
    std::vector<Color> stack;
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            if (close != std::string::npos) {
                std::string tag = s.substr(i + 1, close - i - 1);
                if (tag.rfind("color=", 0) == 0) {
                    std::string value = tag.substr(6);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    if (auto c = ParseColor(value)) {
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/color") {
                    if (!stack.empty()) stack.pop_back();
                    i = close + 1;
                    continue;
                } else if (IsIgnoredTag(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        RichChar rc;
        rc.codepoint = NextCodepoint(s, i);
        if (!stack.empty()) rc.color = stack.back(), rc.tinted = true;
        out.push_back(rc);
    }
    return out;
}

std::string StripRichText(const std::string& s) {
    std::string out;
    for (const RichChar& c : ParseRichText(s, true)) {
        uint32_t cp = c.codepoint;
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) out += char(0xC0 | (cp >> 6)), out += char(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            out += char(0xE0 | (cp >> 12)), out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
        else
            out += char(0xF0 | (cp >> 18)), out += char(0x80 | ((cp >> 12) & 0x3F)),
                out += char(0x80 | ((cp >> 6) & 0x3F)), out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

// Greedy wrapping; a maxWidth of 0 or less breaks at newlines only. A line is the range from begin
// up to but not including end, and the newline or space it broke at belongs to no line.
TextBlock LayoutText(Font& font, std::vector<RichChar> chars, float size, float maxWidth, float spacing) {
    TextBlock b;
    b.chars = std::move(chars);
    b.fontSize = size;
    b.lineHeight = font.lineHeight(size) * spacing;
    const auto& cs = b.chars;
    auto advance = [&](size_t k) {
        float a = font.Advance(cs[k].codepoint, size);
        if (k + 1 < cs.size()) a += font.Kerning(cs[k].codepoint, cs[k + 1].codepoint, size);
        return a;
    };
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = std::string::npos;  // index of the last space on this line
    float widthAtSpace = 0;
    auto push = [&](size_t end, float w) { b.lines.push_back({lineStart, end, w}); };
    for (size_t k = 0; k < cs.size(); ++k) {
        const uint32_t cp = cs[k].codepoint;
        if (cp == '\n') {
            push(k, width);
            lineStart = k + 1, width = 0, lastSpace = std::string::npos;
            continue;
        }
        const float a = advance(k);
        // With 10-wide characters and maxWidth 35, "ab cd" overflows at c (40) and breaks at the
        // space, giving two lines of 20. A space never triggers a break, and k > lineStart lets a
        // character wider than the box still be placed at the start of a line.
        if (maxWidth > 0 && width + a > maxWidth + 0.01f && cp != ' ' && k > lineStart) {
            if (lastSpace != std::string::npos) {
                // Break at the last space; the space itself is dropped.
                push(lastSpace, widthAtSpace);
                lineStart = lastSpace + 1;
                width = 0;
                for (size_t q = lineStart; q < k; ++q) width += advance(q);
            } else {
                // One word wider than the box: break inside it.
                push(k, width);
                lineStart = k, width = 0;
            }
            lastSpace = std::string::npos;
        }
        if (cp == ' ') lastSpace = k, widthAtSpace = width;
        width += a;
    }
    // Runs for empty text too, so a block has at least one line.
    push(cs.size(), width);
    // Trailing spaces do not count towards a line's width.
    for (TextLine& l : b.lines) {
        // Only the width shrinks; the line's range still includes the spaces.
        size_t e = l.end;
        while (e > l.begin && cs[e - 1].codepoint == ' ') l.width -= advance(--e);
        l.width = std::max(0.0f, l.width);
        b.width = std::max(b.width, l.width);
    }
    b.height = b.lines.size() * b.lineHeight;
    return b;
}

// Binary search, which relies on larger sizes fitting no better than smaller ones. From 10..40 it
// tries 25, then 33 if that fits or 17 if not. When no tried size fits, the smaller bound is
// returned.
int BestFitFontSize(Font& font, const std::vector<RichChar>& chars, Vec2 box, int minSize, int maxSize, float spacing) {
    if (maxSize < minSize) std::swap(maxSize, minSize);
    auto fits = [&](int size) {
        TextBlock b = LayoutText(font, chars, float(size), box.x, spacing);
        if (b.height > box.y + 0.5f) return false;
        for (const TextLine& l : b.lines)
            if (l.width > box.x + 0.5f) return false;
        // A word broken across lines does not count as fitting.
        for (size_t i = 1; i < b.lines.size(); ++i) {
            const size_t s = b.lines[i].begin;
            if (s > 0 && b.chars[s - 1].codepoint != ' ' && b.chars[s - 1].codepoint != '\n' && b.chars[s].codepoint != ' ')
                return false;
        }
        return true;
    };
    int lo = minSize, hi = maxSize, best = minSize;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (fits(mid)) best = mid, lo = mid + 1;
        else hi = mid - 1;
    }
    return best;
}

// Appends to out without clearing it. y grows upwards, and the anchor's value has to be row * 3 +
// column.
void BuildGlyphQuads(Font& font, const TextBlock& b, const Rect& r, TextAnchor anchor, std::vector<GlyphQuad>& out) {
    const int a = static_cast<int>(anchor);
    const int col = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float scale = b.fontSize / Font::baseSize;
    // Vertical: the block's top sits at the rectangle's top, middle or bottom.
    float top;
    if (row == 0) top = r.y + r.height;
    else if (row == 1) top = r.y + r.height * 0.5f + b.height * 0.5f;
    else top = r.y + b.height;
    // Centre the visible glyphs (ascent to descent) within each line box.
    const float ascent = font.ascent(b.fontSize), descent = font.descent(b.fontSize);
    // For a line height of 24, ascent 16 and descent -4 the pad is 2, which puts the baseline 18
    // below the line's top.
    const float pad = (b.lineHeight - (ascent - descent)) * 0.5f;
    for (size_t li = 0; li < b.lines.size(); ++li) {
        const TextLine& l = b.lines[li];
        const float baseline = top - li * b.lineHeight - pad - ascent;
        // Alignment uses the trimmed width, so trailing spaces of right-aligned text hang past the
        // right edge.
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - l.width) * 0.5f : r.x + r.width - l.width;
        for (size_t k = l.begin; k < l.end; ++k) {
            const RichChar& c = b.chars[k];
            const GlyphInfo& g = font.Glyph(c.codepoint);
            if (g.visible && c.codepoint != ' ') {
                GlyphQuad q;
                q.min = Vec2(x, baseline) + g.quadMin * scale;
                q.max = Vec2(x, baseline) + g.quadMax * scale;
                q.uv = g.uv;
                q.color = c.color;
                q.tinted = c.tinted;
                out.push_back(q);
            }
            // Invisible glyphs and spaces emit no quad but still move the pen.
            x += font.Advance(c.codepoint, b.fontSize);
            if (k + 1 < l.end) x += font.Kerning(c.codepoint, b.chars[k + 1].codepoint, b.fontSize);
        }
    }
}

} // namespace engine
