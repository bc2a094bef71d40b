/*
 * Draws the interface and lists what the pointer can hit, both through one walk over the root
 * canvases, so the two agree on order and on canvas groups. The walk hands down alpha, pointer
 * blocking and the pressed scale; drawing then lets each graphic fill a shared mesh, moves it to
 * the screen and passes it to the overlay, with debug text last. The overlay is registered when
 * the single instance is first created. Debug lines live from one PollInput() to the next, so they
 * have to be added again after each poll.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Font.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace engine {

namespace {

// Walks a canvas tree in drawing order with the draw matrix (the world
// matrix, plus the pressed-scale feedback of buttons) and canvas-group state.
struct Visit {
    GameObject* go;
    Mat4 matrix;
    float alpha;
    bool blocks;
};

// Visits a parent before its children, so children draw over it. An inactive object ends its whole
// branch. The adjust matrix carries only pressed scales, because localToWorldMatrix() already
// contains the parents' transforms.
template <typename F>
void Walk(Transform& t, const Mat4& adjust, float parentAlpha, bool parentBlocks, bool parentIgnoreReset, F&& f) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy()) return;
    float alpha = parentAlpha;
    bool blocks = parentBlocks;
    (void)parentIgnoreReset;
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // The reset comes before the group's own values: inherited alpha 0.5 and group alpha 0.8
        // give 0.4, or 0.8 when parents are ignored.
        if (g->ignoreParentGroups) alpha = 1, blocks = true;
        alpha *= g->alpha();
        blocks = blocks && g->blocksRaycasts();
    }
    Mat4 adj = adjust;
    if (Selectable* s = go.GetComponent<Selectable>(); s && s->isActiveAndEnabled() && s->visualScale() != 1.0f) {
        const Vec3 p = t.position();
        // Scales about the pivot's world position: with the pivot at x = 100 and scale 0.94, a
        // point at 150 lands at 147. Children inherit this through adj, while the Transform itself
        // stays unchanged.
        adj = adj * glm::translate(Mat4(1), p) * glm::scale(Mat4(1), Vec3(s->visualScale(), s->visualScale(), 1)) *
              glm::translate(Mat4(1), -p);
    }
    const Mat4 m = adj * t.localToWorldMatrix();
    f(Visit{&go, m, alpha, blocks});
    for (Transform* c : t.Children()) Walk(*c, adj, alpha, blocks, false, f);
}

template <typename F>
void WalkAll(F&& f) {
    // Runs before the walk because Walk() reads world matrices directly and syncs no rectangle
    // itself.
    Canvas::ForceUpdateCanvases();
    for (Canvas* c : Canvas::RootCanvases()) Walk(c->transform(), Mat4(1), 1.0f, true, false, f);
}

// Reused by each graphic and debug line to save allocations. Its contents last only until the next
// Clear(), so each mesh is drawn before the next is built.
UIMesh scratch;

// Alpha at or below which a pixel of the interface changes nothing on the screen.
constexpr float kInvisibleAlpha = 0.002f;

void DrawParticles(OverlayContext& ctx, ParticleSystem& ps, const Mat4& m, float alpha) {
    static std::vector<SpriteVertex> v;
    static std::vector<uint32_t> idx;
    v.clear();
    idx.clear();
    // Particles simulated in world space are brought back to the emitter's space, since the draw
    // matrix m expects local points and would otherwise apply the transform twice.
    const Mat4 toLocal = glm::inverse(ps.transform().localToWorldMatrix());
    const Texture* tex = ps.sprite ? ps.sprite->texture().get() : nullptr;
    static std::shared_ptr<Texture> dot;
    if (!tex) {
        // Particles without a sprite texture share a soft white dot, built once. Alpha falls from
        // the centre to zero at the rim; the 0.5 samples pixel centres, and corners, about 1.37
        // from the centre, clamp to 0.
        if (!dot) {
            const int n = 32;
            dot = std::make_shared<Texture>(n, n);
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) {
                    const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                    const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    uint8_t* p = &dot->pixels()[(size_t(y) * n + x) * 4];
                    p[0] = p[1] = p[2] = 255;
                    p[3] = uint8_t(std::pow(a, 1.3f) * 255);
                }
        }
        tex = dot.get();
    }
    for (const auto& p : ps.Particles()) {
        Vec3 local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local ? p.position
                                                                                : Vec3(toLocal * Vec4(p.position, 1));
        const float h = ps.SizeOf(p) * 0.5f, rad = p.rotation * Deg2Rad;
        // Half-size axes of the rotated quad: size 10 gives r = (5, 0) and u = (0, 5) at 0
        // degrees, r = (0, 5) and u = (-5, 0) at 90.
        const Vec2 r(std::cos(rad) * h, std::sin(rad) * h), u(-std::sin(rad) * h, std::cos(rad) * h);
        Color c = ps.ColorOf(p);
        c.a *= alpha;
        const uint32_t b = uint32_t(v.size());
        const Vec2 c0(local);
        const Vec2 corners[4] = {c0 - r - u, c0 + r - u, c0 + r + u, c0 - r + u};
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k) v.push_back({Vec3(m * Vec4(corners[k], 0, 1)), uvs[k], c, Vec4(0)});
        // b is the quad's first vertex, so the third particle uses vertices 8 to 11. All quads
        // then go out in a single draw.
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    ctx.Draw(tex, v.data(), v.size(), idx.data(), idx.size(), ps.additive);
}

void DrawInterface(OverlayContext& ctx) {
    int count = 0;
    WalkAll([&](const Visit& vis) {
        // Skips only this object. The walk still reaches its children, where a group that ignores
        // its parents can be visible again.
        if (vis.alpha <= 0.001f) return;
        // The length of the first column is the x scale whatever the rotation: scale 2 with a
        // pressed scale of 0.94 gives 1.88 pixels per unit.
        const float pixelScale = glm::length(Vec3(vis.matrix[0]));
        for (auto& comp : vis.go->Components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(comp.get())) {
                scratch.Clear();
                g->Populate(scratch, pixelScale);
                if (scratch.vertices.empty()) continue;
                float mostAlpha = 0;
                for (SpriteVertex& v : scratch.vertices) {
                    v.position = Vec3(vis.matrix * Vec4(v.position, 1));
                    v.color.a *= vis.alpha;
                    // The highest vertex alpha decides, so a mesh with just one visible part is
                    // still drawn.
                    mostAlpha = std::max(mostAlpha, v.color.a);
                }
                // A widget faded out (or coloured clear) leaves no pixel: not worth a triangle.
                if (mostAlpha <= kInvisibleAlpha) continue;
                ctx.Draw(scratch.texture, scratch.vertices.data(), scratch.vertices.size(), scratch.indices.data(),
                         scratch.indices.size());
                ++count;
            } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp.get()); ps && ps->particleCount() > 0) {
                DrawParticles(ctx, *ps, vis.matrix, vis.alpha);
            }
        }
    });
    // Debug lines on top of everything, with a dark outline for contrast.
    Font& font = Font::Default();
    for (const DebugText::Entry& e : DebugText::Lines()) {
        TextBlock b = LayoutText(font, ParseRichText(e.text, true), e.size, 0);
        std::vector<GlyphQuad> quads;
        BuildGlyphQuads(font, b, Rect(e.pos.x, e.pos.y, b.width, b.height), TextAnchor::LowerLeft, quads);
        // The soft edge narrows as text grows: doubling the size halves it, within the clamp.
        const float smooth = std::clamp(0.7f * Font::sdfPerPixel * Font::baseSize / e.size, 0.01f, 0.3f);
        scratch.Clear();
        // Lowering the edge value widens the glyph. The shift grows as text shrinks, 2.5 distance
        // steps at the base size and 5 at half of it, which keeps the outline's width on screen
        // steady.
        const float outlineEdge = Font::sdfOnEdge - 2.5f * Font::baseSize / e.size * Font::sdfPerPixel;
        // All outlines go in before any letter, so no outline covers its neighbour.
        for (const GlyphQuad& q : quads)
            scratch.AddQuad(q.min, q.max, q.uv, Color(0, 0, 0, 0.8f * e.color.a), Vec4(1, 0, std::max(0.1f, outlineEdge), smooth));
        for (const GlyphQuad& q : quads)
            scratch.AddQuad(q.min, q.max, q.uv, q.tinted ? q.color : e.color, Vec4(1, 0, Font::sdfOnEdge, smooth));
        ctx.Draw(font.atlas().get(), scratch.vertices.data(), scratch.vertices.size(), scratch.indices.data(),
                 scratch.indices.size());
    }
    // Counts graphics handed to the overlay; particles and debug lines are left out.
    UISystem::Instance().graphics = count;
}

} // namespace

namespace ui_detail {
// Targets come out in drawing order, so a later entry lies over an earlier one.
void CollectTargets(std::vector<EventSystem::Target>& out) {
    WalkAll([&](const Visit& vis) {
        if (!vis.blocks) return;
        for (auto& comp : vis.go->Components()) {
            auto* g = dynamic_cast<Graphic*>(comp.get());
            if (!g || !g->raycastTarget || !comp->isActiveAndEnabled()) continue;
            // Uses the plain world matrix without the pressed scale, so the hit area does not
            // shrink under a pointer held near a button's edge.
            out.push_back({Ref<GameObject>(vis.go), glm::inverse(vis.go->transform().localToWorldMatrix()), g});
            // One target per object, even if it holds several graphics.
            break;
        }
    });
}
} // namespace ui_detail

UISystem& UISystem::Instance() {
    static UISystem s;
    return s;
}

UISystem::UISystem() {
    Renderer::AddOverlay(this, 100, [](OverlayContext& ctx) { DrawInterface(ctx); });
}

void UISystem::PollInput() {
    InputSystem::EnsurePolled();
    // Cleared before events are processed, so lines added by event handlers survive until drawing.
    DebugText::Clear();
    EventSystem::Process();
}

void UISystem::Shutdown() {
    EventSystem::ResetForTests();
    DebugText::Clear();
}

void DebugText::Line(const std::string& text, Vec2 pos, float size, Color color) {
    lines.push_back({text, pos, size, color});
}

} // namespace engine
