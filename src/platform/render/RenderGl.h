#pragma once
// What the renderer's passes share inside src/platform/render: the GL
// programs and buffers, uploads of textures and meshes, the per-frame
// counters and the sprite batch. Not for use outside the renderer.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace engine {
class Camera;
}

namespace engine::render_detail {

struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locs;
    GLint Loc(const char* name) {
        auto it = locs.find(name);
        if (it != locs.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locs[name] = l;
        return l;
    }
};

// One mesh instance as the lit shader reads it.
struct Instance {
    Mat4 model;
    Color color;
    Vec4 params;  // x emission, y grey-scale, z a capsule's stretch (Mesh::shapeStretch)
    glm::mat3 normal;  // inverse transpose of the model's 3x3 (non-uniform scale)
};

extern bool glReady;
extern int drawCalls, triangles;
// The lit programs: for each kind of fog (none, linear, exponential, squared
// exponential) one for textured meshes and one for meshes without a texture
// of their own (the white texel), which draws the same picture without a
// texture read per pixel. A software GL works out every branch of a
// per-pixel choice, so each kind of fog has a program with only its own sums.
constexpr int kFogKinds = 4;
extern Program litPrograms[kFogKinds][2];
extern Program skyProgram;
// The lit pair ([0] textured, [1] plain colour) for a fog kind: 0 no fog,
// 1 + the FogMode otherwise. Linked when first asked for.
Program* LitPrograms(int fogKind);
// The sprite programs for batches of 1, 2, 4 and 8 textures.
extern Program spritePrograms[4];
extern GLuint instanceBuffer, spriteVao, spriteVbo, spriteIbo, skyVao, skyVbo;
extern std::shared_ptr<Texture> blobTexture, dotTexture;
// The sky's lookup images (made when a sky is first drawn; the gradient
// again whenever the sky's colours change).
extern std::shared_ptr<Texture> skyGradient, skyClouds;
// Where screen cameras draw this frame: the window's framebuffer (0) or the
// multisampled scene target that is resolved into it before the interface.
extern GLuint screenFramebuffer;
// Where the screen's pixel (0, 0) lies in screenFramebuffer: the view's
// corner in the window when drawing straight to it, (0, 0) in the scene
// target (which is the view's size).
extern GLint screenOriginX, screenOriginY;

// Compiles the programs and makes the shared buffers once a window is open.
bool InitGl();
void UploadTexture(Texture& t);
void BindTexture(const Texture* t, int unit = 0);
void UploadMesh(Mesh& m);
// Binds the sky's images for these colours to units 0 and 1 and sets the
// sky program's samplers (the sky program in use).
void BindSkyTextures(const Vec3& top, const Vec3& horizon, const Vec3& bottom);

// Collects sprite triangles and draws them in as few calls as the blend
// changes and the eight texture units allow.
class SpriteBatch : public OverlayContext {
public:
    static constexpr int kUnits = 8;
    Mat4 mvp{1};
    int w = 1, h = 1;
    std::vector<SpriteVertex> verts;
    std::vector<uint32_t> idx;
    std::vector<const Texture*> textures;
    bool add = false;

    int width() const override { return w; }
    int height() const override { return h; }

    void Draw(const Texture* t, const SpriteVertex* v, size_t nv, const uint32_t* in, size_t ni, bool additive) override {
        if (nv == 0 || ni == 0) return;
        if (!t) t = Texture::White().get();
        if (!verts.empty() && additive != add) Flush();
        auto it = std::find(textures.begin(), textures.end(), t);
        if (it == textures.end()) {
            if (int(textures.size()) == kUnits) Flush();
            textures.push_back(t);
            it = textures.end() - 1;
        }
        const float slot = float(it - textures.begin());
        add = additive;
        const uint32_t base = static_cast<uint32_t>(verts.size());
        for (size_t i = 0; i < nv; ++i) {
            verts.push_back(v[i]);
            verts.back().params.x = slot * 2.0f + (v[i].params.x > 0.5f ? 1.0f : 0.0f);
        }
        for (size_t i = 0; i < ni; ++i) idx.push_back(base + in[i]);
    }

    void Quad(const Texture* t, const Vec3 corners[4], const Vec4& uv, const Color& c, bool additive, Vec4 params = Vec4(0)) {
        SpriteVertex v[4];
        const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
        for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], c, params};
        static const uint32_t q[6] = {0, 1, 2, 0, 2, 3};
        Draw(t, v, 4, q, 6, additive);
    }

    void Flush() {
        if (verts.empty()) {
            textures.clear();
            return;
        }
        // The smallest program that has a sampler for each texture of the batch.
        int variant = 0;
        while ((1 << variant) < int(textures.size())) ++variant;
        Program& program = spritePrograms[variant];
        const int units = 1 << variant;
        glUseProgram(program.id);
        glUniformMatrix4fv(program.Loc("uMVP"), 1, GL_FALSE, &mvp[0][0]);
        static const GLint unitIds[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
        glUniform1iv(program.Loc("uTex[0]"), units, unitIds);
        for (int i = 0; i < units; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            BindTexture(i < int(textures.size()) ? textures[size_t(i)] : Texture::White().get(), i);
        }
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        if (add) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(SpriteVertex), verts.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * sizeof(uint32_t), idx.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(idx.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += int(idx.size() / 3);
        glBindVertexArray(0);
        verts.clear();
        idx.clear();
        textures.clear();
    }
};

extern SpriteBatch batch;

// The world's billboards, particles and 3D text, back to front.
void DrawWorldSprites(const Camera& cam, const Mat4& viewProj);
// Soft discs on the ground under characters.
void DrawBlobShadows(const Camera& cam, const Mat4& viewProj);
// One camera into its target; returns the mesh renderers drawn.
int DrawCamera(Camera& cam);
// Drops the batches' GPU-side state (the context went away).
void ForgetBatches();

} // namespace engine::render_detail
