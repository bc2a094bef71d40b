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
    // Opaque batches: each instance's distance from the camera (to its
    // bounds' centre), and the nearest of them.
    std::vector<float> distances;
    float sortDistance = 0;
    Mesh* fullDetail = nullptr;  // the renderers' own mesh, when this batch holds a coarser version of it
};

// What levels of detail may cost in draw calls: a mesh seen both near and
// far is two draws. The world's pass makes at most kWorldDrawBudget batches,
// or kLodExtraDraws more than it would without levels of detail, whichever
// is more; above that, the coarse instances that save the fewest triangles go
// back to their full mesh's draw. A busy fight keeps its few big savings (the
// crowd's heads and limbs far away) without the draws running away.
constexpr size_t kWorldDrawBudget = 30;
constexpr size_t kLodExtraDraws = 4;

// Where in the depth buffer the view model and the world lie: the view model
// in front of everything, so it is drawn first and the world behind it is
// never shaded (a software GL shades only what passes the depth test).
constexpr float kViewModelDepthEnd = 0.02f;
std::unordered_map<BatchKey, Batch, BatchKeyHash> batches;
// Batches in the order their first instance was queued.
std::vector<Batch*> order;

// This frame's lit pair for its fog ([0] textured, [1] plain colour).
Program* lit = nullptr;

// The lit programs share every uniform; both get each value.
void LitViewProj(const Mat4& m) {
    for (Program* p : {&lit[0], &lit[1]}) {
        glUseProgram(p->id);
        glUniformMatrix4fv(p->Loc("uViewProj"), 1, GL_FALSE, &m[0][0]);
    }
}

void DrawBatch(Batch& b) {
    if (b.instances.empty()) return;
    UploadMesh(*b.mesh);
    // A batch without a texture of its own multiplies by white: the plain
    // program draws the same without reading it.
    if (b.tex == Texture::White().get()) {
        glUseProgram(lit[1].id);
    } else {
        glUseProgram(lit[0].id);
        BindTexture(b.tex);
    }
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
// Folds coarse batches back into their full mesh's batch, fewest triangles
// saved first, while there are more batches than the budget allows.
void KeepWithinDrawBudget() {
    if (order.size() <= kWorldDrawBudget) return;
    struct Split {
        Batch* coarse;
        Batch* full;
        size_t saved;
    };
    std::vector<Split> splits;
    for (Batch* b : order) {
        if (!b->fullDetail || b->instances.empty()) continue;
        auto it = batches.find(BatchKey{b->fullDetail, b->tex, int(b->blend)});
        if (it == batches.end() || it->second.instances.empty()) continue;  // no second draw to save
        splits.push_back({b, &it->second, b->instances.size() * (b->fullDetail->triangleCount() - b->mesh->triangleCount())});
    }
    std::stable_sort(splits.begin(), splits.end(), [](const Split& x, const Split& y) { return x.saved < y.saved; });
    size_t count = order.size();
    const size_t allowed = std::max(kWorldDrawBudget, count - splits.size() + kLodExtraDraws);
    for (const Split& sp : splits) {
        if (count <= allowed) break;
        Batch& from = *sp.coarse;
        Batch& to = *sp.full;
        to.instances.insert(to.instances.end(), from.instances.begin(), from.instances.end());
        to.distances.insert(to.distances.end(), from.distances.begin(), from.distances.end());
        if (!from.distances.empty()) to.sortDistance = std::min(to.sortDistance, from.sortDistance);
        from.instances.clear();
        from.distances.clear();
        --count;
    }
    std::erase_if(order, [](const Batch* b) { return b->instances.empty(); });
}

// focalPixels: screen pixels per unit of size at unit distance (0: no level
// of detail, every mesh at full detail).
bool Gather(const RenderQueue& queue, RenderPass first, RenderPass last, const Vec3& camPos, float focalPixels = 0) {
    for (auto& [k, b] : batches) b.instances.clear(), b.distances.clear();
    order.clear();
    bool any = false;
    for (const RenderQueue::Entry& e : queue.entries) {
        if (e.pass < first || e.pass > last) continue;
        MeshRenderer* r = e.renderer;
        const Material* m = r->sharedMaterials()[0].get();
        const BlendMode blend = m->blend();
        const Texture* tex = m->mainTexture ? m->mainTexture.get() : Texture::White().get();
        Mat4 model = r->transform().localToWorldMatrix();
        Mesh* mesh = r->mesh.get();
        float stretch = 0;
        Vec2 uvShift(0);
        if (mesh->shape) {
            // Every size of a sphere, box, cylinder or capsule joins its shape's batch.
            model = model * glm::scale(Mat4(1), mesh->shapeScale);
            stretch = mesh->shapeStretch;
            mesh = mesh->shape.get();
        } else if (mesh->uvSource) {
            // Another cell of an atlas on the same geometry joins its source's batch.
            uvShift = mesh->uvShift;
            mesh = mesh->uvSource.get();
        }
        Mesh* const full = mesh;
        if (focalPixels > 0 && !mesh->lods.empty()) {
            // Far away, a coarser version of the mesh draws the same silhouette.
            const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            const float distance = std::max(1e-3f, glm::distance(Vec3(model[3]), camPos));
            mesh = mesh->ForPixelsPerUnit(scale * focalPixels / distance);
        }
        Batch& b = batches[BatchKey{mesh, tex, int(blend)}];
        if (b.instances.empty()) order.push_back(&b);
        b.fullDetail = mesh != full ? full : nullptr;
        b.mesh = mesh;
        b.tex = tex;
        b.blend = blend;
        const bool unlit = m->shader == ShaderKind::Unlit || m->shader == ShaderKind::Additive;
        b.instances.push_back({model, m->color,
                               Vec4(unlit ? 1.0f : std::clamp(m->emission(), 0.0f, 1.0f), m->grayScale() ? 1.0f : 0.0f, stretch, 0),
                               glm::transpose(glm::inverse(glm::mat3(model))), uvShift});
        if (blend == BlendMode::Opaque) {
            const float d = glm::distance(r->bounds().center, camPos);
            if (b.distances.empty() || d < b.sortDistance) b.sortDistance = d;
            b.distances.push_back(d);
        }
        r->isVisibleToAnyCamera = true;
        any = true;
    }
    if (focalPixels > 0) KeepWithinDrawBudget();
    return any;
}

// Opaque instances of a batch nearest first, so what they hide is not shaded.
void SortNearestFirst(Batch& b) {
    const size_t n = b.instances.size();
    if (n < 2 || b.distances.size() != n) return;
    static std::vector<uint32_t> idx;
    static std::vector<Instance> sorted;
    idx.resize(n);
    for (uint32_t i = 0; i < n; ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](uint32_t x, uint32_t y) { return b.distances[x] < b.distances[y]; });
    sorted.resize(n);
    for (size_t i = 0; i < n; ++i) sorted[i] = b.instances[idx[i]];
    b.instances.swap(sorted);
}

// Draws the gathered opaque batches with the lit program already set up,
// nearest first (batches by their nearest instance, instances within each).
void DrawGatheredOpaque() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    static std::vector<Batch*> opaque;
    opaque.clear();
    for (Batch* b : order)
        if (b->blend == BlendMode::Opaque) opaque.push_back(b);
    std::stable_sort(opaque.begin(), opaque.end(), [](const Batch* x, const Batch* y) { return x->sortDistance < y->sortDistance; });
    for (Batch* b : opaque) {
        SortNearestFirst(*b);
        DrawBatch(*b);
    }
}

// Then the blended ones (their instances farthest first).
void DrawGatheredBlended(const Vec3& camPos) {
    std::vector<Batch*> blended;
    for (Batch* b : order)
        if (b->blend != BlendMode::Opaque) blended.push_back(b);
    if (blended.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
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
    // The sky is drawn after the opaque world, only where nothing covers it.
    const bool sky = cam.clearFlags == Camera::ClearFlags::Skybox;
    switch (cam.clearFlags) {
    case Camera::ClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case Camera::ClearFlags::Skybox:
    case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::ClearFlags::Nothing: break;
    }

    const RenderQueue queue = RenderQueue::Build(cam);
    drawn += int(queue.entries.size());

    Vec3 sunDir = RenderSettings::defaultSunDirection;
    Color sunColor = RenderSettings::defaultSunColor * RenderSettings::defaultSunIntensity;
    if (Light* l = Light::sun()) sunDir = l->transform().forward(), sunColor = l->color * l->intensity;
    const Vec3 towardsSun = -SafeNormalize(sunDir);
    const Vec3 skyAmbient = Vec3(RenderSettings::ambientSky) * RenderSettings::ambientIntensity;
    const Vec3 ground = Vec3(RenderSettings::ambientGround) * RenderSettings::ambientIntensity;
    // Linear fog as distance * x + y (clamped): none at the start, all at the end.
    const float fogSpan = std::max(RenderSettings::fogEndDistance - RenderSettings::fogStartDistance, 0.001f);
    const Vec3 fog(-1.0f / fogSpan, RenderSettings::fogEndDistance / fogSpan, RenderSettings::fogDensity);
    const Vec3 hemiMid = (skyAmbient + ground) * 0.5f, hemiHalf = (skyAmbient - ground) * 0.5f;
    const Vec3 rim = skyAmbient * 0.18f;
    lit = LitPrograms(RenderSettings::fog ? 1 + static_cast<int>(RenderSettings::fogMode) : 0);
    for (Program* p : {&lit[0], &lit[1]}) {
        glUseProgram(p->id);
        glUniform3fv(p->Loc("uSunDir"), 1, &towardsSun[0]);
        glUniform3fv(p->Loc("uSunColor"), 1, &sunColor[0]);
        glUniform3fv(p->Loc("uRimColor"), 1, &rim[0]);
        glUniform3fv(p->Loc("uHemiMid"), 1, &hemiMid[0]);
        glUniform3fv(p->Loc("uHemiHalf"), 1, &hemiHalf[0]);
        glUniform3fv(p->Loc("uCamPos"), 1, &camPos[0]);
        glUniform3fv(p->Loc("uFog"), 1, &fog[0]);
        glUniform3fv(p->Loc("uFogColor"), 1, &RenderSettings::fogColor[0]);
    }

    // The view model (the first-person hand) first, in the front slice of
    // the depth range with its own field of view: the world never hides or
    // cuts it, and the world behind it fails the depth test.
    const Mat4 viewModelProj = cam.viewModelProjectionMatrix() * cam.worldToCameraMatrix();
    const bool viewModel = Gather(queue, RenderPass::ViewModel, RenderPass::ViewModel, camPos);
    if (viewModel) {
        glDepthRangef(0.0f, kViewModelDepthEnd);
        LitViewProj(viewModelProj);
        DrawGatheredOpaque();
    }

    // The world behind it, in less detail where that cannot be seen.
    glDepthRangef(kViewModelDepthEnd, 1.0f);
    const float focalPixels =
        cam.orthographic ? 0.0f : float(vh) / (2.0f * std::tan(cam.verticalFieldOfView() * 0.5f * Deg2Rad));
    Gather(queue, RenderPass::WorldOpaque, RenderPass::WorldBlended, camPos, focalPixels);
    LitViewProj(viewProj);
    DrawGatheredOpaque();

    if (sky) {
        // At the far plane, where the depth buffer is still clear.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(skyProgram.id);
        const Mat4 inv = glm::inverse(viewProj);
        glUniformMatrix4fv(skyProgram.Loc("uInvViewProj"), 1, GL_FALSE, &inv[0][0]);
        glUniform3fv(skyProgram.Loc("uCamPos"), 1, &camPos[0]);
        BindSkyTextures(Vec3(RenderSettings::skyTop), Vec3(RenderSettings::skyHorizon), Vec3(RenderSettings::skyBottom));
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls;
        ++triangles;
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }
    DrawGatheredBlended(camPos);

    // Ground shadows, then blended sprites on top, back to front.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawBlobShadows(cam, viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);
    DrawWorldSprites(cam, viewProj);

    // The view model's blended parts over everything, in its own depth slice.
    if (viewModel) {
        Gather(queue, RenderPass::ViewModel, RenderPass::ViewModel, camPos);
        glDepthRangef(0.0f, kViewModelDepthEnd);
        LitViewProj(viewModelProj);
        DrawGatheredBlended(camPos);
    }
    glDepthRangef(0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    return drawn;
}

} // namespace engine::render_detail
