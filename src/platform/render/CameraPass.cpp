// One camera's picture: clear or sky, the world's meshes in instanced
// batches, ground shadows, sprites and particles, then the view model.
#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderGl.h"
#include "platform/render/RenderQueue.h"

namespace engine::render_detail {

namespace {

struct BatchKey {
    const Mesh* mesh;
    const Texture* tex;
    int blend;
    bool operator==(const BatchKey&) const = default;
};
struct BatchKeyHash {
    size_t operator()(const BatchKey& k) const {
        return std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.tex) << 1) ^ size_t(k.blend) * 0x9E3779B9u;
    }
};
struct Batch {
    Mesh* mesh = nullptr;
    const Texture* tex = nullptr;
    BlendMode blend = BlendMode::Opaque;
    std::vector<Instance> instances;
    float sortDistance = 0;
};
std::unordered_map<BatchKey, Batch, BatchKeyHash> batches;
// Batches in the order their first instance was queued.
std::vector<Batch*> order;

void DrawBatch(Batch& b) {
    if (b.instances.empty()) return;
    UploadMesh(*b.mesh);
    BindTexture(b.tex);
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, b.instances.size() * sizeof(Instance), b.instances.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(b.instances.size()));
    ++drawCalls;
    triangles += int(b.mesh->triangleCount() * b.instances.size());
    glBindVertexArray(0);
}

void EnsureTarget(RenderTexture& rt) {
    if (rt.framebuffer) return;
    glGenTextures(1, &rt.gpuHandle);
    glBindTexture(GL_TEXTURE_2D, rt.gpuHandle);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &rt.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, rt.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
    glGenFramebuffers(1, &rt.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuHandle, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depthBuffer);
    rt.dirty = false;
}


// Fills the batches with the queue's entries of passes first..last.
// Returns whether there is anything to draw.
bool Gather(const RenderQueue& queue, RenderPass first, RenderPass last) {
    for (auto& [k, b] : batches) b.instances.clear();
    order.clear();
    bool any = false;
    for (const RenderQueue::Entry& e : queue.entries) {
        if (e.pass < first || e.pass > last) continue;
        MeshRenderer* r = e.renderer;
        const Material* m = r->sharedMaterials()[0].get();
        const BlendMode blend = m->blend();
        const Texture* tex = m->mainTexture ? m->mainTexture.get() : Texture::White().get();
        Batch& b = batches[BatchKey{r->mesh.get(), tex, int(blend)}];
        if (b.instances.empty()) order.push_back(&b);
        b.mesh = r->mesh.get();
        b.tex = tex;
        b.blend = blend;
        const bool unlit = m->shader == ShaderKind::Unlit || m->shader == ShaderKind::Additive;
        const Mat4& model = r->transform().localToWorldMatrix();
        b.instances.push_back({model, m->color,
                               Vec4(unlit ? 1.0f : std::clamp(m->emission(), 0.0f, 1.0f), m->grayScale() ? 1.0f : 0.0f, 0, 0),
                               glm::transpose(glm::inverse(glm::mat3(model)))});
        r->isVisibleToAnyCamera = true;
        any = true;
    }
    return any;
}

// Draws the gathered batches with the lit program already set up: opaque
// first, then blended ones (their instances farthest first).
void DrawGathered(const Vec3& camPos) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    std::vector<Batch*> blended;
    for (Batch* b : order) {
        if (b->blend == BlendMode::Opaque) DrawBatch(*b);
        else blended.push_back(b);
    }
    if (blended.empty()) return;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (Batch* b : blended) {
        std::sort(b->instances.begin(), b->instances.end(), [&](const Instance& x, const Instance& y) {
            return glm::distance(Vec3(x.model[3]), camPos) > glm::distance(Vec3(y.model[3]), camPos);
        });
        if (b->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatch(*b);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

} // namespace

void ForgetBatches() {
    batches.clear();
    order.clear();
}

int DrawCamera(Camera& cam) {
    int drawn = 0;
    if (cam.targetTexture) {
        EnsureTarget(*cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, cam.targetTexture->framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer);
    }
    const Rect pr = cam.pixelRect();
    const GLint ox = cam.targetTexture ? 0 : screenOriginX, oy = cam.targetTexture ? 0 : screenOriginY;
    const GLint vx = ox + GLint(std::lround(pr.x)), vy = oy + GLint(std::lround(pr.y));
    const GLsizei vw = std::max(1, GLsizei(std::lround(pr.width))), vh = std::max(1, GLsizei(std::lround(pr.height)));
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Mat4 viewProj = cam.viewProjectionMatrix();
    const Vec3 camPos = cam.transform().position();
    switch (cam.clearFlags) {
    case Camera::ClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Skybox: {
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram.id);
        const Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(skyProgram.Loc("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3fv(skyProgram.Loc("uCamPos"), 1, &camPos[0]);
        glUniform3fv(skyProgram.Loc("uTop"), 1, &RenderSettings::skyTop[0]);
        glUniform3fv(skyProgram.Loc("uHorizon"), 1, &RenderSettings::skyHorizon[0]);
        glUniform3fv(skyProgram.Loc("uBottom"), 1, &RenderSettings::skyBottom[0]);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        ++triangles;
        glBindVertexArray(0);
        break;
    }
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
    }

    // The world, then the view model over it (its own depth, its own field).
    const RenderQueue queue = RenderQueue::Build(cam);
    Gather(queue, RenderPass::WorldOpaque, RenderPass::WorldBlended);
    drawn += int(queue.entries.size());

    glUseProgram(litProgram.id);
    glUniformMatrix4fv(litProgram.Loc("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(litProgram.Loc("uTex"), 0);
    Vec3 sunDir = RenderSettings::defaultSunDirection;
    Color sunColor = RenderSettings::defaultSunColor * RenderSettings::defaultSunIntensity;
    if (Light* l = Light::sun()) sunDir = l->transform().forward(), sunColor = l->color * l->intensity;
    const Vec3 towardsSun = -SafeNormalize(sunDir);
    glUniform3fv(litProgram.Loc("uSunDir"), 1, &towardsSun[0]);
    glUniform3fv(litProgram.Loc("uSunColor"), 1, &sunColor[0]);
    const Vec3 sky = Vec3(RenderSettings::ambientSky) * RenderSettings::ambientIntensity;
    const Vec3 ground = Vec3(RenderSettings::ambientGround) * RenderSettings::ambientIntensity;
    glUniform3fv(litProgram.Loc("uAmbSky"), 1, &sky[0]);
    glUniform3fv(litProgram.Loc("uAmbGround"), 1, &ground[0]);
    glUniform3fv(litProgram.Loc("uCamPos"), 1, &camPos[0]);
    const Vec4 fog(RenderSettings::fog ? float(static_cast<int>(RenderSettings::fogMode)) : -1.0f,
                   RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    glUniform4fv(litProgram.Loc("uFog"), 1, &fog[0]);
    glUniform3fv(litProgram.Loc("uFogColor"), 1, &RenderSettings::fogColor[0]);

    DrawGathered(camPos);

    // Ground shadows, then blended sprites on top, back to front.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawBlobShadows(cam, viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawWorldSprites(cam, viewProj);

    // The view model: depth cleared (within this camera's rectangle, the
    // scissor is still on), drawn with the camera's lights and fog.
    if (Gather(queue, RenderPass::ViewModel, RenderPass::ViewModel)) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        const Mat4 viewModelProj = cam.viewModelProjectionMatrix() * cam.worldToCameraMatrix();
        glUseProgram(litProgram.id);
        glUniformMatrix4fv(litProgram.Loc("uViewProj"), 1, GL_FALSE, &viewModelProj[0][0]);
        DrawGathered(camPos);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    return drawn;
}

} // namespace engine::render_detail
