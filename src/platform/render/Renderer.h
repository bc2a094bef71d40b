#pragma once
// The renderer: an engine system that, in the render phase, draws every
// camera (render-texture cameras first, then screen cameras by depth), then
// the interface passes on top. Meshes are drawn instanced, one draw per
// mesh + texture + blend mode, so a crowd of rigid-part characters costs a
// handful of draw calls. With App::Headless() (or no window) it draws
// nothing; every component still works.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

// Vertex of the 2D/sprite batch. params: x = 0 texture, 1 distance-field
// text; y = 1 draws grey-scale; z, w = distance-field edge and smoothing.
struct SpriteVertex {
    Vec3 position{0};
    Vec2 uv{0};
    Color color{1};
    Vec4 params{0};
};

// What an interface pass draws with: triangles in screen pixels (origin
// bottom-left). Each Draw is one piece; the renderer draws a pass's pieces
// in as few calls as their overlaps allow (see SpriteDrawPlan.h), so pieces
// that do not overlap may be drawn in another order than they came.
class OverlayContext {
public:
    virtual ~OverlayContext() = default;
    virtual void Draw(const Texture* texture, const SpriteVertex* vertices, size_t vertexCount,
                      const uint32_t* indices, size_t indexCount, bool additive = false) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class Renderer : public EngineSystem {
public:
    static Renderer& Instance();

    void Render() override;
    void Shutdown() override;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int meshInstances = 0;  // mesh renderers drawn
        int cameras = 0;
        int samples = 0;  // multisampling of the world this frame (0 = off)
    };
    static const Stats& LastFrameStats() { return Instance().stats; }

    // Passes drawn after all cameras, in increasing order (the interface
    // registers one). The owner key removes it again.
    using OverlayFn = std::function<void(OverlayContext&)>;
    static void AddOverlay(const void* owner, int order, OverlayFn fn);
    static void RemoveOverlay(const void* owner);

    // Anti-aliasing of the world: multisampling with this many samples (4 by
    // default; 0 or 1 turns it off, e.g. for a low-quality setting). Takes
    // effect on the next frame; the GL's own maximum caps it.
    static void SetAntiAliasing(int samples);
    // The sample count in force (0 = off, or no window, or the GL offers none).
    static int AntiAliasingSamples();

    // Reads back the frame just drawn (call after Render, before Present)
    // and writes it as PNG. False with a reason when there is no frame.
    static bool Screenshot(const std::string& path, std::string* error = nullptr);
    // RGBA rows, bottom row first flipped to top-first.
    static bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    // Whether the frame just drawn should stay off screen, so the player
    // never sees a pop: a scene finished loading in it (its objects have not
    // had their first frame: default colours, no hand yet), or no camera has
    // drawn the world since the window opened (a black frame), for at most
    // maxHeldFrames frames. Worked out headless too.
    static bool PresentHeld() { return Instance().held; }
    static constexpr int maxHeldFrames = 30;
    // Whether a held frame is drawn at all: by default it is, so that it can
    // be read back (a screenshot of that very frame). A game that never reads
    // one back turns this off and saves a whole frame's drawing at every
    // scene load, the start of the run included; a held frame then draws
    // nothing and counts no draw calls.
    static void SetDrawHeldFrames(bool on) { Instance().drawHeld = on; }
    static void ResetForTests();

    // Called by the display when the GL context goes away.
    static void ContextLost();

private:
    void DecideHold();
    Stats stats;
    bool held = false;
    bool drawHeld = true;
    bool sceneShown = false;  // a screen camera has drawn once
    int heldFrames = 0;
    struct Overlay {
        const void* owner;
        int order;
        OverlayFn fn;
    };
    std::vector<Overlay> overlays;
};

} // namespace engine
