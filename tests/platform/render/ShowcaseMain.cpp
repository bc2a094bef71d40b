// Opens the window on the renderer's showcase scene, runs a number of
// frames and can save the last one as PNG. Used by the windowed test and by
// hand: flick_render_showcase --frames 0 runs until the window is closed.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "support/ShotProgram.h"
#include "support/showcase/Showcase.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Flick renderer showcase"};
    int frames = 0;
    std::string screenshot, window = "540x960";
    app.add_option("--frames", frames, "frames to run (0 = until closed)");
    app.add_option("--screenshot", screenshot, "write the last frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (!testing_support::ParseWindowSize(window, w, h)) return 2;
    if (!testing_support::OpenProgramWindow(w, h)) return 3;
    showcase::BuildShowcaseScene();
    int status = 0;
    for (int f = 0; (frames <= 0 || f < frames) && !App::QuitRequested(); ++f) {
        Engine::Frame(Display::PaceFrame());
        if (frames > 0 && f == frames - 1 && !screenshot.empty()) {
            if (!testing_support::SaveScreenshot(screenshot)) status = 4;
            const auto& s = Renderer::LastFrameStats();
            // Where the camera sees the first stickman's chest (for the windowed test).
            if (GameObject* man = GameObject::Find("Stickman"); man && Camera::main())
                if (Transform* torso = man->transform().Find("Torso")) {
                    const Vec3 s = Camera::main()->WorldToScreenPoint(torso->position());
                    std::printf("stickman %d %d\n", int(s.x), int(s.y));
                }
            std::printf("draw calls %d, triangles %d, instances %d, %s\n", s.drawCalls, s.triangles, s.meshInstances,
                        Display::GLDescription().c_str());
        }
        Display::Present();
    }
    Display::Close();
    return status;
}
