// Draws the sky alone from three views (up into the clouds, level along the
// horizon, down below it) and compares each pixel with the sky's colour
// worked out on the CPU for the ray through that pixel: the gradient, the
// horizon band and the cloud cover. Prints, over the three views, how many
// pixels were compared, how many are more than 4 levels off, the largest
// difference and the clouded pixels (where the cover is above a tenth). Run
// under Xvfb by the window tests.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Lighting.h"
#include "platform/render/Renderer.h"
#include "platform/render/SkyTextures.h"
#include "support/Window.h"

using namespace engine;

int main() {
    const int w = 270, h = 480;
    if (!testing_support::OpenProgramWindow(w, h)) return 3;
    Renderer::SetAntiAliasing(0);
    // A sunset's colours: far apart, so a wrong height shows.
    RenderSettings::skyTop = Color32(58, 64, 140);
    RenderSettings::skyHorizon = Color32(255, 170, 120);
    RenderSettings::skyBottom = Color32(255, 200, 160);
    const Vec3 top(RenderSettings::skyTop), horizon(RenderSettings::skyHorizon), bottom(RenderSettings::skyBottom);
    GameObject* camObject = GameObject::Create("Camera");
    camObject->transform().setPosition(Vec3(3, 1.6f, -2));
    Camera* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::Skybox;
    cam->fieldOfView = 62;
    long compared = 0, off = 0, clouded = 0;
    int worst = 0;
    for (const Vec3& euler : {Vec3(-40, 25, 0), Vec3(0, 140, 0), Vec3(35, -70, 0)}) {
        camObject->transform().setEulerAngles(euler);
        const std::vector<uint8_t> px = testing_support::SettledFramePixels();
        if (px.size() != size_t(w) * h * 4) return 4;
        for (int y = 1; y < h; y += 3)
            for (int x = 1; x < w; x += 3) {
                const Vec3 dir = cam->ViewportPointToRay(Vec3((x + 0.5f) / w, 1.0f - (y + 0.5f) / h, 0)).direction;
                const float cover = 0.9f * sky::CloudCover(sky::CloudNoise(sky::CloudPlane(dir)), dir.y);
                const Vec3 want = glm::clamp(glm::mix(sky::GradientColour(dir.y, top, horizon, bottom), Vec3(1), cover), Vec3(0), Vec3(1));
                const uint8_t* p = &px[(size_t(y) * w + size_t(x)) * 4];
                int diff = 0;
                for (int c = 0; c < 3; ++c) diff = std::max(diff, std::abs(int(p[c]) - int(std::lround(want[c] * 255))));
                ++compared;
                if (diff > 4) ++off;
                if (cover > 0.1f) ++clouded;
                worst = std::max(worst, diff);
            }
    }
    std::printf("compared=%ld off=%ld worst=%d clouded=%ld\n", compared, off, worst, clouded);
    Engine::Shutdown();
    Display::Close();
    return 0;
}
