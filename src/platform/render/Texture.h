#pragma once
// Images: RGBA (or single-channel) pixels kept on the CPU and uploaded to the
// GPU on first use by the renderer. Headless runs never upload; sizes and
// pixels are still there for layout and tests. A texture read from a file may
// give its CPU copy up once the GPU holds it (the driver keeps its own): the
// window then holds each sprite once instead of twice, and the file is read
// again should the pixels be needed after all.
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
    // The same, reading only the image's size now: the pixels are decoded
    // from the file when first asked for (a headless run never asks for a
    // sprite's). nullptr and a message when the file is missing or is no image.
    static std::shared_ptr<Texture> Open(const std::filesystem::path& path, std::string* error = nullptr);
    // A 1x1 white texture used where no texture is set.
    static const std::shared_ptr<Texture>& White();

    int width() const { return w; }
    int height() const { return h; }
    Format format() const { return fmt; }
    Filter filter = Filter::Linear;
    bool clampToEdge = true;
    std::string name;

    // Pixels, row 0 at the top (image order). Changing them needs MarkDirty().
    // A texture whose pixels stayed in (or went back to) its file reads them
    // from there first.
    std::vector<uint8_t>& pixels() {
        if (onlyInFile) ReadPixelsFromFile();
        return data;
    }
    const std::vector<uint8_t>& pixels() const {
        if (onlyInFile) ReadPixelsFromFile();
        return data;
    }
    void MarkDirty() { dirty = true; }

    // The file the pixels came from (empty for textures made in code).
    const std::filesystem::path& sourceFile() const { return source; }
    // Set for textures whose pixels nobody changes after loading: the
    // renderer hands them back to their file once it has uploaded them.
    bool releasePixelsAfterUpload = false;
    // Frees the CPU copy (width and height stay) of a texture read from a
    // file; the next pixels() reads the file again. Made-in-code textures keep theirs.
    void ReleasePixels();
    // True while the pixels are in the file only.
    bool PixelsInFileOnly() const { return onlyInFile; }

    // Set for textures whose row 0 is the bottom (render targets): samplers
    // flip v so that every texture is addressed with v = 0 at the top.
    bool bottomUp = false;

    // GPU side, managed by the renderer.
    unsigned gpuHandle = 0;
    bool dirty = true;

private:
    int w, h;
    Format fmt;
    // Decodes the source file into data; an unreadable file (changed since it
    // was opened) gives transparent pixels and a log line, never a crash.
    void ReadPixelsFromFile() const;

    mutable std::vector<uint8_t> data;
    std::filesystem::path source;
    mutable bool onlyInFile = false;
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
