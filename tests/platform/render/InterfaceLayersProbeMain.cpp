// Draws an interface whose pieces the renderer may reorder into fewer calls
// and prints what came out at known pixels, for the window tests to check
// that the picture is the one painted in order:
//  - a sandwich: a big red square, a green one on it, a small red one on top;
//  - two blue squares apart with a yellow one between them (the blues may
//    share a call), a label over the first blue;
//  - a white square at half alpha (the plain program's blend), a grey-scale
//    red square (the general program), a widget faded out to nothing and an
//    untextured one at half alpha (the colour-only program).
// Prints "draws=N" and "name=r,g,b" lines. Run under Xvfb by the window tests.
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Display.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "support/Window.h"

using namespace engine;

namespace {

constexpr int kW = 270, kH = 480;

std::shared_ptr<Texture> Filled(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture>(4, 4);
    for (size_t i = 0; i < t->pixels().size(); i += 4) {
        t->pixels()[i] = r, t->pixels()[i + 1] = g, t->pixels()[i + 2] = b, t->pixels()[i + 3] = 255;
    }
    return t;
}

// A widget at x0..x1, y0..y1 in screen pixels (origin bottom-left).
template <typename G>
G* Place(Transform* canvas, const char* name, float x0, float y0, float x1, float y1) {
    GameObject* go = GameObject::Create(name, canvas);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->setAnchors(Vec2(0), Vec2(0));
    rt->setPivot(Vec2(0));
    rt->setAnchoredPosition(Vec2(x0, y0));
    rt->setSizeDelta(Vec2(x1 - x0, y1 - y0));
    return go->AddComponent<G>();
}

Image* Square(Transform* canvas, const char* name, const std::shared_ptr<Texture>& t, float x0, float y0, float x1,
              float y1) {
    Image* im = Place<Image>(canvas, name, x0, y0, x1, y1);
    im->setTexture(t);
    return im;
}

} // namespace

int main() {
    if (!testing_support::OpenProgramWindow(kW, kH)) return 3;
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>()->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    Transform* ui = &canvasGo->transform();
    const auto red = Filled(255, 0, 0), green = Filled(0, 255, 0), blue = Filled(0, 0, 255),
               yellow = Filled(255, 255, 0), white = Filled(255, 255, 255);

    Square(ui, "RedBig", red, 10, 10, 130, 130);
    Square(ui, "Green", green, 30, 30, 110, 110);
    Square(ui, "RedSmall", red, 50, 50, 90, 90);

    Square(ui, "BlueLow", blue, 150, 10, 260, 120);
    Square(ui, "Yellow", yellow, 150, 160, 260, 270);
    Square(ui, "BlueHigh", blue, 150, 310, 260, 420);
    Text* label = Place<Text>(ui, "Label", 150, 40, 260, 90);
    label->setText("WWW");
    label->fontSize = 40;
    label->setColor(Color(1, 1, 1, 1));

    Image* half = Square(ui, "HalfWhite", white, 10, 160, 60, 210);
    half->setColor(Color(1, 1, 1, 0.5f));
    Image* grey = Square(ui, "GreyRed", red, 80, 160, 130, 210);
    auto greyMaterial = Material::Create(ShaderKind::Unlit, Colors::white, "Grey");
    greyMaterial->SetInt("_grayScale", 1);
    grey->material = greyMaterial;
    // No texture of its own: the white texel, drawn without reading it.
    Place<Image>(ui, "Untextured", 80, 250, 130, 300)->setColor(Color(0, 0.5f, 1, 0.5f));
    Image* faded = Square(ui, "Faded", white, 10, 250, 60, 300);
    faded->setColor(Color(1, 1, 1, 0));

    const std::vector<uint8_t> px = testing_support::SettledFramePixels();
    // Pixel (x, y) from the bottom-left, as the widgets were placed.
    auto at = [&](const char* name, int x, int y) {
        const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
        std::printf("%s=%d,%d,%d\n", name, px[i], px[i + 1], px[i + 2]);
    };
    std::printf("draws=%d\n", Renderer::LastFrameStats().drawCalls);
    at("sandwichTop", 70, 70);
    at("sandwichMiddle", 40, 40);
    at("sandwichBottom", 20, 20);
    at("blueLow", 255, 115);
    at("yellow", 205, 215);
    at("blueHigh", 205, 365);
    int labelLit = 0;
    for (int y = 40; y < 90; ++y)
        for (int x = 150; x < 260; ++x) {
            const size_t i = (size_t(kH - 1 - y) * kW + size_t(x)) * 4;
            if (px[i] > 200 && px[i + 1] > 200) ++labelLit;
        }
    std::printf("labelLit=%d\n", labelLit);
    at("halfWhite", 35, 185);
    at("greyRed", 105, 185);
    at("faded", 35, 275);
    at("untextured", 105, 275);
    Engine::Shutdown();
    Display::Close();
    return 0;
}
