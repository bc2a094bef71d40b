#pragma once
// An eleven-part ragdoll of boxes, a sphere and capsules joined by character
// joints, nested like an animated character (pelvis → chest → head and arms,
// pelvis → legs). Shared by the physics tests and benchmarks.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ragdoll {

struct PartLayout {
    const char* name;
    int parent;          // index of the parent part, -1 for the root
    engine::Vec3 pos;    // rest position relative to the ragdoll origin
    int shape;           // 0 box, 1 sphere, 2 capsule
    engine::Vec3 size;   // box size / (radius) / (radius, height, direction)
    engine::Vec3 anchor; // joint anchor in the part's local space
    float mass;
};

inline const std::vector<PartLayout>& Parts() {
    using engine::Vec3;
    static const std::vector<PartLayout> parts = {
        {"Pelvis", -1, {0, 1.0f, 0}, 0, {0.30f, 0.20f, 0.20f}, {0, 0, 0}, 3},
        {"Chest", 0, {0, 1.35f, 0}, 0, {0.34f, 0.40f, 0.20f}, {0, -0.22f, 0}, 3},
        {"Head", 1, {0, 1.74f, 0}, 1, {0.12f, 0, 0}, {0, -0.15f, 0}, 1},
        {"UpperArmL", 1, {-0.33f, 1.47f, 0}, 2, {0.06f, 0.30f, 0}, {0.16f, 0, 0}, 1},
        {"LowerArmL", 3, {-0.64f, 1.47f, 0}, 2, {0.05f, 0.30f, 0}, {0.16f, 0, 0}, 1},
        {"UpperArmR", 1, {0.33f, 1.47f, 0}, 2, {0.06f, 0.30f, 0}, {-0.16f, 0, 0}, 1},
        {"LowerArmR", 5, {0.64f, 1.47f, 0}, 2, {0.05f, 0.30f, 0}, {-0.16f, 0, 0}, 1},
        {"UpperLegL", 0, {-0.10f, 0.70f, 0}, 2, {0.08f, 0.40f, 1}, {0, 0.21f, 0}, 1.5f},
        {"LowerLegL", 7, {-0.10f, 0.28f, 0}, 2, {0.07f, 0.40f, 1}, {0, 0.21f, 0}, 1.5f},
        {"UpperLegR", 0, {0.10f, 0.70f, 0}, 2, {0.08f, 0.40f, 1}, {0, 0.21f, 0}, 1.5f},
        {"LowerLegR", 9, {0.10f, 0.28f, 0}, 2, {0.07f, 0.40f, 1}, {0, 0.21f, 0}, 1.5f},
    };
    return parts;
}

struct Built {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> parts;
    std::vector<engine::Rigidbody*> bodies;
};

inline Built Build(const engine::Vec3& origin, int layer = 0) {
    using namespace engine;
    Built out;
    BuildScope scope;
    const auto& layout = Parts();
    for (size_t i = 0; i < layout.size(); ++i) {
        const PartLayout& s = layout[i];
        Transform* parent = s.parent < 0 ? nullptr : &out.parts[size_t(s.parent)]->transform();
        GameObject* go = GameObject::Create(s.name, parent);
        go->setLayer(layer);
        go->transform().setPosition(origin + s.pos);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(s.mass);
        if (s.shape == 0) {
            go->AddComponent<BoxCollider>()->setSize(s.size);
        } else if (s.shape == 1) {
            go->AddComponent<SphereCollider>()->setRadius(s.size.x);
        } else {
            auto* c = go->AddComponent<CapsuleCollider>();
            c->setRadius(s.size.x);
            c->setHeight(s.size.y);
            c->setDirection(int(s.size.z));
        }
        if (s.parent >= 0) {
            auto* j = go->AddComponent<CharacterJoint>();
            j->connectedBody = out.bodies[size_t(s.parent)];
            j->anchor = s.anchor;
            j->axis = Vec3(0, 1, 0);
            j->swingAxis = Vec3(1, 0, 0);
        }
        out.parts.push_back(go);
        out.bodies.push_back(rb);
    }
    out.root = out.parts[0];
    return out;
}

} // namespace ragdoll
