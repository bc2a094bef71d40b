/*
 * Turns one prop record from a level into a ready object tree, with MakeProp choosing the builder
 * by the record's kind. A builder places a root at the prop's pose, hangs plain visual parts under
 * it, adds trigger volumes and particle effects, and finally adds the behaviour component and
 * hands it the pieces it needs. Parts carry no colliders of their own, so touch is handled by the
 * triggers added separately. Materials are function-local statics shared by every prop of a kind,
 * so changing one at run time recolours them all.
 */
#include "content/PropPrefabs.h"

#include "content/Prefabs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "props/ElectricBox.h"
#include "props/Fan.h"
#include "props/FireExtinguisher.h"
#include "props/GlassBreak.h"
#include "props/PickUp.h"
#include "props/Shatter.h"

using namespace engine;

namespace content {

namespace {

// Takes the colour as 0xRRGGBB, with alpha passed separately. For example 0xFF5722 gives red
// 255/255 = 1, green 87/255 = 0.34 and blue 34/255 = 0.13. Bits above the low 24 are masked away,
// so an alpha packed into the number is lost.
Color Hex(uint32_t rgb, float a = 1) { return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a); }
std::shared_ptr<Material> Lit(uint32_t rgb) { return Material::Create(ShaderKind::Lit, Hex(rgb)); }

// Applies only the pose. The prop's size is left to the caller, because scaling the root would
// also stretch the fixed-size parts below it.
GameObject* Root(const char* name, const PropData& prop, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform().SetPositionAndRotation(prop.pose.position, EulerToQuat(prop.pose.rotation));
    return root;
}

// Makes a visual only: no collider, body or layer is set. The returned object lets callers add a
// rotation or physics afterwards, as the shards do.
GameObject* Part(const std::string& name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& mat, const Vec3& at, const Vec3& scale = Vec3(1)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(at);
    go->transform().setLocalScale(scale);
    go->AddComponent<MeshRenderer>(mesh, mat);
    return go;
}

// One cube with unit edges, made on first use and shared. Because its edges are 1, the scale given
// to Part is directly the box's width, height and depth.
std::shared_ptr<Mesh> UnitBox() {
    static std::shared_ptr<Mesh> box = Mesh::Box(Vec3(1));
    return box;
}

// A one-shot effect: the continuous rate is zero, so all `count` particles come from the single
// burst at time zero. Speed, size and life are low-to-high ranges, and a negative gravity makes
// particles drift upwards. It stays idle until something plays it, unless the caller turns
// playOnAwake back on.
ParticleSystem* Burst(Transform* parent, const char* name, const Vec3& at, int count, Color a, Color b, Vec2 speed,
                      Vec2 size, Vec2 life, float gravity, bool additive) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.2f;
    ps->startSpeed = speed;
    ps->startSize = size;
    ps->startLifetime = life;
    ps->startColorA = a;
    ps->startColorB = b;
    ps->gravityModifier = gravity;
    // Particles shrink to 30% of their size over their life. Callers that need another curve
    // replace it on the returned system, as the explosion's flash does.
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.3f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.7f, Color(1, 1, 1, 0.8f)}, {1, Color(1, 1, 1, 0)}};
    ps->additive = additive;
    return ps;
}

// Changes the collision table between layers, not one object, so it affects everything on the
// debris layer. Repeating the call for each pane just sets the same pairs again.
void KeepDebrisOffCharacters() {
    for (int layer : {Layers::Enemy, Layers::Animal, Layers::Player, Layers::EnemyDetector})
        Physics::IgnoreLayerCollision(kDebrisLayer, layer, true);
}

} // namespace

// Glass and wall share one builder, told apart by its last argument. There is no default case, so
// a kind outside the list falls through to the null return, which callers must be ready for.
GameObject* MakeProp(const PropData& prop, Transform* parent) {
    switch (prop.kind) {
        case PropKind::Fan: return MakeFan(prop, parent);
        case PropKind::Glass: return MakeGlass(prop, parent, false);
        case PropKind::Wall: return MakeGlass(prop, parent, true);
        case PropKind::Extinguisher: return MakeExtinguisher(prop, parent);
        case PropKind::ElectricBox: return MakeElectricBox(prop, parent);
        case PropKind::Pickup: return MakePickup(prop, parent);
        case PropKind::EnergyDetector: return MakeEnergyDetector(prop, parent);
        case PropKind::Door: return MakeDoor(prop, parent);
    }
    return nullptr;
}

// A floor fan: a round housing with a grille, a hub of four blades that spins
// about the up axis, a column of air streaks, and the trigger volume above it
// (`size` = the volume's width, height and depth).
GameObject* MakeFan(const PropData& prop, Transform* parent) {
    static const auto housing = Lit(0x46505E), grille = Lit(0xC9D3DD), blade = Lit(0x4FC3F7), hubMat = Lit(0xFFD166);
    GameObject* root = Root("Fan", prop, parent);
    Transform* t = &root->transform();
    // A size of exactly (1, 1, 1) stands for "not set" and selects the defaults; the other
    // builders here use the same test. A real one-unit cube therefore can't be asked for. The size
    // shapes only the trigger, while the housing and blades keep fixed dimensions.
    const Vec3 s = prop.size == Vec3(1) ? Vec3(2.2f, 3.5f, 2.2f) : prop.size;
    Part("Housing", t, Mesh::Cylinder(0.85f, 0.3f, 24), housing, Vec3(0, 0.15f, 0));
    Part("Rim", t, Mesh::Cylinder(0.9f, 0.06f, 24), grille, Vec3(0, 0.33f, 0));
    GameObject* hub = Part("Blades", t, Mesh::Cylinder(0.16f, 0.1f, 12), hubMat, Vec3(0, 0.36f, 0));
    for (int i = 0; i < 4; ++i) {
        GameObject* arm = GameObject::Create("BladeArm", &hub->transform());
        // The arm sits at the hub's centre and carries the quarter turn, so each blade needs only
        // an offset along the arm's X. A blade spans 0.42 ± 0.31, from 0.11 (inside the 0.16 hub)
        // to 0.73 (inside the 0.85 housing).
        arm->transform().setLocalEulerAngles(Vec3(0, 90.0f * i, 0));
        GameObject* b = Part("Blade", &arm->transform(), UnitBox(), blade, Vec3(0.42f, 0, 0), Vec3(0.62f, 0.03f, 0.22f));
        // Pitches the blade about its own length. It is set on the blade and not the arm, so it
        // doesn't mix with the arm's turn.
        b->transform().setLocalEulerAngles(Vec3(18, 0, 0));
    }
    // Air rising out of the fan while it runs.
    GameObject* wind = GameObject::Create("Wind", t);
    wind->transform().setLocalPosition(Vec3(0, 0.4f, 0));
    auto* ps = wind->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    // Tied to the fan's own spin time plus half a second, so a change to spinSeconds carries over
    // to the wind.
    ps->duration = Fan::spinSeconds + 0.5f;
    // Thin, pale-blue streaks: a dense white cloud of glows would hide the
    // bodies the fan lifts (and wash out against the light walls).
    ps->rateOverTime = 110;
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeRadius = 0.7f;
    ps->shapeAngle = 8;
    ps->startSpeed = Vec2(6, 10);
    ps->startSize = Vec2(0.04f, 0.09f);
    // Speed times lifetime gives the streak's reach: from about 6 × 0.35 = 2.1 units up to 10 ×
    // 0.6 = 6 units, against a default trigger height of 3.5.
    ps->startLifetime = Vec2(0.35f, 0.6f);
    ps->startColorA = Hex(0xD6F4FF, 0.75f);
    ps->startColorB = Hex(0x8FD8FF, 0.6f);
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.6f, Color(1, 1, 1, 0.7f)}, {1, Color(1, 1, 1, 0)}};
    ps->additive = false;
    GameObject* trigger = GameObject::Create("FanTrigger", t);
    trigger->setLayer(Layers::EnemyDetector);
    auto* box = trigger->AddComponent<BoxCollider>();
    box->setIsTrigger(true);
    // Raising the box by half its height puts its bottom on the floor; the default one covers 0 to
    // 3.5.
    box->setCenter(Vec3(0, s.y * 0.5f, 0));
    box->setSize(s);
    // Fan sits on the same object as its trigger, not on the root, so moving either one elsewhere
    // separates them.
    trigger->AddComponent<Fan>();
    return root;
}

// A glass pane (or a breakable wall) standing across the prop's local X, `size`
// wide, high and thick. The intact piece has no solid collider, so a flying
// enemy goes through and its trigger sees it; the shattered piece is a grid
// of shards (bricks for a wall) that fly off and, for glass, shrink away.
GameObject* MakeGlass(const PropData& prop, Transform* parent, bool wall) {
    static const auto pane = Material::Create(ShaderKind::Transparent, Hex(0xBFE9FF, 0.45f));
    static const auto shard = Material::Create(ShaderKind::Transparent, Hex(0xD8F3FF, 0.7f));
    static const auto frame = Lit(0x8A97A6), brick = Lit(0xC8734E), mortar = Lit(0xE9C9A8);
    KeepDebrisOffCharacters();
    GameObject* root = Root(wall ? "WallBreak" : "GlassBreak", prop, parent);
    Transform* t = &root->transform();
    // The default depends on the kind: a wall is 0.3 thick, a pane only 0.06.
    const Vec3 s = prop.size == Vec3(1) ? (wall ? Vec3(2.4f, 2.4f, 0.3f) : Vec3(2.0f, 2.4f, 0.06f)) : prop.size;
    GameObject* intact = GameObject::Create("Glass1", t);
    if (wall) {
        Part("Bricks", &intact->transform(), UnitBox(), brick, Vec3(0, s.y * 0.5f, 0), s);
    } else {
        Part("Pane", &intact->transform(), UnitBox(), pane, Vec3(0, s.y * 0.5f, 0), s);
        Part("FrameTop", &intact->transform(), UnitBox(), frame, Vec3(0, s.y, 0), Vec3(s.x + 0.1f, 0.08f, 0.1f));
        Part("FrameLeft", &intact->transform(), UnitBox(), frame, Vec3(-s.x * 0.5f, s.y * 0.5f, 0), Vec3(0.08f, s.y, 0.1f));
        Part("FrameRight", &intact->transform(), UnitBox(), frame, Vec3(s.x * 0.5f, s.y * 0.5f, 0), Vec3(0.08f, s.y, 0.1f));
    }
    // The broken version is built up front in the same place as the intact one, so breaking only
    // has to swap two ready objects.
    GameObject* broken = GameObject::Create("Glass2", t);
    const int cols = wall ? 4 : 5, rows = wall ? 5 : 6;
    const Vec2 cell(s.x / cols, s.y / rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Centre of the cell, counted from the left edge and the floor. A default wall has
            // cells 2.4 / 4 = 0.6 wide, so its columns sit at -0.9, -0.3, 0.3 and 0.9.
            const Vec3 at(-s.x * 0.5f + cell.x * (c + 0.5f), cell.y * (r + 0.5f), 0);
            // Shards are uneven, turned a little; bricks are offset every other row.
            const float jitter = ((r * 7 + c * 13) % 5) / 5.0f;
            // The jitter comes from the row and column, not a random number, so the pattern is the
            // same each time. It takes the values 0 to 0.8 in steps of 0.2: row 0, column 1 gives
            // 13 % 5 = 3, so 0.6. That shard is 0.84 of its cell wide and 0.72 high.
            const Vec3 size = wall ? Vec3(cell.x * 0.95f, cell.y * 0.9f, s.z) : Vec3(cell.x * (0.6f + 0.4f * jitter), cell.y * (0.9f - 0.3f * jitter), s.z);
            GameObject* p = Part("Shard", &broken->transform(), UnitBox(), wall ? ((r + c) % 3 ? brick : mortar) : shard,
                                 at + Vec3(wall && r % 2 ? cell.x * 0.25f : 0, 0, 0), size);
            // Bricks stay level; glass shards tilt between -30 degrees (jitter 0) and 18 degrees
            // (jitter 0.8).
            p->transform().setLocalEulerAngles(Vec3(0, 0, wall ? 0 : (jitter - 0.5f) * 60));
            // This is the layer that KeepDebrisOffCharacters set to ignore characters. On another
            // layer the flying pieces could push the player and enemies.
            p->setLayer(kDebrisLayer);
            p->AddComponent<BoxCollider>();
            auto* rb = p->AddComponent<Rigidbody>();
            rb->setMass(wall ? 1.5f : 0.2f);
            rb->setDrag(0.2f);
        }
    auto* shatter = broken->AddComponent<props::Shatter>();
    // Glass takes its shard lifetime from GlassBreak's own delay, so the two stay in step; a wall
    // passes 0.
    shatter->lifetime = wall ? 0 : GlassBreak::destroyDelay;
    shatter->speed = wall ? 2.5f : 3.5f;
    // Overrides Burst's fixed radius of 0.2 so that the glitter spreads with the width: a default
    // pane 2.0 wide gives 0.8.
    Burst(&broken->transform(), "Glitter", Vec3(0, s.y * 0.5f, 0), 40, Hex(0xFFFFFF), Hex(0xBFE9FF), Vec2(2, 6),
          Vec2(0.03f, 0.09f), Vec2(0.4f, 0.9f), 0.8f, true)->shapeRadius = s.x * 0.4f;
    if (wall)
        Burst(&broken->transform(), "Dust", Vec3(0, s.y * 0.4f, 0), 30, Hex(0xE9C9A8, 0.9f), Hex(0xB08A6E, 0.9f),
              Vec2(0.5f, 2), Vec2(0.3f, 0.6f), Vec2(0.6f, 1.2f), -0.05f, false);
    // Done after the shards, Shatter and bursts are in place, so the broken version stays hidden
    // and its bodies idle until it is switched on.
    broken->SetActive(false);
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setCenter(Vec3(0, s.y * 0.5f, 0));
    // The trigger is at least 0.6 deep even for a 0.06 pane, since a fast body could cross such a
    // thin volume between two physics steps.
    trigger->setSize(Vec3(s.x, s.y, std::max(s.z, 0.6f)));
    // The cast gives both branches a common type: the two pointer types are unrelated to each
    // other, but a GlassBreak pointer converts to Breakable by itself.
    Breakable* b = wall ? static_cast<Breakable*>(root->AddComponent<WallBreak>()) : root->AddComponent<GlassBreak>();
    // Walking enemies path round the intact piece; breaking it opens the way.
    auto* obstacle = root->AddComponent<NavMeshObstacle>();
    obstacle->center = Vec3(0, s.y * 0.5f, 0);
    obstacle->size = Vec3(s.x, s.y, std::max(s.z, 0.3f));
    // From here on glass and wall are wired alike through the base type. The component needs both
    // versions, the trigger and the obstacle, so a new piece must be set here for both kinds.
    b->glass1 = intact;
    b->glass2 = broken;
    b->collider = trigger;
    b->obstacle = obstacle;
    return root;
}

// A red fire extinguisher on the floor with its blast volume round it (a
// sphere of radius `size.x`, 3 by default) and the blast: a white flash, a
// fireball, sparks and a cloud of powder.
GameObject* MakeExtinguisher(const PropData& prop, Transform* parent) {
    static const auto red = Lit(0xE53935), black = Lit(0x263238), chrome = Lit(0xDDE3E8);
    GameObject* root = Root("FireExtinguisherProp", prop, parent);
    Transform* t = &root->transform();
    // Only the X of the size is used, as the radius; Y and Z are ignored.
    const float radius = prop.size == Vec3(1) ? 3.0f : prop.size.x;
    GameObject* ext = GameObject::Create("FireExtinguisher", t);
    Transform* e = &ext->transform();
    Part("Tank", e, Mesh::Capsule(0.2f, 0.9f, 14), red, Vec3(0, 0.45f, 0));
    Part("Valve", e, Mesh::Cylinder(0.07f, 0.14f, 10), chrome, Vec3(0, 0.95f, 0));
    Part("Handle", e, UnitBox(), black, Vec3(0.06f, 1.03f, 0), Vec3(0.22f, 0.04f, 0.06f));
    Part("Hose", e, UnitBox(), black, Vec3(-0.16f, 0.7f, 0), Vec3(0.04f, 0.5f, 0.04f));
    Part("Label", e, UnitBox(), chrome, Vec3(0, 0.5f, -0.19f), Vec3(0.2f, 0.22f, 0.02f));
    auto* hit = ext->AddComponent<CapsuleCollider>();
    hit->setIsTrigger(true);
    // Wider than the 0.2 tank to make it easier to hit. With height 1.3 centred at 0.55 the
    // capsule runs from -0.1 to 1.2, which covers the handle on top.
    hit->setRadius(0.45f);
    hit->setHeight(1.3f);
    hit->setCenter(Vec3(0, 0.55f, 0));
    auto* fx = ext->AddComponent<FireExtinguisher>();

    GameObject* boom = GameObject::Create("Explosion", e);
    boom->transform().setLocalPosition(Vec3(0, 0.6f, 0));
    Transform* b = &boom->transform();
    auto* flash = Burst(b, "Flash", Vec3(0), 3, Hex(0xFFFFFF), Hex(0xFFF3C4), Vec2(0, 0.2f), Vec2(3.5f, 4.5f),
                        Vec2(0.18f, 0.25f), 0, true);
    // All four blast effects turn playOnAwake on, while their parent is switched off below.
    // Activating that one parent is thus meant to start them together, with no need to hold a
    // pointer to each.
    flash->playOnAwake = true;
    // Grows instead of shrinking: from 0.4 to full size by 40% of its life, then on to 1.2.
    flash->sizeOverLifetime.keys = {{0, 0.4f}, {0.4f, 1.0f}, {1, 1.2f}};
    auto* fire = Burst(b, "Fireball", Vec3(0), 60, Hex(0xFFB300), Hex(0xFF5722), Vec2(2, 6), Vec2(0.4f, 0.9f),
                       Vec2(0.3f, 0.6f), -0.2f, true);
    fire->playOnAwake = true;
    fire->drag = 2;
    auto* sparks = Burst(b, "Sparks", Vec3(0), 50, Hex(0xFFFFFF), Hex(0xFFD54F), Vec2(6, 12), Vec2(0.04f, 0.08f),
                         Vec2(0.3f, 0.7f), 1.0f, true);
    sparks->playOnAwake = true;
    auto* powder = Burst(b, "Powder", Vec3(0), 40, Hex(0xFFFFFF, 0.9f), Hex(0xE0E6EA, 0.9f), Vec2(1, 3.5f),
                         Vec2(0.5f, 1.1f), Vec2(0.8f, 1.4f), -0.05f, false);
    powder->playOnAwake = true;
    powder->drag = 1.5f;
    boom->SetActive(false);
    fx->explosiveEffect = boom;

    GameObject* zoneObject = GameObject::Create("FireExtinguisherZone", t);
    zoneObject->setLayer(Layers::EnemyDetector);
    // Centred at the same height as the blast. A default radius of 3 therefore covers a circle of
    // about 2.94 on the floor, the root of 9 - 0.36.
    zoneObject->transform().setLocalPosition(Vec3(0, 0.6f, 0));
    auto* sphere = zoneObject->AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(radius);
    auto* zone = zoneObject->AddComponent<FireExtinguisherZone>();
    zone->collider = sphere;
    // The extinguisher reaches its blast volume through this pointer, as the zone is a sibling
    // under the root and not its child.
    fx->zone = zone;
    return root;
}

// A grey electric cabinet with a yellow warning plate, its sparks and a
// trigger volume a little larger than the cabinet (`size` = the cabinet).
GameObject* MakeElectricBox(const PropData& prop, Transform* parent) {
    static const auto body = Lit(0x78909C), door = Lit(0x90A4AE), plate = Lit(0xFFD600), dark = Lit(0x263238);
    GameObject* root = Root("ElectricBox", prop, parent);
    Transform* t = &root->transform();
    const Vec3 s = prop.size == Vec3(1) ? Vec3(1.0f, 1.6f, 0.6f) : prop.size;
    Part("Cabinet", t, UnitBox(), body, Vec3(0, s.y * 0.5f, 0), s);
    // The front is local -Z. Each layer starts where the one behind ends, so no faces share a
    // plane and flicker: with the default depth the door spans -0.30 to -0.34, the plate -0.34 to
    // -0.36 and the bolt -0.36 to -0.38.
    Part("Door", t, UnitBox(), door, Vec3(0, s.y * 0.5f, -s.z * 0.5f - 0.02f), Vec3(s.x * 0.85f, s.y * 0.85f, 0.04f));
    // Uses the width for both sides to stay square, so the 45 degree turn makes a diamond whatever
    // the cabinet's height.
    Part("Plate", t, UnitBox(), plate, Vec3(0, s.y * 0.7f, -s.z * 0.5f - 0.05f), Vec3(s.x * 0.4f, s.x * 0.4f, 0.02f))
        ->transform().setLocalEulerAngles(Vec3(0, 0, 45));
    Part("Bolt", t, UnitBox(), dark, Vec3(0, s.y * 0.7f, -s.z * 0.5f - 0.07f), Vec3(0.05f, s.x * 0.3f, 0.02f))
        ->transform().setLocalEulerAngles(Vec3(0, 0, 20));
    Part("Cable", t, UnitBox(), dark, Vec3(s.x * 0.3f, s.y + 0.4f, 0), Vec3(0.06f, 0.8f, 0.06f));
    GameObject* sparkObject = GameObject::Create("Sparks", t);
    sparkObject->transform().setLocalPosition(Vec3(0, s.y * 0.6f, -s.z * 0.5f - 0.1f));
    auto* ps = sparkObject->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    // At an average life of about 0.24 seconds this keeps some 50 sparks alive, on top of the 90
    // thrown out at the start.
    ps->rateOverTime = 220;
    ps->bursts = {{0, 90}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = s.x * 0.45f;
    ps->startSpeed = Vec2(3, 9);
    ps->startSize = Vec2(0.18f, 0.4f);
    ps->startLifetime = Vec2(0.12f, 0.35f);
    // Solid colours: additive sparks would vanish against the light walls.
    ps->startColorA = Hex(0xFFEB3B);
    ps->startColorB = Hex(0x00B0FF);
    ps->gravityModifier = 0.8f;
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.2f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.8f, Color(1)}, {1, Color(1, 1, 1, 0)}};
    ps->additive = false;
    // A blue crackle of light over the cabinet while it sparks.
    GameObject* arcObject = GameObject::Create("Arc", &sparkObject->transform());
    auto* arc = arcObject->AddComponent<ParticleSystem>();
    arc->playOnAwake = false;
    arc->loop = true;
    // Blended, not added: an added pale glow disappears against the light walls.
    arc->rateOverTime = 22;
    arc->shape = ParticleSystem::Shape::Sphere;
    arc->shapeRadius = s.x * 0.45f;
    arc->startSpeed = Vec2(0, 0.3f);
    arc->startSize = Vec2(0.9f, 1.7f);
    // Very short lives at a low rate leave only about two glows alive at a time, which reads as a
    // flicker, not a steady light.
    arc->startLifetime = Vec2(0.05f, 0.12f);
    arc->startColorA = Hex(0x29B6F6, 0.55f);
    arc->startColorB = Hex(0xB3E5FC, 0.75f);
    arc->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    arc->additive = false;
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setCenter(Vec3(0, s.y * 0.5f, 0));
    // Adds 0.25 on every side, so the default cabinet of 1.0 × 1.6 × 0.6 gets a trigger of 1.5 ×
    // 2.1 × 1.1.
    trigger->setSize(s + Vec3(0.5f));
    // Only the spark system is handed over; the arc is tied to it just by being its child.
    root->AddComponent<ElectricBox>()->particle = ps;
    return root;
}

// A spinning golden star coin at chest height with a burst of glitter.
GameObject* MakePickup(const PropData& prop, Transform* parent) {
    static const auto gold = Lit(0xFFC107), rim = Lit(0xFFE082);
    GameObject* root = Root("PickUp", prop, parent);
    Transform* t = &root->transform();
    // The spin and the coin live on this child, apart from the root's trigger and glitter, so
    // hiding the view leaves the burst visible.
    GameObject* view = GameObject::Create("View", t);
    view->transform().setLocalPosition(Vec3(0, 1.1f, 0));
    GameObject* coin = Part("Coin", &view->transform(), Mesh::Cylinder(0.28f, 0.06f, 20), gold, Vec3(0));
    // The cylinder's axis points up, so a quarter turn about X stands the coin on its edge.
    coin->transform().setLocalEulerAngles(Vec3(90, 0, 0));
    // Narrower but thicker than the coin (0.08 against 0.06), so it stands out by 0.01 on both
    // faces.
    Part("Rim", &coin->transform(), Mesh::Cylinder(0.2f, 0.08f, 20), rim, Vec3(0));
    // Adds a full turn about the local axis; a plain target of 360 degrees is the same orientation
    // as the start. Linear easing keeps the speed even where one endless loop meets the next.
    Tween::LocalRotate(&view->transform(), Vec3(0, 360, 0), 1.6f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    auto* glitter = Burst(t, "Glitter", Vec3(0, 1.1f, 0), 30, Hex(0xFFFFFF), Hex(0xFFD54F), Vec2(1.5f, 3.5f),
                          Vec2(0.04f, 0.1f), Vec2(0.3f, 0.6f), 0.3f, true);
    auto* sphere = root->AddComponent<SphereCollider>();
    sphere->setIsTrigger(true);
    sphere->setRadius(prop.size == Vec3(1) ? 0.9f : prop.size.x);
    sphere->setCenter(Vec3(0, 1.1f, 0));
    auto* pick = root->AddComponent<PickUp>();
    pick->pickUpSound = "PickUp";
    pick->pickUpSoundVolume = 0.35f;
    pick->particle = glitter;
    pick->collider = sphere;
    pick->viewGo = view;
    return root;
}

// A gate across the route (two posts and a glowing bar, `size` = the opening)
// whose trigger fills the opening.
GameObject* MakeEnergyDetector(const PropData& prop, Transform* parent) {
    static const auto post = Lit(0x37474F), glow = Material::Create(ShaderKind::Unlit, Hex(0x7C4DFF));
    GameObject* root = Root("EnergyDetector", prop, parent);
    Transform* t = &root->transform();
    const Vec3 s = prop.size == Vec3(1) ? Vec3(2.4f, 2.8f, 0.6f) : prop.size;
    // The posts stand outside the opening. At the default width of 2.4 their centres are at ±1.3
    // and their inner faces at ±1.2, so the full width stays free; the bar is 0.4 wider to reach
    // their outer faces.
    Part("PostLeft", t, UnitBox(), post, Vec3(-s.x * 0.5f - 0.1f, s.y * 0.5f, 0), Vec3(0.2f, s.y, 0.3f));
    Part("PostRight", t, UnitBox(), post, Vec3(s.x * 0.5f + 0.1f, s.y * 0.5f, 0), Vec3(0.2f, s.y, 0.3f));
    Part("Bar", t, UnitBox(), post, Vec3(0, s.y + 0.1f, 0), Vec3(s.x + 0.4f, 0.2f, 0.3f));
    // The strip lies just inside the opening with its outer edge sunk 0.005 into the post, which
    // avoids a visible gap.
    Part("GlowLeft", t, UnitBox(), glow, Vec3(-s.x * 0.5f + 0.02f, s.y * 0.5f, 0), Vec3(0.05f, s.y * 0.9f, 0.1f));
    Part("GlowRight", t, UnitBox(), glow, Vec3(s.x * 0.5f - 0.02f, s.y * 0.5f, 0), Vec3(0.05f, s.y * 0.9f, 0.1f));
    Part("GlowTop", t, UnitBox(), glow, Vec3(0, s.y - 0.02f, 0), Vec3(s.x * 0.9f, 0.05f, 0.1f));
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setCenter(Vec3(0, s.y * 0.5f, 0));
    // Matches the opening exactly, without the margin the electric box has, so passing beside the
    // posts doesn't count.
    trigger->setSize(s);
    root->AddComponent<EnergyDetector>();
    return root;
}

} // namespace content
