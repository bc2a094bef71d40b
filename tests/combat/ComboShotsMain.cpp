// Opens the window on the first level with the in-play overlays and plays a
// scripted flick into a row of stickmen, saving screenshots of the aim hint,
// the combo texts over the knock-over chain, and an edge arrow pointing at a
// stickman out of view. Used by hand to look at the overlays:
// flick_combo_shots --out DIR.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/ShelbanZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "ui/ComboView.h"
#include "ui/EnemyLocationPanel.h"
#include "ui/TutorialAimPanel.h"
#include "support/ShotProgram.h"

using namespace engine;
using namespace testing_support;

int main(int argc, char** argv) {
    CLI::App app{"Flick combo, aim hint and enemy arrow screenshots"};
    std::string out = ".";
    app.add_option("--out", out, "folder for the PNG files");
    CLI11_PARSE(app, argc, argv);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    // Played as when booted: the route and the overlays wait for the level start.
    ApplicationLoader::IsLoaded = true;
    GameObject* ui = GameObject::Create("Interface");
    ui->AddComponent<ComboView>();
    ui->AddComponent<TutorialAimPanel>();
    ui->AddComponent<EnemyLocationPanel>();

    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    // A row of stickmen waiting behind the first, in the flight's way, and one
    // beside the route, out of view.
    content::EnemyData extra;
    extra.waits = true;
    extra.pose.rotation = Vec3(0, 180, 0);
    for (Vec3 at : {Vec3(0.3f, 0, 13.6f), Vec3(-0.35f, 0, 14.6f), Vec3(0.25f, 0, 15.6f), Vec3(-0.2f, 0, 16.6f)}) {
        extra.pose.position = at;
        level.zones[0].enemies.push_back(extra);
    }
    extra.pose.position = Vec3(-5.5f, 0, 9.0f);
    level.zones[0].enemies.push_back(extra);
    content::LevelBuilder::Build(level);

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    auto shot = [&](const std::string& name) { SaveNamedShot(out, name); };
    auto wait = [&](double s) {
        for (double t = 0; t < s; t += dt) frame();
    };
    frame();
    GameManager::OnPrepareLevel.Invoke(0);
    wait(0.5);
    shot("0-aim-on-load");
    GameManager::OnTap();
    ShelbanZone* zone = FindObjectOfType<ShelbanZone>();
    for (int i = 0; i < 900 && (!zone || zone->targets.empty()); ++i) frame();
    shot("1-aim-in-reach");
    const Vec2 at = FlickPoint();
    ScriptedInput::Press(at);
    wait(0.18);
    ScriptedInput::Release(at);
    for (double t = 0; t < 2.4; t += dt) {
        frame();
        const int step = static_cast<int>(t / 0.2);
        static int last = -1;
        if (step != last && t > 0.4) {
            last = step;
            shot("2-combo-" + std::to_string(step));
        }
    }
    shot("3-arrow");
    Display::Close();
    return 0;
}
