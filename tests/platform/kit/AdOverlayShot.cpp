// Opens the window on the renderer's showcase scene with the local kit's
// advertisement view on top, shows an advertisement through the kit and
// saves a frame. Used by the windowed test and to look at the view by hand:
//   flick_ad_overlay_shot --kind rewarded --seconds 1.5 --screenshot /tmp/ad.png
// Frames run on a fixed clock as fast as they can be drawn, so --seconds
// picks the moment exactly.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "support/ShotProgram.h"
#include "support/showcase/Showcase.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

using namespace engine;

int main(int argc, char** argv) {
    CLI::App app{"Flick advertisement overlay screenshot"};
    std::string kind = "rewarded", screenshot, window = "540x960";
    float seconds = 1.5f;
    bool banner = true, advert = true;
    app.add_option("--kind", kind, "rewarded or interstitial")->check(CLI::IsMember({"rewarded", "interstitial"}));
    app.add_option("--seconds", seconds, "seconds after the advertisement opened");
    app.add_option("--banner", banner, "show the banner");
    app.add_option("--advert", advert, "show an advertisement");
    app.add_option("--screenshot", screenshot, "write the frame to this PNG");
    app.add_option("--window", window, "window size WxH");
    CLI11_PARSE(app, argc, argv);
    int w = 540, h = 960;
    if (!testing_support::ParseWindowSize(window, w, h)) return 2;
    App::SetResourceDir(FLICK_RESOURCE_DIR);
    App::SetDataDir(std::filesystem::temp_directory_path() / "flick_ad_overlay_shot");
    if (!testing_support::OpenProgramWindow(w, h)) return 3;
    showcase::BuildShowcaseScene();

    // Ready at once; a five-second countdown as in the game.
    kit::VessikIntegration::SetKit(std::make_unique<kit::LocalAdKit>(kit::AdMode::Local, kit::LocalAdKit::Timing{5, 5, 0, 0, 0}));
    if (!kit::InstallAdOverlayView()) return 4;
    if (banner) kit::VessikIntegration::ShowBanner();
    constexpr double step = 1.0 / 60.0;
    Engine::Frame(step);
    if (advert) {
        if (kind == "rewarded") kit::VessikIntegration::ShowRewarded("shot");
        else kit::VessikIntegration::ShowInterstitial();
    }
    // Coarse steps up to the last half second, then ordinary frames so the
    // opening animations run as they do in the game.
    int status = 0;
    const double fine = std::min<double>(seconds, 0.5);
    std::vector<double> steps;
    for (double t = 0; t + 0.1 <= seconds - fine + 1e-6; t += 0.1) steps.push_back(0.1);
    for (int i = 0, n = std::max(1, int(fine / step + 0.5)); i < n; ++i) steps.push_back(step);
    for (size_t f = 0; f < steps.size() && !App::QuitRequested(); ++f) {
        Engine::Frame(steps[f]);
        if (f + 1 == steps.size() && !screenshot.empty() && !testing_support::SaveScreenshot(screenshot)) status = 5;
        Display::Present();
    }
    // Where things are (screen pixels, origin bottom-left), for the windowed test.
    if (auto* local = kit::VessikIntegration::Local()) {
        std::printf("showing %d close %d seconds %.2f\n", local->IsShowing(), local->CloseVisible(), local->SecondsLeft());
        if (auto* view = dynamic_cast<kit::AdOverlayView*>(&local->View())) {
            const auto print = [](const char* what, RectTransform* rt) { testing_support::PrintScreenRect(what, rt); };
            print("card", view->CardRect());
            print("banner", view->BannerRect());
            if (Button* close = view->CloseButton()) print("closebutton", close->GetComponent<RectTransform>());
        }
    }
    Display::Close();
    return status;
}
