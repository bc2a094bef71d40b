/*
 * Stores a surface's colour, texture and named properties, and derives its blend mode from the
 * shader and the colour's alpha. Reading a name that was not set gives 0 or black and adds
 * nothing.
 */
#include "platform/render/Material.h"

namespace engine {

Material::Material(ShaderKind s, Color c, std::string n) : name(std::move(n)), shader(s), color(c) {}

std::shared_ptr<Material> Material::Create(ShaderKind s, Color c, std::string n) {
    return std::make_shared<Material>(s, c, std::move(n));
}

// The property maps are copied, but mainTexture still points to the same texture.
std::shared_ptr<Material> Material::Clone() const {
    auto m = std::make_shared<Material>(*this);
    // A clone of a clone keeps a single suffix.
    if (m->name.find(" (Instance)") == std::string::npos) m->name += " (Instance)";
    return m;
}

BlendMode Material::blend() const {
    switch (shader) {
    case ShaderKind::Additive: return BlendMode::Additive;
    case ShaderKind::Transparent: return BlendMode::Alpha;
    // Alpha alone makes a Lit or Unlit material blended: 0.5 gives Alpha, 0.9995 still Opaque.
    default: return color.a < 0.999f ? BlendMode::Alpha : BlendMode::Opaque;
    }
}

int Material::GetInt(const std::string& key) const {
    auto it = ints.find(key);
    return it == ints.end() ? 0 : it->second;
}

float Material::GetFloat(const std::string& key) const {
    auto it = floats.find(key);
    return it == floats.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& key, Color c) {
    if (key == "_Color") color = c;
    else colors[key] = c;
}

Color Material::GetColor(const std::string& key) const {
    if (key == "_Color") return color;
    auto it = colors.find(key);
    return it == colors.end() ? Colors::black : it->second;
}

bool Material::HasProperty(const std::string& key) const {
    // The two built-in names count even when mainTexture is null.
    return key == "_Color" || key == "_MainTex" || ints.count(key) || floats.count(key) || colors.count(key);
}

} // namespace engine
