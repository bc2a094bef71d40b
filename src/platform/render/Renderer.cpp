#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_image_write.h>

#include "platform/app/App.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registry.h"
#include "platform/render/RenderGl.h"
#include "platform/render/Screen.h"

namespace engine {

using namespace render_detail;

namespace detail {
void ReleaseTextureGpu(Texture& t) {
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
    RemoveOverlay(owner);
    list.push_back({owner, order, std::move(fn)});
    std::stable_sort(list.begin(), list.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
}

void Renderer::RemoveOverlay(const void* owner) {
    std::erase_if(Instance().overlays, [&](const Overlay& o) { return o.owner == owner; });
}

void Renderer::Render() {
    if (App::Headless() || !Display::IsOpen()) {
        stats = Stats{};
        return;
    }
    if (!InitGl()) return;
    drawCalls = triangles = 0;
    int instances = 0;
    std::vector<Camera*> cams;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->isStacked()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        if (bool(a->targetTexture) != bool(b->targetTexture)) return bool(a->targetTexture);
        return a->depth < b->depth;
    });
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) r->isVisibleToAnyCamera = false;
    bool screenCleared = false;
    for (Camera* c : cams) {
        if (!c->targetTexture && !screenCleared) {
            // Whatever the first screen camera leaves uncovered is black.
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, Screen::width(), Screen::height());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            screenCleared = true;
        }
        instances += DrawCamera(*c);
        for (const Ref<Camera>& overlay : c->stack) {
            Camera* o = overlay.Get();
            if (!o || !o->isActiveAndEnabled() || o == c) continue;
            // An overlay draws into its base camera's target.
            auto own = o->targetTexture;
            o->targetTexture = c->targetTexture;
            instances += DrawCamera(*o);
            o->targetTexture = own;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    if (!screenCleared) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Interface passes: 2D, no depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    batch.w = Screen::width();
    batch.h = Screen::height();
    batch.mvp = glm::ortho(0.0f, float(batch.w), 0.0f, float(batch.h), -1.0f, 1.0f);
    for (auto& o : overlays) {
        o.fn(batch);
        batch.Flush();
    }
    glDepthMask(GL_TRUE);
    stats.drawCalls = drawCalls;
    stats.triangles = triangles;
    stats.meshInstances = instances;
    stats.cameras = int(cams.size());
}

void Renderer::Shutdown() {}

void Renderer::ContextLost() {
    // Handles die with the context; forget them so nothing deletes stale names.
    glReady = false;
    ForgetBatches();
    litProgram = spriteProgram = skyProgram = Program{};
    instanceBuffer = spriteVao = spriteVbo = spriteIbo = skyVao = skyVbo = 0;
    auto forget = [](const std::shared_ptr<Texture>& t) {
        if (t) t->gpuHandle = 0, t->dirty = true;
    };
    forget(blobTexture);
    forget(dotTexture);
    forget(Texture::White());
    forget(Font::Default().bakedAtlas());
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h) {
    if (!glReady || !Display::IsOpen()) return false;
    w = Screen::width();
    h = Screen::height();
    std::vector<uint8_t> raw(size_t(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&rgba[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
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
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace engine
