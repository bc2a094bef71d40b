#pragma once
// Materials: which shader draws a surface, its colour, main texture and named
// integer/float/colour properties. The lit shader reads "_grayScale" (non-zero
// draws the surface desaturated) and "_Emission" (0..1, how much of the
// colour ignores lighting). Materials are shared by default: a renderer's
// sharedMaterial() is the shared one, material() gives the renderer its own
// copy on first use, so changing it does not touch the others.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

enum class ShaderKind {
    Lit,          // directional light, ambient, fog
    Unlit,        // colour × texture, fog
    Transparent,  // lit with alpha blending
    Additive,     // unlit, added to what is behind (glows, sparks)
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
public:
    explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = Colors::white, std::string name = {});
    static std::shared_ptr<Material> Create(ShaderKind shader = ShaderKind::Lit, Color color = Colors::white,
                                            std::string name = {});
    // A copy with the same shader and properties ("<name> (Instance)").
    std::shared_ptr<Material> Clone() const;

    std::string name;
    ShaderKind shader;
    Color color;
    std::shared_ptr<Texture> mainTexture;
    // Draw order bucket: opaque surfaces first, then blended ones back to front.
    BlendMode blend() const;

    void SetInt(const std::string& key, int v) { ints[key] = v; }
    int GetInt(const std::string& key) const;
    void SetFloat(const std::string& key, float v) { floats[key] = v; }
    float GetFloat(const std::string& key) const;
    // "_Color" is the main colour.
    void SetColor(const std::string& key, Color c);
    Color GetColor(const std::string& key) const;
    bool HasProperty(const std::string& key) const;

    // Fast paths the renderer reads every frame.
    int grayScale() const { return GetInt("_grayScale"); }
    float emission() const { return GetFloat("_Emission"); }

private:
    std::unordered_map<std::string, int> ints;
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, Color> colors;
};

} // namespace engine
