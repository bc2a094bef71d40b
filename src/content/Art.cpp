/*
 * Hands out meshes and materials from maps that last as long as the program, so equal requests
 * share one object. The mesh functions build a text key from a shape name and its sizes, and
 * Cached makes the mesh on the first miss. Part hangs such a mesh on a new child object, and Limb
 * turns two end points into a capsule for Part.
 */
#include "content/Art.h"

#include <map>
#include <sstream>
#include <tuple>

#include "platform/render/MeshRenderer.h"

using namespace engine;

namespace content::art {

namespace {
// The key has to name everything that make depends on, since a hit returns the stored mesh without
// calling make.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto& m = cache[key];
    if (!m) m = make();
    return m;
}
template <typename... A>
std::string Key(const char* kind, A... values) {
    std::ostringstream k;
    k << kind;
    ((k << ':' << values), ...);
    return k.str();
}
} // namespace

std::shared_ptr<Mesh> Capsule(float r, float h) { return Cached(Key("capsule", r, h), [=] { return Mesh::Capsule(r, h, 12); }); }
std::shared_ptr<Mesh> Sphere(float r, bool flat) {
    return Cached(Key("sphere", r, flat), [=] { return Mesh::Sphere(r, flat ? 5 : 9, flat); });
}
std::shared_ptr<Mesh> RoundedBox(Vec3 s, float r) {
    return Cached(Key("rbox", s.x, s.y, s.z, r), [=] { return Mesh::RoundedBox(s, r, 2); });
}
std::shared_ptr<Mesh> Cylinder(float r, float h, bool flat) {
    return Cached(Key("cyl", r, h, flat), [=] { return Mesh::Cylinder(r, h, 16, flat); });
}
std::shared_ptr<Mesh> Cone(float b, float t, float h) {
    return Cached(Key("cone", b, t, h), [=] { return Mesh::Cone(b, t, h, 14); });
}

Color Hex(uint32_t rgb) { return Color32((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// A change to a returned material shows on everything of that colour and kind.
std::shared_ptr<Material> Mat(Color c, ShaderKind kind) {
    static std::map<std::tuple<float, float, float, float, int>, std::shared_ptr<Material>> cache;
    auto& m = cache[{c.r, c.g, c.b, c.a, int(kind)}];
    if (!m) m = Material::Create(kind, c);
    return m;
}

GameObject* Part(Transform* parent, const std::string& name, std::shared_ptr<Mesh> mesh,
                 const std::shared_ptr<Material>& mat, Vec3 pos, Quat rot, Vec3 scale) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPositionAndRotation(pos, rot);
    go->transform().setLocalScale(scale);
    go->AddComponent<MeshRenderer>(std::move(mesh), mat);
    return go;
}

GameObject* Limb(Transform* parent, const std::string& name, Vec3 a, Vec3 b, float r,
                 const std::shared_ptr<Material>& mat) {
    const float len = glm::length(b - a);
    // The extra 2 * r puts the cap centres on a and b: ends 0.4 apart with r 0.15 give a height of
    // 0.7.
    return Part(parent, name, Capsule(r, len + 2 * r), mat, (a + b) * 0.5f, FromToRotation(Vectors::up, b - a));
}

} // namespace content::art
