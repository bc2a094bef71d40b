/*
 * Builds demonstration scenes in code: a pastel street with a hand before the camera, figures,
 * confetti and a sample interface, and a load scene with a chosen number of characters and
 * particles. Small helpers create an object under a given parent and return it or its component,
 * so the scene builders nest things by passing transforms down. The sprites drawn here and the
 * meshes made here sit in static caches that outlive a scene, while game objects are new on every
 * call. A figure is assembled from separate parts, and only then are those parts collected by its
 * SkinnedMeshRenderer.
 */
#include "support/showcase/Showcase.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "content/Art.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/render/Lighting.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"

namespace showcase {

using namespace engine;

namespace {

// ------------------------------------------------------------------ shared art
// Meshes, materials and parts come from the game's own art helpers; only
// the scenery's planes and cylinders of a few segments are made here.
namespace art = content::art;

// The key alone identifies a mesh: make runs only while the entry is empty, so a second shape
// under a used key would get the first shape back. The cache keeps its own reference, so meshes
// live until the program ends.
std::shared_ptr<Mesh> CachedMesh(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto& m = cache[key];
    if (!m) m = make();
    return m;
}

// Position and yaw (degrees) are relative to the parent. Figures are modelled facing +z, so a yaw
// of 180 turns one towards a camera that stands at a smaller z.
GameObject* Root(Transform* parent, const char* name, Vec3 pos, float yaw) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform().setLocalPosition(pos);
    root->transform().setLocalRotation(AngleAxis(yaw, Vectors::up));
    return root;
}

void Shadow(GameObject* root, float radius) {
    auto* s = root->AddComponent<BlobShadow>();
    s->radius = radius;
    // Reads the height once, so the root must already be in place. A figure on the preview stage
    // at y -100 gets its shadow there and not at street level.
    s->groundHeight = root->transform().position().y;
}

// Limbs of a standing figure; mirrored for the right side.
struct Skeleton {
    // Joints in the figure's own space, with the ground at y 0 and the front towards +z. Joints on
    // the midline have x 0; the limb joints are given for the +x side only.
    Vec3 neck{0, 1.45f, 0}, pelvis{0, 0.92f, 0}, head{0, 1.66f, 0};
    Vec3 shoulder{0.18f, 1.40f, 0}, elbow{0.26f, 1.13f, 0.02f}, hand{0.29f, 0.88f, 0.06f};
    Vec3 hip{0.09f, 0.9f, 0}, knee{0.1f, 0.5f, 0.02f}, ankle{0.1f, 0.11f, 0};
};
Vec3 Mirror(Vec3 v) { return Vec3(-v.x, v.y, v.z); }

// ------------------------------------------------------------------ interface art

// A white rounded rectangle with soft edges, 9-sliced at its corner radius.
std::shared_ptr<Sprite> RoundedSprite(int radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    auto& s = cache[radius];
    if (s) return s;
    // Two corners plus a flat strip of 8 pixels for slicing to stretch: radius 20 gives 48. The
    // strip also keeps the clamp bounds below in order, here 20 to 28.
    const int n = radius * 2 + 8;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The nearest point of the inner square. Pixels inside that square have distance 0,
            // those beside it measure straight out, and only those at the corners measure to a
            // corner point, which makes the arcs.
            const float cx = std::clamp(x + 0.5f, float(radius), float(n - radius));
            const float cy = std::clamp(y + 0.5f, float(radius), float(n - radius));
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel: full up to half a pixel inside the radius, gone half
            // a pixel outside it.
            const float a = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            uint8_t* p = &t->pixels()[(size_t(y) * n + x) * 4];
            // White in every pixel, transparent ones included, so the image's colour alone decides
            // the tint.
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(a * 255);
        }
    s = std::make_shared<Sprite>(t, "Rounded");
    s->border = Vec4(float(radius));
    return s;
}

std::shared_ptr<Sprite> CoinSprite() {
    static std::shared_ptr<Sprite> s;
    if (s) return s;
    const int n = 96;
    auto t = std::make_shared<Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f, d = std::hypot(dx, dy);
            // With n = 96 the coin is opaque up to 46 pixels from the centre and gone at 47, which
            // leaves a clear margin before the texture's edge at 48.
            const float a = std::clamp(n / 2.0f - 1 - d, 0.0f, 1.0f);
            const bool rim = d > n * 0.36f;
            // Runs from about 1.0 in the top row through 0.875 at the centre to about 0.75 at the
            // bottom.
            const float shade = 1.0f - 0.25f * (dy / n + 0.5f);  // lighter at the top (image row 0)
            uint8_t* p = &t->pixels()[(size_t(y) * n + x) * 4];
            const Color c = rim ? Color32(240, 160, 20) : Color32(255, 210, 50);
            // The added 20 can pass the byte range (255 + 20 = 275), so red and green are capped
            // before the cast. Blue is only scaled down and needs no cap.
            p[0] = uint8_t(std::min(255.0f, c.r * 255 * shade + 20));
            p[1] = uint8_t(std::min(255.0f, c.g * 255 * shade + 10));
            p[2] = uint8_t(c.b * 255 * shade);
            p[3] = uint8_t(a * 255);
        }
    s = std::make_shared<Sprite>(t, "Coin");
    return s;
}

// The size is relative to the anchors: where both anchors are the same point it is the real size,
// and where they span the parent it is added to the parent's size. With anchors 0 to 1 and (-20,
// -36), a 230x290 card gives a 210x254 child.
GameObject* UiObject(const char* name, Transform* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size,
                     Vec2 pivot = Vec2(0.5f)) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

// The radius picks the cached sprite, so panels of one radius share a texture. A radius of half
// the height gives fully round ends, as with the 40 high bar and its radius 20.
Image* Panel(const char* name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Color c, int radius) {
    GameObject* go = UiObject(name, parent, aMin, aMax, pos, size);
    Image* img = go->AddComponent<Image>();
    img->setSprite(RoundedSprite(radius));
    img->type = Image::Type::Sliced;
    img->setColor(c);
    return img;
}

Text* Label(const char* name, Transform* parent, const std::string& s, int size, Vec2 aMin, Vec2 aMax, Vec2 pos,
            Vec2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = UiObject(name, parent, aMin, aMax, pos, box);
    Text* t = go->AddComponent<Text>();
    t->setText(s);
    t->fontSize = size;
    t->alignment = align;
    // Keeps the text out of hit tests, so a label lying over a button does not take the tap meant
    // for it.
    t->raycastTarget = false;
    return t;
}

// Frame-rate readout in the corner.
class FrameReadout : public Behaviour {
public:
    void Update() override {
        // The floor keeps the division below finite when a frame reports no time. Unscaled time
        // keeps the reading independent of the game's time scale.
        const float dt = std::max(1e-4f, Time::unscaledDeltaTime());
        // The first frame is taken whole; later ones count for a tenth. From 0.016 s, one frame of
        // 0.026 s moves the average to 0.017 s, shown as 59 FPS.
        smoothed = smoothed <= 0 ? dt : smoothed * 0.9f + dt * 0.1f;
        std::ostringstream s;
        s << int(std::lround(1.0f / smoothed)) << " FPS";
        DebugText::Line(s.str(), Vec2(12, 12), 24, Color(1, 1, 1, 0.85f));
    }
    float smoothed = 0;
};

// Slowly turns an object (the showcase's idle motion).
class Spinner : public Behaviour {
public:
    float degreesPerSecond = 30;
    // Scaling by the frame's time makes the speed independent of the frame rate: 30 degrees per
    // second is half a degree in a frame of 1/60 s.
    void Update() override { transform().Rotate(Vec3(0, degreesPerSecond * Time::deltaTime(), 0)); }
};

void BuildEnvironment() {
    // Render settings are shared by the whole program, so they go back to defaults before this
    // scene adds its own light.
    RenderSettings::ResetToDefaults();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().setRotation(LookRotation(glm::normalize(Vec3(-0.45f, -0.75f, 0.5f))));
    Light* light = sun->AddComponent<Light>();
    light->color = Color32(255, 244, 225);
    light->intensity = 0.68f;

    GameObject* world = GameObject::Create("Environment");
    Transform* w = &world->transform();
    // Ground and the road the rig travels along.
    art::Part(w, "Ground", CachedMesh("ground", [] { return Mesh::Plane(Vec2(80, 160), 1); }), art::Mat(Color32(150, 214, 140)),
         Vec3(0, 0, 40));
    // The slab is 0.1 thick and centred at -0.045, so its top lies at 0.005, just above the ground
    // plane; at equal heights the two surfaces would flicker.
    art::Part(w, "Road", art::RoundedBox(Vec3(6, 0.1f, 160), 0.04f), art::Mat(Color32(196, 196, 214)), Vec3(0, -0.045f, 40));
    for (int side = -1; side <= 1; side += 2)
        art::Part(w, "Curb", art::RoundedBox(Vec3(0.35f, 0.22f, 160), 0.08f), art::Mat(Color32(255, 255, 255)),
             Vec3(side * 3.2f, 0.06f, 40));
    // Buildings in pastel colours on both sides.
    const Color palette[] = {Color32(255, 170, 185), Color32(255, 214, 120), Color32(140, 205, 255),
                             Color32(190, 165, 255), Color32(120, 225, 205)};
    for (int i = 0; i < 10; ++i) {
        for (int side = -1; side <= 1; side += 2) {
            // The remainder spreads the heights over five steps from 3.5 to 8.7 without random
            // numbers, so every run looks the same. For i = 0 the left side gets 3.5 and the right
            // side 3.5 + 1.3 = 4.8.
            const float h = 3.5f + float((i * 7 + (side + 1) * 3) % 5) * 1.3f;
            const float z = 2.0f + i * 7.5f;
            // side + 1 is 0 or 2, so facing buildings are two palette entries apart and never
            // share a colour.
            const Color c = palette[(i + (side + 1)) % 5];
            // Raised by half its height to stand on the ground. The face towards the road is at 8
            // - 2.5 = 5.5, so the window panes, centred at 5.46 and 0.1 thick, stand out slightly
            // from the wall.
            GameObject* b = art::Part(w, "Building", art::RoundedBox(Vec3(5, h, 5.5f), 0.35f), art::Mat(c),
                                 Vec3(side * 8.0f, h * 0.5f, z));
            (void)b;
            // Windows: a strip of light panes on the face towards the road.
            for (int k = 0; k < int(h / 1.6f); ++k)
                art::Part(w, "Window", art::RoundedBox(Vec3(0.1f, 0.7f, 3.6f), 0.05f), art::Mat(Color32(235, 246, 255)),
                     Vec3(side * 5.46f, 1.2f + k * 1.6f, z));
        }
    }
    // Trees along the curbs.
    for (int i = 0; i < 8; ++i)
        for (int side = -1; side <= 1; side += 2) {
            // Buildings are centred at 2 + 7.5 * i and 5.5 deep, which leaves gaps such as 4.75 to
            // 6.75. Starting at 5.5 with the same spacing puts every tree in a gap.
            const float z = 5.5f + i * 7.5f;
            art::Part(w, "Trunk", CachedMesh("trunk", [] { return Mesh::Cylinder(0.12f, 1.2f, 7); }),
                 art::Mat(Color32(150, 100, 70)), Vec3(side * 4.3f, 0.6f, z));
            art::Part(w, "Crown", art::Sphere(0.8f, true), art::Mat(Color32(90, 190, 90)), Vec3(side * 4.3f, 1.75f, z));
            art::Part(w, "Crown", art::Sphere(0.55f, true), art::Mat(Color32(110, 205, 100)), Vec3(side * 4.3f, 2.45f, z + 0.1f));
        }
    // Props by the enemies: crates and barrels.
    art::Part(w, "Crate", art::RoundedBox(Vec3(0.9f), 0.12f), art::Mat(Color32(255, 165, 70)), Vec3(-1.9f, 0.45f, 6.5f),
         AngleAxis(20, Vectors::up));
    // Its centre is one crate height above the first (0.45 + 0.9 = 1.35), so it rests on top.
    art::Part(w, "Crate", art::RoundedBox(Vec3(0.9f), 0.12f), art::Mat(Color32(255, 165, 70)), Vec3(-1.7f, 1.35f, 6.7f),
         AngleAxis(-10, Vectors::up));
    art::Part(w, "Barrel", CachedMesh("barrel", [] { return Mesh::Cylinder(0.38f, 1.0f, 14, false); }),
         art::Mat(Color32(235, 70, 80)), Vec3(2.0f, 0.5f, 7.5f));
    art::Part(w, "Barrel", CachedMesh("barrel", [] { return Mesh::Cylinder(0.38f, 1.0f, 14, false); }),
         art::Mat(Color32(60, 150, 235)), Vec3(2.3f, 0.5f, 8.4f));

    // A sign with the level number, as the elevator shows it.
    GameObject* sign = art::Part(w, "Sign", art::RoundedBox(Vec3(2.4f, 1.0f, 0.16f), 0.12f), art::Mat(Color32(60, 70, 110)),
                            Vec3(0, 3.4f, 16));
    // Placed relative to the sign: 3.4 - 1.9 puts the centre at 1.5, so the post of length 3
    // starts at the ground and ends just inside the board. Moving the sign up or down moves the
    // foot of the post with it.
    art::Part(&sign->transform(), "Post", CachedMesh("post", [] { return Mesh::Cylinder(0.07f, 3.0f, 8); }),
         art::Mat(Color32(60, 70, 110)), Vec3(0, -1.9f, 0.05f));
    GameObject* label = GameObject::Create("LevelNumber", &sign->transform());
    // The board's front face is at -0.08, so -0.1 holds the text just in front of it, on the
    // camera's side.
    label->transform().setLocalPosition(Vec3(0, 0, -0.1f));
    TextMesh* tm = label->AddComponent<TextMesh>();
    tm->text = "LEVEL 1";
    tm->characterSize = 0.55f;
    tm->color = Color32(255, 220, 80);
}

} // namespace

// ------------------------------------------------------------------ characters

GameObject* BuildStickman(Transform* parent, Vec3 pos, float yaw) {
    GameObject* root = Root(parent, "Stickman", pos, yaw);
    Transform* t = &root->transform();
    const auto black = art::Mat(Color32(28, 28, 34));
    const Skeleton s;
    art::Part(t, "Head", art::Sphere(0.17f), black, s.head);
    art::Limb(t, "Torso", s.pelvis, s.neck, 0.11f, black);
    for (int side = 0; side < 2; ++side) {
        // Side 0 uses the joints as given and side 1 their mirror image, so both halves come from
        // one set of numbers.
        auto m = [&](Vec3 v) { return side ? Mirror(v) : v; };
        art::Limb(t, side ? "UpperArmL" : "UpperArmR", m(s.shoulder), m(s.elbow), 0.05f, black);
        art::Limb(t, side ? "LowerArmL" : "LowerArmR", m(s.elbow), m(s.hand), 0.045f, black);
        art::Limb(t, side ? "UpperLegL" : "UpperLegR", m(s.hip), m(s.knee), 0.065f, black);
        art::Limb(t, side ? "LowerLegL" : "LowerLegR", m(s.knee), m(s.ankle), 0.06f, black);
        art::Part(t, side ? "FootL" : "FootR", art::RoundedBox(Vec3(0.12f, 0.08f, 0.24f), 0.035f), black,
             m(Vec3(0.1f, 0.045f, 0.05f)));
    }
    Shadow(root, 0.42f);
    // Comes last, when every part already hangs under the root. A new body part belongs above this
    // line.
    root->AddComponent<SkinnedMeshRenderer>()->CollectParts();
    return root;
}

// Uses the stick figure's joints with thicker limbs. A woman gets a ponytail, a narrower torso, a
// skirt in the shirt colour and bare legs, so her look's pants colour goes unused.
GameObject* BuildPerson(Transform* parent, Vec3 pos, float yaw, const PersonLook& look) {
    GameObject* root = Root(parent, look.woman ? "Woman" : "Man", pos, yaw);
    Transform* t = &root->transform();
    const Skeleton s;
    const auto skin = art::Mat(look.skin), hair = art::Mat(look.hair), shirt = art::Mat(look.shirt), pants = art::Mat(look.pants),
               shoes = art::Mat(look.shoes);
    art::Part(t, "Head", art::Sphere(0.16f), skin, s.head);
    // Hair: a cap slightly larger than the head, pushed up and back.
    art::Part(t, "Hair", art::Sphere(0.17f), hair, s.head + Vec3(0, 0.035f, -0.03f), IdentityQuat(), Vec3(1, 0.92f, 1));
    // Eyes, looking ahead.
    const auto eye = art::Mat(Color32(30, 30, 40));
    // The eye centres lie about 0.156 from the head's centre, just inside its radius of 0.16, so
    // part of each small sphere shows on the face.
    for (int side = -1; side <= 1; side += 2)
        art::Part(t, "Eye", art::Sphere(0.022f), eye, s.head + Vec3(side * 0.055f, 0.015f, 0.145f));
    if (look.woman)
        art::Part(t, "Ponytail", art::Capsule(0.08f, 0.42f), hair, s.head + Vec3(0, -0.12f, -0.14f),
             AngleAxis(-12, Vectors::right));
    art::Limb(t, "Torso", s.pelvis + Vec3(0, 0.05f, 0), s.neck, look.woman ? 0.14f : 0.16f, shirt);
    if (look.woman)
        art::Part(t, "Skirt", CachedMesh("skirt", [] { return Mesh::Cone(0.27f, 0.15f, 0.42f, 14); }), shirt,
             Vec3(0, 0.78f, 0));
    for (int side = 0; side < 2; ++side) {
        auto m = [&](Vec3 v) { return side ? Mirror(v) : v; };
        // The arms move out by 0.03 to suit the thicker torso. Shoulder, elbow and hand must all
        // take the same shift, or the upper and lower arm no longer meet at the elbow.
        const Vec3 shoulder = m(s.shoulder + Vec3(0.03f, 0, 0));
        art::Limb(t, side ? "UpperArmL" : "UpperArmR", shoulder, m(s.elbow + Vec3(0.03f, 0, 0)), 0.062f, shirt);
        art::Limb(t, side ? "LowerArmL" : "LowerArmR", m(s.elbow + Vec3(0.03f, 0, 0)), m(s.hand + Vec3(0.03f, 0, 0)), 0.05f, skin);
        art::Limb(t, side ? "UpperLegL" : "UpperLegR", m(s.hip + Vec3(0.01f, 0, 0)), m(s.knee), 0.08f,
             look.woman ? skin : pants);
        art::Limb(t, side ? "LowerLegL" : "LowerLegR", m(s.knee), m(s.ankle), 0.07f, look.woman ? skin : pants);
        art::Part(t, side ? "FootL" : "FootR", art::RoundedBox(Vec3(0.13f, 0.09f, 0.26f), 0.04f), shoes,
             m(Vec3(0.1f, 0.05f, 0.05f)));
    }
    Shadow(root, 0.5f);
    root->AddComponent<SkinnedMeshRenderer>()->CollectParts();
    return root;
}

GameObject* BuildHand(Transform* cam, Color skinColor, Color sleeveColor) {
    GameObject* root = GameObject::Create("Hand", cam);
    // Relative to the camera: to the right, below the centre and 0.95 ahead. As the camera's
    // child, the hand keeps this place in view while the rig moves.
    root->transform().setLocalPosition(Vec3(0.27f, -0.38f, 0.95f));
    root->transform().setLocalRotation(EulerToQuat(Vec3(-32, -18, 12)));
    root->transform().setLocalScale(Vec3(0.8f));
    Transform* t = &root->transform();
    const auto skin = art::Mat(skinColor), sleeve = art::Mat(sleeveColor), cuff = art::Mat(Color32(255, 255, 255));
    art::Part(t, "Palm", art::RoundedBox(Vec3(0.30f, 0.32f, 0.11f), 0.05f), skin, Vec3(0, 0, 0));
    // Fingers, slightly curled forward.
    const float xs[4] = {-0.105f, -0.035f, 0.035f, 0.105f};
    const float lens[4] = {0.15f, 0.19f, 0.2f, 0.18f};
    for (int i = 0; i < 4; ++i) {
        const Vec3 base(xs[i], 0.15f, 0.0f);
        // Each finger is two limbs that share mid, splitting the length 55 to 45; the growing z
        // makes the curl. The third one, 0.2 long, goes from y 0.15 to 0.26 to 0.35 while z goes
        // from 0 to 0.025 to 0.075.
        const Vec3 mid = base + Vec3(0, lens[i] * 0.55f, 0.025f);
        const Vec3 tip = mid + Vec3(0, lens[i] * 0.45f, 0.05f);
        art::Limb(t, "Finger", base, mid, 0.036f, skin);
        art::Limb(t, "FingerTip", mid, tip, 0.034f, skin);
    }
    art::Limb(t, "Thumb", Vec3(-0.13f, -0.06f, 0.03f), Vec3(-0.21f, 0.05f, 0.08f), 0.042f, skin);
    art::Limb(t, "ThumbTip", Vec3(-0.21f, 0.05f, 0.08f), Vec3(-0.24f, 0.13f, 0.1f), 0.038f, skin);
    // Scaling z to 0.62 flattens the round cylinder into an oval, closer to the flat palm it
    // adjoins.
    art::Part(t, "Cuff", CachedMesh("cuff", [] { return Mesh::Cylinder(0.145f, 0.08f, 16, false); }), cuff,
         Vec3(0, -0.2f, 0), IdentityQuat(), Vec3(1.05f, 1, 0.62f));
    art::Part(t, "Sleeve", CachedMesh("sleeve", [] { return Mesh::Cylinder(0.16f, 0.6f, 16, false); }), sleeve,
         Vec3(0, -0.52f, -0.02f), IdentityQuat(), Vec3(1, 1, 0.7f));
    // Visits only the renderers that exist now, so it has to follow the last part of the hand.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) r->alwaysDraw = true;
    return root;
}

// ------------------------------------------------------------------ scenes

void BuildShowcaseScene(Scene&) { BuildShowcaseScene(); }

void BuildShowcaseScene() {
    BuildEnvironment();

    GameObject* rig = GameObject::Create("Rig");
    rig->transform().setPosition(Vec3(0, 1.65f, -1.2f));
    GameObject* camGo = GameObject::Create("Main Camera", &rig->transform());
    // The downward tilt sits on the camera and not on the rig, so the rig's own axes stay level
    // with the road.
    camGo->transform().setLocalRotation(EulerToQuat(Vec3(7, 0, 0)));
    Camera* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 62;
    cam->clearFlags = Camera::ClearFlags::Skybox;
    BuildHand(&camGo->transform());

    GameObject* enemies = GameObject::Create("Enemies");
    BuildStickman(&enemies->transform(), Vec3(-0.2f, 0, 5.5f), 180);
    PersonLook man;
    man.shirt = Color32(60, 140, 240);
    BuildPerson(&enemies->transform(), Vec3(-1.3f, 0, 8.5f), 165, man);
    PersonLook woman;
    woman.woman = true;
    woman.shirt = Color32(255, 90, 150);
    woman.hair = Color32(250, 200, 80);
    BuildPerson(&enemies->transform(), Vec3(1.2f, 0, 7.5f), 200, woman);
    BuildStickman(&enemies->transform(), Vec3(0.6f, 0, 12.0f), 180);

    // Confetti over the road, and sparkles around the sign.
    GameObject* fx = GameObject::Create("Confetti");
    fx->transform().setPosition(Vec3(0, 0.2f, 10));
    auto* confetti = fx->AddComponent<ParticleSystem>();
    confetti->rateOverTime = 40;
    confetti->startSpeed = Vec2(3, 6);
    confetti->startLifetime = Vec2(1.5f, 2.5f);
    confetti->startSize = Vec2(0.12f, 0.2f);
    confetti->gravityModifier = 0.35f;
    confetti->shapeAngle = 30;
    confetti->startColorA = Color32(255, 90, 120);
    confetti->startColorB = Color32(80, 200, 255);
    // Confetti stays opaque for the first 80 percent of its life and then fades out, so pieces do
    // not vanish abruptly.
    confetti->colorOverLifetime.keys = {{0, Color(1)}, {0.8f, Color(1)}, {1, Color(1, 1, 1, 0)}};
    // Let the showcase start with the air already full.
    confetti->Play();
    // Sixty steps of 1/30 s make two seconds, enough for the shortest-lived pieces (1.5 s) to have
    // begun expiring before the first frame is drawn.
    for (int i = 0; i < 60; ++i) confetti->Simulate(1.0f / 30);

    // Interface.
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<FrameReadout>();
    GameObject* safe = UiObject("SafeArea", &canvasGo->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    safe->AddComponent<SafeArea>();
    Transform* ui = &safe->transform();

    Text* title = Label("Title", ui, "Level 1", 110, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -190), Vec2(900, 150));
    title->outline = true;
    title->outlineWidth = 5;
    title->outlineColor = Color(0.12f, 0.14f, 0.3f, 0.9f);
    title->shadow = true;
    title->shadowOffset = Vec2(0, -8);

    // Progress bar between the level numbers.
    Panel("BarBack", ui, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -320), Vec2(620, 54), Color(0.1f, 0.12f, 0.25f, 0.35f), 27);
    Image* fill = Panel("BarFill", ui, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -320), Vec2(604, 40), Color32(120, 230, 90), 20);
    // Replaces the sliced type that Panel set, so that the fill amount applies: 0.6 shows about
    // 362 of the 604 units.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->setFillAmount(0.6f);
    for (int i = 0; i < 2; ++i) {
        // A radius of 48 on a size of 96 makes a disc. Centred 345 from the middle, it reaches in
        // to 297 and so covers the end of the bar at 310.
        Image* disc = Panel(i ? "NextLevel" : "CurrentLevel", ui, Vec2(0.5f, 1), Vec2(0.5f, 1),
                            Vec2(i ? 345.f : -345.f, -320), Vec2(96, 96), i ? Color32(255, 255, 255) : Color32(120, 230, 90), 48);
        (void)disc;
        Text* n = Label("Number", &disc->transform(), i ? "2" : "1", 52, Vec2(0), Vec2(1), Vec2(0, 2), Vec2(0));
        n->setColor(i ? Color32(80, 90, 130) : Colors::white);
    }

    // Coins in the top-right corner.
    Image* coinBack = Panel("CoinBack", ui, Vec2(1, 1), Vec2(1, 1), Vec2(-170, -70), Vec2(260, 84), Color(0.1f, 0.12f, 0.25f, 0.35f), 42);
    GameObject* coinIcon = UiObject("CoinIcon", &coinBack->transform(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(46, 0), Vec2(72, 72));
    coinIcon->AddComponent<Image>()->setSprite(CoinSprite());
    // Interface particles: a gentle sparkle around the coin.
    GameObject* sparkleGo = UiObject("Sparkle", &coinIcon->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10, 10));
    auto* sparkle = sparkleGo->AddComponent<ParticleSystem>();
    sparkle->shape = ParticleSystem::Shape::Sphere;
    sparkle->shapeRadius = 70;
    sparkle->startSpeed = Vec2(10, 40);
    sparkle->startSize = Vec2(16, 30);
    sparkle->startLifetime = Vec2(0.5f, 0.9f);
    sparkle->rateOverTime = 6;
    // Local space ties the sparkles to the coin, so they move along with it when the layout
    // shifts.
    sparkle->simulationSpace = ParticleSystem::SimulationSpace::Local;
    sparkle->startColorA = Color32(255, 250, 200);
    sparkle->startColorB = Color32(255, 220, 90);
    sparkle->sizeOverLifetime.keys = {{0, 0.4f}, {0.3f, 1.0f}, {1, 0.0f}};
    sparkle->additive = true;
    sparkle->useUnscaledTime = true;
    sparkle->Play();
    for (int i = 0; i < 30; ++i) sparkle->Simulate(1.0f / 30);
    // The box is 260 - 90 = 170 wide and shifted 36 to the right, so it starts at 81, where the
    // icon ends at 82. Changing the icon's size means changing both numbers.
    Text* coins = Label("Coins", &coinBack->transform(), "1,250", 50, Vec2(0), Vec2(1), Vec2(36, 0), Vec2(-90, 0));
    coins->alignment = TextAnchor::MiddleCenter;

    // Hint and the play button.
    Text* hint = Label("Hint", ui, "Drag to aim  <color=#FFE15A>release to flick!</color>", 46, Vec2(0.5f, 0),
                       Vec2(0.5f, 0), Vec2(0, 420), Vec2(900, 80));
    hint->outline = true;
    hint->outlineWidth = 4;
    hint->outlineColor = Color(0.12f, 0.14f, 0.3f, 0.85f);
    Image* shadowImg = Panel("ButtonShadow", ui, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 252), Vec2(560, 170), Color(0, 0, 0, 0.18f), 60);
    // The shadow reaches 10 units below the button; with hit tests off, a tap on that strip does
    // nothing.
    shadowImg->raycastTarget = false;
    Image* btnImg = Panel("PlayButton", ui, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 262), Vec2(560, 170), Color32(80, 200, 90), 60);
    Button* button = btnImg->gameObject().AddComponent<Button>();
    (void)button;
    // Anchored to the upper half of the button: 560 - 40 = 520 wide and 85 - 24 = 61 high.
    Image* shine = Panel("Shine", &btnImg->transform(), Vec2(0, 0.5f), Vec2(1, 1), Vec2(0, -10), Vec2(-40, -24), Color(1, 1, 1, 0.22f), 40);
    shine->raycastTarget = false;
    Text* play = Label("Label", &btnImg->transform(), "PLAY", 84, Vec2(0), Vec2(1), Vec2(0, 4), Vec2(0));

    // Skin preview: a second camera draws a turning character (on its own
    // layer, far below the street) into a texture that a card shows.
    constexpr int previewLayer = 8;
    // The two masks are complementary for this layer: the main camera drops bit 8 and the preview
    // camera keeps only that bit, so neither draws the other's objects.
    cam->cullingMask &= ~(1u << previewLayer);
    GameObject* stage = GameObject::Create("PreviewStage");
    stage->transform().setPosition(Vec3(0, -100, 0));
    PersonLook skin;
    skin.shirt = Color32(255, 200, 40);
    skin.pants = Color32(70, 90, 200);
    GameObject* model = BuildPerson(&stage->transform(), Vec3(0), 200, skin);
    model->AddComponent<Spinner>()->degreesPerSecond = 60;
    GameObject* previewCamGo = GameObject::Create("PreviewCamera", &stage->transform());
    // Level with the figure's hips, 3 units in front of it. A field of 37 degrees covers about 2.0
    // units at that distance, enough for a figure just under 1.9 tall.
    previewCamGo->transform().setLocalPosition(Vec3(0, 0.92f, -3.0f));
    previewCamGo->transform().setLocalRotation(IdentityQuat());
    Camera* previewCam = previewCamGo->AddComponent<Camera>();
    // Leaves the role of main camera to the one on the rig.
    previewCam->isMainCamera = false;
    previewCam->fieldOfView = 37;
    previewCam->cullingMask = 1u << previewLayer;
    previewCam->clearFlags = Camera::ClearFlags::SolidColor;
    // Zero alpha leaves the texture clear around the figure, so the card shows through behind it.
    previewCam->backgroundColor = Color(0, 0, 0, 0);
    previewCam->targetTexture = std::make_shared<RenderTexture>(256, 320);
    for (Transform* t : {&stage->transform()}) {
        // A std::function because the lambda calls itself for the children. It runs after the
        // model is built; a part added to the stage later would keep its own layer and be missing
        // from the preview.
        std::function<void(Transform&)> setLayer = [&](Transform& x) {
            x.gameObject().setLayer(previewLayer);
            for (Transform* c : x.Children()) setLayer(*c);
        };
        setLayer(*t);
    }
    Image* card = Panel("SkinCard", ui, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(150, -330), Vec2(230, 290),
                        Color(1, 1, 1, 0.8f), 36);
    card->raycastTarget = false;
    GameObject* previewGo = UiObject("Preview", &card->transform(), Vec2(0), Vec2(1), Vec2(0, -8), Vec2(-20, -36));
    Image* preview = previewGo->AddComponent<Image>();
    preview->setTexture(previewCam->targetTexture);
    preview->preserveAspect = true;
    preview->raycastTarget = false;
    // Centred 10 above the card's top edge and 56 high, so it straddles the edge, 38 above and 18
    // below.
    Image* badge = Panel("NewBadge", &card->transform(), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, 10), Vec2(150, 56),
                         Color32(255, 80, 110), 28);
    Label("New", &badge->transform(), "NEW!", 38, Vec2(0), Vec2(1), Vec2(0, 2), Vec2(0));
    play->shadow = true;
    play->shadowOffset = Vec2(0, -6);
    play->shadowColor = Color(0, 0.25f, 0, 0.45f);
}

void BuildBenchmarkScene(int characters, int particles, bool fullInterface, bool world) {
    // Without the world only the grid is built; the character and particle counts and
    // fullInterface then have no effect.
    if (!world) {
        BuildInterfaceGrid();
        return;
    }
    BuildEnvironment();
    GameObject* rig = GameObject::Create("Rig");
    rig->transform().setPosition(Vec3(0, 1.6f, -2.5f));
    GameObject* camGo = GameObject::Create("Main Camera", &rig->transform());
    camGo->transform().setLocalRotation(EulerToQuat(Vec3(8, 0, 0)));
    camGo->AddComponent<Camera>()->fieldOfView = 62;
    BuildHand(&camGo->transform());
    GameObject* enemies = GameObject::Create("Enemies");
    for (int i = 0; i < characters; ++i) {
        // Rows of six, filled from the front: character 8 is in row 1, column 2, at x -0.5 and z
        // 5.6.
        const int row = i / 6, col = i % 6;
        const Vec3 pos(-2.5f + col * 1.0f, 0, 4.0f + row * 1.6f);
        // Kinds repeat in threes: stick figure, man, woman. The mix stays even as the count grows.
        if (i % 3 == 0) BuildStickman(&enemies->transform(), pos, 180);
        else {
            PersonLook look;
            look.woman = i % 3 == 2;
            look.shirt = look.woman ? Color32(255, 90, 150) : Color32(60, 140, 240);
            BuildPerson(&enemies->transform(), pos, 180, look);
        }
    }
    if (particles > 0) {
        GameObject* fx = GameObject::Create("Particles");
        fx->transform().setPosition(Vec3(0, 0.5f, 8));
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->maxParticles = particles;
        ps->startLifetime = Vec2(2, 2);
        // Holds the number steady: with a life of 2 s, particles / 2 born each second replace
        // those that expire, so 1000 needs 500 a second. The Emit below supplies the full number
        // at once instead of after two seconds.
        ps->rateOverTime = particles / 2.0f;
        ps->Emit(particles);
    }
    if (fullInterface) BuildInterfaceGrid();
}

void BuildInterfaceGrid() {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    Transform* ui = &canvasGo->transform();
    // A grid of cards with icons and labels over the whole screen.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) {
            // Measured from the canvas's bottom-left corner. Steps of 265 by 235 around cards of
            // 240 by 210 leave gaps of 25, and the last column is centred at 140 + 3 * 265 = 935.
            Image* card = Panel("Card", ui, Vec2(0), Vec2(0), Vec2(140 + x * 265.f, 140 + y * 235.f), Vec2(240, 210),
                                Color(1, 1, 1, 0.55f), 30);
            GameObject* icon = UiObject("Icon", &card->transform(), Vec2(0.5f), Vec2(0.5f), Vec2(0, 20), Vec2(90, 90));
            icon->AddComponent<Image>()->setSprite(CoinSprite());
            // Every card gets a different number, from 0 to 3100, so no two labels have the same
            // text.
            Label("Price", &card->transform(), std::to_string(100 * (y * 4 + x)), 40, Vec2(0), Vec2(1, 0),
                  Vec2(0, 40), Vec2(0, 60));
        }
}

} // namespace showcase
