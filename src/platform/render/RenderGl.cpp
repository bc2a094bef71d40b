// The renderer's GL resources: shader programs, shared buffers, uploads.
#include "platform/render/RenderGl.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Log.h"
#include "platform/app/StartupTrace.h"
#include "platform/render/Display.h"
#include "platform/render/Lighting.h"
#include "platform/render/SkyTextures.h"

namespace engine::render_detail {

// Set at the end of InitGl, which returns early once it is true.
bool glReady = false;
int drawCalls = 0, triangles = 0;
// First index is the fog kind, second is 0 for textured and 1 for plain colour. LitPrograms fills
// a pair when it is first asked for.
Program litPrograms[kFogKinds][2], skyProgram;
// Entry i handles batches of up to 1 << i textures: 1, 2, 4 or 8.
Program spritePrograms[4], plainSpriteProgram, colourSpriteProgram;
// UploadMesh records instanceBuffer in each mesh's vertex array, so the buffer has to exist before
// the first mesh is uploaded and must keep its name afterwards.
GLuint instanceBuffer = 0, spriteVao = 0, spriteVbo = 0, spriteIbo = 0, skyVao = 0, skyVbo = 0;
std::shared_ptr<Texture> blobTexture, dotTexture;
std::shared_ptr<Texture> skyGradient, skyClouds;
GLuint screenFramebuffer = 0;
GLint screenOriginX = 0, screenOriginY = 0;

namespace {

// The attribute locations must match those set in UploadMesh: 0 to 2 come from the mesh, 3 to 12
// from the instance. The stretch in aParams.z is added before the model matrix, so it is in the
// shape's own units: with 0.5, a vertex at y = 0.25 moves to 0.75 and one at -0.25 to -0.75, while
// one at exactly 0 stays put.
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
layout(location=12) in vec2 aUvShift;
uniform mat4 uViewProj;
uniform vec3 uCamPos;
out vec3 vNormal;
out vec3 vToCam;  // from the surface to the eye (linear in the surface, so exact when interpolated)
#ifndef PLAIN_COLOUR
out vec2 vUv;
#endif
// Per instance: the same at every corner, so not interpolated.
flat out vec4 vColor;
flat out vec2 vParams;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    // A capsule's hemispheres move apart (or together) along its axis.
    vec3 pos = aPos;
    pos.y += sign(aPos.y) * aParams.z;
    vec4 world = model * vec4(pos, 1.0);
    vNormal = mat3(aN0, aN1, aN2) * aNormal;
    vToCam = uCamPos - world.xyz;
#ifndef PLAIN_COLOUR
    vUv = aUv + aUvShift;
#endif
    vColor = aColor;
    vParams = aParams.xy;
    gl_Position = uViewProj * world;
}
)";

// Every uniform sum is made once on the CPU (a software GL would work it
// out again for every pixel).
const char* kLitFS = R"(
in vec3 vNormal;
in vec3 vToCam;
#ifndef PLAIN_COLOUR
in vec2 vUv;
#endif
flat in vec4 vColor;
flat in vec2 vParams;     // emission, grey-scale
uniform sampler2D uTex;
uniform vec3 uSunDir;     // towards the sun
uniform vec3 uSunColor;
uniform vec3 uRimColor;   // the sky's ambient times the rim's strength
uniform vec3 uHemiMid;    // halfway between the ground's and the sky's ambient
uniform vec3 uHemiHalf;   // half the way from the ground's ambient to the sky's
uniform vec3 uFog;        // linear: distance * x + y; exponential: density z
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef PLAIN_COLOUR
    vec4 base = vColor;
#else
    vec4 base = texture(uTex, vUv) * vColor;
#endif
    vec3 n = normalize(vNormal);
    float toCam2 = dot(vToCam, vToCam);
    float invDistance = inversesqrt(toCam2);
    vec3 v = vToCam * invDistance;
    float ndl = dot(n, uSunDir);
    // Soft wrap lighting: the shadow side never goes flat black.
    float diff = clamp(ndl * 0.65 + 0.35, 0.0, 1.0);
    vec3 hemi = uHemiMid + n.y * uHemiHalf;
    vec3 h = normalize(uSunDir + v);
    // Powers by multiplication: a software GL's pow is a log and an exp per pixel.
    float s2 = max(dot(n, h), 0.0);
    s2 *= s2; s2 *= s2; s2 *= s2; s2 *= s2; s2 *= s2;  // ^32
    float specular = ndl >= 0.0 ? s2 * 0.22 : 0.0;
    float edge = 1.0 - max(dot(n, v), 0.0);
    vec3 lit = base.rgb * (hemi + uSunColor * diff) + (specular * uSunColor + (edge * edge * edge) * uRimColor);
    lit = mix(lit, base.rgb, vParams.x);
    if (vParams.y > 0.5) lit = vec3(dot(lit, vec3(0.299, 0.587, 0.114)));
#if FOG > 0
    float d = toCam2 * invDistance;
#if FOG == 1
    float f = clamp(d * uFog.x + uFog.y, 0.0, 1.0);
#elif FOG == 2
    float f = exp(-uFog.z * d);
#else
    float f = exp(-(uFog.z * d) * (uFog.z * d));
#endif
    lit = mix(uFogColor, lit, f);
#endif
    fragColor = vec4(lit, base.a);
}
)";

// Shared by the sprite programs, plain ones included. Its locations must match the SpriteVertex
// attributes that InitGl sets on spriteVao.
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

// The sprite fragment shader for a batch of `units` textures. A software GL
// runs every branch of a per-fragment choice, texture reads included, so a
// batch of one texture (the usual interface batch: the sprite atlas or the
// font) gets a program without any choice, and bigger batches get only as
// many reads as they have textures.
std::string SpriteFS(int units) {
    // params.x packs two values: 5 means slot 2 with text, 4 means slot 2 without. For text the
    // red channel is a coverage field: params.z is the edge and params.w half the width of its
    // soft border, so 0.5 and 0.1 fade from 0.4 to 0.6. The width must be above zero, because
    // smoothstep is undefined when its two edges meet. params.y above 0.5 turns the result grey.
    std::string s = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uTex[)" + std::to_string(units) + R"(];
out vec4 fragColor;
// The vertex says which texture (params.x = slot * 2 + text).
vec4 Sample(int slot, vec2 uv) {
)";
    // Writes one test for each texture but the last. The indices are spelled out as constants
    // because these GLSL versions do not allow a sampler array to be indexed by a computed value.
    for (int i = 0; i + 1 < units; ++i)
        s += "    if (slot == " + std::to_string(i) + ") return texture(uTex[" + std::to_string(i) + "], uv);\n";
    // The last texture is read without a test, so one unit gives no branch at all, and a slot
    // beyond the batch also ends up here.
    s += "    return texture(uTex[" + std::to_string(units - 1) + R"(], uv);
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
    return s;
}

// Plain sprites of one texture: the texel times the colour and nothing else,
// the cheapest fill a software GL has. Texels whose alpha rounds to nothing
// are blended in rather than discarded: they leave the colour as it was.
const char* kPlainSpriteFS = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex[1];
out vec4 fragColor;
void main() {
#ifdef COLOUR_ONLY
    fragColor = vColor;
#else
    fragColor = texture(uTex[0], vUv) * vColor;
#endif
}
)";

// The sky: a screen-filling triangle on the far plane. Each corner carries
// the direction from the eye through it (the far plane's points are linear in
// the screen, so the interpolated direction is exact); each pixel then only
// reads the colour for its height and the cloud cover where it meets the
// cloud plane, both made once on the CPU (SkyTextures).
const char* kSkyVS = R"(
layout(location=0) in vec2 aPos;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
out vec3 vDir;
void main() {
    vec4 far = uInvViewProj * vec4(aPos, 1.0, 1.0);
    vDir = far.xyz / far.w - uCamPos;
    gl_Position = vec4(aPos, 1.0, 1.0);  // on the far plane: drawn where nothing nearer is
}
)";

const char* kSkyFS = R"(
in vec3 vDir;
uniform sampler2D uGradient;  // colour by height, y = -1..1
uniform sampler2D uClouds;    // the cloud noise's ramp through the cover threshold
uniform vec2 uGradientMap;    // height to texel coordinate: y * x + y
uniform float uCloudMap;      // cloud plane to texel coordinate: uv * x + 0.5
out vec4 fragColor;
void main() {
    float invLen = inversesqrt(dot(vDir, vDir));
    float y = vDir.y * invLen;
    vec3 c = texture(uGradient, vec2(y * uGradientMap.x + uGradientMap.y, 0.5)).rgb;
    // Soft fair-weather clouds on a high layer, thinning towards the horizon haze.
    vec2 uv = vDir.xz * invLen * (0.9 / (max(y, 0.0) + 0.15));
    float t = texture(uClouds, uv * uCloudMap + 0.5).r;
    float cover = t * t * (3.0 - 2.0 * t) * smoothstep(0.03, 0.25, y);
    fragColor = vec4(mix(c, vec3(1.0), cover * 0.9), 1.0);
}
)";

GLuint Compile(GLenum type, const char* body, const char* defines, std::string& log) {
    // The version line has to come first in the source, so the defines go after it. GLES also
    // needs a float precision stated, as its fragment shaders have no default.
    const std::string src = std::string(Display::IsGLES() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                                          : "#version 330 core\n") +
                            defines + body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // The log is filled on failure only, so Link can take any text in it as a sign of trouble.
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log += buf;
    }
    return s;
}

// defines: lines put before both stages' code, choosing a variant.
Program Link(const char* vs, const char* fs, const char* what, const char* defines = "") {
    // Both stages and the link step append to one log, so a single message shows the whole chain
    // of errors.
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, log), f = Compile(GL_FRAGMENT_SHADER, fs, defines, log);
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
    // The shaders stay attached, so GL keeps them until the program itself is deleted; this only
    // gives up our names for them.
    glDeleteShader(v);
    glDeleteShader(f);
    // Failure is reported here and nowhere else: the program is returned with its id set either
    // way.
    if (!log.empty()) FLICK_LOG("Renderer: shader " << what << ": " << log);
    return p;
}

} // namespace

void UploadTexture(Texture& t) {
    // Cheap to call on every bind: work is done only for a new texture or one marked dirty.
    if (t.gpuHandle && !t.dirty) return;
    if (!t.gpuHandle) glGenTextures(1, &t.gpuHandle);
    // Binds on whichever unit is active, so the caller selects the unit first, as BindTexture
    // does.
    glBindTexture(GL_TEXTURE_2D, t.gpuHandle);
    const bool r8 = t.format() == Texture::Format::R8;
    // Rows are tightly packed. With GL's default of 4, an R8 image 5 pixels wide would be read as
    // 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without pixels the image already on the GPU is kept, and only the filter and wrap settings
    // are applied again.
    if (!t.pixels().empty())
        glTexImage2D(GL_TEXTURE_2D, 0, r8 ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, r8 ? GL_RED : GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels().data());
    const GLint filter = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    // No mipmaps are uploaded, and GL's default minifying filter needs them; without this setting
    // the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = t.clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.releasePixelsAfterUpload) t.ReleasePixels();
    t.dirty = false;
}

void BindTexture(const Texture* t, int unit) {
    // A null texture becomes plain white, which leaves the colour unchanged when multiplied. The
    // const is cast away because uploading writes the handle and the dirty flag.
    Texture* tex = const_cast<Texture*>(t ? t : Texture::White().get());
    glActiveTexture(GL_TEXTURE0 + unit);
    // A RenderTexture has no pixel upload here; its handle is bound as it stands.
    if (!dynamic_cast<RenderTexture*>(tex)) UploadTexture(*tex);
    glBindTexture(GL_TEXTURE_2D, tex->gpuHandle);
}

void UploadMesh(Mesh& m) {
    // After an edit the same three GL objects are filled again, so handles held by the mesh stay
    // valid.
    if (m.vao && !m.dirty) return;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    // The vertex array records the attribute setup and the index buffer below, so drawing only has
    // to bind this one object.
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
    // Each attribute pointer captures the array buffer bound at that moment, so the switch from
    // the mesh's vertices to the instance data must happen exactly here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Locations 3 to 8 are the model matrix columns, the colour and the parameters. They are read
    // as six Vec4 in a row from the start of Instance, so that order must hold: the colour,
    // location 7, sits at byte 64.
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(Vec4) * i));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(3 + i, 1);
    }
    // The normal matrix as three vec3 columns, packed 12 bytes apart.
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(9 + i);
        glVertexAttribPointer(9 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              (void*)(offsetof(Instance, normal) + sizeof(glm::vec3) * i));
        glVertexAttribDivisor(9 + i, 1);
    }
    glEnableVertexAttribArray(12);
    glVertexAttribPointer(12, 2, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)offsetof(Instance, uvShift));
    glVertexAttribDivisor(12, 1);
    // Unbound so that a later index buffer binding does not overwrite the one recorded in this
    // mesh.
    glBindVertexArray(0);
    m.dirty = false;
}

// Sets uniforms as well as textures, so skyProgram must be in use when this is called.
void BindSkyTextures(const Vec3& top, const Vec3& horizon, const Vec3& bottom) {
    static Vec3 made[3];
    // The gradient is rebuilt only when one of its three colours differs from those it was last
    // made with.
    if (!skyGradient || made[0] != top || made[1] != horizon || made[2] != bottom) {
        skyGradient = sky::MakeGradient(top, horizon, bottom);
        made[0] = top, made[1] = horizon, made[2] = bottom;
    }
    if (!skyClouds) skyClouds = sky::MakeClouds();
    BindTexture(skyGradient.get(), 0);
    BindTexture(skyClouds.get(), 1);
    // The GL holds the clouds now; the CPU copy goes (made again should the context be lost).
    if (!skyClouds->pixels().empty()) {
        // The upload has cleared the dirty flag, so later binds do not look for these pixels.
        // clear() alone would keep the memory reserved.
        skyClouds->pixels().clear();
        skyClouds->pixels().shrink_to_fit();
    }
    // Binding the clouds left unit 1 active; unit 0 is selected again for code that follows.
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(skyProgram.Loc("uGradient"), 0);
    glUniform1i(skyProgram.Loc("uClouds"), 1);
    // Texel centres: the first at y = -1, the last at y = +1.
    const float n = float(sky::kGradientSize);
    // With n = 4 the pair is 0.375 and 0.5, so y = -1 maps to 0.125 and y = +1 to 0.875, the
    // centres of the first and last texels. Mapping to 0 and 1 would sample the outer edges
    // instead.
    glUniform2f(skyProgram.Loc("uGradientMap"), 0.5f * (n - 1) / n, (0.5f * (n - 1) + 0.5f) / n);
    // Cloud plane coordinates from -kCloudExtent to +kCloudExtent fill the texture from 0 to 1.
    glUniform1f(skyProgram.Loc("uCloudMap"), 0.5f / sky::kCloudExtent);
}

static std::shared_ptr<Texture> RadialTexture(bool shadow) {
    const int n = 64;
    auto t = std::make_shared<Texture>(n, n);
    auto& px = t->pixels();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured at pixel centres, so the disc is symmetric: x = 0 gives -0.984 and x = 63
            // gives +0.984. The corners lie beyond radius 1 and clamp to zero alpha.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // The shadow eases in and out: a quarter of the way in from the rim its alpha is 0.16,
            // not 0.25. The dot follows a plain power curve with a pointed centre.
            a = shadow ? a * a * (3 - 2 * a) : std::pow(a, 1.3f);
            uint8_t* p = &px[(size_t(y) * n + x) * 4];
            const uint8_t c = shadow ? 0 : 255;
            // The colour is the same in transparent texels too, so linear filtering cannot blend a
            // foreign tint into the soft rim.
            p[0] = p[1] = p[2] = c;
            p[3] = static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * 255);
        }
    t->name = shadow ? "BlobShadow" : "SoftDot";
    return t;
}

// Returns two programs, textured first, plain colour second. Building a pair leaves its second
// program in use, so callers must select their own program afterwards.
Program* LitPrograms(int fogKind) {
    fogKind = std::clamp(fogKind, 0, kFogKinds - 1);
    Program* pair = litPrograms[fogKind];
    if (!pair[0].id) {
        // The shader reads 0 as no fog, 1 as linear, 2 as exponential and higher values as squared
        // exponential.
        const std::string fog = "#define FOG " + std::to_string(fogKind) + "\n";
        pair[0] = Link(kLitVS, kLitFS, "lit", fog.c_str());
        pair[1] = Link(kLitVS, kLitFS, "lit (plain colour)", (fog + "#define PLAIN_COLOUR\n").c_str());
        for (Program* p : {&pair[0], &pair[1]}) {
            // A uniform is set on the program in use, so each one has to be selected before its
            // sampler is pointed at unit 0.
            glUseProgram(p->id);
            glUniform1i(p->Loc("uTex"), 0);
        }
    }
    return pair;
}

bool InitGl() {
    if (glReady) return true;
    // Without an open display nothing is created and glReady stays false, so a later call can try
    // again.
    if (!Display::IsOpen()) return false;
    glGenBuffers(1, &instanceBuffer);
    for (int i = 0; i < 4; ++i) spritePrograms[i] = Link(kSpriteVS, SpriteFS(1 << i).c_str(), "sprite");
    plainSpriteProgram = Link(kSpriteVS, kPlainSpriteFS, "plain sprite");
    colourSpriteProgram = Link(kSpriteVS, kPlainSpriteFS, "plain sprite (colour only)", "#define COLOUR_ONLY\n");
    skyProgram = Link(kSkyVS, kSkyFS, "sky");
    // Builds the pair for the current fog setting at startup; other kinds are compiled when first
    // requested. Adding 1 to the fog mode leaves 0 for no fog, so the enum's order must match the
    // shader's FOG values.
    LitPrograms(RenderSettings::fog ? 1 + static_cast<int>(RenderSettings::fogMode) : 0);
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glGenBuffers(1, &spriteIbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    // Bound while spriteVao is active, so the vertex array remembers this index buffer. Neither
    // sprite buffer gets data here.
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
    // One triangle larger than the screen: its long edge runs through the corner (1, 1), so the
    // whole view is covered without a diagonal seam where pixels would be shaded twice.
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
    // Set last, once the buffers, programs and textures above have been made.
    glReady = true;
    StartupTrace::Mark("shaders linked");
    return true;
}

} // namespace engine::render_detail
