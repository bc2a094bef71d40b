// Draws a row of lit parts (plain, grey-scale, glowing, and a transparent one)
// three ways: with materials that have no texture of their own, with the same
// materials wearing an all-white texture, and wearing a red one; with fog and
// a view-model part among them. Prints how many pixels differ between the
// first two pictures (none should: white multiplies nothing) and between the
// first and the third (the red texture must show). Run under Xvfb by the
// window tests.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Lighting.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "support/Window.h"

using namespace engine;

namespace {

std::shared_ptr<Texture> Filled(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>(4, 4);
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
        t->pixels()[i] = r, t->pixels()[i + 1] = g, t->pixels()[i + 2] = b, t->pixels()[i + 3] = 255;
    }
    return t;
}

int Differ(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

} // namespace

int main() {
    if (!testing_support::OpenProgramWindow(270, 480)) return 3;
    Renderer::SetAntiAliasing(0);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 12;
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().setPosition(Vec3(0, 0, -6));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Colors::black;

    auto plain = Material::Create(ShaderKind::Lit, Color(0.2f, 0.5f, 0.9f, 1.0f), "Plain");
    auto grey = Material::Create(ShaderKind::Lit, Color(0.9f, 0.3f, 0.2f, 1.0f), "Grey");
    grey->SetInt("_grayScale", 1);
    auto glow = Material::Create(ShaderKind::Lit, Color(0.3f, 0.9f, 0.3f, 1.0f), "Glow");
    glow->SetFloat("_Emission", 0.6f);
    auto glass = Material::Create(ShaderKind::Transparent, Color(0.9f, 0.9f, 0.2f, 0.5f), "Glass");
    const std::shared_ptr<Material> materials[] = {plain, grey, glow, glass};
    std::vector<MeshRenderer*> renderers;
    for (size_t i = 0; i < std::size(materials); ++i) {
        for (int row = 0; row < 3; ++row) {
            GameObject* go = GameObject::Create("Part");
            // Rows at three depths: near, in the fog, far in it.
            go->transform().setPosition(Vec3(-1.5f + 1.0f * float(i), 1.6f - 1.6f * float(row), 2.0f * float(row)));
            go->transform().setEulerAngles(Vec3(20, 30, 0));
            renderers.push_back(go->AddComponent<MeshRenderer>(row == 1 ? Mesh::Box(Vec3(0.7f)) : Mesh::Sphere(0.4f, 12),
                                                               materials[i]));
        }
    }
    // A view-model part, drawn in its own pass.
    GameObject* held = GameObject::Create("Held", &camObject->transform());
    held->transform().setLocalPosition(Vec3(0.4f, -0.9f, 1.5f));
    MeshRenderer* heldRenderer = held->AddComponent<MeshRenderer>(Mesh::Sphere(0.3f, 12), plain);
    heldRenderer->viewModel = true;
    renderers.push_back(heldRenderer);

    auto wear = [&](const std::shared_ptr<Texture>& texture) {
        for (MeshRenderer* r : renderers) {
            auto m = r->sharedMaterials()[0]->Clone();
            m->mainTexture = texture;
            r->setSharedMaterial(m);
        }
    };
    const std::vector<uint8_t> none = testing_support::SettledFramePixels();
    std::vector<std::shared_ptr<Material>> originals;
    for (MeshRenderer* r : renderers) originals.push_back(r->sharedMaterials()[0]);
    wear(Filled(255, 255, 255));
    const std::vector<uint8_t> white = testing_support::SettledFramePixels();
    for (size_t i = 0; i < renderers.size(); ++i) renderers[i]->setSharedMaterial(originals[i]);
    wear(Filled(255, 0, 0));
    const std::vector<uint8_t> red = testing_support::SettledFramePixels();
    int covered = 0;
    for (size_t i = 0; i + 3 < none.size(); i += 4)
        if (none[i] + none[i + 1] + none[i + 2] > 0) ++covered;
    std::printf("whiteDiffer=%d redDiffer=%d covered=%d\n", Differ(none, white, 1), Differ(none, red, 8), covered);
    Engine::Shutdown();
    Display::Close();
    return 0;
}
