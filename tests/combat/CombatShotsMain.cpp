// Opens the window on Level0 and plays a scripted flick, saving screenshots
// of the wind-up, the flight and the knock-over that follows. Used by hand to
// look at the combat: flick_combat_shots --out DIR.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/EnemyPhysic.h"
#include "combat/Hand.h"
#include "combat/ShelbanZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "content/Prefabs.h"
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

// Adds two waiting enemies to the loaded level data in memory and builds the world from the
// result, so the level file stays as it is. After that the run is a straight script: frames until
// an enemy is in reach, a press, the wind-up, a release at the same point, then three seconds of
// frames. Time is counted by adding kShotStep per frame, not read from a clock, so the option
// values mean scripted seconds.
int main(int argc, char** argv) {
    CLI::App app{"Flick combat screenshots"};
    std::string out = ".";
    std::string skin = "Boxer";
    app.add_option("--skin", skin, "hand skin shown: Boxer or Default");
    float windUp = 0.18f, flight = 0.3f, knock = 0.9f;
    app.add_option("--out", out, "folder for the PNG files");
    app.add_option("--windup", windUp, "seconds after the press for the wind-up shot");
    app.add_option("--flight", flight, "seconds after the release for the flight shot");
    app.add_option("--knock", knock, "seconds after the release for the knock-over shot");
    CLI11_PARSE(app, argc, argv);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    // Two more stickmen waiting behind the first, in the flight's way.
    content::EnemyData extra;
    extra.waits = true;
    extra.pose.rotation = Vec3(0, 180, 0);
    extra.pose.position = Vec3(0.35f, 0, 14.5f);
    // The list takes a copy, so extra is used again for the second enemy: waits and rotation carry
    // over, and just the position and kind change.
    level.zones[0].enemies.push_back(extra);
    extra.pose.position = Vec3(-0.45f, 0, 15.5f);
    extra.kind = content::EnemyKind::Woman;
    level.zones[0].enemies.push_back(extra);
    content::LevelBuilder::Build(level);

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    auto shot = [&](const std::string& name) { SaveNamedShot(out, name); };
    frame();
    if (skin == "Default") Hand::SetHand(HandView::Default);
    // May be null, which the wait below allows for; it gives up after 900 frames and the shots are
    // taken anyway.
    ShelbanZone* zone = FindObjectOfType<ShelbanZone>();
    // Wait for the first stickman to walk into reach.
    for (int i = 0; i < 900 && (!zone || zone->targets.empty()); ++i) frame();
    shot("0-approach");
    const Vec2 at = FlickPoint();
    ScriptedInput::Press(at);
    for (double t = 0; t < windUp; t += dt) frame();
    shot("1-windup");
    ScriptedInput::Release(at);
    double t = 0;
    bool flightShot = false, knockShot = false;
    for (; t < 3.0; t += dt) {
        frame();
        // The flag keeps this to one shot, on the first frame at or past the asked time. Times of
        // 3 seconds or more fall outside the loop and give no picture.
        if (!flightShot && t >= flight) shot("2-flight"), flightShot = true;
        if (!knockShot && t >= knock) shot("3-knockover"), knockShot = true;
    }
    shot("4-after");
    Display::Close();
    return 0;
}
