// Loads a scene of a dark box on white, twice: once with held frames drawn
// (the default, so they can be read back) and once with them skipped, and
// prints for every frame whether it was held off the window, its draw calls
// and how many dark pixels the frame just drawn holds. Run under Xvfb by the
// window tests.
#include <cstdio>
#include <vector>

#include "BoxOnWhite.h"

using namespace engine;

int main() {
    if (!probe::OpenProbeWindow()) return 3;
    SceneManager::RegisterBuilder("Room", [](Scene&) { probe::AddBoxOnWhite(0); });
    for (bool drawHeld : {true, false}) {
        Renderer::SetDrawHeldFrames(drawHeld);
        SceneManager::LoadSceneAsync("Room");
        for (int i = 0; i < 4; ++i) {
            Engine::Frame(1.0 / 60);
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            Renderer::ReadPixels(px, w, h);
            int dark = 0;
            for (size_t p = 0; p < px.size(); p += 4) dark += px[p] <= 24;
            std::printf("drawHeld=%d held=%d calls=%d dark=%d\n", drawHeld ? 1 : 0, Renderer::PresentHeld() ? 1 : 0,
                        Renderer::LastFrameStats().drawCalls, dark);
            Display::Present();
        }
    }
    Engine::Shutdown();
    Display::Close();
    return 0;
}
