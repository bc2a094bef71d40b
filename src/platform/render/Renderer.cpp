/*
 * Draws a whole frame: cameras into their targets or the screen, an optional multisampled world
 * resolved into the window, then the overlay passes on top. Render first settles whether the frame
 * is held, then has the cameras drawn with the shared screen framebuffer and origin set for them,
 * and points both back at the window before the interface. The GL objects belong to one context,
 * with glReady telling whether their names may still be passed to GL; ContextLost clears it and
 * forgets the names. ReadPixels and Screenshot read the window's framebuffer, so they belong after
 * Render and before the present.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>

#include "platform/app/App.h"
#include "platform/core/Viewport.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderGl.h"
#include "platform/render/Screen.h"

namespace engine {

using namespace render_detail;

namespace detail {
void ReleaseTextureGpu(Texture& t) {
    // Without a ready context the name is just dropped, as it means nothing to GL any more. The
    // handle is zeroed either way, so a second call deletes nothing.
    if (glReady && t.gpuHandle) glDeleteTextures(1, &t.gpuHandle);
    t.gpuHandle = 0;
}
void ReleaseRenderTargetGpu(RenderTexture& t) {
    if (glReady) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depthBuffer) glDeleteRenderbuffers(1, &t.depthBuffer);
    }
    t.framebuffer = t.depthBuffer = 0;
}
void ReleaseMeshGpu(Mesh& m) {
    if (glReady && m.vao) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    m.vao = m.vbo = m.ibo = 0;
}
} // namespace detail

Renderer& Renderer::Instance() {
    static Renderer r;
    return r;
}

void Renderer::AddOverlay(const void* owner, int order, OverlayFn fn) {
    auto& list = Instance().overlays;
    // Removing first keeps one pass per owner, and adding an owner again puts it behind the others
    // of equal order. Render walks this same list while it calls the passes, so a pass must not
    // add or remove overlays from inside its function.
    RemoveOverlay(owner);
    list.push_back({owner, order, std::move(fn)});
    std::stable_sort(list.begin(), list.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
}

void Renderer::RemoveOverlay(const void* owner) {
    std::erase_if(Instance().overlays, [&](const Overlay& o) { return o.owner == owner; });
}

namespace {

// The view in the window; the whole screen at the origin until the display
// has placed it.
ViewRect CurrentView() {
    const ViewRect& v = WindowView::rect();
    // The placed rectangle counts only while its size matches the screen's, so one left from
    // another size is ignored and the view falls back to the origin.
    if (!v.empty() && v.width == Screen::width() && v.height == Screen::height()) return v;
    return ViewRect{0, 0, Screen::width(), Screen::height()};
}

// The multisampled target the world is drawn into when anti-aliasing is on.
struct SceneTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0, samples = 0;
} sceneTarget;
int maxSamples = -1;  // what the GL offers (-1: not asked yet)

void ReleaseSceneTarget() {
    if (glReady && sceneTarget.fbo) {
        glDeleteFramebuffers(1, &sceneTarget.fbo);
        glDeleteRenderbuffers(1, &sceneTarget.color);
        glDeleteRenderbuffers(1, &sceneTarget.depth);
    }
    sceneTarget = SceneTarget{};
}

// Makes (or remakes) the target for this size and sample count; 0 when the
// GL cannot, and the frame then goes straight to the window.
GLuint SceneFramebuffer(int w, int h, int samples) {
    if (samples <= 1) {
        ReleaseSceneTarget();
        return 0;
    }
    // The target is kept from frame to frame and rebuilt only when width, height or sample count
    // differs.
    if (sceneTarget.fbo && sceneTarget.w == w && sceneTarget.h == h && sceneTarget.samples == samples)
        return sceneTarget.fbo;
    ReleaseSceneTarget();
    // A resolve into the window needs the window's own colour format.
    GLint alphaBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, Display::IsGLES() ? GL_BACK : GL_BACK_LEFT,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glGenRenderbuffers(1, &sceneTarget.color);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneTarget.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, w, h);
    glGenRenderbuffers(1, &sceneTarget.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneTarget.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &sceneTarget.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneTarget.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneTarget.depth);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneTarget.w = w, sceneTarget.h = h, sceneTarget.samples = samples;

    if (!ok) {
        ReleaseSceneTarget();
        // With the maximum at 0, AntiAliasingSamples returns 0 and later frames leave at the first
        // check above, until ContextLost sets it back to -1 and the GL is asked again.
        maxSamples = 0;  // do not try again every frame
        return 0;
    }
    return sceneTarget.fbo;
}

} // namespace

void Renderer::SetAntiAliasing(int samples) { QualitySettings::antiAliasing = std::max(0, samples); }

int Renderer::AntiAliasingSamples() {
    if (!glReady) return 0;
    if (maxSamples < 0) {
        GLint n = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &n);
        maxSamples = n;
    }
    const int asked = QualitySettings::antiAliasing;
    // Asking for 8 where the GL offers 4 gives 4; asking for 1 gives 0, since a single sample
    // needs no separate target.
    return asked <= 1 ? 0 : std::min(asked, maxSamples);
}

// Decides, once per Render, whether this frame is held. With no screen camera, frames 1 to 30 are
// held and count heldFrames up to 30; frame 31 fails the limit, is let through and sets
// sceneShown, so from then on only a scene load can hold a frame. A frame let through also resets
// the count, giving the next load its full allowance.
void Renderer::DecideHold() {
    bool screenCamera = false;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->targetTexture) screenCamera = true;
    if (screenCamera) sceneShown = true;
    const bool justLoaded = SceneManager::LastLoadFrame() != 0 && SceneManager::LastLoadFrame() == Time::frameCount();
    if ((justLoaded || !sceneShown) && heldFrames < maxHeldFrames) {
        held = true;
        ++heldFrames;
    } else {
        // Never more than maxHeldFrames in a row, even with no camera at all.
        held = false;
        heldFrames = 0;
        sceneShown = true;
    }
}

void Renderer::ResetForTests() {
    Renderer& r = Instance();
    r.held = r.sceneShown = false;
    r.drawHeld = true;
    r.heldFrames = 0;
}

void Renderer::Render() {
    // Comes before the early returns so that PresentHeld is also right when nothing is drawn.
    DecideHold();
    if (App::Headless() || !Display::IsOpen()) {
        stats = Stats{};
        return;
    }
    if (!InitGl()) return;
    if (held && !drawHeld) {
        stats = Stats{};
        return;
    }
    drawCalls = triangles = 0;
    int instances = 0;
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->isStacked()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        // Cameras with a target texture go first, so a screen camera that shows such a texture
        // gets this frame's picture. Equal depths keep the order of allCameras.
        if (bool(a->targetTexture) != bool(b->targetTexture)) return bool(a->targetTexture);
        return a->depth < b->depth;
    });
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) r->isVisibleToAnyCamera = false;
    // The view's place in the window; the bars around it stay black. The
    // scene target is remade whenever the view's size changes (a resize).
    const ViewRect view = CurrentView();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor rectangle, so one left on from the last frame would keep the bars
    // from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, std::max(WindowView::windowWidth(), view.x + view.width),
               std::max(WindowView::windowHeight(), view.y + view.height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screenFramebuffer = SceneFramebuffer(Screen::width(), Screen::height(), AntiAliasingSamples());
    stats.samples = screenFramebuffer ? sceneTarget.samples : 0;
    screenOriginX = screenFramebuffer ? 0 : view.x;
    screenOriginY = screenFramebuffer ? 0 : view.y;
    bool screenCleared = false;
    for (Camera* c : cams) {
        // Runs once, at the first camera without a target texture. The flag also tells the resolve
        // below that the scene target holds a picture of this frame; with no screen camera the
        // window just stays black.
        if (!c->targetTexture && !screenCleared) {
            // Whatever the first screen camera leaves uncovered is black.
            glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
            glDisable(GL_SCISSOR_TEST);
            glViewport(screenOriginX, screenOriginY, Screen::width(), Screen::height());
            glEnable(GL_SCISSOR_TEST);
            glScissor(screenOriginX, screenOriginY, Screen::width(), Screen::height());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenCleared = true;
        }
        instances += DrawCamera(*c);
        for (const Ref<Camera>& overlay : c->stack) {
            Camera* o = overlay.Get();
            // Skips a destroyed or disabled overlay, and a camera stacked on itself, which would
            // be drawn twice.
            if (!o || !o->isActiveAndEnabled() || o == c) continue;
            // An overlay draws into its base camera's target.
            auto own = o->targetTexture;
            // The target is swapped only for the length of the call; the overlay's own one must
            // come back, since the camera keeps it between frames.
            o->targetTexture = c->targetTexture;
            instances += DrawCamera(*o);
            o->targetTexture = own;
        }
    }
    if (screenFramebuffer && screenCleared) {
        // Resolve the multisampled world into the window; the interface is drawn on top unsampled.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Empties the queue of earlier errors, so that the check after the blit reports the blit
        // alone.
        while (glGetError() != GL_NO_ERROR) {
        }
        // A multisampled source can't be scaled while it is resolved, so both rectangles have the
        // same size. A 1280x600 view at (0, 60) goes from (0, 0)-(1280, 600) to (0, 60)-(1280,
        // 660).
        glBlitFramebuffer(0, 0, Screen::width(), Screen::height(), view.x, view.y, view.x + Screen::width(),
                          view.y + Screen::height(), GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() != GL_NO_ERROR) {
            // This GL cannot resolve into the window: draw straight to it from now on.
            ReleaseSceneTarget();
            maxSamples = 0;
        }
    }
    screenFramebuffer = 0;
    screenOriginX = screenOriginY = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(view.x, view.y, Screen::width(), Screen::height());
    // Interface passes: 2D, no depth, in the view.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    batch.w = Screen::width();
    batch.h = Screen::height();
    // One unit is one pixel with the origin at the bottom left, the space overlay vertices are
    // given in.
    batch.mvp = glm::ortho(0.0f, float(batch.w), 0.0f, float(batch.h), -1.0f, 1.0f);
    for (auto& o : overlays) {
        batch.BeginPieces();
        o.fn(batch);
        batch.EndPieces();
    }
    // Must be turned on again: clearing depth obeys this mask, so the next frame would otherwise
    // start with old depth values.
    glDepthMask(GL_TRUE);
    stats.drawCalls = drawCalls;
    stats.triangles = triangles;
    stats.meshInstances = instances;
    stats.cameras = int(cams.size());
}

void Renderer::Shutdown() {}

// Clearing glReady comes first because the release functions test it: when skyClouds is let go
// below, no GL call can follow from them. The scene target is overwritten rather than released for
// the same reason. Fresh Program values also drop the cached uniform locations, which belonged to
// the old program names.
void Renderer::ContextLost() {
    // Handles die with the context; forget them so nothing deletes stale names.
    glReady = false;
    sceneTarget = SceneTarget{};
    maxSamples = -1;
    ForgetBatches();
    for (auto& pair : litPrograms) pair[0] = pair[1] = Program{};
    skyProgram = Program{};
    for (Program& p : spritePrograms) p = Program{};
    plainSpriteProgram = colourSpriteProgram = Program{};
    instanceBuffer = spriteVao = spriteVbo = spriteIbo = skyVao = skyVbo = 0;
    auto forget = [](const std::shared_ptr<Texture>& t) {
        if (t) t->gpuHandle = 0, t->dirty = true;
    };
    forget(blobTexture);
    forget(dotTexture);
    forget(skyGradient);
    forget(skyClouds);
    skyClouds.reset();  // its pixels went once uploaded: made again when next drawn
    forget(Texture::White());
    forget(Font::Default().bakedAtlas());
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!glReady || !Display::IsOpen()) return false;
    // The whole window, bars included: what the player sees.
    const ViewRect view = CurrentView();
    w = std::max(WindowView::windowWidth(), view.x + view.width);
    h = std::max(WindowView::windowHeight(), view.y + view.height);
    std::vector<uint8_t> raw(size_t(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(w) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    // Alpha is forced to opaque, as whatever blending left in the window's alpha would make the
    // saved image see-through.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::Screenshot(const std::string& path, std::string* error) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h)) {
        if (error) *error = "no frame to capture (no window)";
        return false;
    }
    // The last argument is the length of a row in bytes, 5120 for a width of 1280; a result of 0
    // means the file could not be written.
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace engine
