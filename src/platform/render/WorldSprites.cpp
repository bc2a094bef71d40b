// The world's flat things: billboards, sprites, particles, 3D text and the
// blob shadows under characters, drawn through the sprite batch.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Font.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderGl.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLayout.h"

namespace engine::render_detail {

// Turns scene components into textured quads in world space and sends them through one shared
// batch. DrawWorldSprites gathers the visible sprites, texts and particle systems, sorts them far
// to near and expands each into quads; DrawBlobShadows lays fading quads on the ground. Both set
// the batch's matrix before adding quads and flush before returning, so quads of one pass are not
// drawn with the matrix of another.
SpriteBatch batch;

namespace {

bool UnderInterface(const Component& c) { return c.gameObject().GetComponentInParent<InterfaceElement>() != nullptr; }

// Camera-facing axes for billboards.
void BillboardAxes(const Camera& cam, Vec3& right, Vec3& up) {
    const Quat q = cam.transform().rotation();
    right = q * Vec3(1, 0, 0);
    up = q * Vec3(0, 1, 0);
}

// One entry of the depth-sorted list. kind records the concrete type behind c and decides the
// static_cast in the draw loop, so the two must be set together.
struct WorldItem {
    float distance;
    enum Kind { Sprite, Text, Particles } kind;
    Component* c;
};

} // namespace

void DrawWorldSprites(const Camera& cam, const Mat4& viewProj) {
    const Vec3 camPos = cam.transform().position();
    const Vec3 camFwd = cam.transform().forward();
    std::vector<WorldItem> items;
    // The & 31 keeps the shift inside the 32-bit range: layer 33 tests bit 1.
    auto visible = [&](const Component& c) { return (cam.cullingMask >> (c.gameObject().layer() & 31)) & 1u; };
    for (SpriteRenderer* s : Registry<SpriteRenderer>::All())
        if (s->isActiveAndEnabled() && visible(*s) && s->sprite)
            items.push_back({glm::dot(s->transform().position() - camPos, camFwd), WorldItem::Sprite, s});
    // Distance is measured along the view direction, not as a straight line to the camera, so
    // items side by side on a plane facing the camera get equal depth.
    for (TextMesh* t : Registry<TextMesh>::All())
        if (t->isActiveAndEnabled() && visible(*t) && !t->text.empty())
            items.push_back({glm::dot(t->transform().position() - camPos, camFwd), WorldItem::Text, t});
    // Systems below an interface element are left out of the world pass. A system is sorted as a
    // whole by its own position; its particles are not sorted among themselves.
    for (ParticleSystem* p : Registry<ParticleSystem>::All())
        if (p->isActiveAndEnabled() && visible(*p) && p->particleCount() > 0 && !UnderInterface(*p))
            items.push_back({glm::dot(p->transform().position() - camPos, camFwd), WorldItem::Particles, p});
    if (items.empty()) return;
    // Farthest first, so nearer blended quads land on top of those behind them.
    std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.distance > b.distance; });
    Vec3 bbRight, bbUp;
    BillboardAxes(cam, bbRight, bbUp);
    batch.mvp = viewProj;
    for (const WorldItem& it : items) {
        if (it.kind == WorldItem::Sprite) {
            auto* s = static_cast<SpriteRenderer*>(it.c);
            const Vec2 sz = s->worldSize() * 0.5f;
            const Transform& t = s->transform();
            Vec3 r, u;
            if (s->billboard) {
                // A billboard ignores the object's rotation, so its scale has to be applied by
                // hand; TransformVector in the other branch brings in both.
                const Vec3 sc = t.lossyScale();
                r = bbRight * sz.x * sc.x, u = bbUp * sz.y * sc.y;
            } else {
                r = t.TransformVector(Vec3(sz.x, 0, 0)), u = t.TransformVector(Vec3(0, sz.y, 0));
            }
            const Vec3 c = t.position();
            const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            // Flipping swaps the sampled corners and leaves the geometry alone. For a sprite
            // filling its texture, flipX turns the coordinates (0, 0, 1, 1) into (1, 0, 0, 1).
            Vec2 a = s->sprite->UV(Vec2(s->flipX ? 1 : 0, s->flipY ? 1 : 0));
            Vec2 b = s->sprite->UV(Vec2(s->flipX ? 0 : 1, s->flipY ? 0 : 1));
            // UV puts v = 0 at the top, so a, the bottom corner, has the larger v. The order
            // passed is left, top, right, bottom.
            batch.Quad(s->sprite->texture().get(), corners, Vec4(a.x, b.y, b.x, a.y), s->color, s->additive);
        } else if (it.kind == WorldItem::Particles) {
            auto* p = static_cast<ParticleSystem*>(it.c);
            const Texture* tex = p->sprite ? p->sprite->texture().get() : dotTexture.get();
            Vec4 uv(0, 0, 1, 1);
            if (p->sprite) {
                Vec2 a = p->sprite->UV(Vec2(0, 0)), b = p->sprite->UV(Vec2(1, 1));
                uv = Vec4(a.x, b.y, b.x, a.y);
            }
            for (const auto& part : p->Particles()) {
                const Vec3 c = p->WorldPosition(part);
                const float half = p->SizeOf(part) * 0.5f;
                const float rad = part.rotation * Deg2Rad;
                // Turns both axes by the same angle in the camera plane, which keeps the quad
                // square: at 90 degrees r becomes bbUp and u becomes -bbRight.
                const Vec3 r = (bbRight * std::cos(rad) + bbUp * std::sin(rad)) * half;
                const Vec3 u = (bbUp * std::cos(rad) - bbRight * std::sin(rad)) * half;
                const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
                batch.Quad(tex, corners, uv, p->ColorOf(part), p->additive);
            }
        } else {
            auto* tm = static_cast<TextMesh*>(it.c);
            Font& font = Font::Default();
            const float size = Font::baseSize;
            // Laid out at the font's base size with width 0, so lines break only at newlines; k
            // later scales the result to world units.
            TextBlock block = LayoutText(font, ParseRichText(tm->text, tm->richText), size, 0);
            std::vector<GlyphQuad> quads;
            // The rectangle is exactly the block's size and centred on the origin, so the anchor
            // only aligns lines inside it. This call also bakes the atlas that the quads below
            // sample.
            BuildGlyphQuads(font, block, Rect(-block.width / 2, -block.height / 2, block.width, block.height),
                            tm->anchor, quads);
            // Shift so that the anchor point of the block sits on the object.
            const int a = static_cast<int>(tm->anchor), col = a % 3, row = a / 3;
            // The enum runs row by row, three columns each: LowerLeft is 6, so col 0 and row 2,
            // and a block 40 wide and 10 high moves by (20, 5), putting its lower left corner on
            // the origin.
            const Vec2 shift(col == 0 ? block.width / 2 : col == 2 ? -block.width / 2 : 0,
                             row == 0 ? -block.height / 2 : row == 2 ? block.height / 2 : 0);
            // World units per layout unit, chosen so that one line is characterSize high: 0.5 over
            // a line height of 50 gives 0.01.
            const float k = tm->characterSize / std::max(1.0f, font.lineHeight(size));
            const Transform& t = tm->transform();
            Vec3 r, u;
            if (tm->billboard) {
                const Vec3 sc = t.lossyScale();
                r = bbRight * sc.x * k, u = bbUp * sc.y * k;
            } else {
                r = t.TransformVector(Vec3(k, 0, 0)), u = t.TransformVector(Vec3(0, k, 0));
            }
            const Vec3 o = t.position();
            // Distance-field smoothing: about one screen pixel.
            const float depth = std::max(0.1f, glm::dot(o - camPos, camFwd));
            // Pixels covered by one world unit at this depth. With 1080 pixels, a 60 degree field
            // and depth 10 that is 1080 / (20 * 0.577), about 94.
            const float pxPerUnit = cam.pixelHeight() / (2.0f * depth * std::tan(cam.verticalFieldOfView() * Deg2Rad * 0.5f));
            // u already contains k, so dividing by k leaves the object's scale alone.
            const float glyphPx = tm->characterSize * glm::length(u) / std::max(k, 1e-6f) * pxPerUnit;
            const float smooth = std::clamp(Font::sdfPerPixel * Font::baseSize / std::max(1.0f, glyphPx) * 0.7f, 0.01f, 0.25f);
            // Pass 0 draws the outline under the text, pass 1 the text itself; without an outline
            // only pass 1 runs.
            for (int pass = tm->outlineWidth > 0 ? 0 : 1; pass < 2; ++pass) {
                float edge = Font::sdfOnEdge;
                Color col32 = tm->color;
                if (pass == 0) {
                    const float widthBase = tm->outlineWidth / std::max(k, 1e-6f);
                    // Lowering the threshold widens each glyph. The width is converted from world
                    // to layout units first, and the floor of 0.05 bounds how far it can grow.
                    edge = std::max(0.05f, Font::sdfOnEdge - widthBase * Font::sdfPerPixel);
                    col32 = tm->outlineColor;
                }
                for (const GlyphQuad& q : quads) {
                    const Vec2 mn = q.min + shift, mx = q.max + shift;
                    const Vec3 corners[4] = {o + r * mn.x + u * mn.y, o + r * mx.x + u * mn.y, o + r * mx.x + u * mx.y,
                                             o + r * mn.x + u * mx.y};
                    // Tagged characters keep their own colour but still fade with the label: alpha
                    // 0.5 on both gives 0.25. The outline ignores tags.
                    Color c = pass == 0 ? col32 : (q.tinted ? Color(Vec3(q.color), q.color.a * tm->color.a) : tm->color);
                    batch.Quad(font.atlas().get(), corners, q.uv, c, false, Vec4(1, 0, edge, smooth));
                }
            }
        }
    }
    batch.Flush();
}

void DrawBlobShadows(const Camera& cam, const Mat4& viewProj) {
    if (!QualitySettings::shadows || !cam.renderShadows) return;
    batch.mvp = viewProj;
    for (BlobShadow* s : Registry<BlobShadow>::All()) {
        if (!s->isActiveAndEnabled() || !((cam.cullingMask >> (s->gameObject().layer() & 31)) & 1u)) continue;
        const Vec3 p = s->transform().position();
        // An object below groundHeight counts as standing on it and gets the full shadow.
        const float height = std::max(0.0f, p.y - s->groundHeight);
        const float fade = 1.0f - std::clamp(height / std::max(0.01f, s->fadeHeight), 0.0f, 1.0f);
        if (fade <= 0) continue;
        // Shrinks as well as fades with height: radius 1 at half of fadeHeight gives fade 0.5,
        // radius 0.8 and half the opacity.
        const float r = s->radius * (0.6f + 0.4f * fade);
        // The small lift keeps the quad off the ground's own plane, where the two would compete
        // for depth.
        const Vec3 c(p.x, s->groundHeight + 0.015f, p.z);
        const Vec3 corners[4] = {c + Vec3(-r, 0, -r), c + Vec3(r, 0, -r), c + Vec3(r, 0, r), c + Vec3(-r, 0, r)};
        batch.Quad(blobTexture.get(), corners, Vec4(0, 0, 1, 1), Color(1, 1, 1, s->opacity * fade), false);
    }
    batch.Flush();
}

} // namespace engine::render_detail
