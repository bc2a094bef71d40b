/*
 * Builds the objects of a level in code: scenery pieces, the player's rig, elevators, doors and
 * enemies. A maker creates an object, places it from its pose, adds components and child parts,
 * then fills in the pointers through which those components reach one another, so a component has
 * to exist before another is pointed at it. The visible boxes share one unit mesh stretched by
 * scale, and many materials are kept in function statics and shared by later objects. Enemies are
 * passed on to makers declared elsewhere, chosen by kind.
 */
#include "content/Prefabs.h"
#include "content/SpecialEnemyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "combat/CameraShake.h"
#include "combat/DamageTrigger.h"
#include "combat/DeathTrigger.h"
#include "combat/Hand.h"
#include "combat/HandControllerNew.h"
#include "combat/PlayerDamageEffect.h"
#include "combat/PlayerDeath.h"
#include "combat/ShelbanReadyZone.h"
#include "combat/ShelbanZone.h"
#include "content/AnimalPrefabs.h"
#include "content/EnemyPrefabs.h"
#include "enemies/Transformation.h"
#include "content/HandPrefab.h"
#include "skills/SuperFlick.h"
#include "combat/PlayerEnemyCheck.h"
#include "skills/SkillTutorial.h"
#include "content/SkillPrefabs.h"
#include "ui/HitsLeftIndicator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "route/Door.h"
#include "route/Elevator.h"
#include "route/MoveController.h"
#include "shop/SpriteManager.h"

using namespace engine;

namespace content {

namespace {

Color Hex(uint32_t rgb) { return Color32((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// One cube for every box built here; its size comes from the transform's scale, so changing this
// mesh would change them all.
std::shared_ptr<Mesh> UnitBox() {
    static std::shared_ptr<Mesh> box = Mesh::Box(Vec3(1));
    return box;
}

// The size becomes the local scale, so anything parented to the part is measured in fractions of
// that size, as the door's knob is. The part is centred on localPos, which is why callers pass
// half the height to stand it on the ground.
GameObject* BoxPart(const std::string& name, Transform* parent, const Vec3& localPos, const Vec3& size,
                    const std::shared_ptr<Material>& mat, bool collider) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().setLocalPosition(localPos);
    go->transform().setLocalScale(size);
    go->AddComponent<MeshRenderer>(UnitBox(), mat);
    if (collider) go->AddComponent<BoxCollider>();
    return go;
}

std::shared_ptr<Material> Lit(uint32_t rgb) { return Material::Create(ShaderKind::Lit, Hex(rgb)); }

// The sparks of a landed flick, just past the fingertip.
ParticleSystem* MakeHitBurst(Transform* zone) {
    GameObject* fx = GameObject::Create("HitParticle", zone);
    fx->transform().setLocalPosition(Vec3(0.1f, -0.3f, -0.55f));
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no start on awake, no loop and no steady rate, the system stays idle until it is
    // played, and then throws its 18 sparks at once.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 18}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.08f;
    ps->startSpeed = Vec2(0.4f, 1.3f);
    ps->startLifetime = Vec2(0.15f, 0.3f);
    ps->startSize = Vec2(0.02f, 0.06f);
    ps->startColorA = Color32(255, 255, 255);
    ps->startColorB = Color32(255, 214, 90);
    // Over its life a spark shrinks to a fifth of its size while it fades to nothing, so none
    // vanishes abruptly.
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.2f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    ps->additive = true;
    return ps;
}

// The red flash over the whole screen when the player is hit.
// White, clear in the middle and opaque at the edges: tinted red by the
// flash image, a hit reddens the rim of the view and leaves the fight readable.
std::shared_ptr<Sprite> VignetteSprite() {
    // Painted on the first call only; later calls return the same sprite.
    static std::shared_ptr<Sprite> sprite = [] {
        const int w = 64, h = 112;
        auto tex = std::make_shared<Texture>(w, h);
        tex->clampToEdge = true;
        auto& px = tex->pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Pixel centres mapped to -1..1 on each axis separately, so the clear middle
                // stretches with the picture's proportions instead of being a circle.
                const float dx = ((x + 0.5f) / w - 0.5f) * 2, dy = ((y + 0.5f) / h - 0.5f) * 2;
                // Rounded-rectangle distance, so the corners are not redder than the sides.
                const float r = std::pow(std::pow(std::abs(dx), 4.0f) + std::pow(std::abs(dy), 4.0f), 0.25f);
                // Clear up to a distance of 0.62 and full at 1.0; the clamp catches the corners,
                // where the distance reaches about 1.19.
                const float a = std::clamp((r - 0.62f) / 0.38f, 0.0f, 1.0f);
                uint8_t* p = &px[(size_t(y) * w + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Eases both ends of the ramp so that no edge shows. A distance of 0.81 gives a =
                // 0.5, then 0.25 * 2 = 0.5, stored as 127.
                p[3] = static_cast<uint8_t>(a * a * (3 - 2 * a) * 255);
            }
        tex->name = "DamageVignette";
        return std::make_shared<Sprite>(tex, "DamageVignette");
    }();
    return sprite;
}

// Sets up a canvas with one image stretched over it. The animation clips only change scale; the
// opacity is left to whatever holds the image, which is why the effect component receives both the
// animator and the image.
void MakeDamageFlash() {
    GameObject* canvasObject = GameObject::Create("DamageCanvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->sortingOrder = 50;
    GameObject* flash = GameObject::Create("GetDamage", &canvasObject->transform());
    auto* rt = flash->AddComponent<RectTransform>();
    // Anchors at opposite corners with no extra size make the image follow the canvas, whatever
    // the screen's shape.
    rt->setAnchors(Vec2(0), Vec2(1));
    rt->setSizeDelta(Vec2(0));
    auto* image = flash->AddComponent<Image>();
    image->setSprite(VignetteSprite());
    // Alpha starts at zero, so the flash is invisible until something raises it.
    image->setColor(Color(0.95f, 0.08f, 0.08f, 0));
    // The image covers the whole screen, so it would swallow touches meant for the controls if it
    // took part in raycasts.
    image->raycastTarget = false;
    auto* animator = flash->AddComponent<Animator>();
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "DamageFlash";
        auto rest = std::make_shared<AnimationClip>("FlashRest", 0.5f, true);
        rest->AddScale("", 0, Vec3(1));
        // The pulse starts 8 percent too large and settles to 1 in 0.3 seconds. It never goes
        // below 1, so the image's border does not come into view.
        auto pulse = std::make_shared<AnimationClip>("GetDamage", 0.3f, false);
        pulse->AddScale("", 0, Vec3(1.08f));
        pulse->AddScale("", 0.3f, Vec3(1));
        c->AddState("Rest", rest);
        c->AddState("GetDamage", pulse);
        // The way back is by exit time, with no parameter to reset. No transition leads the other
        // way, so the pulse must be started by the name of its state.
        auto& back = c->AddTransition("GetDamage", "Rest");
        back.hasExitTime = true;
        return c;
    }();
    animator->setRuntimeAnimatorController(controller);
    // Unscaled time lets the pulse play at its normal speed while the game is slowed or paused.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto* effect = flash->AddComponent<PlayerDamageEffect>();
    effect->animator = animator;
    effect->flash = image;
}

} // namespace

// Bright, friendly colours per style; "dark" and "light" frame the scenery.
// "dark" is a mid tone: a face turned from the sun must still read as a surface.
const StylePalette& PaletteFor(const std::string& style) {
    // The table is static, so the returned reference stays valid for the whole run.
    static const StylePalette palettes[] = {
        {"Green", 0x9ED98A, 0xF3F0E4, 0x4FB36B, 0xFFD166, 0x5E8A7C, 0xFFFFFF},
        {"Orange", 0xF6C28B, 0xFFF1DF, 0xF08A4B, 0x7AC7E3, 0x9A6A4E, 0xFFFFFF},
        {"Blue", 0x8EC5F0, 0xEAF4FB, 0x3D7CC9, 0xFFB5A7, 0x56739A, 0xFFFFFF},
        {"Violet", 0xC7B0EC, 0xF5F0FB, 0x8A5CD6, 0x8BE0C1, 0x6E5C96, 0xFFFFFF},
        {"Aqua", 0x8FE3DA, 0xEFFBF9, 0x22B3A6, 0xFF9E7A, 0x4E8A87, 0xFFFFFF},
    };
    for (const auto& p : palettes)
        if (style == p.style) return p;
    // An unknown style falls back to the first entry, Green, instead of failing. Keep a usable
    // palette in that place.
    return palettes[0];
}

// Slot names are matched exactly. Any other text, including an empty slot or a misspelt one, gets
// the wall material.
std::shared_ptr<Material> LevelMaterials::ForSlot(const std::string& slot) const {
    if (slot == "floor") return floor;
    if (slot == "accent") return accent;
    if (slot == "trim") return trim;
    if (slot == "dark") return dark;
    if (slot == "light") return light;
    return wall;
}

// Each call makes a fresh set of six. Pieces built with one set share its materials, so
// recolouring one of them recolours every piece in that slot.
LevelMaterials MakeLevelMaterials() {
    const StylePalette& p = PaletteFor("Green");
    LevelMaterials m;
    m.floor = Lit(p.floor);
    m.wall = Lit(p.wall);
    m.accent = Lit(p.accent);
    m.trim = Lit(p.trim);
    m.dark = Lit(p.dark);
    m.light = Lit(p.light);
    m.floor->name = "Floor";
    m.wall->name = "Wall";
    return m;
}

// The pose means different things by kind: stairs and ramps stand on its position, with their
// middle above it, while the other kinds are boxes centred on it. Moving a piece from one kind to
// another therefore shifts it by half its height.
GameObject* MakePiece(const PieceData& piece, Transform* parent, const LevelMaterials& mats) {
    GameObject* go = GameObject::Create(ToString(piece.kind), parent);
    go->transform().SetLocalPositionAndRotation(piece.pose.position, EulerToQuat(piece.pose.rotation));
    const auto mat = mats.ForSlot(piece.color);
    const Vec3 s = piece.size;
    switch (piece.kind) {
        case PieceKind::Stairs: {
            // Steps rise along local +Z from the piece's low end to its high end.
            const int n = piece.StepCount();
            // Each step is a full column from the ground, so there is no gap beneath. With size
            // (2, 1, 4) and four steps, the first is 0.25 high at z = -1.5 and the last is 1 high
            // at z = 1.5. A count of zero builds nothing and never reaches the division.
            for (int i = 0; i < n; ++i) {
                const float h = s.y * static_cast<float>(i + 1) / static_cast<float>(n);
                const float depth = s.z / static_cast<float>(n);
                const float z = -s.z * 0.5f + depth * (static_cast<float>(i) + 0.5f);
                BoxPart("Step" + std::to_string(i), &go->transform(), Vec3(0, h * 0.5f, z), Vec3(s.x, h, depth), mat,
                        true);
            }
            break;
        }
        case PieceKind::Ramp: {
            // The slab is the hypotenuse of rise and run: a rise of 3 over a run of 4 gives a
            // length of 5 and an angle of about 36.9 degrees. Its centre sits at half the rise, so
            // its middle line runs from the ground to the full height.
            const float angle = std::atan2(s.y, s.z) * Rad2Deg;
            const float len = std::sqrt(s.y * s.y + s.z * s.z);
            GameObject* slab = BoxPart("Slope", &go->transform(), Vec3(0, s.y * 0.5f, 0), Vec3(s.x, 0.2f, len), mat, true);
            // The angle is negated because a positive turn about x would lower the +Z end; this
            // keeps ramps climbing the same way as stairs.
            slab->transform().setLocalEulerAngles(Vec3(-angle, 0, 0));
            break;
        }
        default:
            go->transform().setLocalScale(s);
            go->AddComponent<MeshRenderer>(UnitBox(), mat);
            go->AddComponent<BoxCollider>();
            break;
    }
    return go;
}

// Builds the player as a tree. The root stands at the feet and carries the body, the movement and
// the contact boxes; the camera is its child and carries the hand and the flick zones. What hangs
// from the camera turns with the view, and what hangs from the root does not.
Rig MakeRig(const Pose& pose) {
    Rig rig;
    BuildScope scope;
    GameObject* root = GameObject::Create("Rig");
    root->transform().SetPositionAndRotation(pose.position, EulerToQuat(pose.rotation));
    root->setLayer(Layers::Player);
    auto* body = root->AddComponent<Rigidbody>();
    // A kinematic body is moved by code, not by gravity or collisions, so physics cannot push the
    // player off the route.
    body->setIsKinematic(true);
    auto* capsule = root->AddComponent<CapsuleCollider>();
    // Centre 0.9 and height 1.8 make the capsule reach from the root's origin up to 1.8, so the
    // pose has to give the position of the feet.
    capsule->setCenter(Vec3(0, 0.9f, 0));
    capsule->setRadius(0.35f);
    capsule->setHeight(1.8f);
    PlayerDeath* death = root->AddComponent<PlayerDeath>();
    (void)death;
    auto* mover = root->AddComponent<MoveController>();
    auto* superFlick = root->AddComponent<SuperFlick>();
    // The wizard hands' spell, off until a wizard hand starts the level.
    auto* spell = root->AddComponent<Transformation>();
    // These are functions, not finished objects, so building the rig creates no animals or smoke;
    // that happens when the spell calls them.
    spell->chickenTemplate = [](Transform* parent) { return MakeAnimalTemplate(AnimalKind::Chicken, parent); };
    spell->sheepTemplate = [](Transform* parent) { return MakeAnimalTemplate(AnimalKind::Sheep, parent); };
    spell->particleTemplate = [](const Vec3& at) { return MakeSmokePuff(at); };

    GameObject* cam = GameObject::Create("Camera", &root->transform());
    cam->transform().setLocalPosition(Vec3(0, kEyeHeight, 0));
    rig.camera = cam->AddComponent<Camera>();
    // A portrait view with 60 degrees of height sees only about 36 across;
    // 66 across shows a whole fight at each stop on a 9:16 screen.
    rig.camera->fieldOfView = 60;
    rig.camera->horizontalFieldOfView = kViewWidthDegrees;
    // The hand keeps the size and place it was drawn for, whatever the world's field.
    rig.camera->viewModelFieldOfView = 60;
    rig.camera->nearClipPlane = 0.05f;
    // The mover sits on the root but the hand controller on the camera, so the link has to be set
    // here.
    mover->hand = cam->AddComponent<HandControllerNew>();
    cam->AddComponent<CameraShake>();
    cam->AddComponent<PlayerEnemyCheck>();

    // Must come after both the skill component and the camera exist, since it is given all three.
    MakeSuperFlickViews(superFlick, &root->transform(), &cam->transform());
    root->AddComponent<SkillTutorial>();
    Hand* hand = MakeHand(&cam->transform());
    // The hand hangs from the camera and the leg from the root, so a turn of the view carries the
    // hand along but not the leg. The animators are looked up on the objects the makers produce,
    // so those must carry one.
    mover->handAnim = hand->gameObject().GetComponent<Animator>();
    hand->LegAnimator = MakeLeg(&root->transform())->GetComponent<Animator>();

    // The flick zone just ahead of the view, and the larger ready zone beyond it.
    GameObject* zoneObject = GameObject::Create("ShelbanZone", &cam->transform());
    // Both zones use the detector layer instead of the player's, which lets the collision rules
    // treat them apart from the body.
    zoneObject->setLayer(Layers::EnemyDetector);
    auto* zoneBox = zoneObject->AddComponent<BoxCollider>();
    zoneBox->setIsTrigger(true);
    zoneBox->setSize(Vec3(1.9f, 2.5f, 2.3f));
    ShelbanZone* flick = zoneObject->AddComponent<ShelbanZone>();
    flick->playerCameraTransform = &cam->transform();
    flick->superFlick = superFlick;
    // Parented to the zone, so the sparks appear at the same place in the view wherever the player
    // looks.
    flick->particle = MakeHitBurst(&zoneObject->transform());
    GameObject* readyObject = GameObject::Create("ShelbanReadyZone", &cam->transform());
    readyObject->setLayer(Layers::EnemyDetector);
    auto* readyBox = readyObject->AddComponent<BoxCollider>();
    readyBox->setIsTrigger(true);
    readyBox->setSize(Vec3(2.8f, 2.8f, 2.8f));
    ShelbanReadyZone* ready = readyObject->AddComponent<ShelbanReadyZone>();
    // The two zones refer to each other, so these links can only be made once both exist.
    ready->shelbanZone = flick;
    flick->shelbanReadyZone = ready;

    // The player's body for contact hits, and the bite meter round it.
    GameObject* deathObject = GameObject::Create("DeathTrigger", &root->transform());
    deathObject->setLayer(Layers::Player);
    // Lifted by half the box's height, so the box covers the player from the feet to 1.8, just
    // inside the width of the capsule.
    deathObject->transform().setLocalPosition(Vec3(0, 0.9f, 0));
    auto* deathBox = deathObject->AddComponent<BoxCollider>();
    deathBox->setIsTrigger(true);
    deathBox->setSize(Vec3(0.6f, 1.8f, 0.6f));
    auto* deathTrigger = deathObject->AddComponent<DeathTrigger>();
    deathTrigger->collider = deathBox;
    deathTrigger->shelbanZone = flick;
    GameObject* biteObject = GameObject::Create("DamageTrigger", &root->transform());
    biteObject->setLayer(Layers::Player);
    // Wider than the contact box and set a little forward: it reaches 0.55 ahead of the root
    // against 0.3, and from the feet to 1.2 high. Something in front can thus be within biting
    // range before it touches the body.
    biteObject->transform().setLocalPosition(Vec3(0, 0.6f, 0.1f));
    auto* biteBox = biteObject->AddComponent<BoxCollider>();
    biteBox->setIsTrigger(true);
    biteBox->setSize(Vec3(0.9f, 1.2f, 0.9f));
    biteObject->AddComponent<DamageTrigger>()->camera = rig.camera;

    // The flash canvas gets no parent and is not returned, so it does not belong to the rig's tree
    // and will not go away with it.
    MakeDamageFlash();
    HitsLeftIndicator::Make(nullptr);
    rig.root = root;
    return rig;
}

namespace {

// Inside the lift: a mirror and a handrail on the back wall, a lit ceiling
// panel, the call panel by the door and a mat on the floor (each a little
// proud of the wall it sits on, so no two faces share a plane).
void CabinInterior(Transform* t) {
    // Shared by every cabin. The lamp is unlit, so it shows its full colour whatever light falls
    // inside.
    static const auto mirror = Lit(0xCFE3F2), rail = Lit(0xE8ECF0), mat = Lit(0x7D6B5D), panel = Lit(0x3E4652),
                      lamp = Material::Create(ShaderKind::Unlit, Hex(0xFFF8E1));
    // The back wall's inner face is at z = 1.1 - 0.1 = 1.0. The mirror spans 0.97 to 1.0, so its
    // back rests on the wall and its face stands 3 cm proud. The ceiling light and call panel are
    // fitted to the roof and right wall in the same way; moving a wall means moving these too.
    BoxPart("Mirror", t, Vec3(0, 1.75f, 0.985f), Vec3(1.5f, 1.1f, 0.03f), mirror, false);
    BoxPart("Handrail", t, Vec3(0, 0.95f, 0.9f), Vec3(2.0f, 0.06f, 0.06f), rail, false);
    for (float x : {-0.95f, 0.95f}) BoxPart("RailPost", t, Vec3(x, 0.95f, 0.955f), Vec3(0.05f, 0.05f, 0.07f), rail, false);
    BoxPart("CeilingLight", t, Vec3(0, 2.925f, 0.1f), Vec3(1.3f, 0.05f, 0.9f), lamp, false);
    BoxPart("CallPanel", t, Vec3(1.085f, 1.3f, -0.75f), Vec3(0.03f, 0.55f, 0.3f), panel, false);
    BoxPart("FloorMat", t, Vec3(0, 0.015f, 0.15f), Vec3(1.9f, 0.03f, 1.5f), mat, false);
}

} // namespace

// Real and decoy elevators are built alike; here the flag changes only the object's name. The
// component is added first, and its door, number and button are filled in as those parts are made.
GameObject* MakeElevator(const Pose& pose, bool decoy, Transform* parent) {
    static const auto metal = Lit(0xB8C2CC), frame = Lit(0x5B6675), doorMat = Lit(0xD8DEE4), inside = Lit(0xFFE9B0);
    GameObject* root = GameObject::Create(decoy ? "DecoyElevator" : "Elevator", parent);
    root->transform().SetPositionAndRotation(pose.position, EulerToQuat(pose.rotation));
    Elevator* elevator = root->AddComponent<Elevator>();
    // The cabin opens towards local -Z (towards the arriving rig when the
    // elevator is turned to face it); the rig ends inside it.
    Transform* t = &root->transform();
    // Only the back and the two sides get colliders. Roof, lintel and door are for show, so
    // nothing solid is put in the way of the rig as it enters.
    BoxPart("Back", t, Vec3(0, 1.5f, 1.1f), Vec3(2.4f, 3.0f, 0.2f), inside, true);
    CabinInterior(t);
    BoxPart("Left", t, Vec3(-1.2f, 1.5f, 0), Vec3(0.2f, 3.0f, 2.4f), metal, true);
    BoxPart("Right", t, Vec3(1.2f, 1.5f, 0), Vec3(0.2f, 3.0f, 2.4f), metal, true);
    BoxPart("Roof", t, Vec3(0, 3.05f, 0), Vec3(2.6f, 0.2f, 2.6f), frame, false);
    // Its lower edge is at 2.75 - 0.25 = 2.5, exactly the top of the door; change the two
    // together.
    BoxPart("Lintel", t, Vec3(0, 2.75f, -1.2f), Vec3(2.6f, 0.5f, 0.25f), frame, false);
    // The door slides along its frame's local x: 0.501 closed, -0.501 open.
    GameObject* doorFrame = GameObject::Create("DoorFrame", t);
    doorFrame->transform().setLocalPosition(Vec3(-0.8f, 0, -1.25f));
    // The frame's scale makes one local unit equal to one door width of 1.6. Closed, the door's
    // centre is at -0.8 + 0.501 * 1.6, about 0, the middle of the opening; open, it is at about
    // -1.6, a full width to the side.
    doorFrame->transform().setLocalScale(Vec3(1.6f, 1, 1));
    GameObject* door = BoxPart("Door", &doorFrame->transform(), Vec3(0.501f, 1.25f, 0), Vec3(1.0f, 2.5f, 0.08f), doorMat,
                               false);
    elevator->door = door;
    GameObject* number = GameObject::Create("Number", t);
    // The lintel's front face is at -1.2 - 0.125 = -1.325, so the number floats 1.5 cm in front of
    // it and is not buried in the box.
    number->transform().setLocalPosition(Vec3(0, 2.75f, -1.34f));
    // Text reads along its local +X seen from its -Z side, where the rig arrives.
    auto* text = number->AddComponent<TextMesh>();
    text->characterSize = 0.35f;
    text->color = Colors::white;
    elevator->numberText = text;
    GameObject* button = GameObject::Create("Button", t);
    button->transform().setLocalPosition(Vec3(1.0f, 1.3f, -1.34f));
    button->transform().setLocalEulerAngles(Vec3(0, 180, 0));
    auto* sprite = button->AddComponent<SpriteRenderer>();
    sprite->size = Vec2(0.22f, 0.22f);
    sprite->sprite = SpriteManager::GetSprite("Elevator_bttn");
    elevator->buttonSprite = sprite;
    return root;
}

// The root keeps what must stay in the doorway: the trigger, the navigation obstacle and the
// splinters. The leaf is a child with a body of its own, so it can be knocked away without taking
// them along.
GameObject* MakeDoor(const PropData& prop, Transform* parent) {
    static const auto wood = Lit(0xC98B55), frameMat = Lit(0x7A4E2D);
    GameObject* root = GameObject::Create("Door", parent);
    root->transform().SetPositionAndRotation(prop.pose.position, EulerToQuat(prop.pose.rotation));
    Door* door = root->AddComponent<Door>();
    // Each dimension is raised to a minimum separately, so a missing or tiny size still gives a
    // usable door: (0, 2, 0) becomes (0.5, 2, 0.1).
    const Vec3 s = glm::max(prop.size, Vec3(0.5f, 1.0f, 0.1f));
    // The trigger reaches a little in front of the leaf, so the kick starts as the rig arrives.
    auto* trigger = root->AddComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setCenter(Vec3(0, s.y * 0.5f, 0));
    // The depth is fixed, whatever the leaf's thickness: 0.8 to each side of the door's middle.
    trigger->setSize(Vec3(s.x, s.y, 1.6f));
    door->triggerCollider = trigger;
    door->ignoreEnemy = prop.ignoreEnemy;
    GameObject* leaf = BoxPart("Leaf", &root->transform(), Vec3(0, s.y * 0.5f, 0), Vec3(s.x, s.y, s.z), wood, true);
    auto* rb = leaf->AddComponent<Rigidbody>();
    // Holds the leaf in place until something makes the body dynamic; the mass has no effect on
    // its motion before then.
    rb->setIsKinematic(true);
    rb->setMass(8);
    door->rb = rb;
    // Enemies walk round the closed leaf (it is a body, so no wall of the
    // baked mesh); the door opens the way when it goes.
    auto* block = root->AddComponent<NavMeshObstacle>();
    block->center = Vec3(0, s.y * 0.5f, 0);
    block->size = Vec3(s.x, s.y, std::max(s.z, 0.1f));
    door->navObstacle = block;
    // The numbers are fractions of the leaf, whose scale the knob inherits. On a leaf of 1 x 2 x
    // 0.1 the knob is 0.08 wide, 0.08 high and 0.12 deep, and sticks out 0.07 beyond the face on
    // the -Z side. A thicker leaf gets a longer knob.
    BoxPart("Knob", &leaf->transform(), Vec3(0.35f, 0, -0.6f), Vec3(0.08f, 0.04f, 1.2f), frameMat, false);
    GameObject* dust = GameObject::Create("Splinters", &root->transform());
    dust->transform().setLocalPosition(Vec3(0, s.y * 0.5f, 0));
    auto* ps = dust->AddComponent<ParticleSystem>();
    // Idle until played, then a single burst of 24.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 24}};
    ps->shape = ParticleSystem::Shape::Box;
    // Matches the leaf's width and height, so the splinters come from its whole surface and not
    // from one point.
    ps->shapeBox = Vec3(s.x, s.y, 0.2f);
    ps->startColorA = Hex(0xC98B55);
    ps->startColorB = Hex(0xF2D2A9);
    ps->startSpeed = Vec2(2, 5);
    ps->startSize = Vec2(0.08f, 0.18f);
    ps->gravityModifier = 1.0f;
    ps->startLifetime = Vec2(0.5f, 1.0f);
    door->part = ps;
    return root;
}

// The zone becomes the parent handed to each maker. Men and women share one maker, told apart by
// its last argument. A kind without a case of its own becomes a stickman, so a newly added kind
// will appear as one until it is listed here.
GameObject* MakeEnemy(const EnemyData& enemy, Transform* zone) {
    switch (enemy.kind) {
        case EnemyKind::Man: return MakePerson(enemy, zone, false);
        case EnemyKind::Woman: return MakePerson(enemy, zone, true);
        case EnemyKind::Chicken: return MakeAnimal(AnimalKind::Chicken, enemy, zone);
        case EnemyKind::Sheep: return MakeAnimal(AnimalKind::Sheep, enemy, zone);
        case EnemyKind::Thrower: return MakeThrower(enemy, zone);
        case EnemyKind::Jetpack: return MakeJetpack(enemy, zone);
        case EnemyKind::ArmyBoss: return MakeArmyBoss(enemy, zone);
        default: return MakeStickman(enemy, zone);
    }
}

} // namespace content
