/*
 * Assembles special enemies by taking a figure from MakePerson or MakeStickman, hanging primitive
 * parts on its named bones and attaching a controller component. The figure's EnemyBehaviour links
 * them to the game: its OnActivate event starts the thrower (or its tutorial) and the boss, and
 * calls Stop on the jetpack. The handlers keep a Ref to their component and test it before use,
 * since the event may come long after the building is over. A thrower carries factory functions
 * for what it throws, so those objects are made on demand and not along with the figure.
 */
#include "content/SpecialEnemyPrefabs.h"

#include "combat/CustomGravity.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyPhysic.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/ParticleSystem.h"
#include "combat/PlayerKiller.h"
#include "content/AnimalPrefabs.h"
#include "content/Art.h"
#include "content/EnemyPrefabs.h"
#include "enemies/ArmyController.h"
#include "enemies/EnemyAccessories.h"
#include "enemies/EnemyJetPack.h"
#include "enemies/EnemyThrower.h"
#include "enemies/ThrowTutor.h"
#include "enemies/ThrowedObject.h"
#include "platform/anim/Animator.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;
using namespace content::art;

namespace content {


// Any kind other than "Brick" and "Barrel" gets the bottle, while the root is still named after
// the string passed in. Each branch leaves its collider and mass for the common set-up at the end.
GameObject* MakeThrowObject(const std::string& kind, Transform* parent) {
    BuildScope scope;
    GameObject* root = GameObject::Create("Throw" + kind, parent);
    Collider* collider = nullptr;
    float mass = 1;
    if (kind == "Brick") {
        // The materials are made the first time this branch runs and shared by every later brick;
        // the other kinds do the same.
        static const auto brick = Mat(Hex(0xC4553A)), mortar = Mat(Hex(0xE8D8C0));
        Part(&root->transform(), "Brick", RoundedBox(Vec3(0.26f, 0.12f, 0.13f), 0.015f), brick, Vec3(0));
        // Slightly larger than the brick (0.265 against 0.26), so the band stands 0.0025 proud on
        // each side instead of sharing the brick's faces.
        Part(&root->transform(), "Mortar", RoundedBox(Vec3(0.265f, 0.02f, 0.135f), 0.005f), mortar, Vec3(0, 0.045f, 0));
        auto* b = root->AddComponent<BoxCollider>();
        b->setSize(Vec3(0.26f, 0.12f, 0.13f));
        collider = b;
        mass = 2.5f;
    } else if (kind == "Barrel") {
        static const auto wood = Mat(Hex(0xB0703A)), hoop = Mat(Hex(0x5C5F66));
        Part(&root->transform(), "Staves", Cylinder(0.22f, 0.56f), wood, Vec3(0));
        for (float y : {-0.2f, 0.2f}) Part(&root->transform(), "Hoop", Cylinder(0.228f, 0.04f), hoop, Vec3(0, y, 0));
        auto* c = root->AddComponent<CapsuleCollider>();
        c->setRadius(0.22f);
        c->setHeight(0.56f);
        collider = c;
        mass = 6;
    } else {
        static const auto glass = Mat(Hex(0x3FAE5A)), label = Mat(Hex(0xF5E6B8)), cap = Mat(Hex(0xE8B83D));
        Part(&root->transform(), "Body", Cylinder(0.06f, 0.2f), glass, Vec3(0));
        Part(&root->transform(), "Label", Cylinder(0.062f, 0.08f), label, Vec3(0, 0.01f, 0));
        Part(&root->transform(), "Shoulder", Cone(0.06f, 0.025f, 0.06f), glass, Vec3(0, 0.13f, 0));
        Part(&root->transform(), "Neck", Cylinder(0.025f, 0.08f), glass, Vec3(0, 0.19f, 0));
        Part(&root->transform(), "Cap", Cylinder(0.028f, 0.02f), cap, Vec3(0, 0.24f, 0));
        auto* c = root->AddComponent<CapsuleCollider>();
        c->setRadius(0.07f);
        c->setHeight(0.36f);
        // The bottle reaches from -0.1 at the body's foot to 0.25 at the cap's top, so its middle
        // is at 0.075 and not at the origin; the capsule is raised to cover it.
        c->setCenter(Vec3(0, 0.06f, 0));
        collider = c;
        mass = 0.8f;
    }
    // Off until 0.75 s after the release, so it cannot catch on its thrower.
    collider->setEnabled(false);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(mass);
    // While kinematic it ignores forces and simply follows the hand it is parented to. It cannot
    // fly until this is turned off.
    rb->setIsKinematic(true);
    rb->setAngularDrag(0.3f);
    auto* gravity = root->AddComponent<CustomGravity>();
    gravity->gravityScale = 1;
    auto* killer = root->AddComponent<PlayerKiller>();
    killer->enemyType = EnemyType::ThrowObject;
    // Handed the same body, gravity and collider that were just put in the held state, because
    // leaving that state means changing them.
    auto* thrown = root->AddComponent<ThrowedObject>();
    thrown->rb = rb;
    thrown->customGravity = gravity;
    thrown->collider = collider;
    return root;
}

GameObject* MakeThrower(const EnemyData& enemy, Transform* zone) {
    // A copy, because the caller's data is const and only `waits` has to differ; the throwing
    // values below are read from the original.
    EnemyData standing = enemy;
    standing.waits = true;  // the thrower's activation throws; walking comes when the ammunition is spent
    GameObject* root = MakePerson(standing, zone, false);
    root->setName("Thrower");
    Transform* hand = root->transform().Find("Chest/UpperArmR/LowerArmR");
    GameObject* grip = GameObject::Create("Grip", hand);
    // This point, 0.32 down the forearm and a little forward, is what the thrower gets as its
    // hand.
    grip->transform().setLocalPosition(Vec3(0, -0.32f, 0.02f));
    // A cap with a visor marks the throwers among the crowd.
    if (Transform* head = root->transform().Find("Chest/Head")) {
        static const auto cap = Mat(Hex(0xE84A3C));
        // The sphere is squashed to 0.55 of its height, about 0.096 above and below its centre,
        // which makes a dome of it.
        Part(head, "ThrowerCap", Sphere(0.175f), cap, Vec3(0, 0.24f, -0.01f), IdentityQuat(), Vec3(1, 0.55f, 1));
        Part(head, "Visor", RoundedBox(Vec3(0.24f, 0.03f, 0.16f), 0.012f), cap, Vec3(0, 0.25f, 0.17f));
    }
    auto* thrower = root->AddComponent<EnemyThrower>();
    thrower->animator = root->GetComponent<Animator>();
    thrower->handTransform = &grip->transform();
    thrower->ActivateDelay = enemy.activateDelay;
    thrower->throwCooldown = enemy.throwCooldown;
    thrower->ammoCount = enemy.ammo;
    thrower->throwSpeed = enemy.throwSpeed;
    thrower->throwLaugh = "ThrowLaugh";
    std::string kind = enemy.throwObject;
    // Drawn once, while building: a thrower given no kind keeps the same one for all its throws.
    // Chickens are not in the draw and must be asked for by name.
    if (kind.empty() || kind == "Random") {
        static const char* kinds[] = {"Bottle", "Brick", "Barrel"};
        kind = kinds[Random::Range(0, 3)];
    }
    if (kind == "Chicken") {
        // Live chickens: the hand shows one, the release tosses a real one onto
        // the ground in front, under the thrower's zone object, where it joins the zone.
        thrower->throwObjectTemplate = [](Transform* h) { return MakeHeldChicken(h); };
        // The throw happens after this function has returned, so the zone is looked up through the
        // Ref at that moment and not kept as a raw pointer.
        Ref<Transform> zoneRef(zone);
        thrower->throwChicken = [zoneRef](const Vec3& from, Transform* source, Transform* target) {
            return SpawnThrowedChicken(from, source, target, zoneRef.Get());
        };
    } else {
        // `kind` is captured by value: the local string is gone by the time the thrower asks for
        // an object.
        thrower->throwObjectTemplate = [kind](Transform* h) { return MakeThrowObject(kind, h); };
    }
    // The cap is its hat: of the random accessories it keeps only the glasses.
    if (auto* wear = root->GetComponent<EnemyRandomAccessory>()) wear->headAccessories.clear();
    auto* behaviour = root->GetComponent<EnemyBehaviour>();
    if (enemy.throwTutorial) {
        // The tutorial wakes the thrower itself (and holds the zone's idle timer off).
        auto* tutor = root->AddComponent<ThrowTutor>();
        tutor->thrower = thrower;
        Ref<ThrowTutor> self(tutor);
        behaviour->OnActivate.Add(tutor, [self] {
            if (ThrowTutor* t = self.Get()) t->Activate();
        });
    } else {
        // Only one of the two branches subscribes. With both, activation would start the thrower
        // directly and bypass the tutorial.
        Ref<EnemyThrower> self(thrower);
        behaviour->OnActivate.Add(thrower, [self] {
            if (EnemyThrower* t = self.Get()) t->Activate();
        });
    }
    return root;
}

namespace {

// Makes a looping jet that stays off until played. The big one holds at most about 140 * 0.55 = 77
// particles at a time, the small one 40 * 0.2 = 8.
ParticleSystem* Flame(Transform* at, const std::string& name, bool big) {
    GameObject* go = GameObject::Create(name, at);
    // Particles rise along the system's +Y: turned over, the jet blows down.
    go->transform().setLocalRotation(EulerToQuat(Vec3(180, 0, 0)));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeAngle = big ? 12.0f : 8.0f;
    ps->shapeRadius = 0.03f;
    ps->rateOverTime = big ? 140.0f : 40.0f;
    ps->startLifetime = big ? Vec2(0.3f, 0.55f) : Vec2(0.12f, 0.2f);
    // With the lifetimes above, a big flame reaches up to 5 * 0.55 = 2.75 units, a small one 1.8 *
    // 0.2 = 0.36.
    ps->startSpeed = big ? Vec2(3.0f, 5.0f) : Vec2(1.2f, 1.8f);
    ps->startSize = big ? Vec2(0.22f, 0.4f) : Vec2(0.07f, 0.12f);
    ps->startColorA = Hex(0xFFD04A);
    ps->startColorB = Hex(0xFF6A1E);
    ps->colorOverLifetime.keys = {{0, Colors::white}, {1, Color(1, 0.35f, 0.1f, 0)}};
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.3f}};
    ps->additive = true;
    // Particles already released stay where they were, so the fire streams out behind a moving
    // stickman instead of moving rigidly with him.
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    return ps;
}

} // namespace

GameObject* MakeJetpack(const EnemyData& enemy, Transform* zone) {
    GameObject* root = MakeStickman(enemy, zone);
    root->setName("JetpackStickman");
    Transform* chest = root->transform().Find("Chest");
    // Without a chest there is nothing to hang the pack on: the result is a plain stickman under
    // the new name, with no EnemyJetPack and no handlers.
    if (!chest) return root;
    static const auto tank = Mat(Hex(0xD8DCE4)), trim = Mat(Hex(0xE8453C)), metal = Mat(Hex(0x4A4E58)),
                      strap = Mat(Hex(0x2C2E36));
    GameObject* pack = GameObject::Create("Jetpack", chest);
    pack->transform().setLocalPosition(Vec3(0, 0.17f, -0.2f));
    Transform* p = &pack->transform();
    Part(p, "Plate", RoundedBox(Vec3(0.26f, 0.3f, 0.06f), 0.02f), metal, Vec3(0, 0, 0.05f));
    ParticleSystem* idle[2] = {};
    ParticleSystem* jet = nullptr;
    for (int s = -1; s <= 1; s += 2) {
        const float x = s * 0.075f;
        Part(p, "Tank", Cylinder(0.062f, 0.3f), tank, Vec3(x, 0, 0));
        Part(p, "TankTop", Sphere(0.062f), trim, Vec3(x, 0.15f, 0));
        Part(p, "Band", Cylinder(0.065f, 0.03f), trim, Vec3(x, 0.06f, 0));
        // Cone takes its lower radius first, as the bottle's shoulder shows. Turned over, the
        // wider 0.05 end points down and the nozzle flares.
        Part(p, "Nozzle", Cone(0.035f, 0.05f, 0.07f), metal, Vec3(x, -0.18f, 0), EulerToQuat(Vec3(180, 0, 0)));
        GameObject* tip = GameObject::Create("NozzleTip", p);
        // The nozzle ends at -0.18 - 0.035 = -0.215, so the flame starts just below its mouth.
        tip->transform().setLocalPosition(Vec3(x, -0.22f, 0));
        // The comparison serves as the index: s = -1 fills slot 0 and s = 1 slot 1. The big jet is
        // made on the second pass only, since one serves both tanks, and is centred between them
        // after the loop.
        idle[s > 0] = Flame(&tip->transform(), "HoverFlame", false);
        if (s > 0) jet = Flame(p, "JetFlame", true);
    }
    if (jet) jet->transform().setLocalPosition(Vec3(0, -0.24f, 0));
    for (int s = -1; s <= 1; s += 2)
        Part(chest, "Strap", RoundedBox(Vec3(0.04f, 0.36f, 0.25f), 0.012f), strap, Vec3(s * 0.085f, 0.17f, -0.02f));
    auto* jetpack = root->AddComponent<EnemyJetPack>();
    auto* physic = root->GetComponent<EnemyPhysic>();
    // A figure without EnemyPhysic leaves this null, and the impact handler below is then not
    // attached either.
    jetpack->centerRb = physic ? physic->center.Get() : nullptr;
    jetpack->particle = jet;
    for (ParticleSystem* f : idle) jetpack->idleFlames.emplace_back(f);
    jetpack->hoverOnStart = true;
    Ref<EnemyJetPack> self(jetpack);
    if (auto* behaviour = root->GetComponent<EnemyBehaviour>())
        behaviour->OnActivate.Add(jetpack, [self] {
            if (EnemyJetPack* j = self.Get()) j->Stop();
        });
    // A knock may come before or after activation and more than once, so Stop can be called on a
    // jetpack that was stopped already. Only the knock also starts the fall animation.
    if (physic)
        physic->OnForceImpact.Add(jetpack, [self](ForceSource, Vec3) {
            if (EnemyJetPack* j = self.Get()) {
                j->Stop();
                j->StartFallAnimation();
            }
        });
    return root;
}

// Scales up an ordinary figure, dresses it and gives it an ArmyController. Each group of costume
// parts depends on finding its bone, so a figure lacking one goes without those parts and still
// works as a boss.
GameObject* MakeArmyBoss(const EnemyData& enemy, Transform* zone) {
    EnemyData standing = enemy;
    standing.waits = true;  // it commands; it walks in only once its soldiers are spent
    GameObject* root = MakePerson(standing, zone, false);
    root->setName("ArmyBoss");
    // Larger than its men: the whole figure a third bigger, standing on the same floor.
    constexpr float size = 1.3f;
    root->transform().setLocalScale(Vec3(size));
    // The root sits at pelvis height, so scaling about it pushes the feet down through the floor
    // by 0.3 of that height. Lifting the root by the same amount puts them back.
    root->transform().setPosition(root->transform().position() + Vec3(0, kEnemyPelvisHeight * (size - 1), 0));
    if (auto* agent = root->GetComponent<NavMeshAgent>()) {
        // The agent holds the root this far above the navigation mesh. With the unscaled height it
        // would undo the lift above and sink the feet again.
        agent->baseOffset = kEnemyPelvisHeight * size;
        // Multiplied and not set, so a speed the figure already has still counts.
        agent->speed *= 0.85f;
    }
    if (auto* shadow = root->GetComponent<BlobShadow>()) shadow->radius *= size;
    // No random hat or glasses: the boss dresses as one.
    if (auto* wear = root->GetComponent<EnemyRandomAccessory>()) {
        wear->headAccessories.clear();
        wear->faceAccessories.clear();
    }
    static const auto olive = Mat(Hex(0x55633A)), dark = Mat(Hex(0x2F3A22)), gold = Mat(Hex(0xF2C230)),
                      red = Mat(Hex(0xD63A32)), black = Mat(Hex(0x17181C)), moustache = Mat(Hex(0x2A1A12));
    if (Transform* chest = root->transform().Find("Chest")) {
        // Parts under the bones inherit the root's scale, so all costume sizes are given for a
        // normal figure: this radius of 0.165 comes out as about 0.215.
        Part(chest, "Tunic", Capsule(0.165f, 0.46f), olive, Vec3(0, 0.16f, 0));
        Part(chest, "Belt", Cylinder(0.17f, 0.05f), black, Vec3(0, -0.02f, 0));
        Part(chest, "Buckle", RoundedBox(Vec3(0.06f, 0.045f, 0.02f), 0.008f), gold, Vec3(0, -0.02f, 0.168f));
        for (int s = -1; s <= 1; s += 2)
            Part(chest, "Epaulette", RoundedBox(Vec3(0.12f, 0.03f, 0.12f), 0.012f), gold, Vec3(s * 0.17f, 0.37f, 0));
        // Three ribbons at x = -0.07, -0.035 and 0, each 0.03 wide with a gap of 0.005; the middle
        // one is red. A medal hangs 0.05 below each.
        for (int i = 0; i < 3; ++i) {
            Part(chest, "Ribbon", RoundedBox(Vec3(0.03f, 0.03f, 0.012f), 0.004f), i == 1 ? red : gold,
                 Vec3(-0.07f + 0.035f * float(i), 0.25f, 0.158f));
            // A cylinder stands along Y; the quarter turn about X makes its round face look
            // forward.
            Part(chest, "Medal", Cylinder(0.016f, 0.01f), gold, Vec3(-0.07f + 0.035f * float(i), 0.2f, 0.16f),
                 EulerToQuat(Vec3(90, 0, 0)));
        }
    }
    for (const char* arm : {"Chest/UpperArmL", "Chest/UpperArmR"})
        if (Transform* a = root->transform().Find(arm)) Limb(a, "Sleeve", Vec3(0), Vec3(0, -0.27f, 0), 0.066f, olive);
    if (Transform* head = root->transform().Find("Chest/Head")) {
        // A peaked general's cap with a gold badge, dark glasses and a moustache.
        Part(head, "CapCrown", Cylinder(0.19f, 0.1f), olive, Vec3(0, 0.34f, -0.01f), EulerToQuat(Vec3(-6, 0, 0)),
             Vec3(1, 1, 1.08f));
        Part(head, "CapBand", Cylinder(0.168f, 0.05f), dark, Vec3(0, 0.29f, 0));
        Part(head, "Peak", RoundedBox(Vec3(0.24f, 0.02f, 0.12f), 0.01f), black, Vec3(0, 0.27f, 0.16f),
             EulerToQuat(Vec3(14, 0, 0)));
        Part(head, "Badge", Sphere(0.03f), gold, Vec3(0, 0.33f, 0.19f), IdentityQuat(), Vec3(1, 1, 0.4f));
        for (int s = -1; s <= 1; s += 2)
            Part(head, "Shade", RoundedBox(Vec3(0.09f, 0.05f, 0.02f), 0.014f), black, Vec3(s * 0.06f, 0.195f, 0.158f));
        // The capsule stands upright by default; 90 degrees about Z lays it across the face.
        Part(head, "Moustache", Capsule(0.022f, 0.14f), moustache, Vec3(0, 0.105f, 0.15f), EulerToQuat(Vec3(0, 0, 90)));
    }
    auto* army = root->AddComponent<ArmyController>();
    army->sendArmyCount = enemy.sendArmyCount;
    army->sendArmyDelay = enemy.sendArmyDelay;
    army->waitForDeath = enemy.waitForDeath;
    army->animator = root->GetComponent<Animator>();
    // The escape point is optional; without one the controller's field keeps its default. The
    // marker is placed in world space under the zone and not under the boss, so it does not move
    // along with him.
    if (enemy.escapePoint) {
        GameObject* escape = GameObject::Create("BossEscape", zone);
        escape->transform().setPosition(*enemy.escapePoint);
        army->escapePoint = &escape->transform();
    }
    Ref<ArmyController> self(army);
    if (auto* behaviour = root->GetComponent<EnemyBehaviour>())
        behaviour->OnActivate.Add(army, [self] {
            if (ArmyController* a = self.Get()) a->Activate();
        });
    return root;
}

} // namespace content
