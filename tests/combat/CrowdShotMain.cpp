// Opens the window on Level0 with a crate put between the first stop and a
// crowd of eight stickmen, and saves screenshots as the crowd comes round
// the crate to the player. Used by hand to look at the walking:
// flick_crowd_shots --out DIR.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/EnemyZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "support/ShotProgram.h"

using namespace engine;
using namespace testing_support;

int main(int argc, char** argv) {
    CLI::App app{"Flick crowd screenshots"};
    std::string out = ".";
    app.add_option("--out", out, "folder for the PNG files");
    CLI11_PARSE(app, argc, argv);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    content::PieceData crate;
    crate.kind = content::PieceKind::Box;
    crate.color = "accent";
    crate.pose.position = Vec3(0, 0.4f, 9.5f);
    crate.size = Vec3(1.8f, 0.8f, 0.9f);
    level.geometry.push_back(crate);
    auto& foes = level.zones[0].enemies;
    const Vec3 crowd[] = {{-0.4f, 0, 11.0f}, {0.4f, 0, 11.1f}, {-1.0f, 0, 12.0f}, {0, 0, 11.9f},
                          {1.0f, 0, 12.1f}, {-0.5f, 0, 13.0f}, {0.5f, 0, 12.9f}, {0, 0, 13.9f}};
    content::EnemyData e = foes[0];
    foes.clear();
    for (const Vec3& at : crowd) {
        e.pose.position = at;
        foes.push_back(e);
    }
    content::LevelBuilder::Build(level);

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    auto shot = [&](const std::string& name) { SaveNamedShot(out, name); };
    frame();
    RunUntilFirstZoneWakes();
    const double times[] = {1.0, 1.8, 2.6, 3.4};
    double t = 0;
    for (int k = 0; k < 4; ++k) {
        for (; t < times[k]; t += dt) frame();
        shot("crowd-" + std::to_string(k));
    }
    // The world goes before the window: left to the exit handlers, its
    // teardown after the window had closed crashed the program now and then.
    Engine::ResetForTests();
    Display::Close();
    return 0;
}
