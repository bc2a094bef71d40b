#pragma once
// The look shared by the character prefabs: cached primitive meshes, one lit
// material per colour, and parts (a mesh on a child object) including limbs
// drawn as capsules between two joints.
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content::art {

std::shared_ptr<engine::Mesh> Capsule(float radius, float height);
std::shared_ptr<engine::Mesh> Sphere(float radius, bool flat = false);
std::shared_ptr<engine::Mesh> RoundedBox(engine::Vec3 size, float radius);
std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, bool flat = false);
std::shared_ptr<engine::Mesh> Cone(float bottom, float top, float height);
// One shared material per colour and shader.
std::shared_ptr<engine::Material> Mat(engine::Color c, engine::ShaderKind kind = engine::ShaderKind::Lit);
engine::Color Hex(uint32_t rgb);

// A mesh on a new child object at a local pose.
engine::GameObject* Part(engine::Transform* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                         const std::shared_ptr<engine::Material>& mat, engine::Vec3 pos,
                         engine::Quat rot = engine::IdentityQuat(), engine::Vec3 scale = engine::Vec3(1));
// A capsule from a to b (local points of parent) of radius r.
engine::GameObject* Limb(engine::Transform* parent, const std::string& name, engine::Vec3 a, engine::Vec3 b, float r,
                         const std::shared_ptr<engine::Material>& mat);

} // namespace content::art
