#include "content/HandSkins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combat/SkinEffects.h"
#include "content/Art.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Texture.h"

using namespace engine;
using namespace content::art;

namespace content {

namespace {

// The skeleton's landmarks (in the wrist's space): the back of the hand faces
// -Z (towards the camera), fingers run along +Y from y 0.29, the sleeve below
// y -0.04.
constexpr float kBackZ = -0.062f;
constexpr Color peach = Color32(255, 201, 163), white = Colors::white, gold = Color32(255, 196, 40);
constexpr std::array<const char*, 4> kFingerNames = {"Index", "Middle", "Ring", "Pinky"};

Transform* Joint1(Transform* b, int i) { return b->Find(kFingerNames[size_t(i)]); }
Transform* Joint2(Transform* b, int i) {
    const std::string n = kFingerNames[size_t(i)];
    return b->Find(n + "/" + n + "2");
}
// The fingertip in the second joint's space and the finger's radius, read off its nail.
struct Tip {
    Transform* joint = nullptr;
    Vec3 pos{0};
    float radius = 0.035f;
};
Tip TipOf(Transform* b, int i) {
    Tip t;
    t.joint = Joint2(b, i);
    if (!t.joint) return t;
    if (Transform* nail = t.joint->Find("Nail")) {
        t.radius = -nail->localPosition().z / 0.85f;
        t.pos = Vec3(0, nail->localPosition().y + 0.01f, 0);
    }
    return t;
}

void Scale(Transform* t, Vec3 s) {
    if (t) t->setLocalScale(t->localScale() * s);
}

// A burst of small bits flung off the hand at the flick (the skin's extra).
ParticleSystem* Burst(Transform* b, const std::string& name, Color a, Color c, int count, float size) {
    GameObject* go = GameObject::Create(name, b);
    go->transform().SetLocalPositionAndRotation(Vec3(0, 0.3f, kBackZ), EulerToQuat(Vec3(-90, 0, 0)));
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {{0, count}};
    ps->shape = ParticleSystem::Shape::Cone;
    ps->shapeAngle = 40;
    ps->shapeRadius = 0.05f;
    ps->startSpeed = Vec2(1.2f, 2.6f);
    ps->startSize = Vec2(size * 0.7f, size);
    ps->startLifetime = Vec2(0.5f, 0.9f);
    ps->startRotation = Vec2(0, 360);
    ps->angularVelocity = Vec2(-360, 360);
    ps->startColorA = a;
    ps->startColorB = c;
    ps->gravityModifier = 0.35f;
    ps->colorOverLifetime.keys = {{0, Colors::white}, {0.7f, Colors::white}, {1, Color(1, 1, 1, 0)}};
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    return ps;
}

// A 32 x 32 scoop texture: a base colour with round bits of another scattered over it.
std::shared_ptr<Texture> Flavour(const std::string& name, Color base, Color bits, int count, uint32_t seed) {
    auto t = std::make_shared<Texture>(32, 32);
    t->name = name;
    auto& px = t->pixels();
    auto put = [&](int x, int y, Color c) {
        const size_t i = (size_t(y & 31) * 32 + size_t(x & 31)) * 4;
        px[i] = uint8_t(c.r * 255), px[i + 1] = uint8_t(c.g * 255), px[i + 2] = uint8_t(c.b * 255), px[i + 3] = 255;
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // A soft ripple of the cream.
            const float shade = 0.93f + 0.07f * std::sin(float(x + 2 * y) * 0.45f);
            put(x, y, Color(base.r * shade, base.g * shade, base.b * shade, 1));
        }
    uint32_t r = seed;
    auto next = [&r] { return (r = r * 1664525u + 1013904223u) >> 27; };  // 0..31
    for (int i = 0; i < count; ++i) {
        const int cx = int(next()), cy = int(next());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx * dx + dy * dy <= 1) put(cx + dx, cy + dy, bits);
    }
    t->MarkDirty();
    return t;
}

// ------------------------------------------------------------- shared props

// Claws (or blades) from each fingertip, pointing on along the finger.
void Claws(Transform* b, Color c, float length, float width = 0.6f) {
    for (int i = 0; i < 4; ++i) {
        Tip t = TipOf(b, i);
        if (!t.joint) continue;
        Part(t.joint, "Claw", Cone(t.radius * width, 0.002f, length), Mat(c),
             t.pos + Vec3(0, length * 0.45f - 0.012f, -t.radius * 0.35f), EulerToQuat(Vec3(-8, 0, 0)));
    }
}

// Painted nails over the plain ones.
void PaintNails(Transform* b, Color c) {
    for (int i = 0; i < 4; ++i) {
        Tip t = TipOf(b, i);
        if (!t.joint) continue;
        Part(t.joint, "Polish", RoundedBox(Vec3(t.radius * 1.2f, t.radius * 1.35f, 0.014f), 0.006f), Mat(c),
             t.pos + Vec3(0, -0.018f, -t.radius * 0.9f));
    }
}

// Tips of another colour (dipped fingers, glove stripes).
void TipCaps(Transform* b, Color c, float size = 1.08f) {
    for (int i = 0; i < 4; ++i) {
        Tip t = TipOf(b, i);
        if (!t.joint) continue;
        Part(t.joint, "TipCap", Sphere(t.radius * size), Mat(c), t.pos + Vec3(0, -0.022f, 0));
    }
}

// A band round a finger's first joint.
void Ring(Transform* b, int finger, Color band, Color gem) {
    Transform* j = Joint1(b, finger);
    if (!j) return;
    Part(j, "Ring", Cylinder(0.043f, 0.022f), Mat(band), Vec3(0, 0.07f, 0));
    Part(j, "Gem", Sphere(0.02f), Mat(gem), Vec3(0, 0.07f, -0.043f));
}

// Bands round the sleeve at heights (wrist space) y.
void SleeveBands(Transform* b, Color c, std::initializer_list<float> ys, float thickness = 0.035f) {
    int n = 0;
    for (float y : ys)
        Part(b, "SleeveBand" + std::to_string(n++), Cylinder(0.169f, thickness), Mat(c), Vec3(0, y, -0.01f),
             IdentityQuat(), Vec3(1, 1, 0.76f));
}

// A suit's shirt cuff with a cufflink, over the plain cuff.
void ShirtCuff(Transform* b, Color shirt, Color link) {
    Part(b, "ShirtCuff", Cylinder(0.152f, 0.1f), Mat(shirt), Vec3(0, -0.06f, 0), IdentityQuat(), Vec3(1.05f, 1, 0.72f));
    Part(b, "Cufflink", RoundedBox(Vec3(0.05f, 0.035f, 0.02f), 0.008f), Mat(link), Vec3(0.0f, -0.06f, -0.115f));
    // The jacket's buttons near the sleeve's end.
    for (int i = 0; i < 3; ++i)
        Part(b, "Button" + std::to_string(i), Cylinder(0.016f, 0.01f), Mat(link), Vec3(0.09f, -0.16f - i * 0.045f, -0.105f),
             EulerToQuat(Vec3(90, 0, 0)));
}

// A cuff made of a ring of balls (ruffles, wool, feathers, foam).
void BallCuff(Transform* b, Color c, int count, float ball, float y = -0.05f) {
    for (int i = 0; i < count; ++i) {
        const float a = 6.2831853f * float(i) / float(count);
        Part(b, "Ruff" + std::to_string(i), Sphere(ball), Mat(c),
             Vec3(std::cos(a) * 0.16f, y + (i % 2) * 0.012f, std::sin(a) * 0.12f));
    }
}

// Little stars/sparks floating by the fingers (glowing, unlit).
void Sparkles(Transform* b, Color c, std::initializer_list<Vec3> at, float size = 0.018f) {
    int n = 0;
    for (Vec3 p : at) {
        Part(b, "Spark" + std::to_string(n), Sphere(size), Mat(c, ShaderKind::Unlit), p);
        Part(b, "SparkGlow" + std::to_string(n++), Sphere(size * 2.2f), Mat(c * Color(1, 1, 1, 0.5f), ShaderKind::Additive), p);
    }
}

// A glowing orb held over the back of the hand (the wizards' focus).
void Orb(Transform* b, Color core, Color glow) {
    Part(b, "Orb", Sphere(0.034f), Mat(core, ShaderKind::Unlit), Vec3(0.02f, 0.2f, kBackZ - 0.09f));
    Part(b, "OrbGlow", Sphere(0.058f), Mat(glow, ShaderKind::Additive), Vec3(0.02f, 0.2f, kBackZ - 0.09f));
}

// Stars stuck on a wizard's robe sleeve.
void RobeStars(Transform* b, Color c) {
    const Vec3 at[] = {{-0.08f, -0.2f, -0.118f}, {0.07f, -0.3f, -0.12f}, {-0.02f, -0.42f, -0.122f}, {0.1f, -0.5f, -0.11f}};
    int n = 0;
    for (Vec3 p : at)
        Part(b, "RobeStar" + std::to_string(n++), Sphere(0.022f, true), Mat(c, ShaderKind::Unlit), p, EulerToQuat(Vec3(0, 0, 45)),
             Vec3(1, 1, 0.4f));
}

// Studs across the knuckles.
void KnuckleStuds(Transform* b, Color c, float r = 0.022f) {
    for (int i = 0; i < 4; ++i) {
        const float x = -0.105f + 0.07f * float(i);
        Part(b, "Stud" + std::to_string(i), Sphere(r), Mat(c), Vec3(x, 0.28f, kBackZ - 0.004f));
    }
}

// A plate on the back of the hand.
void BackPlate(Transform* b, Color c, Vec3 size, float y = 0.15f) {
    Part(b, "BackPlate", RoundedBox(size, 0.02f), Mat(c), Vec3(0, y, kBackZ - size.z * 0.3f));
}

// ------------------------------------------------------------- the looks

SkinLook Plain(Color skin, Color sleeve, Color cuff) {
    SkinLook l;
    l.skin = skin;
    l.sleeve = sleeve;
    l.cuff = cuff;
    return l;
}

std::vector<std::pair<HandView, SkinLook>> BuildLooks() {
    std::vector<std::pair<HandView, SkinLook>> v;
    auto add = [&v](HandView h, SkinLook l) { v.emplace_back(h, std::move(l)); };

    add(HandView::Default, Plain(peach, Color32(255, 122, 64), white));

    {  // A pale night creature: long red claws, a blood-red gem.
        SkinLook l = Plain(Hex(0xB7AEDB), Hex(0x23202E), Hex(0xD81E3A));
        l.fingerFat = 0.92f;
        l.decorate = [](Transform* b, const SkinLook&) {
            Claws(b, Hex(0xC3122F), 0.075f);
            Ring(b, 2, Hex(0x2A2633), Hex(0xFF1E3C));
            // A high collar-like cuff.
            Part(b, "Collar", Cone(0.2f, 0.15f, 0.09f), Mat(Hex(0xB0142C)), Vec3(0, -0.08f, 0), IdentityQuat(),
                 Vec3(1, 1, 0.75f));
        };
        add(HandView::Vampire, l);
    }
    {  // Drawn with a marker: thin charcoal fingers, a white band.
        SkinLook l = Plain(Hex(0x3A3D4A), Hex(0x22242E), Hex(0xE8ECF5));
        l.fingerFat = 0.62f;
        l.palmFat = 0.8f;
        l.decorate = [](Transform* b, const SkinLook&) { SleeveBands(b, Hex(0xE8ECF5), {-0.2f}, 0.03f); };
        add(HandView::Stickman, l);
    }
    {  // Painted nails, a jewelled ring and a ruffled pink cuff.
        SkinLook l = Plain(Hex(0xFFD3B8), Hex(0xFF6FB5), Hex(0xFFC2E0));
        l.fingerFat = 0.88f;
        l.decorate = [](Transform* b, const SkinLook&) {
            PaintNails(b, Hex(0xFF2D55));
            Ring(b, 2, Color32(255, 196, 40), Hex(0x7FE9FF));
            BallCuff(b, Hex(0xFFC2E0), 12, 0.04f);
            SleeveBands(b, Hex(0xFFE066), {-0.3f}, 0.025f);
        };
        add(HandView::Woman, l);
    }
    {  // A striped fingerless knitted glove over a grey jumper.
        SkinLook l = Plain(Color32(255, 201, 163), Hex(0x6B6F7E), Hex(0x5B6170));
        l.decorate = [](Transform* b, const SkinLook&) {
            const Color stripes[] = {Hex(0x8C2F39), Hex(0x5B6170)};
            for (int i = 0; i < 4; ++i)
                Part(b, "Knit" + std::to_string(i), RoundedBox(Vec3(0.322f, 0.07f, 0.14f), 0.04f), Mat(stripes[i % 2]),
                     Vec3(0, 0.04f + 0.075f * float(i), 0));
            for (int i = 0; i < 4; ++i)
                if (Transform* j = Joint1(b, i))
                    Part(j, "KnitFinger", Cylinder(0.044f, 0.06f), Mat(stripes[i % 2]), Vec3(0, 0.03f, 0));
            SleeveBands(b, Hex(0x565A67), {-0.14f, -0.24f, -0.34f}, 0.03f);
        };
        add(HandView::KnittedBandit, l);
    }
    {  // A big green brawler: thick fingers, dark claws, a spiked iron bracer.
        SkinLook l = Plain(Hex(0x6FA83A), Hex(0x6B4528), Hex(0x5A5E66));
        l.fingerFat = 1.2f;
        l.palmFat = 1.1f;
        l.decorate = [](Transform* b, const SkinLook&) {
            Claws(b, Hex(0x2B2A24), 0.04f, 0.7f);
            Part(b, "Bracer", Cylinder(0.175f, 0.16f), Mat(Hex(0x5A5E66)), Vec3(0, -0.13f, 0), IdentityQuat(), Vec3(1, 1, 0.8f));
            for (int i = 0; i < 3; ++i)
                Part(b, "Spike" + std::to_string(i), Cone(0.025f, 0.002f, 0.07f), Mat(Hex(0xC9CED8)),
                     Vec3(-0.08f + 0.08f * float(i), -0.13f, -0.15f), EulerToQuat(Vec3(-90, 0, 0)));
        };
        add(HandView::Orc, l);
    }
    auto cartoonGlove = [](Color glove, Color stitch, Color cuff) {
        SkinLook l = Plain(glove, Hex(0x26283A), cuff);
        l.fingerFat = 1.22f;
        l.palmFat = 1.05f;
        l.decorate = [stitch, cuff](Transform* b, const SkinLook&) {
            // The big rolled cuff and three stitched lines on the back.
            Part(b, "RolledCuff", Cylinder(0.2f, 0.12f), Mat(cuff), Vec3(0, -0.03f, 0), IdentityQuat(), Vec3(1, 1, 0.8f));
            for (int i = 0; i < 3; ++i)
                Part(b, "Stitch" + std::to_string(i), RoundedBox(Vec3(0.016f, 0.15f, 0.01f), 0.006f), Mat(stitch),
                     Vec3(-0.06f + 0.06f * float(i), 0.17f, kBackZ - 0.004f));
        };
        return l;
    };
    add(HandView::Miki, cartoonGlove(Hex(0xFAFBFF), Hex(0x3A3F5C), Hex(0xDCE1EE)));
    add(HandView::Miki2, cartoonGlove(Hex(0x30323D), Hex(0x9AA0B5), Hex(0x1C1D24)));
    {
        SkinLook l = Plain(Color32(236, 176, 132), Color32(236, 176, 132), white);
        l.glove = true;
        l.glove1 = Color32(226, 38, 48);
        l.glove2 = Color32(250, 250, 250);
        add(HandView::Boxer, l);
    }
    {  // A news anchor's navy suit sleeve, white shirt cuff, gold cufflink.
        SkinLook l = Plain(Color32(255, 201, 163), Hex(0x33456E), white);
        l.decorate = [](Transform* b, const SkinLook&) { ShirtCuff(b, white, Color32(255, 196, 40)); };
        add(HandView::NewsMan, l);
    }
    {  // A robot hand: jointed metal fingers, a glowing core, a hazard-striped forearm.
        SkinLook l = Plain(Hex(0xB9C3D6), Hex(0x4B5670), Hex(0x2F3648));
        l.decorate = [](Transform* b, const SkinLook&) {
            for (int i = 0; i < 4; ++i) {
                if (Transform* j = Joint2(b, i)) Part(j, "Knuckle", Sphere(0.043f), Mat(Hex(0x59627A)), Vec3(0));
                if (Transform* j = Joint1(b, i)) Part(j, "Knuckle", Sphere(0.045f), Mat(Hex(0x59627A)), Vec3(0));
            }
            BackPlate(b, Hex(0x8C97AD), Vec3(0.24f, 0.2f, 0.03f));
            Part(b, "Core", Cylinder(0.045f, 0.02f), Mat(Hex(0x7FE9FF), ShaderKind::Unlit), Vec3(0, 0.15f, kBackZ - 0.018f),
                 EulerToQuat(Vec3(90, 0, 0)));
            Part(b, "CoreGlow", Sphere(0.07f), Mat(Color(0.2f, 0.8f, 1, 0.55f), ShaderKind::Additive), Vec3(0, 0.15f, kBackZ - 0.03f));
            SleeveBands(b, Hex(0xFFD23F), {-0.12f, -0.2f}, 0.03f);
            Part(b, "Light", Sphere(0.02f), Mat(Hex(0x22C7FF), ShaderKind::Unlit), Vec3(0.08f, -0.3f, -0.122f));
        };
        add(HandView::LowGravity, l);
    }
    auto wizard = [](Color robe, Color trim, Color orb, Color orbGlow, Color fluff, float fluffBall) {
        SkinLook l = Plain(Color32(255, 201, 163), robe, trim);
        // The wizard hands cast the transformation (enemies/Transformation.h).
        l.decorate = [robe, trim, orb, orbGlow, fluff, fluffBall](Transform* b, const SkinLook&) {
            Part(b, "WideSleeve", Cone(0.24f, 0.17f, 0.16f), Mat(robe), Vec3(0, -0.1f, 0), IdentityQuat(), Vec3(1, 1, 0.8f));
            BallCuff(b, fluff, 11, fluffBall, -0.03f);
            RobeStars(b, trim);
            Orb(b, orb, orbGlow);
        };
        return l;
    };
    add(HandView::ChickenWizard,
        wizard(Hex(0xF2A51A), Hex(0xFFF2A8), Hex(0xFFF7C2), Color(1, 0.75f, 0.2f, 0.55f), Hex(0xE8432E), 0.034f));
    add(HandView::SheepWizard,
        wizard(Hex(0x6A3FD1), Hex(0xFFD23F), Hex(0xFFE6FA), Color(1, 0.5f, 0.95f, 0.55f), Hex(0xF7F4EC), 0.045f));
    {  // An enchanter's bare hand: a starry purple sleeve and sparks at the fingers.
        SkinLook l = Plain(Color32(255, 201, 163), Hex(0x6A3FD1), Color32(255, 196, 40));
        l.decorate = [](Transform* b, const SkinLook&) {
            RobeStars(b, Color32(255, 214, 60));
            Sparkles(b, Hex(0xFFE45C), {{-0.16f, 0.5f, -0.1f}, {0.16f, 0.46f, -0.08f}, {-0.2f, 0.2f, -0.1f}});
        };
        add(HandView::NakedHand, l);
    }
    {  // Its sea-green twin with silver moons and cold sparks.
        SkinLook l = Plain(Color32(250, 196, 160), Hex(0x148F8A), Hex(0xDDE6F0));
        l.decorate = [](Transform* b, const SkinLook&) {
            RobeStars(b, Hex(0xE6F0FF));
            Sparkles(b, Hex(0x7FE9FF), {{-0.15f, 0.52f, -0.1f}, {0.17f, 0.42f, -0.08f}, {0.0f, 0.6f, -0.12f}});
        };
        add(HandView::NakedHand2, l);
    }
    {  // A huge green brute's fist: thick fingers, knuckle lumps, a torn sleeve.
        SkinLook l = Plain(Hex(0x58B03A), Hex(0x7A5A3A), Hex(0x4E9A30));
        l.fingerFat = 1.42f;
        l.palmFat = 1.25f;
        l.decorate = [](Transform* b, const SkinLook& look) {
            KnuckleStuds(b, look.skin * Color(0.82f, 0.9f, 0.82f, 1), 0.035f);
            for (int i = 0; i < 6; ++i)
                Part(b, "Tear" + std::to_string(i), Cone(0.04f, 0.002f, 0.08f), Mat(look.sleeve),
                     Vec3(-0.14f + 0.056f * float(i), -0.02f, -0.07f - (i % 2) * 0.02f), EulerToQuat(Vec3(-10, 0, 0)));
            // Veins across the forearm's end.
            Part(b, "Vein", Capsule(0.01f, 0.12f), Mat(Hex(0x3C7D26)), Vec3(0.05f, 0.1f, kBackZ - 0.012f),
                 EulerToQuat(Vec3(0, 0, 25)));
        };
        add(HandView::HulkHand, l);
    }
    {  // The anchor's evening edition: dark skin, black suit, silver links.
        SkinLook l = Plain(Hex(0x9A6036), Hex(0x1E1F26), white);
        l.decorate = [](Transform* b, const SkinLook&) { ShirtCuff(b, Hex(0xF2F4FA), Hex(0xDDE3F0)); };
        add(HandView::NewsManBlack, l);
    }
    {  // Strawberry-pink with sprinkles, chocolate-dipped tips and a waffle-cone sleeve.
        SkinLook l = Plain(Hex(0xFFA9CC), Hex(0xE4A458), Hex(0xFFF1E0));
        l.decorate = [](Transform* b, const SkinLook&) {
            TipCaps(b, Hex(0x8A4B2B));
            const Color cols[] = {Hex(0xFFFFFF), Hex(0x5AD1FF), Hex(0xFFE45C), Hex(0x7CE36A), Hex(0xB06BFF)};
            for (int i = 0; i < 12; ++i) {
                const float x = -0.12f + 0.024f * float((i * 7) % 11), y = 0.04f + 0.022f * float((i * 5) % 11);
                Part(b, "Sprinkle" + std::to_string(i), Capsule(0.008f, 0.035f), Mat(cols[i % 5]), Vec3(x, y, kBackZ - 0.004f),
                     EulerToQuat(Vec3(0, 0, float(i * 47 % 180))));
            }
            for (int i = 0; i < 5; ++i)
                Part(b, "Waffle" + std::to_string(i), Cylinder(0.17f, 0.012f), Mat(Hex(0xB87535)), Vec3(0, -0.12f - 0.09f * float(i), -0.01f),
                     IdentityQuat(), Vec3(1, 1, 0.76f));
            // A scoop on the back of the hand whose flavour changes at every flick.
            auto* ice = b->gameObject().AddComponent<IceCream>();
            ice->textures = {Flavour("Strawberry", Hex(0xFF9FC4), Hex(0xD23A6A), 14, 7u),
                             Flavour("Chocolate", Hex(0x8A5433), Hex(0x4E2A16), 10, 11u),
                             Flavour("Mint", Hex(0xA8F0C8), Hex(0x3B2416), 16, 5u),
                             Flavour("Vanilla", Hex(0xFFF3D6), Hex(0x2B1C10), 22, 3u)};
            ice->material = Material::Create(ShaderKind::Lit, Colors::white, "IceCreamScoop");
            ice->material->mainTexture = ice->textures[0];
            Part(b, "Scoop", Sphere(0.075f), ice->material, Vec3(0.02f, 0.05f, kBackZ - 0.03f), IdentityQuat(),
                 Vec3(1, 0.85f, 0.6f));
            ice->particle = Burst(b, "Sprinkles", Hex(0x5AD1FF), Hex(0xFFE45C), 24, 0.035f);
        };
        add(HandView::IceCream, l);
    }
    {  // A daisy on the back of the hand and small ones round a sunny sleeve.
        SkinLook l = Plain(Color32(255, 201, 163), Hex(0xFFD23F), white);
        l.decorate = [](Transform* b, const SkinLook&) {
            auto daisy = [b](const std::string& name, Vec3 at, float r, Color petal) {
                for (int i = 0; i < 6; ++i) {
                    const float a = 6.2831853f * float(i) / 6.0f;
                    Part(b, name + "Petal" + std::to_string(i), Sphere(r * 0.45f), Mat(petal),
                         at + Vec3(std::cos(a) * r * 0.62f, std::sin(a) * r * 0.62f, 0), IdentityQuat(), Vec3(1, 1, 0.4f));
                }
                Part(b, name + "Heart", Sphere(r * 0.36f), Mat(Hex(0xFF9F1C)), at + Vec3(0, 0, -0.006f), IdentityQuat(),
                     Vec3(1, 1, 0.5f));
            };
            daisy("Daisy", Vec3(0.01f, 0.16f, kBackZ - 0.005f), 0.075f, Hex(0xFF7EB6));
            daisy("SleeveDaisyA", Vec3(-0.07f, -0.22f, -0.123f), 0.04f, white);
            daisy("SleeveDaisyB", Vec3(0.08f, -0.36f, -0.12f), 0.04f, white);
            // Petals fly off at every flick.
            b->gameObject().AddComponent<SkinsAdditionalParticle>()->particle =
                Burst(b, "Petals", Hex(0xFF7EB6), Hex(0xFFFFFF), 18, 0.06f);
            Part(b, "Stem", Capsule(0.008f, 0.09f), Mat(Hex(0x3CB44B)), Vec3(0.03f, 0.07f, kBackZ - 0.004f),
                 EulerToQuat(Vec3(0, 0, 20)));
        };
        add(HandView::Flowers, l);
    }
    {  // Banknote green with a gold coin on the back and a gold band.
        SkinLook l = Plain(Hex(0x7EDB6A), Hex(0x2E9E4F), Color32(255, 196, 40));
        l.decorate = [](Transform* b, const SkinLook&) {
            Part(b, "Coin", Cylinder(0.07f, 0.02f), Mat(gold), Vec3(0, 0.15f, kBackZ - 0.01f), EulerToQuat(Vec3(90, 0, 0)));
            Part(b, "CoinMark", RoundedBox(Vec3(0.02f, 0.08f, 0.01f), 0.004f), Mat(Hex(0x1F6B35)), Vec3(0, 0.15f, kBackZ - 0.022f));
            Ring(b, 1, gold, Hex(0x2EE06A));
            for (int i = 0; i < 3; ++i)
                Part(b, "Note" + std::to_string(i), Cylinder(0.022f, 0.01f), Mat(Hex(0x9FEFA5)), Vec3(-0.08f + 0.08f * float(i), -0.28f, -0.122f),
                     EulerToQuat(Vec3(90, 0, 0)));
            // Banknotes flutter off at every flick.
            b->gameObject().AddComponent<SkinsAdditionalParticle>()->particle =
                Burst(b, "Banknotes", Hex(0x7EDB6A), Hex(0xC8F5B0), 14, 0.07f);
        };
        add(HandView::Money, l);
    }
    {  // A keeper's padded glove: chunky lime fingers with black grips, a white strap.
        SkinLook l = Plain(Hex(0x9BEA3A), Hex(0x25262E), Hex(0xF3F5FA));
        l.fingerFat = 1.32f;
        l.palmFat = 1.12f;
        l.decorate = [](Transform* b, const SkinLook&) {
            for (int i = 0; i < 4; ++i)
                if (Transform* j = Joint2(b, i))
                    Part(j, "Grip", Cylinder(0.052f, 0.03f), Mat(Hex(0x25262E)), Vec3(0, 0.04f, 0));
            BackPlate(b, Hex(0xF3F5FA), Vec3(0.2f, 0.13f, 0.03f), 0.12f);
            Part(b, "Strap", Cylinder(0.175f, 0.09f), Mat(Hex(0xF3F5FA)), Vec3(0, -0.03f, 0), IdentityQuat(), Vec3(1, 1, 0.8f));
            Part(b, "StrapTab", RoundedBox(Vec3(0.08f, 0.06f, 0.03f), 0.01f), Mat(Hex(0x9BEA3A)), Vec3(0, -0.03f, -0.14f));
        };
        add(HandView::Goalkeeper, l);
    }
    {  // A night-terror glove: steel blades past the fingertips, a striped jumper.
        SkinLook l = Plain(Hex(0x8A5531), Hex(0x9B2D2A), Hex(0x4A3A2A));
        l.decorate = [](Transform* b, const SkinLook&) {
            Claws(b, Hex(0xD7DDE8), 0.16f, 0.35f);
            BackPlate(b, Hex(0x4A3A2A), Vec3(0.26f, 0.16f, 0.025f), 0.2f);
            SleeveBands(b, Hex(0xD9A52B), {-0.13f, -0.25f, -0.37f, -0.49f}, 0.05f);
        };
        add(HandView::Freddy, l);
    }
    {  // A titan's golden gauntlet: a great amber stone and a gem on each finger.
        SkinLook l = Plain(Hex(0xF4B92C), Hex(0x3D3A8C), Hex(0xC98A12));
        l.fingerFat = 1.12f;
        l.decorate = [](Transform* b, const SkinLook&) {
            const Color gems[] = {Hex(0x3F7BFF), Hex(0xFF3B3B), Hex(0xB04BFF), Hex(0x2EE06A)};
            for (int i = 0; i < 4; ++i)
                if (Transform* j = Joint1(b, i)) {
                    Part(j, "Gem", Sphere(0.022f), Mat(gems[i], ShaderKind::Unlit), Vec3(0, 0.06f, -0.044f), IdentityQuat(),
                         Vec3(1, 1.2f, 0.6f));
                }
            Part(b, "Stone", Sphere(0.05f, true), Mat(Hex(0xFF9A1F), ShaderKind::Unlit), Vec3(0, 0.15f, kBackZ - 0.012f), IdentityQuat(),
                 Vec3(1, 1, 0.5f));
            Part(b, "StoneGlow", Sphere(0.08f), Mat(Color(1, 0.6f, 0.1f, 0.45f), ShaderKind::Additive), Vec3(0, 0.15f, kBackZ - 0.02f));
            Part(b, "Setting", Cylinder(0.07f, 0.02f), Mat(Hex(0x9C6A0B)), Vec3(0, 0.15f, kBackZ - 0.004f), EulerToQuat(Vec3(90, 0, 0)));
            Part(b, "Gauntlet", Cylinder(0.175f, 0.14f), Mat(Hex(0xC98A12)), Vec3(0, -0.1f, 0), IdentityQuat(), Vec3(1, 1, 0.8f));
        };
        add(HandView::Thanos, l);
    }
    // Spare skins for later events, each with a look of its own.
    {  // Cooled lava: dark rock with glowing orange seams.
        SkinLook l = Plain(Hex(0x3B3433), Hex(0x221E1E), Hex(0xFF6A1A));
        l.fingerFat = 1.1f;
        l.decorate = [](Transform* b, const SkinLook&) {
            TipCaps(b, Hex(0xFF8A2A), 0.7f);
            for (int i = 0; i < 3; ++i)
                Part(b, "Seam" + std::to_string(i), Capsule(0.009f, 0.16f), Mat(Hex(0xFF7A1A), ShaderKind::Unlit),
                     Vec3(-0.07f + 0.07f * float(i), 0.15f, kBackZ - 0.005f), EulerToQuat(Vec3(0, 0, -20.0f + 20.0f * float(i))));
        };
        add(HandView::Unknown1, l);
    }
    {  // Frost: icy blue skin with crystal shards on the knuckles.
        SkinLook l = Plain(Hex(0xBFE6FF), Hex(0x2C6FB8), Hex(0xEAF8FF));
        l.decorate = [](Transform* b, const SkinLook&) {
            for (int i = 0; i < 4; ++i)
                Part(b, "Shard" + std::to_string(i), Cone(0.022f, 0.002f, 0.06f), Mat(Hex(0xE8FBFF), ShaderKind::Unlit),
                     Vec3(-0.105f + 0.07f * float(i), 0.27f, kBackZ - 0.01f), EulerToQuat(Vec3(-70, 0, 0)));
            BallCuff(b, Hex(0xEAF8FF), 10, 0.035f);
        };
        add(HandView::Unknown2, l);
    }
    {  // Candy stripes: a red and white twist up the sleeve, a mint cuff.
        SkinLook l = Plain(Color32(255, 205, 170), Hex(0xF4F4F4), Hex(0x6FE3C1));
        l.decorate = [](Transform* b, const SkinLook&) { SleeveBands(b, Hex(0xE8313F), {-0.11f, -0.21f, -0.31f, -0.41f, -0.51f}, 0.045f); };
        add(HandView::Unknown3, l);
    }
    {  // Solid gold, a trophy of a hand.
        SkinLook l = Plain(Hex(0xFFC933), Hex(0xB8860B), Hex(0xFFF0A0));
        l.decorate = [](Transform* b, const SkinLook&) {
            Sparkles(b, Hex(0xFFFBE0), {{0.17f, 0.45f, -0.1f}, {-0.18f, 0.3f, -0.08f}}, 0.014f);
        };
        add(HandView::Unknown4, l);
    }
    {  // A friendly ghost: pale mint glow, a wispy cuff.
        SkinLook l = Plain(Hex(0xD9FFF4), Hex(0x7FD8C6), Hex(0xFFFFFF));
        l.decorate = [](Transform* b, const SkinLook&) {
            BallCuff(b, Hex(0xFFFFFF), 9, 0.045f);
            Part(b, "Haze", Sphere(0.26f), Mat(Color(0.6f, 1, 0.9f, 0.25f), ShaderKind::Additive), Vec3(0, 0.22f, 0));
        };
        add(HandView::Unknown5, l);
    }
    return v;
}

} // namespace

const std::vector<std::pair<HandView, SkinLook>>& HandSkinLooks() {
    static const std::vector<std::pair<HandView, SkinLook>> looks = [] {
        auto v = BuildLooks();
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return int(a.first) < int(b.first); });
        return v;
    }();
    return looks;
}

const SkinLook& LookOf(HandView view) {
    for (const auto& [v, look] : HandSkinLooks())
        if (v == view) return look;
    return HandSkinLooks().front().second;
}

void DressHand(Transform* bones, const SkinLook& look) {
    if (!bones) return;
    if (look.fingerFat != 1.0f) {
        const Vec3 fat(look.fingerFat, 1, look.fingerFat);
        for (int i = 0; i < 4; ++i) {
            if (Transform* j = Joint1(bones, i)) Scale(j->Find("Bone1"), fat);
            if (Transform* j = Joint2(bones, i)) {
                Scale(j->Find("Bone2"), fat);
                if (Transform* nail = j->Find("Nail")) {
                    Scale(nail, Vec3(look.fingerFat, 1, 1));
                    Vec3 p = nail->localPosition();
                    nail->setLocalPosition(Vec3(p.x, p.y, p.z * look.fingerFat));
                }
            }
        }
        Scale(bones->Find("Thumb/Bone1"), fat);
        Scale(bones->Find("Thumb/Thumb2/Bone2"), fat);
    }
    if (look.palmFat != 1.0f) Scale(bones->Find("Palm"), Vec3(look.palmFat, 1, look.palmFat));
    if (look.decorate) look.decorate(bones, look);
}

} // namespace content
