#pragma once
// Things the interface draws:
//   Graphic  base: colour and alpha, material (tint and grey-scale via
//            "_grayScale"), raycastTarget (does it catch the pointer?)
//   Image    a sprite (or any texture) in the rectangle: simple, 9-sliced or
//            filled (horizontal, vertical, radial 360) with a fill amount
//   Text     a label in the rectangle: size, alignment, wrapping, best fit
//            (shrinks to fit between a minimum and maximum size), rich-text
//            colour tags, outline and shadow
// Each builds its triangles in its rectangle's own space; the interface
// pass transforms them to the screen and applies the canvas groups.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/TextLayout.h"
#include "platform/ui/RectTransform.h"

namespace engine {

// Triangles of one graphic in its local space.
struct UIMesh {
    const Texture* texture = nullptr;
    std::vector<SpriteVertex> vertices;
    std::vector<uint32_t> indices;
    void Clear() { vertices.clear(), indices.clear(), texture = nullptr; }
    void AddQuad(Vec2 min, Vec2 max, Vec4 uv, Color c, Vec4 params = Vec4(0));  // uv: u0, v0 (top), u1, v1
    // Triangle fan around vertex 0 of the points given.
    void AddFan(const std::vector<Vec2>& points, const std::vector<Vec2>& uvs, Color c);
    // Area covered by the triangles (tests, fill checks).
    float Area() const;
};

class Graphic : public InterfaceElement {
public:
    Color color() const { return graphicColor; }
    void setColor(Color c) { graphicColor = c; }
    float alpha() const { return graphicColor.a; }
    void setAlpha(float a) { graphicColor.a = a; }
    bool raycastTarget = true;
    // Optional material: its colour tints, a non-zero "_grayScale" draws grey.
    std::shared_ptr<Material> material;
    // Multiplier set by a button's colour transition (kept apart from color
    // so tweens of the colour and the transition do not fight).
    Color transitionTint{1};

    RectTransform& rectTransform();
    // Builds the triangles; pixelScale = screen pixels per local unit.
    virtual void Populate(UIMesh& out, float pixelScale) = 0;
    // Whether a local point catches the pointer (default: inside the rectangle).
    virtual bool HitTest(Vec2 local);
    // Colour with material tint and transition applied.
    Color FinalColor() const;
    bool grayScale() const { return material && material->grayScale() != 0; }

    void Awake() override;

protected:
    Color graphicColor = Colors::white;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom,
    // 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
    enum Origin { OriginLeft = 0, OriginRight = 1, OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return spriteRef; }
    void setSprite(std::shared_ptr<Sprite> s) { spriteRef = std::move(s); }
    // Shows a whole texture instead of a sprite (render-texture previews).
    const std::shared_ptr<Texture>& texture() const { return textureRef; }
    void setTexture(std::shared_ptr<Texture> t) { textureRef = std::move(t); }

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount() const { return fill; }
    void setFillAmount(float f) { fill = f < 0 ? 0 : (f > 1 ? 1 : f); }
    bool preserveAspect = false;
    // Scales 9-slice borders (2 = borders half as wide on screen).
    float pixelsPerUnitMultiplier = 1.0f;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    void Populate(UIMesh& out, float pixelScale) override;

private:
    void PopulateSimple(UIMesh& out, Rect r, Color c);
    void PopulateSliced(UIMesh& out, Rect r, Color c);
    void PopulateFilled(UIMesh& out, Rect r, Color c);
    Rect AspectRect(Rect r) const;
    Vec2 UVAt(Vec2 fraction) const;
    std::shared_ptr<Sprite> spriteRef;
    std::shared_ptr<Texture> textureRef;
    float fill = 1.0f;
};

class Text : public Graphic {
public:
    const std::string& text() const { return content; }
    void setText(std::string t) { content = std::move(t); }
    int fontSize = 40;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    // Wraps at the rectangle's width (else lines only break at newlines).
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Best fit: the largest size from resizeTextMaxSize down to
    // resizeTextMinSize at which the text fits the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // The font's material: its colour tints every glyph.
    std::shared_ptr<Material>& fontMaterial() { return material; }

    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.5f);
    float outlineWidth = 3.0f;  // local units
    bool shadow = false;
    Color shadowColor = Color(0, 0, 0, 0.35f);
    Vec2 shadowOffset{3, -4};

    // The size the text is drawn at (best fit applied).
    int resolvedFontSize();
    // The laid-out lines at the resolved size.
    const TextBlock& Layout();
    // Width and height the text needs at fontSize without wrapping.
    float preferredWidth();
    float preferredHeight();

    void Populate(UIMesh& out, float pixelScale) override;

private:
    std::string content;
    // Cache of the last layout.
    std::string cachedText;
    Vec2 cachedSize{-1};
    int cachedFont = -1, cachedMin = -1, cachedMax = -1;
    bool cachedFit = false, cachedWrap = false, cachedRich = false;
    float cachedSpacing = -1;
    TextBlock block;
};

} // namespace engine
