#pragma once
// Starting a program in a real window for the windowed tests: under Xvfb
// (Mesa's software GL), with its output captured. Tests skip themselves where
// xvfb-run is not installed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"

namespace testing_support {

inline bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

// The command prefix that runs a program on a virtual screen of this size.
// The GL driver and D-Bus keep a few allocations until exit; under the
// sanitizer build that would count as the program failing.
inline std::string InXvfb(const std::string& screen = "1280x1024x24") {
    return "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s \"-screen 0 " + screen + "\" ";
}

struct RunResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error together
};

// Runs a shell command line, standard error joined to standard output.
inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The other side, inside a windowed screenshot program: opens its window
// (portrait 540x960 unless told) with the input, interface and renderer
// systems, and the build tree's sprites and levels where the program was
// built with them. Without a display it says why on standard error and
// returns false (the program then exits with status 3).
inline bool OpenProgramWindow(int width = 540, int height = 960) {
    engine::Display::SetWindowSize(width, height);
    std::string error;
    if (!engine::Display::Open(0, 0, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
#if defined(FLICK_ASSET_DIR) && defined(FLICK_RESOURCE_DIR)
    engine::App::SetAssetDir(FLICK_ASSET_DIR);
    engine::App::SetResourceDir(FLICK_RESOURCE_DIR);
#endif
    engine::Engine::AddSystem(&engine::InputSystem::Instance());
    engine::Engine::AddSystem(&engine::UISystem::Instance());
    engine::Engine::AddSystem(&engine::Renderer::Instance());
    return true;
}

// Inside a windowed program: runs a few frames so that uploads and the first
// layout are done, then one more, and returns its pixels as the player saw
// them (Renderer::LastFrameStats() still describes that frame).
inline std::vector<uint8_t> SettledFramePixels() {
    for (int i = 0; i < 2; ++i) {
        engine::Engine::Frame(1.0 / 60);
        engine::Display::Present();
    }
    engine::Engine::Frame(1.0 / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    engine::Renderer::ReadPixels(px, w, h);
    engine::Display::Present();
    return px;
}

} // namespace testing_support
