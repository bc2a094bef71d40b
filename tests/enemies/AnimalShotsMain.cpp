// Opens the window on Level0 with a wizard hand worn and saves screenshots
// of the animals: the first zone changing into chickens in its smoke, a
// chicken leaping at the camera, and (--sheep) sheep flying off as loose
// bodies. Used by hand to look at the models and their animation:
// flick_animal_shots --out DIR [--sheep].
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyZone.h"
#include "combat/Hand.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "enemies/ChickenJump.h"
#include "enemies/ChickenPhysic.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "support/ShotProgram.h"

using namespace engine;
using namespace testing_support;

int main(int argc, char** argv) {
    CLI::App app{"Flick animal screenshots"};
    std::string out = ".";
    bool sheep = false;
    app.add_option("--out", out, "folder for the PNG files");
    app.add_flag("--sheep", sheep, "the sheep wizard instead of the chicken wizard");
    CLI11_PARSE(app, argc, argv);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    Hand::ForceSkin(sheep ? HandView::SheepWizard : HandView::ChickenWizard);
    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    // The first zone as a group of four, so the change runs along it.
    auto& foes = level.zones[0].enemies;
    content::EnemyData e = foes[0];
    foes.clear();
    const std::pair<Vec3, content::EnemyKind> group[] = {{{-1.2f, 0, 0}, content::EnemyKind::Stickman},
                                                         {{0.9f, 0, 0.6f}, content::EnemyKind::Man},
                                                         {{-0.3f, 0, 1.4f}, content::EnemyKind::Woman},
                                                         {{1.5f, 0, 2.0f}, content::EnemyKind::Stickman}};
    for (const auto& [offset, kind] : group) {
        content::EnemyData f = e;
        f.pose.position += offset;
        f.kind = kind;
        f.waits = true;
        foes.push_back(f);
    }
    content::LevelBuilder::Build(level);
    const std::string kind = sheep ? "sheep" : "chicken";

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    auto shot = [&](const std::string& name) { SaveNamedShot(out, name); };
    frame();
    RunUntilFirstZoneWakes();
    // The change: casting, then one enemy after another in smoke.
    const double times[] = {0.3, 0.45, 0.6, 0.75, 1.2};
    double t = 0;
    for (int k = 0; k < 5; ++k) {
        for (; t < times[k]; t += dt) frame();
        shot(kind + "-change-" + std::to_string(k));
    }
    if (!sheep) {
        // A leap at the camera: the first chicken in mid-air close to the rig.
        Camera* cam = Camera::main();
        int taken = 0;
        for (int i = 0; i < 60 * 8 && taken < 3 && cam; ++i) {
            frame();
            for (ChickenJump* j : FindObjectsOfType<ChickenJump>()) {
                const float d = glm::length(j->transform().position() - cam->transform().position());
                if (j->isJumpNow && d < 2.6f - 0.5f * taken) {
                    shot("chicken-leap-" + std::to_string(taken++));
                    break;
                }
            }
        }
    } else {
        for (; t < 2.6; t += dt) frame();
        // Every sheep struck from in front of the rig, as a super flick would.
        Camera* cam = Camera::main();
        const Vec3 from = cam ? cam->transform().position() - Vec3(0, 1, 0) : Vec3(0);
        for (ChickenPhysic* p : FindObjectsOfType<ChickenPhysic>()) p->ExtraKill(from, 1.4f);
        const double flight[] = {0.25, 0.5, 0.8, 1.4};
        double f = 0;
        for (int k = 0; k < 4; ++k) {
            for (; f < flight[k]; f += dt) frame();
            shot("sheep-flying-" + std::to_string(k));
        }
    }
    Engine::ResetForTests();
    Display::Close();
    return 0;
}
