/*
 * Builds the triangles and vertex parameters for images and text, and answers hit tests for
 * graphics. Each Populate sets the mesh's texture, takes its colour from FinalColor and appends
 * geometry through UIMesh. Images choose a simple, sliced or filled shape, and all of these take
 * texture coordinates from UVAt, so sprite and orientation rules live in one place. Text goes
 * through Layout, which caches the laid-out block until an input changes, then draws the same
 * glyph quads once per layer.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Font.h"

namespace engine {

// ------------------------------------------------------------------ UIMesh

void UIMesh::AddQuad(Vec2 mn, Vec2 mx, Vec4 uv, Color c, Vec4 params) {
    // New indices count from the vertices already present, so quads can be appended to a filled
    // mesh. uv holds left, top, right, bottom: the lower corners take uv.w and the upper ones
    // uv.y.
    const uint32_t b = static_cast<uint32_t>(vertices.size());
    vertices.push_back({Vec3(mn.x, mn.y, 0), Vec2(uv.x, uv.w), c, params});
    vertices.push_back({Vec3(mx.x, mn.y, 0), Vec2(uv.z, uv.w), c, params});
    vertices.push_back({Vec3(mx.x, mx.y, 0), Vec2(uv.z, uv.y), c, params});
    vertices.push_back({Vec3(mn.x, mx.y, 0), Vec2(uv.x, uv.y), c, params});
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void UIMesh::AddFan(const std::vector<Vec2>& pts, const std::vector<Vec2>& uvs, Color c) {
    // The first point is shared by all triangles, so four points give (0,1,2) and (0,2,3). uvs
    // needs an entry for every point.
    if (pts.size() < 3) return;
    const uint32_t b = static_cast<uint32_t>(vertices.size());
    for (size_t i = 0; i < pts.size(); ++i) vertices.push_back({Vec3(pts[i], 0), uvs[i], c, Vec4(0)});
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) indices.insert(indices.end(), {b, b + i, b + i + 1});
}

float UIMesh::Area() const {
    float a = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec2 p0(vertices[indices[i]].position), p1(vertices[indices[i + 1]].position),
            p2(vertices[indices[i + 2]].position);
        // Half the absolute cross product, so winding does not matter and overlapping triangles
        // are counted more than once.
        a += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) * 0.5f;
    }
    return a;
}

// ------------------------------------------------------------------ Graphic

void Graphic::Awake() { EnsureRectTransform(gameObject()); }

RectTransform& Graphic::rectTransform() { return EnsureRectTransform(gameObject()); }

// Tests the whole rectangle; transparent pixels and the unfilled part of an image catch the
// pointer too.
bool Graphic::HitTest(Vec2 local) { return rectTransform().rect().Contains(local); }

Color Graphic::FinalColor() const {
    Color c = graphicColor * transitionTint;
    if (material) c *= material->color;
    return c;
}

// ------------------------------------------------------------------ Image

Vec2 Image::UVAt(Vec2 f) const {
    // f runs from 0 to 1 with y upwards. A texture takes precedence over a sprite, and y is
    // flipped unless its rows are stored bottom up.
    if (textureRef) return Vec2(f.x, textureRef->bottomUp ? f.y : 1.0f - f.y);
    if (spriteRef) return spriteRef->UV(f);
    return Vec2(f.x, 1.0f - f.y);
}

Rect Image::AspectRect(Rect r) const {
    Vec2 native(0);
    if (textureRef) native = Vec2(float(textureRef->width()), float(textureRef->height()));
    else if (spriteRef) native = spriteRef->size();
    if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = native.x / native.y;
    const Vec2 piv = const_cast<Image*>(this)->rectTransform().pivot();
    // Shrinks the side that is too long and shares the spare room by the pivot: a 200x100 picture
    // in a 300x100 rectangle becomes 200 wide and, with pivot 0.5, moves right by 50.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        r.x += (r.width - w) * piv.x;
        r.width = w;
    } else {
        const float h = r.width / aspect;
        r.y += (r.height - h) * piv.y;
        r.height = h;
    }
    return r;
}

void Image::SetNativeSize() {
    Vec2 native(100);
    if (textureRef) native = Vec2(float(textureRef->width()), float(textureRef->height()));
    else if (spriteRef) native = spriteRef->size();
    RectTransform& rt = rectTransform();
    // Joining both anchors at one point removes any stretch, so sizeDelta becomes the actual size.
    rt.setAnchors(rt.anchorMin(), rt.anchorMin());
    rt.setSizeDelta(native);
}

void Image::Populate(UIMesh& out, float) {
    out.texture = textureRef ? textureRef.get() : spriteRef ? spriteRef->texture().get() : Texture::White().get();
    const Rect r = rectTransform().rect();
    const Color c = FinalColor();
    const Vec4 params(0, grayScale() ? 1.0f : 0.0f, 0, 0);
    // Remembers where this image's vertices start, so the parameters set at the end leave earlier
    // contents of the mesh alone.
    const size_t first = out.vertices.size();
    switch (type) {
    case Type::Simple: PopulateSimple(out, preserveAspect ? AspectRect(r) : r, c); break;
    case Type::Sliced:
        // A sprite without borders has nothing to slice and is stretched as one quad.
        // preserveAspect has no effect on either sliced path.
        if (spriteRef && spriteRef->HasBorder()) PopulateSliced(out, r, c);
        else PopulateSimple(out, r, c);
        break;
    case Type::Filled: PopulateFilled(out, preserveAspect ? AspectRect(r) : r, c); break;
    }
    for (size_t i = first; i < out.vertices.size(); ++i) out.vertices[i].params = params;
}

void Image::PopulateSimple(UIMesh& out, Rect r, Color c) {
    const Vec2 tl = UVAt(Vec2(0, 1)), br = UVAt(Vec2(1, 0));
    out.AddQuad(r.min(), r.max(), Vec4(tl.x, tl.y, br.x, br.y), c);
}

void Image::PopulateSliced(UIMesh& out, Rect r, Color c) {
    const Vec2 ss = spriteRef->size();
    const Vec4 border = spriteRef->border;  // left, bottom, right, top (sprite pixels)
    // A larger multiplier gives thinner borders: 2 halves them. The floor prevents division by
    // zero.
    const float k = 1.0f / std::max(0.01f, pixelsPerUnitMultiplier);
    float l = border.x * k, b = border.y * k, rr = border.z * k, t = border.w * k;
    // Borders larger than the rectangle shrink together.
    if (l + rr > r.width && l + rr > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, leaving no middle
        // column.
        const float s = r.width / (l + rr);
        l *= s, rr *= s;
    }
    if (b + t > r.height && b + t > 0) {
        const float s = r.height / (b + t);
        b *= s, t *= s;
    }
    const float xs[4] = {r.x, r.x + l, r.x + r.width - rr, r.x + r.width};
    const float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
    // Texture cuts use the unscaled border, so a shrunken border still shows its whole part of the
    // sprite. Borders of 20 on a 100 pixel sprite cut at 0.2 and 0.8.
    const float fx[4] = {0, border.x / ss.x, 1 - border.z / ss.x, 1};
    const float fy[4] = {0, border.y / ss.y, 1 - border.w / ss.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells with practically no width or height, such as the middle after the
            // borders have shrunk.
            if (xs[i + 1] - xs[i] <= 0.001f || ys[j + 1] - ys[j] <= 0.001f) continue;
            const Vec2 tl = UVAt(Vec2(fx[i], fy[j + 1])), brc = UVAt(Vec2(fx[i + 1], fy[j]));
            out.AddQuad(Vec2(xs[i], ys[j]), Vec2(xs[i + 1], ys[j + 1]), Vec4(tl.x, tl.y, brc.x, brc.y), c);
        }
}

void Image::PopulateFilled(UIMesh& out, Rect r, Color c) {
    if (fill <= 0) return;
    // Cuts the rectangle and the texture by the same fractions, so a partial fill reveals the
    // picture instead of squeezing it.
    auto quadFraction = [&](Vec2 f0, Vec2 f1) {
        const Vec2 mn = r.min() + r.size() * f0, mx = r.min() + r.size() * f1;
        const Vec2 tl = UVAt(Vec2(f0.x, f1.y)), br = UVAt(Vec2(f1.x, f0.y));
        out.AddQuad(mn, mx, Vec4(tl.x, tl.y, br.x, br.y), c);
    };
    if (fillMethod == FillMethod::Horizontal) {
        // A fill of 0.25 from the right covers x from 0.75 to 1.
        if (fillOrigin == OriginRight) quadFraction(Vec2(1 - fill, 0), Vec2(1, 1));
        else quadFraction(Vec2(0, 0), Vec2(fill, 1));
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        if (fillOrigin == OriginTop) quadFraction(Vec2(0, 1 - fill), Vec2(1, 1));
        else quadFraction(Vec2(0, 0), Vec2(1, fill));
        return;
    }
    if (fill >= 1) {
        quadFraction(Vec2(0), Vec2(1));
        return;
    }
    // Radial: a fan from the centre sweeping from the origin's direction.
    constexpr float kPi = 3.14159265358979f;
    const float startDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float a0 = startDeg[std::clamp(fillOrigin, 0, 3)] * Deg2Rad;
    // Angles grow anticlockwise, so a clockwise fill has a negative sweep. It cannot be zero here,
    // which the division by it below relies on.
    const float sweep = fill * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
    // Point on the unit square's edge (normalised -1..1) in direction a.
    auto edge = [](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component pushes the direction out to the square: 60° gives (0.5,
        // 0.87), which becomes (0.58, 1).
        return d / std::max(std::fabs(d.x), std::fabs(d.y));
    };
    std::vector<Vec2> norm{Vec2(0), edge(a0)};
    // Square corners (at 45° + n·90°) passed on the way, in sweep order.
    std::vector<float> corners;
    // The range spans -675° to 765°, enough for any start angle plus or minus a full turn.
    for (int n = -8; n <= 8; ++n) {
        const float ca = kPi * 0.25f + n * kPi * 0.5f;
        // Dividing by the signed sweep serves both directions. From the top (90°) clockwise with
        // fill 0.25, the corner at 45° gives (45 - 90) / -90 = 0.5.
        const float rel = (ca - a0) / sweep;  // 0..1 along the sweep
        // Corners at either end are dropped, since the end points are added separately; a fill of
        // 0.125 ends exactly on one.
        if (rel > 1e-5f && rel < 1 - 1e-5f) corners.push_back(rel);
    }
    // A clockwise sweep finds its corners in reverse, and the fan needs them in sweep order.
    std::sort(corners.begin(), corners.end());
    for (float rel : corners) norm.push_back(edge(a0 + sweep * rel));
    norm.push_back(edge(a0 + sweep));
    std::vector<Vec2> pts, uvs;
    for (const Vec2& n : norm) {
        const Vec2 f = n * 0.5f + Vec2(0.5f);
        pts.push_back(r.min() + r.size() * f);
        uvs.push_back(UVAt(f));
    }
    out.AddFan(pts, uvs, c);
}

// ------------------------------------------------------------------ Text

const TextBlock& Text::Layout() {
    const Vec2 sz = rectTransform().size();
    // Everything that shapes the block must be compared here and stored below, or a change to it
    // would leave the old layout in use. Alignment is absent because Populate applies it
    // afterwards.
    if (cachedText == content && cachedSize == sz && cachedFont == fontSize && cachedFit == resizeTextForBestFit &&
        cachedMin == resizeTextMinSize && cachedMax == resizeTextMaxSize && cachedWrap == wrap &&
        cachedRich == supportRichText && cachedSpacing == lineSpacing)
        return block;
    Font& font = Font::Default();
    auto chars = ParseRichText(content, supportRichText);
    int size = fontSize;
    // Best fit replaces fontSize with a size chosen from the minimum and maximum. It needs the
    // parsed characters, so it runs before they are moved into LayoutText.
    if (resizeTextForBestFit) size = BestFitFontSize(font, chars, sz, resizeTextMinSize, resizeTextMaxSize, lineSpacing);
    block = LayoutText(font, std::move(chars), float(size), wrap ? sz.x : 0.0f, lineSpacing);
    cachedText = content;
    cachedSize = sz;
    cachedFont = fontSize;
    cachedFit = resizeTextForBestFit;
    cachedMin = resizeTextMinSize;
    cachedMax = resizeTextMaxSize;
    cachedWrap = wrap;
    cachedRich = supportRichText;
    cachedSpacing = lineSpacing;
    return block;
}

int Text::resolvedFontSize() { return int(std::lround(Layout().fontSize)); }

float Text::preferredWidth() {
    // Measures at fontSize with no wrap width and no best fit, so the result does not depend on
    // the current rectangle. It bypasses the cache and lays the text out on each call.
    return LayoutText(Font::Default(), ParseRichText(content, supportRichText), float(fontSize), 0, lineSpacing).width;
}

float Text::preferredHeight() {
    return LayoutText(Font::Default(), ParseRichText(content, supportRichText), float(fontSize), 0, lineSpacing).height;
}

void Text::Populate(UIMesh& out, float pixelScale) {
    Font& font = Font::Default();
    const TextBlock& b = Layout();
    out.texture = font.atlas().get();
    if (b.chars.empty()) return;
    std::vector<GlyphQuad> quads;
    BuildGlyphQuads(font, b, rectTransform().rect(), alignment, quads);
    const float screenPx = std::max(1.0f, b.fontSize * pixelScale);
    // The soft edge narrows as glyphs grow on screen: twice the pixels halves it, within the
    // clamp.
    const float smooth = std::clamp(0.7f * Font::sdfPerPixel * Font::baseSize / screenPx, 0.01f, 0.3f);
    const float gray = grayScale() ? 1.0f : 0.0f;
    const Color base = FinalColor();
    // Converts outlineWidth from the text's own units to pixels of the font's base size, so the
    // outline keeps its width at any font size.
    const float basePerUnit = Font::baseSize / std::max(1.0f, b.fontSize);
    auto emit = [&](Vec2 offset, float edge, const Color* fixed, float alphaMul) {
        for (const GlyphQuad& q : quads) {
            // Characters with their own rich text colour keep it and take only the text's alpha.
            // Shadow and outline use their fixed colour, multiplied by that alpha so they fade
            // with the text.
            Color c = fixed ? *fixed : (q.tinted ? Color(Vec3(q.color), q.color.a * base.a) : base);
            if (fixed) c.a *= alphaMul;
            out.AddQuad(q.min + offset, q.max + offset, q.uv, c, Vec4(1, gray, edge, smooth));
        }
    };
    if (shadow) {
        // With an outline on, the shadow uses the same widened edge, so it matches the outlined
        // shape.
        const float edge = outline ? std::max(0.08f, Font::sdfOnEdge - outlineWidth * basePerUnit * Font::sdfPerPixel)
                                   : Font::sdfOnEdge;
        emit(shadowOffset, edge, &shadowColor, base.a);
    }
    if (outline && outlineWidth > 0) {
        // Lowering the distance threshold makes the glyph fatter, which forms the outline behind
        // the face. The floor limits how far it can spread.
        const float edge = std::max(0.08f, Font::sdfOnEdge - outlineWidth * basePerUnit * Font::sdfPerPixel);
        emit(Vec2(0), edge, &outlineColor, base.a);
    }
    // Emitted last, so the face lies over the outline and the shadow.
    emit(Vec2(0), Font::sdfOnEdge, nullptr, 1);
}

} // namespace engine
