// Draws a row of spheres, capsules (long and short) and cylinders, every one
// a size of its own, first as the renderer draws them (each kind from its
// shared shape) and then with the shapes dropped (each size its own mesh),
// and prints both frames' draw calls and how many pixels differ between the
// two pictures. Run under Xvfb by the window tests.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/Window.h"

using namespace engine;

namespace {

std::vector<uint8_t> Frame(int& draws) {
    std::vector<uint8_t> px = testing_support::SettledFramePixels();
    draws = Renderer::LastFrameStats().drawCalls;
    return px;
}

} // namespace

int main() {
    if (!testing_support::OpenProgramWindow(270, 480)) return 3;
    Renderer::SetAntiAliasing(0);  // hard edges: a pixel is in or out
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().setPosition(Vec3(0, 0, -6));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Colors::white;
    const auto material = Material::Create(ShaderKind::Lit, Color(0.2f, 0.5f, 0.9f, 1.0f), "Shapes");
    std::vector<std::shared_ptr<Mesh>> meshes;
    constexpr int kSizes = 6;
    for (int i = 0; i < kSizes; ++i) {
        const float s = 0.15f + 0.05f * float(i);
        const float x = -1.6f + 0.65f * float(i);
        const struct {
            std::shared_ptr<Mesh> mesh;
            float y;
        } row[] = {{Mesh::Sphere(s, 9), 2.4f},
                   {Mesh::Capsule(s * 0.6f, 0.5f + 0.25f * float(i), 12), 1.0f},
                   {Mesh::Capsule(s, 2.2f * s + 0.02f, 12), -0.6f},
                   {Mesh::Cylinder(s, 0.4f + 0.1f * float(i), 16, false), -1.8f},
                   {Mesh::Capsule(s * 0.7f, 0.9f, 12, true), -3.0f}};
        for (const auto& r : row) {
            GameObject* go = GameObject::Create("Part");
            go->transform().setPosition(Vec3(x, r.y, 0));
            go->transform().setEulerAngles(Vec3(25, 35, 10 * float(i)));
            go->AddComponent<MeshRenderer>(r.mesh, material);
            meshes.push_back(r.mesh);
        }
    }
    int shared = 0, own = 0;
    const std::vector<uint8_t> a = Frame(shared);
    for (const auto& m : meshes) m->Finish();  // drops the shape: each size draws its own mesh
    const std::vector<uint8_t> b = Frame(own);
    int differ = 0, covered = 0;
    for (size_t i = 0; i + 3 < a.size() && a.size() == b.size(); i += 4) {
        if (a[i] < 240 || b[i] < 240) ++covered;
        if (std::abs(int(a[i]) - int(b[i])) > 6 || std::abs(int(a[i + 1]) - int(b[i + 1])) > 6 ||
            std::abs(int(a[i + 2]) - int(b[i + 2])) > 6)
            ++differ;
    }
    std::printf("shared=%d own=%d differ=%d covered=%d\n", shared, own, differ, covered);
    Engine::Shutdown();
    Display::Close();
    return 0;
}
