// Draws a black unlit wall square to the camera in white fog, once with no
// fog and once for each kind of fog, at several distances, and prints the
// middle pixel next to the value the fog's formula gives there: one line
// "fog=K distance=D got=G want=W" per picture (K: 0 none, 1 linear,
// 2 exponential, 3 squared exponential). Run under Xvfb by the window tests.
#include <cmath>
#include <cstdio>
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

int main() {
    const int w = 90, h = 160;
    if (!testing_support::OpenProgramWindow(w, h)) return 3;
    Renderer::SetAntiAliasing(0);
    RenderSettings::fogColor = Colors::white;
    RenderSettings::fogStartDistance = 2;
    RenderSettings::fogEndDistance = 12;
    RenderSettings::fogDensity = 0.15f;
    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = Colors::black;
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshRenderer>(Mesh::Quad(Vec2(40)), Material::Create(ShaderKind::Unlit, Colors::black, "Black"));
    for (int kind = 0; kind < 4; ++kind)
        for (float d : {1.5f, 4.0f, 7.0f, 11.0f, 14.0f}) {
            RenderSettings::fog = kind > 0;
            if (kind > 0) RenderSettings::fogMode = static_cast<FogMode>(kind - 1);
            wall->transform().setPosition(Vec3(0, 0, d));
            const std::vector<uint8_t> px = testing_support::SettledFramePixels();
            if (px.size() != size_t(w) * h * 4) return 4;
            const float density = RenderSettings::fogDensity;
            float f = 1;  // how much of the wall shows through
            if (kind == 1) f = std::fmin(1.0f, std::fmax(0.0f, (12.0f - d) / 10.0f));
            if (kind == 2) f = std::exp(-density * d);
            if (kind == 3) f = std::exp(-(density * d) * (density * d));
            std::printf("fog=%d distance=%.1f got=%d want=%ld\n", kind, d, px[(size_t(h / 2) * w + size_t(w / 2)) * 4],
                        std::lround((1.0f - f) * 255.0f));
        }
    Engine::Shutdown();
    Display::Close();
    return 0;
}
