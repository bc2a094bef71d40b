#pragma once
// A sprite: a rectangle of a texture plus 9-slice borders, loaded by name
// from the resource folder. SpriteLibrary::Get("Coin") reads
// ${ResourceDir}/Sprites/Coin.png once and keeps it; borders come from
// ${ResourceDir}/SpriteSlices.txt ("name left top right bottom" per line),
// when present.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite {
public:
    Sprite(std::shared_ptr<Texture> texture, Rect pixelRect, std::string name = {});
    // The whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture, std::string name = {});

    const std::shared_ptr<Texture>& texture() const { return tex; }
    // Area of the texture in pixels, bottom-left origin of the image rectangle.
    const Rect& rect() const { return pixelRect; }
    Vec2 size() const { return pixelRect.size(); }
    // 9-slice borders in pixels: left, bottom, right, top (x, y, z, w).
    Vec4 border{0};
    bool HasBorder() const { return border != Vec4(0); }
    float pixelsPerUnit = 100.0f;
    const std::string& name() const { return spriteName; }

    // Texture coordinates (v = 0 at the top of the image) of a point given as
    // a fraction of the sprite (0..1, y up).
    Vec2 UV(Vec2 fraction) const;

private:
    std::shared_ptr<Texture> tex;
    Rect pixelRect;
    std::string spriteName;
};

class SpriteLibrary {
public:
    // The sprite of that name, or nullptr (logged "No sprite <name>") when no
    // such file exists or it cannot be read. Results, also misses, are cached.
    static std::shared_ptr<Sprite> Get(const std::string& name);
    // Registers a sprite made in code under a name (overrides the folder).
    static void Add(const std::string& name, std::shared_ptr<Sprite> sprite);
    static bool Has(const std::string& name) { return Get(name) != nullptr; }
    // Forgets everything (tests, or after the resource folder changed).
    static void Clear();

private:
    static void LoadSlices();
    static inline std::unordered_map<std::string, std::shared_ptr<Sprite>> cache;
    static inline std::unordered_map<std::string, Vec4> slices;
    static inline bool slicesLoaded = false;
};

} // namespace engine
