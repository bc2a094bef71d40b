// Opens the window on the first level with a prop staged behind the first
// stickman, flicks him into it and saves screenshots of what follows. Used by
// hand to look at the props: flick_prop_shots --scene fan|glass|blast|shock --out DIR.
#include <cstdio>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "combat/ShelbanZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "platform/app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "support/ShotProgram.h"

using namespace engine;
using namespace testing_support;
using content::PropKind;

// Loads Level0 and edits its data in memory (two extra enemies, then the props of the chosen
// scene) before the build, so the file on disk stays as it is. It then runs frames until an enemy
// can be flicked, flicks him and saves pictures at the asked times. Returns 3 when the window
// can't be opened.
int main(int argc, char** argv) {
    CLI::App app{"Flick prop screenshots"};
    std::string out = ".", scene = "fan";
    std::vector<double> times = {0.25, 0.5, 0.8, 1.2, 1.8};
    app.add_option("--out", out, "folder for the PNG files");
    app.add_option("--scene", scene, "fan, glass, blast or shock");
    app.add_option("--times", times, "seconds after the release for the shots");
    CLI11_PARSE(app, argc, argv);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    auto& zone = level.zones[0];
    // A copy, not a reference: the push_back below may move the enemies to new memory, and the
    // later offsets still start from this point.
    const Vec3 first = zone.enemies[0].pose.position;
    // Two more stickmen waiting beside the first.
    content::EnemyData extra;
    extra.waits = true;
    extra.pose.rotation = Vec3(0, 180, 0);
    for (float dx : {-1.9f, 1.7f}) {
        extra.pose.position = first + Vec3(dx, 0, 0.8f);
        zone.enemies.push_back(extra);
    }
    // Appends to the level data, so it has to be called before LevelBuilder::Build reads that
    // data.
    auto prop = [&](PropKind kind, Vec3 at, Vec3 size = Vec3(1)) {
        content::PropData p;
        p.kind = kind;
        p.pose.position = at;
        p.size = size;
        level.props.push_back(p);
    };
    // A scene name that matches no branch adds no prop, yet the shots are still taken and carry
    // that name.
    if (scene == "fan") prop(PropKind::Fan, first + Vec3(0, 0, 2.2f));
    else if (scene == "glass") prop(PropKind::Glass, first + Vec3(0, 0, 2.0f), Vec3(3.2f, 2.8f, 0.06f));
    else if (scene == "blast") {
        prop(PropKind::Extinguisher, first + Vec3(0.3f, 0, 2.0f));
        // The pane stands about 2.5 units from the extinguisher (2.3 across, 1.0 deeper), near
        // enough to be caught by the blast.
        prop(PropKind::Glass, first + Vec3(2.6f, 0, 3.0f), Vec3(2.0f, 2.4f, 0.06f));
    } else if (scene == "shock") prop(PropKind::ElectricBox, first + Vec3(0, 0, 2.2f), Vec3(1.4f, 2.4f, 0.6f));
    content::LevelBuilder::Build(level);

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    auto shot = [&](const std::string& name) { SaveNamedShot(out, scene + "-" + name); };
    frame();
    ShelbanZone* reach = FindObjectOfType<ShelbanZone>();
    // Waits for a target in reach, but gives up after 900 frames so that a level without one can't
    // hang the program.
    for (int i = 0; i < 900 && (!reach || reach->targets.empty()); ++i) frame();
    for (int i = 0; i < 20; ++i) frame();
    shot("0-before");
    const Vec2 at = FlickPoint();
    ScriptedInput::Press(at);
    for (double t = 0; t < 0.18; t += dt) frame();
    ScriptedInput::Release(at);
    size_t next = 0;
    // The times should ascend, since only the next one is checked and one shot is taken per frame.
    // With the defaults the first name is "fan-1-250ms". Times past ten seconds get no picture.
    for (double t = 0; next < times.size() && t < 10; t += dt) {
        frame();
        if (t >= times[next]) shot(std::to_string(next + 1) + "-" + std::to_string(int(times[next] * 1000)) + "ms"), ++next;
    }
    Display::Close();
    return 0;
}
