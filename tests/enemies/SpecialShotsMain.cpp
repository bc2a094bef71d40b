// Opens the window on the first hall of Level0 with special enemies in it and
// saves screenshots of them at work, to look at by hand:
//   flick_special_shots --scene throw|chickthrow|jetpack|boss|hats --out DIR
// throw: a thrower's bottle coming at the camera, then flicked back at it;
// jetpack: a jetpack stickman hovering, then struck and rocketing off;
// boss: the army boss sending its first wave; hats: a row of enemies wearing
// hats and glasses, struck so that they fly off; chickthrow: a thrower with a
// chicken in its hand, the chicken tumbling through the air, and it up on its
// feet in front of the thrower.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "combat/PlayerDeath.h"
#include "combat/ShelbanZone.h"
#include "content/LevelBuilder.h"
#include "content/LevelFile.h"
#include "enemies/ArmyController.h"
#include "enemies/EnemyAccessories.h"
#include "enemies/EnemyJetPack.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowedChicken.h"
#include "enemies/ThrowedObject.h"
#include "platform/app/App.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UISystem.h"
#include "support/ShotProgram.h"
#include "route/MoveController.h"

using namespace engine;
using namespace testing_support;
using content::EnemyData;
using content::EnemyKind;

namespace {

// Builds one enemy record, turned half round about y, with 1 health unless the scene asks for
// more. It is returned by value, so extra fields such as throwObject or waits are set on a local
// copy before push_back, or through z.back() afterwards.
EnemyData Enemy(EnemyKind kind, Vec3 at, int health = 1) {
    EnemyData e;
    e.kind = kind;
    e.pose.position = at;
    e.pose.rotation = Vec3(0, 180, 0);
    e.health = health;
    return e;
}

} // namespace

// Runs one scene from start to finish: it replaces the first zone's enemies, builds the level,
// steps frames until the rig has stopped in an activated zone, then plays that scene's script and
// saves pictures between the steps. The scene name is tested in two chains, one for the layout and
// one for the script, which have to stay in step. In both, the last else takes any name not
// listed, so that gives the hats scene under the given prefix. It returns 3 when no window opens.
int main(int argc, char** argv) {
    CLI::App app{"Flick special enemy screenshots"};
    std::string out = ".", scene = "throw";
    uint64_t seed = 3;
    app.add_option("--out", out, "folder for the PNG files");
    app.add_option("--scene", scene, "throw, chickthrow, jetpack, boss or hats");
    app.add_option("--seed", seed, "seed of the random looks");
    CLI11_PARSE(app, argc, argv);
    // Seeded before the level is loaded and built, so that random choices made on the way start
    // from the same state on each run with the same seed.
    Random::InitState(seed);
    if (!OpenProgramWindow()) return 3;
    Time::setFixedDeltaTime(0.01f);
    content::LevelData level = content::LevelFile::Load(content::LevelFile::PathFor("Level0"));
    // A reference into level, not a copy: clearing and refilling z changes the level that Build
    // receives below. The later zones keep their own enemies.
    auto& z = level.zones[0].enemies;
    z.clear();
    if (scene == "throw") {
        EnemyData t = Enemy(EnemyKind::Thrower, Vec3(0.3f, 0, 13.2f));
        t.throwObject = "Bottle";
        z.push_back(t);
        z.push_back(Enemy(EnemyKind::Stickman, Vec3(-1.6f, 0, 12.6f)));
        z.back().waits = true;
    } else if (scene == "chickthrow") {
        EnemyData t = Enemy(EnemyKind::Thrower, Vec3(0.3f, 0, 11.5f));
        t.throwObject = "Chicken";
        z.push_back(t);
        z.push_back(Enemy(EnemyKind::Stickman, Vec3(-1.6f, 0, 12.6f)));
        z.back().waits = true;
    } else if (scene == "jetpack") {
        z.push_back(Enemy(EnemyKind::Jetpack, Vec3(0.2f, 0, 9.5f), 3));
        z.back().waits = true;
        z.push_back(Enemy(EnemyKind::Stickman, Vec3(-1.8f, 0, 12.5f)));
        z.back().waits = true;
    } else if (scene == "boss") {
        // Four stickmen in front at x = -2, -1, 0 and 1, then a man at x = -2.2 and a woman at x =
        // -1 behind them, with the boss at the back.
        for (int i = 0; i < 4; ++i) z.push_back(Enemy(EnemyKind::Stickman, Vec3(-2.0f + 1.0f * float(i), 0, 10.2f)));
        for (int i = 0; i < 2; ++i) z.push_back(Enemy(i ? EnemyKind::Woman : EnemyKind::Man, Vec3(-2.2f + 1.2f * float(i), 0, 11.6f)));
        EnemyData boss = Enemy(EnemyKind::ArmyBoss, Vec3(0.5f, 0, 13.0f), 3);
        boss.sendArmyCount = 3;
        boss.sendArmyDelay = 3;
        z.push_back(boss);
    } else {
        for (int i = 0; i < 4; ++i) {
            // Even places get a stickman at z = 9.2, odd ones a man at z = 9.5, spread over x =
            // -1.5 to 1.5.
            z.push_back(Enemy(i % 2 ? EnemyKind::Man : EnemyKind::Stickman, Vec3(-1.5f + 1.0f * float(i), 0, 9.2f + 0.3f * float(i % 2)), 3));
            z.back().waits = true;
        }
    }
    // Has to come after the edits to z, since the enemies are made from the level data as it
    // stands here.
    content::LevelBuilder::Build(level);

    const double dt = kShotStep;
    auto frame = [] { ShotFrame(); };
    // Steps whole frames while t is below the wanted time, so a time that is no multiple of
    // kShotStep is rounded up to the next frame.
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += dt) frame();
    };
    // The scene goes in front of the name, as in throw-0-incoming, so that several scenes can
    // share one folder.
    auto shot = [&](const std::string& name) { SaveNamedShot(out, scene + "-" + name); };
    frame();
    PlayerDeath::SetHealth(99);
    MoveController* rig = FindObjectOfType<MoveController>();
    // Standing still is not enough: the current zone must exist and be activated too. Without a
    // rig this stays false and the wait below runs to its limit.
    auto stopped = [&] { return rig && !rig->IsMoving() && EnemyZone::GetCurrentZone() && EnemyZone::GetCurrentZone()->IsActivated(); };
    if (scene == "jetpack") {
        run(0.6);
        shot("0-hover");  // on the way in: it bobs over the floor on its small flames
    }
    // At most 900 frames, as with the other waits here: a scene that never gets there still goes
    // on to its pictures instead of hanging.
    for (int i = 0; i < 900 && !stopped(); ++i) frame();
    run(0.3);
    Transform* cam = Camera::main() ? &Camera::main()->transform() : nullptr;
    if (scene == "throw") {
        EnemyThrower* thrower = FindObjectOfType<EnemyThrower>();
        Ref<ThrowedObject> thrown;
        // The handler writes to the local thrown, which ends the wait below on the first throw. A
        // later throw would replace it.
        if (thrower) thrower->OnThrow.Add(thrower, [&thrown](ThrowedObject* o) { thrown = o; });
        for (int i = 0; i < 600 && !thrown; ++i) frame();
        run(0.3);
        shot("0-incoming");
        // Wind up, then flick it as it reaches the hand.
        const Vec2 at = FlickPoint();
        // Held down through the whole approach and let go at the same point further down. The time
        // in between is the wind-up.
        ScriptedInput::Press(at);
        for (int i = 0; i < 300 && thrown && cam; ++i) {
            Vec3 d = thrown->transform().position() - cam->position();
            // Only the distance along the floor counts, so the height of the arc does not delay
            // the flick. An object 2 m away and 1.5 m up is 2.5 m off in a straight line, but 2 m
            // here, which is under 2.2 and ends the wait.
            d.y = 0;
            if (glm::length(d) < 2.2f) break;
            frame();
        }
        shot("1-close");
        ScriptedInput::Release(at);
        run(0.25);
        shot("2-flickedBack");
        run(0.25);
        shot("3-flyingBack");
        run(0.5);
        shot("4-hitsThrower");
    } else if (scene == "chickthrow") {
        EnemyThrower* thrower = FindObjectOfType<EnemyThrower>();
        // lastThrowObject alone does not say that the object is still held, so its parent is
        // compared with the hand as well.
        auto held = [&] {
            GameObject* o = thrower ? thrower->lastThrowObject.Get() : nullptr;
            return o && o->transform().parent() == thrower->handTransform.Get();
        };
        for (int i = 0; i < 600 && !held(); ++i) frame();
        run(0.2);
        shot("0-inHand");
        for (int i = 0; i < 300 && FindObjectsOfType<ThrowedChicken>().empty(); ++i) frame();
        // Four pictures about 0.08 s apart, the last some 0.32 s after the chicken was first
        // found.
        for (int k = 1; k <= 4; ++k) {
            run(0.08);
            shot(std::to_string(k) + "-inAir");
        }
        ThrowedChicken* c = FindObjectsOfType<ThrowedChicken>().empty() ? nullptr : FindObjectsOfType<ThrowedChicken>()[0];
        for (int i = 0; i < 400 && c && !c->isReady; ++i) frame();
        shot("5-upOnItsFeet");
        run(0.8);
        shot("6-coming");
    } else if (scene == "jetpack") {
        EnemyJetPack* jet = FindObjectOfType<EnemyJetPack>();
        shot("1-standing");
        // Struck through the same ReceiveShelban call as in the boss and hats scenes, from the
        // camera's transform. Without a camera the pictures are taken with no hit.
        if (jet && cam) jet->gameObject().GetComponent<EnemyPhysic>()->ReceiveShelban(*cam);
        run(0.45);
        shot("2-fired");
        run(0.25);
        shot("3-rocketing");
        run(0.3);
        shot("4-away");
    } else if (scene == "boss") {
        run(0.4);
        shot("0-firstWave");
        run(0.6);
        shot("1-coming");
        // Together with the runs before it this makes 0.3 + 0.4 + 0.6 + 2.3 = 3.6 s since the wait
        // for the rig ended, past the boss's sendArmyDelay of 3.
        run(2.3);
        shot("2-secondWave");
        // The big ragdoll, struck.
        if (ArmyController* boss = FindObjectOfType<ArmyController>(); boss && cam)
            boss->gameObject().GetComponent<EnemyPhysic>()->ReceiveShelban(*cam);
        run(0.4);
        shot("3-bossStruck");
        run(1.2);
        shot("4-bossDown");
    } else {
        for (EnemyRandomAccessory* a : FindObjectsOfType<EnemyRandomAccessory>()) {
            // Everyone dressed for the picture.
            for (auto& h : a->headAccessories) h->gameObject().SetActive(false);
            for (auto& f : a->faceAccessories) f->gameObject().SetActive(false);
            // Static so that it keeps counting from one enemy to the next. The first gets head
            // piece 0 and face piece 1, the second 1 and 2, each wrapped round by the length of
            // its list.
            static int n = 0;
            // The check also keeps the remainder below from dividing by zero for an enemy without
            // head pieces.
            if (!a->headAccessories.empty()) {
                // The component's own record is changed together with the visible object, so that
                // the two agree on what is worn.
                a->currentHeadAccessory = a->headAccessories[size_t(n % int(a->headAccessories.size()))];
                a->currentHeadAccessory->gameObject().SetActive(true);
            }
            if (!a->faceAccessories.empty()) {
                a->currentFaceAccessory = a->faceAccessories[size_t((n + 1) % int(a->faceAccessories.size()))];
                a->currentFaceAccessory->gameObject().SetActive(true);
            }
            ++n;
        }
        run(0.2);
        shot("0-dressed");
        // All are struck in the same frame, before time moves on, so the pictures show them at the
        // same stage of the fall.
        if (cam)
            for (EnemyPhysic* p : FindObjectsOfType<EnemyPhysic>()) p->ReceiveShelban(*cam);
        run(0.15);
        shot("1-struck");
        run(0.2);
        shot("2-flying");
        run(0.5);
        shot("3-landed");
    }
    Display::Close();
    return 0;
}
