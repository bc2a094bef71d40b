#pragma once
// Images: RGBA (or single-channel) pixels kept on the CPU and uploaded to the
// GPU on first use by the renderer. Headless runs never upload; sizes and
// pixels are still there for layout and tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    enum class Format { RGBA8, R8 };
    enum class Filter { Linear, Nearest };

    Texture(int width, int height, Format format = Format::RGBA8);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Loads a PNG (or any format stb_image reads); nullptr and a message in
    // *error when the file is missing or corrupt.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path, std::string* error = nullptr);
    // A 1x1 white texture used where no texture is set.
    static const std::shared_ptr<Texture>& White();

    int width() const { return w; }
    int height() const { return h; }
    Format format() const { return fmt; }
    Filter filter = Filter::Linear;
    bool clampToEdge = true;
    std::string name;

    // Pixels, row 0 at the top (image order). Changing them needs MarkDirty().
    std::vector<uint8_t>& pixels() { return data; }
    const std::vector<uint8_t>& pixels() const { return data; }
    void MarkDirty() { dirty = true; }

    // Set for textures whose row 0 is the bottom (render targets): samplers
    // flip v so that every texture is addressed with v = 0 at the top.
    bool bottomUp = false;

    // GPU side, managed by the renderer.
    unsigned gpuHandle = 0;
    bool dirty = true;

private:
    int w, h;
    Format fmt;
    std::vector<uint8_t> data;
};

// A texture the renderer can draw into (a preview camera's target); shown in
// the interface with an Image whose texture is set to it.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height);
    ~RenderTexture() override;
    // GPU side, managed by the renderer.
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
};

} // namespace engine
