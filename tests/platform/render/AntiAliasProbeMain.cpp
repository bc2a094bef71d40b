// Draws a dark box turned 30 degrees on white, once with the renderer's
// anti-aliasing off and once at 4 samples, and prints for each the sample
// count in force and how many pixels are neither the box's colour nor the
// background's (the blended edge). Run under Xvfb by the window tests.
#include <cstdio>
#include <vector>

#include "BoxOnWhite.h"

using namespace engine;

int main() {
    if (!probe::OpenProbeWindow()) return 3;
    probe::AddBoxOnWhite(30);
    for (int samples : {0, 4}) {
        Renderer::SetAntiAliasing(samples);
        for (int i = 0; i < 3; ++i) {
            Engine::Frame(1.0 / 60);
            Display::Present();
        }
        Engine::Frame(1.0 / 60);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        Renderer::ReadPixels(px, w, h);
        int edge = 0, dark = 0;
        for (size_t i = 0; i < px.size(); i += 4)
            if (px[i] > 24 && px[i] < 232) ++edge;
            else if (px[i] <= 24) ++dark;
        std::printf("asked=%d samples=%d edge=%d dark=%d\n", samples, Renderer::LastFrameStats().samples, edge, dark);
        Display::Present();
    }
    Engine::Shutdown();
    Display::Close();
    return 0;
}
