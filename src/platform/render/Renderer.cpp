#include "platform/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <stb_image_write.h>

#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Registry.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {

// ------------------------------------------------------------------ GL state

bool glReady = false;
int drawCalls = 0, triangles = 0;

const char* kLitVS = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUv;
layout(location=3) in vec4 aM0;
layout(location=4) in vec4 aM1;
layout(location=5) in vec4 aM2;
layout(location=6) in vec4 aM3;
layout(location=7) in vec4 aColor;
layout(location=8) in vec4 aParams;
layout(location=9) in vec3 aN0;
layout(location=10) in vec3 aN1;
layout(location=11) in vec3 aN2;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 world = model * vec4(aPos, 1.0);
    vNormal = mat3(aN0, aN1, aN2) * aNormal;
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFS = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTex;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec3 uCamPos;
uniform vec4 uFog;        // mode (-1 off, 0 linear, 1 exp, 2 exp2), start, end, density
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    float ndl = dot(n, uSunDir);
    // Soft wrap lighting: the shadow side never goes flat black.
    float diff = clamp(ndl * 0.65 + 0.35, 0.0, 1.0);
    vec3 hemi = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 h = normalize(uSunDir + v);
    float specular = pow(max(dot(n, h), 0.0), 32.0) * 0.22 * step(0.0, ndl);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.18;
    vec3 lit = base.rgb * (hemi + uSunColor * diff) + (specular * uSunColor + rim * uAmbSky);
    lit = mix(lit, base.rgb, vParams.x);
    if (vParams.y > 0.5) lit = vec3(dot(lit, vec3(0.299, 0.587, 0.114)));
    if (uFog.x >= 0.0) {
        float d = length(uCamPos - vWorld);
        float f;
        if (uFog.x < 0.5) f = clamp((uFog.z - d) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
        else if (uFog.x < 1.5) f = exp(-uFog.w * d);
        else f = exp(-(uFog.w * d) * (uFog.w * d));
        lit = mix(uFogColor, lit, f);
    }
    fragColor = vec4(lit, base.a);
}
)";

const char* kSpriteVS = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec2 aUv;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 aParams;
uniform mat4 uMVP;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kSpriteFS = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTex[8];
out vec4 fragColor;
// Up to eight textures per draw; the vertex says which (params.x = slot * 2 + text).
vec4 Sample(int slot, vec2 uv) {
    if (slot == 0) return texture(uTex[0], uv);
    if (slot == 1) return texture(uTex[1], uv);
    if (slot == 2) return texture(uTex[2], uv);
    if (slot == 3) return texture(uTex[3], uv);
    if (slot == 4) return texture(uTex[4], uv);
    if (slot == 5) return texture(uTex[5], uv);
    if (slot == 6) return texture(uTex[6], uv);
    return texture(uTex[7], uv);
}
void main() {
    float code = floor(vParams.x + 0.5);
    int slot = int(floor(code * 0.5));
    bool text = mod(code, 2.0) > 0.5;
    vec4 t = Sample(slot, vUv);
    vec4 c;
    if (!text) {
        c = t * vColor;
    } else {
        float a = smoothstep(vParams.z - vParams.w, vParams.z + vParams.w, t.r);
        c = vec4(vColor.rgb, vColor.a * a);
    }
    if (vParams.y > 0.5) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

const char* kSkyVS = R"(
layout(location=0) in vec2 aPos;
out vec2 vNdc;
void main() {
    vNdc = aPos;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* kSkyFS = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
out vec4 fragColor;
void main() {
    vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCamPos);
    float y = dir.y;
    vec3 c = y > 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                     : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), 0.5));
    fragColor = vec4(c, 1.0);
}
)";

GLuint Compile(GLenum type, const char* body, std::string& log) {
    const std::string src = std::string(Display::IsGLES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                          : "#version 330 core\n") +
                            body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log += buf;
    }
    return s;
}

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

Program Link(const char* vs, const char* fs, const char* what) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log), f = Compile(GL_FRAGMENT_SHADER, fs, log);
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p.id, sizeof buf, nullptr, buf);
        log += buf;
    }
    glDeleteShader(v);
    glDeleteShader(f);
    if (!log.empty()) FLICK_LOG("Renderer: shader " << what << ": " << log);
    return p;
}

Program litProgram, spriteProgram, skyProgram;
GLuint instanceBuffer = 0, spriteVao = 0, spriteVbo = 0, spriteIbo = 0, skyVao = 0, skyVbo = 0;
std::shared_ptr<Texture> blobTexture, dotTexture;

struct Instance {
    Mat4 model;
    Color color;
    Vec4 params;  // x emission, y grey-scale
    glm::mat3 normal;  // inverse transpose of the model's 3x3 (non-uniform scale)
};

void UploadTexture(Texture& t) {
    if (t.gpuHandle && !t.dirty) return;
    if (!t.gpuHandle) glGenTextures(1, &t.gpuHandle);
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    const bool r8 = t.format() == Texture::Format::R8;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!t.pixels().empty())
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels().data());
    const GLint filter = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = t.clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    t.dirty = false;
}

void BindTexture(const Texture* t, int unit = 0) {
    Texture* tex = const_cast<Texture*>(t ? t : Texture::White().get());
    glActiveTexture(GL_TEXTURE0 + unit);
    if (!dynamic_cast<RenderTexture*>(tex)) UploadTexture(*tex);
    glBindTexture(GL_TEXTURE_2D, tex->gpuHandle);
}

void UploadMesh(Mesh& m) {
    if (m.vao && !m.dirty) return;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, m.vertices.size() * sizeof(MeshVertex), m.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * sizeof(uint32_t), m.indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(Vec4) * i));
        glVertexAttribDivisor(3 + i, 1);
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(9 + i);
        glVertexAttribPointer(9 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(offsetof(Instance, normal) + sizeof(glm::vec3) * i));
        glVertexAttribDivisor(9 + i, 1);
    }
    glBindVertexArray(0);
    m.dirty = false;
}

std::shared_ptr<Texture> RadialTexture(bool shadow) {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    auto& px = t->pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            a = shadow ? a * a * (3 - 2 * a) : std::pow(a, 1.3f);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            const uint8_t c = shadow ? 0 : 255;
            p[0] = p[1] = p[2] = c;
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
        }
    t->name = shadow ? "BlobShadow" : "SoftDot";
    return t;
}

// Multisampling follows QualitySettings::antiAliasing from frame to frame
// where the context can switch it (desktop GL, or ES with the compatibility
// extension); elsewhere a multisampled window keeps it until it reopens.
int multisampleApplied = -1;  // -1: not set in this context yet
void ApplyMultisampling() {
    const int want = QualitySettings::antiAliasing > 0 ? 1 : 0;
    if (want == multisampleApplied) return;
    multisampleApplied = want;
    if (!epoxy_is_desktop_gl() && !epoxy_has_gl_extension("GL_EXT_multisample_compatibility")) return;
    constexpr GLenum kMultisample = 0x809D;  // GL_MULTISAMPLE, GL_MULTISAMPLE_EXT
    if (want) glEnable(kMultisample);
    else glDisable(kMultisample);
}

bool InitGl() {
    if (glReady) return true;
    if (!Display::IsOpen()) return false;
    glGenBuffers(1, &instanceBuffer);
    litProgram = Link(kLitVS, kLitFS, "lit");
    spriteProgram = Link(kSpriteVS, kSpriteFS, "sprite");
    skyProgram = Link(kSkyVS, kSkyFS, "sky");
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glGenBuffers(1, &spriteIbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), (void*)offsetof(SpriteVertex, params));
    glBindVertexArray(0);
    const float tri[6] = {-1, -1, 3, -1, -1, 3};
    glGenVertexArrays(1, &skyVao);
    glGenBuffers(1, &skyVbo);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof tri, tri, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    if (!blobTexture) blobTexture = RadialTexture(true);
    if (!dotTexture) dotTexture = RadialTexture(false);
    glReady = true;
    return true;
}

// ------------------------------------------------------------------ sprite batch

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
        glUseProgram(spriteProgram.id);
        glUniformMatrix4fv(spriteProgram.Loc("uMVP"), 1, GL_FALSE, &mvp[0][0]);
        static const GLint units[kUnits] = {0, 1, 2, 3, 4, 5, 6, 7};
        glUniform1iv(spriteProgram.Loc("uTex[0]"), kUnits, units);
        for (int i = 0; i < kUnits; ++i) {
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

SpriteBatch batch;

// ------------------------------------------------------------------ frame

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

bool UnderInterface(const Component& c) { return c.gameObject().GetComponentInParent<InterfaceElement>() != nullptr; }

// Camera-facing axes for billboards.
void BillboardAxes(const Camera& cam, Vec3& right, Vec3& up) {
    const Quat q = cam.transform().rotation();
    right = q * Vec3(1, 0, 0);
    up = q * Vec3(0, 1, 0);
}

struct WorldItem {
    float distance;
    enum Kind { Sprite, Text, Particles } kind;
    Component* c;
};

void DrawWorldSprites(const Camera& cam, const Mat4& viewProj) {
    const Vec3 camPos = cam.transform().position();
    const Vec3 camFwd = cam.transform().forward();
    std::vector<WorldItem> items;
    auto visible = [&](const Component& c) { return (cam.cullingMask >> (c.gameObject().layer() & 31)) & 1u; };
    for (SpriteRenderer* s : Registry<SpriteRenderer>::All())
        if (s->isActiveAndEnabled() && visible(*s) && s->sprite)
            items.push_back({glm::dot(s->transform().position() - camPos, camFwd), WorldItem::Sprite, s});
    for (TextMesh* t : Registry<TextMesh>::All())
        if (t->isActiveAndEnabled() && visible(*t) && !t->text.empty())
            items.push_back({glm::dot(t->transform().position() - camPos, camFwd), WorldItem::Text, t});
    for (ParticleSystem* p : Registry<ParticleSystem>::All())
        if (p->isActiveAndEnabled() && visible(*p) && p->particleCount() > 0 && !UnderInterface(*p))
            items.push_back({glm::dot(p->transform().position() - camPos, camFwd), WorldItem::Particles, p});
    if (items.empty()) return;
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
                const Vec3 sc = t.lossyScale();
                r = bbRight * sz.x * sc.x, u = bbUp * sz.y * sc.y;
            } else {
                r = t.TransformVector(Vec3(sz.x, 0, 0)), u = t.TransformVector(Vec3(0, sz.y, 0));
            }
            const Vec3 c = t.position();
            const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
            Vec2 a = s->sprite->UV(Vec2(s->flipX ? 1 : 0, s->flipY ? 1 : 0));
            Vec2 b = s->sprite->UV(Vec2(s->flipX ? 0 : 1, s->flipY ? 0 : 1));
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
                const Vec3 r = (bbRight * std::cos(rad) + bbUp * std::sin(rad)) * half;
                const Vec3 u = (bbUp * std::cos(rad) - bbRight * std::sin(rad)) * half;
                const Vec3 corners[4] = {c - r - u, c + r - u, c + r + u, c - r + u};
                batch.Quad(tex, corners, uv, p->ColorOf(part), p->additive);
            }
        } else {
            auto* tm = static_cast<TextMesh*>(it.c);
            Font& font = Font::Default();
            const float size = Font::baseSize;
            TextBlock block = LayoutText(font, ParseRichText(tm->text, tm->richText), size, 0);
            std::vector<GlyphQuad> quads;
            BuildGlyphQuads(font, block, Rect(-block.width / 2, -block.height / 2, block.width, block.height),
                            tm->anchor, quads);
            // Shift so that the anchor point of the block sits on the object.
            const int a = static_cast<int>(tm->anchor), col = a % 3, row = a / 3;
            const Vec2 shift(col == 0 ? block.width / 2 : col == 2 ? -block.width / 2 : 0,
                             row == 0 ? -block.height / 2 : row == 2 ? block.height / 2 : 0);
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
            const float pxPerUnit = cam.pixelHeight() / (2.0f * depth * std::tan(cam.fieldOfView * Deg2Rad * 0.5f));
            const float glyphPx = tm->characterSize * glm::length(u) / std::max(k, 1e-6f) * pxPerUnit;
            const float smooth = std::clamp(Font::sdfPerPixel * Font::baseSize / std::max(1.0f, glyphPx) * 0.7f, 0.01f, 0.25f);
            for (int pass = tm->outlineWidth > 0 ? 0 : 1; pass < 2; ++pass) {
                float edge = Font::sdfOnEdge;
                Color col32 = tm->color;
                if (pass == 0) {
                    const float widthBase = tm->outlineWidth / std::max(k, 1e-6f);
                    edge = std::max(0.05f, Font::sdfOnEdge - widthBase * Font::sdfPerPixel);
                    col32 = tm->outlineColor;
                }
                for (const GlyphQuad& q : quads) {
                    const Vec2 mn = q.min + shift, mx = q.max + shift;
                    const Vec3 corners[4] = {o + r * mn.x + u * mn.y, o + r * mx.x + u * mn.y, o + r * mx.x + u * mx.y,
                                             o + r * mn.x + u * mx.y};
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
        const float height = std::max(0.0f, p.y - s->groundHeight);
        const float fade = 1.0f - std::clamp(height / std::max(0.01f, s->fadeHeight), 0.0f, 1.0f);
        if (fade <= 0) continue;
        const float r = s->radius * (0.6f + 0.4f * fade);
        const Vec3 c(p.x, s->groundHeight + 0.015f, p.z);
        const Vec3 corners[4] = {c + Vec3(-r, 0, -r), c + Vec3(r, 0, -r), c + Vec3(r, 0, r), c + Vec3(-r, 0, r)};
        batch.Quad(blobTexture.get(), corners, Vec4(0, 0, 1, 1), Color(1, 1, 1, s->opacity * fade), false);
    }
    batch.Flush();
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

int DrawCamera(Camera& cam) {
    int drawn = 0;
    if (cam.targetTexture) {
        EnsureTarget(*cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, cam.targetTexture->framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Rect pr = cam.pixelRect();
    const GLint vx = GLint(std::lround(pr.x)), vy = GLint(std::lround(pr.y));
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

    // Gather mesh instances into batches.
    for (auto& [k, b] : batches) b.instances.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->mesh || r->sharedMaterials().empty() || !r->isActiveAndEnabled()) continue;
        if (!((cam.cullingMask >> (r->gameObject().layer() & 31)) & 1u)) continue;
        if (!r->alwaysDraw && !cam.IsVisible(r->bounds())) continue;
        const Material* m = r->sharedMaterials()[0].get();
        if (!m) continue;
        const BlendMode blend = m->blend();
        const Texture* tex = m->mainTexture ? m->mainTexture.get() : Texture::White().get();
        Batch& b = batches[BatchKey{r->mesh.get(), tex, int(blend)}];
        b.mesh = r->mesh.get();
        b.tex = tex;
        b.blend = blend;
        const bool unlit = m->shader == ShaderKind::Unlit || m->shader == ShaderKind::Additive;
        const Mat4& model = r->transform().localToWorldMatrix();
        b.instances.push_back({model, m->color,
                               Vec4(unlit ? 1.0f : std::clamp(m->emission(), 0.0f, 1.0f), m->grayScale() ? 1.0f : 0.0f, 0, 0),
                               glm::transpose(glm::inverse(glm::mat3(model)))});
        r->isVisibleToAnyCamera = true;
        ++drawn;
    }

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

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    std::vector<Batch*> blended;
    for (auto& [k, b] : batches) {
        if (b.instances.empty()) continue;
        if (b.blend == BlendMode::Opaque) DrawBatch(b);
        else blended.push_back(&b);
    }

    // Ground shadows, then blended surfaces and sprites on top, back to front.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    DrawBlobShadows(cam, viewProj);
    glDisable(GL_POLYGON_OFFSET_FILL);

    if (!blended.empty()) {
        glUseProgram(litProgram.id);
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        for (Batch* b : blended) {
            std::sort(b->instances.begin(), b->instances.end(), [&](const Instance& x, const Instance& y) {
                return glm::distance(Vec3(x.model[3]), camPos) > glm::distance(Vec3(y.model[3]), camPos);
            });
            if (b->blend == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawBatch(*b);
        }
        glDisable(GL_CULL_FACE);
    }
    DrawWorldSprites(cam, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    return drawn;
}

} // namespace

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
    ApplyMultisampling();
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
    multisampleApplied = -1;
    batches.clear();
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
