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
#include "platform/render/SpriteDrawPlan.h"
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
    Vec2 uvShift{0};   // added to the mesh's texture coordinates (Mesh::uvSource)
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
// The sprite programs for batches of 1, 2, 4 and 8 textures, and the one for
// a batch of plain sprites of one texture: the texel times the colour, with
// no choice per pixel (neither text nor grey-scale); its variant for the
// white texel (plain rectangles, the screen's dimmers) reads no texture.
extern Program spritePrograms[4], plainSpriteProgram, colourSpriteProgram;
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
// changes and the eight texture units allow. The world's sprites are drawn in
// the order they come (back to front); an interface pass collects its pieces
// first and draws them as PlanSpriteDraws orders them.
class SpriteBatch : public OverlayContext {
public:
    static constexpr int kUnits = 8;
    // An interface pass takes up to this many calls before neighbouring runs
    // share calls whatever they cover; runs that together cover at most
    // 1/kSmallAreaDivisor of the screen share one anyway.
    static constexpr size_t kInterfaceDrawBudget = 6;
    static constexpr int kSmallAreaDivisor = 16;
    Mat4 mvp{1};
    int w = 1, h = 1;
    std::vector<SpriteVertex> verts;
    std::vector<uint32_t> idx;
    std::vector<const Texture*> textures;
    bool add = false;

    int width() const override { return w; }
    int height() const override { return h; }

    void Draw(const Texture* t, const SpriteVertex* v, size_t nv, const uint32_t* in, size_t ni, bool additive) override;

    void Quad(const Texture* t, const Vec3 corners[4], const Vec4& uv, const Color& c, bool additive, Vec4 params = Vec4(0)) {
        SpriteVertex v[4];
        const Vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
        for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], c, params};
        static const uint32_t q[6] = {0, 1, 2, 0, 2, 3};
        Draw(t, v, 4, q, 6, additive);
    }

    // Draws what has been collected in the order it came.
    void Flush();

    // An interface pass: Draw only collects pieces (in screen pixels) until
    // EndPieces, which draws them in the planned calls.
    void BeginPieces();
    void EndPieces();

private:
    struct PieceRange {
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    void Append(const Texture* t, const SpriteVertex* v, size_t nv, const uint32_t* in, size_t ni);
    bool collecting = false;
    std::vector<SpritePiece> pieces;
    std::vector<PieceRange> ranges;
    std::vector<SpriteVertex> pieceVerts;
    std::vector<uint32_t> pieceIdx;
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
