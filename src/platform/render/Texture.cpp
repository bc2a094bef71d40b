/*
 * Keeps image pixels on the CPU, lets them fall back to their file and be decoded again on demand,
 * and maps sprite rectangles to texture coordinates. Load decodes at once; Open reads only the
 * size and leaves the texture in the released state, so the first pixels() call goes through
 * ReadPixelsFromFile. SpriteLibrary builds on Open and caches what it finds by name, with borders
 * from a slice list read once before the first lookup that misses the cache.
 */
#include "platform/render/Texture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <stb_image.h>

#include "platform/app/App.h"
#include "platform/app/Log.h"
#include "platform/render/Sprite.h"

namespace engine {

namespace detail {
// Defined by the renderer: frees the GPU objects of a texture (no-op without GL).
void ReleaseTextureGpu(Texture& t);
void ReleaseRenderTargetGpu(RenderTexture& t);
} // namespace detail

// Sizes below 1 become 1, and the buffer is sized from the clamped members: 0 x 5 in RGBA8 gives 1
// * 5 * 4 = 20 zero bytes.
Texture::Texture(int width, int height, Format format)
    : w(width < 1 ? 1 : width), h(height < 1 ? 1 : height), fmt(format),
      data(static_cast<size_t>(w) * h * (format == Format::RGBA8 ? 4 : 1), 0) {}

Texture::~Texture() { detail::ReleaseTextureGpu(*this); }

namespace {
// Decodes an image file into RGBA pixels; false with the reason in *error.
bool DecodeFile(const std::filesystem::path& path, std::vector<uint8_t>& rgba, int& w, int& h, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path.string();
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    int n = 0;
    // The last argument forces four channels whatever the file holds; n only receives the file's
    // own count.
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px) {
        if (error) *error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        return false;
    }
    rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return true;
}
} // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path, std::string* error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!DecodeFile(path, rgba, w, h, error)) return nullptr;
    auto t = std::make_shared<Texture>(w, h);
    // The decoded buffer replaces the zeroed one of the same w * h * 4 size.
    t->data = std::move(rgba);
    t->name = path.stem().string();
    t->source = path;
    return t;
}

std::shared_ptr<Texture> Texture::Open(const std::filesystem::path& path, std::string* error) {
    int w = 0, h = 0, n = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open " + path.string();
        return nullptr;
    }
    const bool ok = stbi_info_from_file(f, &w, &h, &n) != 0;
    std::fclose(f);
    if (!ok || w <= 0 || h <= 0) {
        if (error) *error = path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        return nullptr;
    }
    // Starts at 1x1 so that no full-size buffer is allocated just to be dropped; the real size is
    // written in afterwards.
    auto t = std::make_shared<Texture>(1, 1);
    t->w = w;
    t->h = h;
    t->name = path.stem().string();
    t->source = path;
    // Must follow the assignment of source, because ReleasePixels does nothing while source is
    // empty.
    t->ReleasePixels();
    return t;
}

void Texture::ReleasePixels() {
    // Without a file there is nothing to restore from. Edits made to a file's pixels are lost
    // here, as the next read decodes the file.
    if (source.empty() || onlyInFile) return;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(data);
    onlyInFile = true;
}

void Texture::ReadPixelsFromFile() const {
    // Cleared before the attempt, so a failed read is not repeated on every pixels() call.
    onlyInFile = false;
    int fw = 0, fh = 0;
    std::string error;
    if (DecodeFile(source, data, fw, fh, &error) && fw == w && fh == h) return;
    FLICK_LOG("Texture " << name << ": cannot read its pixels again (" << (error.empty() ? "its size changed" : error) << ")");
    // Keeps the buffer at w * h * 4 bytes, matching the width and height already handed out.
    data.assign(static_cast<size_t>(w) * h * 4, 0);
}

const std::shared_ptr<Texture>& Texture::White() {
    static std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(1, 1);
        t->pixels() = {255, 255, 255, 255};
        t->name = "White";
        return t;
    }();
    return white;
}

// The base constructor allocates a CPU buffer that is freed again here; ReleasePixels would not do
// it, since source is empty. Width and height stay, pixels() is empty.
RenderTexture::RenderTexture(int width, int height) : Texture(width, height) {
    bottomUp = true;
    pixels().clear();
    pixels().shrink_to_fit();
}

// Runs before ~Texture, so the render target's objects go first and the texture's own after them.
RenderTexture::~RenderTexture() { detail::ReleaseRenderTargetGpu(*this); }

// --- Sprite ---

Sprite::Sprite(std::shared_ptr<Texture> texture, Rect r, std::string n)
    : tex(std::move(texture)), pixelRect(r), spriteName(std::move(n)) {}

// Reads tex because the parameter has been moved from, so tex must be declared before pixelRect. A
// null texture counts as 1x1.
Sprite::Sprite(std::shared_ptr<Texture> texture, std::string n)
    : tex(std::move(texture)), pixelRect(0, 0, float(tex ? tex->width() : 1), float(tex ? tex->height() : 1)),
      spriteName(std::move(n)) {}

// Maps f, (0,0) at the sprite's bottom left and (1,1) at its top right, to v = 0 at the top. With
// a 100x50 texture and rect (10, 0, 20, 10), f = (1,1) gives px 30, py 10 and so (0.3, 0.8).
Vec2 Sprite::UV(Vec2 f) const {
    const float tw = float(tex ? tex->width() : 1), th = float(tex ? tex->height() : 1);
    const float px = pixelRect.x + f.x * pixelRect.width;
    const float py = pixelRect.y + f.y * pixelRect.height;  // from the image's bottom
    return Vec2(px / tw, 1.0f - py / th);
}

// --- SpriteLibrary ---

void SpriteLibrary::LoadSlices() {
    // Set even if the file cannot be opened, so it is tried once until Clear.
    slicesLoaded = true;
    std::ifstream in(App::ResourceDir() / "SpriteSlices.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ls(line);
        std::string name;
        float l, t, r, b;
        // The file lists left, top, right, bottom but the border stores left, bottom, right, top:
        // 1 2 3 4 becomes (1, 4, 3, 2).
        if (ls >> name >> l >> t >> r >> b) slices[name] = Vec4(l, b, r, t);
    }
}

std::shared_ptr<Sprite> SpriteLibrary::Get(const std::string& name) {
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    if (!slicesLoaded) LoadSlices();
    std::string error;
    std::shared_ptr<Sprite> sprite;
    // Only the size is read now: a sprite's pixels are decoded when the
    // renderer first uploads them and handed back to the file afterwards (the
    // GL driver keeps its own copy), so no run holds a sprite's pixels for long.
    if (auto tex = Texture::Open(App::ResourceDir() / "Sprites" / (name + ".png"), &error)) {
        tex->releasePixelsAfterUpload = true;
        sprite = std::make_shared<Sprite>(tex, name);
        if (auto s = slices.find(name); s != slices.end()) sprite->border = s->second;
    } else {
        FLICK_LOG("No sprite " << name << " (" << error << ")");
    }
    // A null result is cached too, so a missing sprite is looked for and logged once, until Add or
    // Clear changes the entry.
    cache[name] = sprite;
    return sprite;
}

void SpriteLibrary::Add(const std::string& name, std::shared_ptr<Sprite> sprite) { cache[name] = std::move(sprite); }

void SpriteLibrary::Clear() {
    cache.clear();
    slices.clear();
    slicesLoaded = false;
}

} // namespace engine
