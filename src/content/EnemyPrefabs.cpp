/*
 * Assembles an enemy from one table of eleven bones, which gives the object tree, masses,
 * colliders and joint limits. The clips reach the same parts through paths that PathOf derives
 * from that table, so names, indices and hierarchy must stay in step. BuildEnemy creates the
 * parts, dresses them according to a Look, then adds the combat components to the root and wires
 * them to each other. Clips and controllers are made on first use and shared by the enemies, while
 * bodies and looks are made per enemy. MakeStickman and MakePerson differ in the Look and root
 * name they pass.
 */
#include "content/EnemyPrefabs.h"

#include <array>

#include "combat/EnemyAnimations.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyDestroy.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyLocation.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyPunchDistance.h"
#include "combat/ManComponent.h"
#include "combat/MoveToTarget.h"
#include "content/AccessoryPrefabs.h"
#include "content/Art.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/app/Random.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterJoint.h"
#include "props/ElectricBox.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

using namespace engine;
using namespace content::art;

namespace content {

// Indexed by Bone and in the order of the rows of Bones(), so a reorder must touch all three. The
// entries become object names and steps of the clip paths. BuildEnemy does not use entry 0: the
// root takes the name passed in.
const char* const kEnemyParts[11] = {"Pelvis",    "Chest",     "Head",      "UpperArmL", "LowerArmL", "UpperArmR",
                                     "LowerArmR", "UpperLegL", "LowerLegL", "UpperLegR", "LowerLegR"};

namespace {

// ------------------------------------------------------------------ skeleton

enum Bone { Pelvis, Chest, Head, UpperArmL, LowerArmL, UpperArmR, LowerArmR, UpperLegL, LowerLegL, UpperLegR, LowerLegR };

enum class Shape { Box, Sphere, Capsule };

// One row of the skeleton table. The shape decides which parts of size are read, and the limits of
// the root row go unused because the root gets no joint.
struct BoneSpec {
    // An index into the same table, -1 for the root. It must be lower than the row's own index,
    // because BuildEnemy looks the parent up among the parts already made.
    int parent;
    Vec3 pivot;       // in the parent part's space (the root's: from the floor)
    Shape shape;
    Vec3 size;        // box size / sphere radius in x / capsule (radius, height)
    Vec3 center;      // collider centre in the part's space
    float mass;
    float twist, swing1, swing2;  // joint limits, degrees
};

// Limbs hang along -Y from their pivots; the chest and head rise along +Y.
const std::array<BoneSpec, 11>& Bones() {
    // Pivots add up along the chain: the left knee lies 0.05 + 0.4 = 0.45 below the pelvis, and
    // the head starts 0.1 + 0.45 = 0.55 above it. Dress draws its meshes with lengths of its own,
    // so a changed pivot needs the meshes and colliders changed as well.
    static const std::array<BoneSpec, 11> bones = {{
        {-1, {0, kEnemyPelvisHeight, 0}, Shape::Box, {0.24f, 0.2f, 0.18f}, {0, 0, 0}, 3.0f, 0, 0, 0},
        {Pelvis, {0, 0.1f, 0}, Shape::Capsule, {0.12f, 0.5f, 0}, {0, 0.17f, 0}, 3.0f, 15, 30, 20},
        {Chest, {0, 0.45f, 0}, Shape::Sphere, {0.16f, 0, 0}, {0, 0.16f, 0}, 1.2f, 40, 40, 30},
        {Chest, {-0.22f, 0.37f, 0}, Shape::Capsule, {0.05f, 0.32f, 0}, {0, -0.14f, 0}, 0.9f, 30, 80, 80},
        {UpperArmL, {0, -0.28f, 0}, Shape::Capsule, {0.045f, 0.34f, 0}, {0, -0.15f, 0}, 0.7f, 10, 70, 10},
        {Chest, {0.22f, 0.37f, 0}, Shape::Capsule, {0.05f, 0.32f, 0}, {0, -0.14f, 0}, 0.9f, 30, 80, 80},
        {UpperArmR, {0, -0.28f, 0}, Shape::Capsule, {0.045f, 0.34f, 0}, {0, -0.15f, 0}, 0.7f, 10, 70, 10},
        {Pelvis, {-0.09f, -0.05f, 0}, Shape::Capsule, {0.07f, 0.46f, 0}, {0, -0.2f, 0}, 1.5f, 20, 70, 30},
        {UpperLegL, {0, -0.4f, 0}, Shape::Capsule, {0.065f, 0.46f, 0}, {0, -0.2f, 0}, 1.2f, 10, 70, 10},
        {Pelvis, {0.09f, -0.05f, 0}, Shape::Capsule, {0.07f, 0.46f, 0}, {0, -0.2f, 0}, 1.5f, 20, 70, 30},
        {UpperLegR, {0, -0.4f, 0}, Shape::Capsule, {0.065f, 0.46f, 0}, {0, -0.2f, 0}, 1.2f, 10, 70, 10},
    }};
    return bones;
}

// Walks up the parents and puts each name in front, stopping before the pelvis, because paths are
// relative to the root that carries the Animator. LowerArmL gives "Chest/UpperArmL/LowerArmL"; the
// pelvis gives an empty path.
std::string PathOf(int bone) {
    std::string path;
    for (int b = bone; b > 0; b = Bones()[size_t(b)].parent) path = path.empty() ? kEnemyParts[b] : std::string(kEnemyParts[b]) + "/" + path;
    return path;
}

// ------------------------------------------------------------------ animation

// A whole-body pose: the rotation (Euler degrees) of every animated part and
// the chest's height above the pelvis. +X swings a hanging limb backwards and
// leans the chest forwards; -X on a lower arm bends the elbow, +X on a lower
// leg bends the knee; +Z swings a hanging limb towards +X.
struct BodyPose {
    std::array<Vec3, 11> rot{};
    // Equal to the chest's pivot height in Bones(), so a pose that leaves it alone keeps the chest
    // where BuildEnemy put it.
    float chestY = 0.1f;
    // Replaces all three angles at once. A pose copied from another and then Set again keeps
    // nothing of the old rotation of that bone.
    BodyPose& Set(int bone, Vec3 e) {
        rot[size_t(bone)] = e;
        return *this;
    }
};

// The base of the other poses. Left limbs hang at -X and right ones at +X, so -8 and 8 about Z
// both move the arms outwards, clear of the torso.
BodyPose Stand() {
    BodyPose p;
    p.Set(UpperArmL, {4, 0, -8}).Set(UpperArmR, {4, 0, 8});
    p.Set(LowerArmL, {-12, 0, 0}).Set(LowerArmR, {-12, 0, 0});
    p.Set(LowerLegL, {3, 0, 0}).Set(LowerLegR, {3, 0, 0});
    return p;
}

// Writes a key for all ten parts below the root, including those left at zero, so a clip fully
// defines the pose and no part keeps an angle from the clip before. The pelvis gets no key: it is
// the root object, whose pose is the enemy's place in the world.
void Key(AnimationClip& clip, float t, const BodyPose& pose) {
    for (int b = 1; b < 11; ++b) clip.AddEuler(PathOf(b), t, pose.rot[size_t(b)]);
    clip.AddPosition(PathOf(Chest), t, Vec3(0, pose.chestY, 0));
}

std::shared_ptr<AnimationClip> IdleClip() {
    auto c = std::make_shared<AnimationClip>("Idle", 2.4f, true);
    BodyPose a = Stand(), b = Stand();
    b.Set(Chest, {3, 0, 0}).Set(Head, {-3, 4, 0}).Set(UpperArmL, {0, 0, -10}).Set(UpperArmR, {0, 0, 10});
    b.chestY = 0.105f;
    // The first and last keys are the same pose, so the loop closes without a jump. Halfway, the
    // chest is 0.005 higher, as in a breath.
    Key(*c, 0, a);
    Key(*c, 1.2f, b);
    Key(*c, 2.4f, a);
    return c;
}

// Two contact poses 0.4 s apart with a passing pose midway between them. After step(true) the
// right leg is behind, so pass(false) brings the right leg through; pass(true) does the same for
// the left.
std::shared_ptr<AnimationClip> WalkClip() {
    auto c = std::make_shared<AnimationClip>("Walk", 0.8f, true);
    auto step = [](bool leftForward) {
        BodyPose p = Stand();
        // Mirrors the pose. With the left leg forward its thigh is at -28 and the right one at 28,
        // while the left arm swings back to 24 against it; the rear knee bends 35 and the front
        // one 8.
        const float s = leftForward ? 1.0f : -1.0f;
        p.Set(Chest, {7, 6 * s, 0});
        p.Set(UpperLegL, {-28 * s, 0, 0}).Set(UpperLegR, {28 * s, 0, 0});
        p.Set(LowerLegL, {leftForward ? 8.0f : 35.0f, 0, 0}).Set(LowerLegR, {leftForward ? 35.0f : 8.0f, 0, 0});
        p.Set(UpperArmL, {24 * s, 0, -8}).Set(UpperArmR, {-24 * s, 0, 8});
        p.Set(LowerArmL, {-30, 0, 0}).Set(LowerArmR, {-30, 0, 0});
        return p;
    };
    auto pass = [](bool leftSwings) {
        BodyPose p = Stand();
        p.Set(Chest, {7, 0, 0});
        p.Set(LowerLegL, {leftSwings ? 55.0f : 5.0f, 0, 0}).Set(LowerLegR, {leftSwings ? 5.0f : 55.0f, 0, 0});
        p.Set(UpperLegL, {leftSwings ? -10.0f : 5.0f, 0, 0}).Set(UpperLegR, {leftSwings ? 5.0f : -10.0f, 0, 0});
        p.Set(LowerArmL, {-30, 0, 0}).Set(LowerArmR, {-30, 0, 0});
        // The chest rides 0.03 higher here than at the contact poses, which gives the walk its
        // bob.
        p.chestY = 0.13f;
        return p;
    };
    Key(*c, 0, step(true));
    Key(*c, 0.2f, pass(false));
    Key(*c, 0.4f, step(false));
    Key(*c, 0.6f, pass(true));
    Key(*c, 0.8f, step(true));
    return c;
}

std::shared_ptr<AnimationClip> PunchClip() {
    auto c = std::make_shared<AnimationClip>("Punch", 0.6f, false);
    BodyPose guard = Stand();
    guard.Set(Chest, {8, 0, 0});
    guard.Set(UpperArmL, {-45, 0, -12}).Set(LowerArmL, {-95, 0, 0});
    guard.Set(UpperArmR, {-30, 0, 14}).Set(LowerArmR, {-95, 0, 0});
    guard.Set(UpperLegL, {-15, 0, 0}).Set(LowerLegL, {12, 0, 0}).Set(UpperLegR, {10, 0, 0}).Set(LowerLegR, {8, 0, 0});
    // The wind-up and the jab are copies of the guard, so the legs and the left arm stay put while
    // the chest turns from 22 to -28 and drives the right arm.
    BodyPose wind = guard;
    wind.Set(Chest, {4, 22, 0}).Set(UpperArmR, {25, 0, 20}).Set(LowerArmR, {-110, 0, 0});
    BodyPose jab = guard;
    jab.Set(Chest, {14, -28, 0}).Set(UpperArmR, {-98, 0, 4}).Set(LowerArmR, {-4, 0, 0}).Set(Head, {4, 10, 0});
    Key(*c, 0, guard);
    Key(*c, 0.3f, wind);
    // The jab is held from 0.42 to 0.5, and the event at 0.48 falls inside that hold, with the arm
    // stretched. If these keys move, the event has to move with them.
    Key(*c, 0.42f, jab);
    Key(*c, 0.5f, jab);
    Key(*c, 0.6f, guard);
    // The fist lands: one hit on the player.
    c->AddEvent(0.48f, "OnPunchEndAnimationEvent");
    return c;
}

std::shared_ptr<AnimationClip> TalkingClip() {
    auto c = std::make_shared<AnimationClip>("Talking", 3.0f, true);
    BodyPose a = Stand();
    a.Set(UpperArmR, {-15, 0, 10}).Set(LowerArmR, {-65, 0, 0});
    BodyPose b = a;
    b.Set(UpperArmR, {-28, 0, 14}).Set(LowerArmR, {-95, 20, 0}).Set(Head, {5, 12, 0});
    // Starts from a and not from b, so the right arm is back in its resting gesture while the left
    // one moves.
    BodyPose d = a;
    d.Set(UpperArmL, {-22, 0, -14}).Set(LowerArmL, {-75, 0, 0}).Set(Head, {-4, -10, 0}).Set(Chest, {2, -6, 0});
    Key(*c, 0, a);
    Key(*c, 0.75f, b);
    Key(*c, 1.5f, a);
    Key(*c, 2.25f, d);
    Key(*c, 3.0f, a);
    return c;
}

std::shared_ptr<AnimationClip> DancingClip() {
    auto c = std::make_shared<AnimationClip>("Dancing", 1.0f, true);
    // s is 1 or -1 and picks the side. At 1 the left arm goes up to -150 and the left knee lifts;
    // at -1 the right side does the mirrored move. Values that are not plain sign flips are chosen
    // by the tests on s.
    auto beat = [](float s) {
        BodyPose p = Stand();
        p.Set(Chest, {0, 10 * s, 9 * s}).Set(Head, {0, -8 * s, -10 * s});
        p.Set(UpperArmL, {0, 0, s > 0 ? -150.0f : -45.0f}).Set(LowerArmL, {0, 0, s > 0 ? -20.0f : -50.0f});
        p.Set(UpperArmR, {0, 0, s > 0 ? 45.0f : 150.0f}).Set(LowerArmR, {0, 0, s > 0 ? 50.0f : 20.0f});
        p.Set(UpperLegL, {s > 0 ? -20.0f : 0.0f, 0, -4}).Set(LowerLegL, {s > 0 ? 30.0f : 5.0f, 0, 0});
        p.Set(UpperLegR, {s > 0 ? 0.0f : -20.0f, 0, 4}).Set(LowerLegR, {s > 0 ? 5.0f : 30.0f, 0, 0});
        p.chestY = 0.12f;
        return p;
    };
    BodyPose mid = Stand();
    mid.Set(UpperArmL, {-30, 0, -90}).Set(UpperArmR, {-30, 0, 90});
    // The chest is at 0.08 here against 0.12 on the beats, so the dancer dips between them.
    mid.chestY = 0.08f;
    Key(*c, 0, beat(1));
    Key(*c, 0.25f, mid);
    Key(*c, 0.5f, beat(-1));
    Key(*c, 0.75f, mid);
    Key(*c, 1.0f, beat(1));
    return c;
}

std::shared_ptr<AnimationClip> StandUpClip() {
    auto c = std::make_shared<AnimationClip>("StandUp", 0.45f, false);
    BodyPose crouch = Stand();
    crouch.Set(Chest, {35, 0, 0}).Set(Head, {-15, 0, 0});
    crouch.Set(UpperArmL, {-35, 0, -20}).Set(UpperArmR, {-35, 0, 20}).Set(LowerArmL, {-40, 0, 0}).Set(LowerArmR, {-40, 0, 0});
    crouch.Set(UpperLegL, {-65, 0, -5}).Set(UpperLegR, {-65, 0, 5}).Set(LowerLegL, {85, 0, 0}).Set(LowerLegR, {85, 0, 0});
    crouch.chestY = 0.06f;
    Key(*c, 0, crouch);
    // Ends in the pose that Idle begins with, so the blend into Idle has nothing to bridge.
    Key(*c, 0.45f, Stand());
    return c;
}

// The throwers' wind-up: the right arm swings back over the shoulder and
// holds there until the object is in the hand.
std::shared_ptr<AnimationClip> PrepareThrowClip() {
    auto c = std::make_shared<AnimationClip>("PrepareThrow", 1.17f, false);
    BodyPose back = Stand();
    back.Set(Chest, {-8, 25, 0}).Set(Head, {5, -20, 0});
    back.Set(UpperArmR, {-150, 0, 25}).Set(LowerArmR, {-60, 0, 0}).Set(UpperArmL, {-40, 0, -25});
    back.Set(UpperLegL, {-20, 0, 0}).Set(LowerLegL, {20, 0, 0});
    Key(*c, 0, Stand());
    Key(*c, 0.7f, back);
    Key(*c, 1.17f, back);
    return c;
}

// The throw itself: the arm whips forward; the object leaves the hand at the
// "OnThrowAnimationEvent" mark.
std::shared_ptr<AnimationClip> ThrowClip() {
    auto c = std::make_shared<AnimationClip>("Throw", 0.6f, false);
    // back repeats the held pose at the end of PrepareThrow number for number, so the change of
    // clip does not show. Change the two together.
    BodyPose back = Stand(), through = Stand();
    back.Set(Chest, {-8, 25, 0}).Set(Head, {5, -20, 0});
    back.Set(UpperArmR, {-150, 0, 25}).Set(LowerArmR, {-60, 0, 0}).Set(UpperArmL, {-40, 0, -25});
    back.Set(UpperLegL, {-20, 0, 0}).Set(LowerLegL, {20, 0, 0});
    through.Set(Chest, {20, -20, 0}).Set(UpperArmR, {-70, 0, 10}).Set(LowerArmR, {-10, 0, 0}).Set(UpperArmL, {10, 0, -20});
    Key(*c, 0, back);
    Key(*c, 0.18f, through);
    Key(*c, 0.6f, Stand());
    // The mark comes 0.02 s before the arm is fully through at 0.18, while the hand is still
    // moving forward.
    c->AddEvent(0.16f, "OnThrowAnimationEvent");
    return c;
}

// The army boss's command: the right arm thrown up and forward, pointing the
// soldiers at the player, the left fist on the hip.
std::shared_ptr<AnimationClip> SendArmyClip() {
    auto c = std::make_shared<AnimationClip>("SendArmy", 1.1f, false);
    BodyPose up = Stand(), point = Stand();
    up.Set(Chest, {-6, 10, 0}).Set(Head, {-12, 0, 0});
    up.Set(UpperArmR, {-170, 0, 12}).Set(LowerArmR, {-10, 0, 0}).Set(UpperArmL, {10, 0, -40}).Set(LowerArmL, {-90, 0, 0});
    // Taking the raised pose over keeps the left fist on the hip; the next line changes just the
    // chest, the head and the right arm.
    point = up;
    point.Set(Chest, {10, -8, 0}).Set(Head, {-4, 0, 0}).Set(UpperArmR, {-95, 0, 6}).Set(LowerArmR, {-4, 0, 0});
    Key(*c, 0, Stand());
    Key(*c, 0.3f, up);
    Key(*c, 0.55f, point);
    Key(*c, 0.85f, point);
    Key(*c, 1.1f, Stand());
    return c;
}

struct Clips {
    std::shared_ptr<AnimationClip> idle = IdleClip(), walk = WalkClip(), punch = PunchClip(), talking = TalkingClip(),
                                   dancing = DancingClip(), standUp = StandUpClip(), prepareThrow = PrepareThrowClip(),
                                   throwClip = ThrowClip(), sendArmy = SendArmyClip();
};
// The clips are built together on the first call and then shared, so a change to one would show on
// all enemies that play it.
const Clips& EnemyClips() {
    static const Clips clips;
    return clips;
}

// Keeps one override controller per idle name, shared by the enemies that use it. It swaps the
// Idle clip and takes the rest from EnemyController. A name other than "Talking" gets the dance.
std::shared_ptr<const RuntimeAnimatorController> AnimationSet(const char* idleName) {
    static std::map<std::string, std::shared_ptr<const RuntimeAnimatorController>> sets;
    auto& s = sets[idleName];
    if (!s) {
        auto o = std::make_shared<AnimatorOverrideController>(EnemyController());
        o->Set("Idle", std::string(idleName) == "Talking" ? EnemyClips().talking : EnemyClips().dancing);
        s = o;
    }
    return s;
}

// ------------------------------------------------------------------ looks

struct Look {
    // A stickman fills in just body, so Dress must fall back to body wherever person is false; the
    // other colours are then left at their defaults.
    bool person = false, woman = false;
    Color body, skin, hair, shirt, pants, shoes;
};

Look StickmanLook() {
    Look l;
    l.body = Hex(0x1E2026);
    return l;
}

Look PersonLook(bool woman) {
    static const uint32_t shirts[] = {0x3D8BF0, 0xF0524F, 0x4CC46A, 0xFFC83D, 0x9B6BF0, 0xFF8A3D, 0xFF6FB0, 0x2EC4B6};
    static const uint32_t pants[] = {0x2E3A5C, 0x3A3F47, 0x5A4632, 0x3B5A8C};
    static const uint32_t hair[] = {0x4A2F1E, 0x1E1A18, 0xE8C468, 0xB5552B, 0x6B4226};
    static const uint32_t skin[] = {0xFFD1B0, 0xF2B98E, 0xC98E63, 0x8D5A3B};
    // Draws an entry at random. The list size is passed as the upper end, so this relies on Range
    // leaving that end out for whole numbers.
    auto pick = [](const auto& list) { return Hex(list[Random::Range(0, int(std::size(list)))]); };
    Look l;
    l.person = true;
    l.woman = woman;
    l.shirt = pick(shirts);
    l.pants = pick(pants);
    l.hair = pick(hair);
    l.skin = pick(skin);
    l.shoes = Hex(0x2A2A30);
    return l;
}

// Turns its object about the world's up axis (the dizziness stars).
class DizzySpin : public Behaviour {
public:
    // Scaling by the frame time makes it 320 degrees per second at any frame rate. Turning about
    // the world's axis keeps the ring level when the head tilts.
    void Update() override { transform().Rotate(Vec3(0, 320 * Time::deltaTime(), 0), true); }
};

GameObject* BuildDizzy(Transform* head) {
    GameObject* dizzy = GameObject::Create("HeadPain", head);
    dizzy->transform().setLocalPosition(Vec3(0, 0.42f, 0));
    const auto star = Mat(Hex(0xFFD93D)), star2 = Mat(Hex(0xFFF3A0));
    for (int i = 0; i < 4; ++i) {
        // Four stars a quarter turn apart on a circle of radius 0.2. The odd ones sit 0.04 higher
        // and take the paler colour.
        const float a = glm::radians(90.0f * i);
        Part(&dizzy->transform(), "Star", Sphere(0.045f, true), i % 2 ? star2 : star,
             Vec3(std::cos(a) * 0.2f, (i % 2) * 0.04f, std::sin(a) * 0.2f));
    }
    dizzy->AddComponent<DizzySpin>();
    // Starts hidden; BuildEnemy hands it to EnemyPhysic as headPain.
    dizzy->SetActive(false);
    return dizzy;
}

// The meshes of each part, in the part's own space.
void Dress(const std::array<GameObject*, 11>& b, const Look& l) {
    auto T = [&](int i) { return &b[size_t(i)]->transform(); };
    const bool p = l.person;
    const auto body = Mat(l.body), skin = Mat(l.skin), shirt = Mat(l.shirt), pants = Mat(l.pants),
               hair = Mat(l.hair), shoes = Mat(l.shoes);
    const auto& torsoMat = p ? shirt : body;
    // A woman's legs are bare under the skirt, so they take the skin colour, and for the same
    // reason her thighs and shins get no ClothesPart below.
    const auto& legMat = p ? (l.woman ? skin : pants) : body;
    Limb(T(Pelvis), "Hips", Vec3(-0.07f, -0.03f, 0), Vec3(0.07f, -0.03f, 0), p ? 0.12f : 0.09f, p ? (l.woman ? shirt : pants) : body);
    Limb(T(Chest), "Torso", Vec3(0, -0.04f, 0), Vec3(0, 0.36f, 0), p ? (l.woman ? 0.135f : 0.15f) : 0.11f, torsoMat);
    if (p) Limb(T(Chest), "Neck", Vec3(0, 0.34f, 0), Vec3(0, 0.48f, 0), 0.055f, skin);
    Part(T(Head), "Skull", Sphere(p ? 0.16f : 0.17f), p ? skin : body, Vec3(0, 0.16f, 0));
    if (p) {
        Part(T(Head), "Hair", Sphere(0.17f), hair, Vec3(0, 0.2f, -0.03f), IdentityQuat(), Vec3(1, 0.9f, 1));
        if (l.woman)
            Part(T(Head), "Ponytail", Capsule(0.075f, 0.4f), hair, Vec3(0, 0.06f, -0.17f), AngleAxis(-14, Vectors::right));
        Part(T(Head), "Nose", Sphere(0.03f), skin, Vec3(0, 0.14f, 0.16f));
    }
    for (int side = 0; side < 2; ++side) {
        const int ua = side ? UpperArmR : UpperArmL, la = side ? LowerArmR : LowerArmL;
        const int ul = side ? UpperLegR : UpperLegL, ll = side ? LowerLegR : LowerLegL;
        // The limbs end 0.01 short of the next pivot (0.27 against 0.28 for the arm, 0.39 against
        // 0.4 for the thigh). Their round caps reach past it, which keeps elbows and knees closed
        // when they bend.
        Limb(T(ua), "Arm", Vec3(0), Vec3(0, -0.27f, 0), p ? 0.062f : 0.05f, p ? shirt : body);
        Limb(T(la), "Forearm", Vec3(0), Vec3(0, -0.25f, 0), p ? 0.05f : 0.045f, p ? skin : body);
        Part(T(la), "Fist", Sphere(p ? 0.06f : 0.055f), p ? skin : body, Vec3(0, -0.29f, 0.005f));
        Limb(T(ul), "Thigh", Vec3(0), Vec3(0, -0.39f, 0), p ? 0.078f : 0.065f, legMat);
        Limb(T(ll), "Shin", Vec3(0), Vec3(0, -0.38f, 0), p ? 0.068f : 0.06f, legMat);
        Part(T(ll), "Foot", RoundedBox(p ? Vec3(0.13f, 0.09f, 0.26f) : Vec3(0.12f, 0.08f, 0.24f), 0.035f), p ? shoes : body,
             Vec3(0, -0.42f, 0.05f));
    }
    if (l.woman)
        Part(T(Pelvis), "Skirt", Cone(0.28f, 0.16f, 0.4f), shirt, Vec3(0, -0.12f, 0));
    if (!p) return;
    // What the naked hand undresses: shirt, trousers and skirt (shoes stay on).
    for (GameObject* part : b)
        for (int i = 0; i < part->transform().childCount(); ++i) {
            GameObject& g = part->transform().GetChild(i)->gameObject();
            const std::string& n = g.name();
            // Clothes are recognised by the object names given above, so renaming a mesh there
            // takes it out of this list. Child bones turn up in the same loop but match none of
            // these names.
            if (n == "Hips" || n == "Torso" || n == "Arm" || n == "Skirt" || ((n == "Thigh" || n == "Shin") && !l.woman))
                g.AddComponent<ClothesPart>();
        }
}

GameObject* BuildEnemy(const EnemyData& data, Transform* zone, const Look& look, const char* name) {
    BuildScope scope;
    const auto& bones = Bones();
    std::array<GameObject*, 11> parts{};
    std::array<Rigidbody*, 11> bodies{};
    // The root stands on the floor under the given position (level data is at floor level).
    Vec3 floorAt = data.pose.position;
    RaycastHit hit;
    // The ray starts 0.5 above the given point and is 2 long, so it finds a floor up to 1.5 below
    // it. It looks at the Default layer and ignores triggers, so other enemies and trigger zones
    // do not count as floor. On a miss the height from the data stands.
    if (Physics::Raycast(floorAt + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 2.0f, 1u << Layers::Default,
                         QueryTriggerInteraction::Ignore))
        floorAt.y = hit.point.y;
    // Runs in table order, so a part's parent object and body exist when they are looked up. The
    // root's -1 is not used as an index, because both lookups are skipped for i == 0.
    for (int i = 0; i < 11; ++i) {
        const BoneSpec& s = bones[size_t(i)];
        GameObject* go = GameObject::Create(i == 0 ? name : kEnemyParts[i], i == 0 ? zone : &parts[size_t(s.parent)]->transform());
        go->setLayer(Layers::Enemy);
        // The root is placed in world space: the pivot lifts it by kEnemyPelvisHeight above the
        // floor, and the level's rotation applies to it alone. The other parts sit at their pivots
        // relative to their parents.
        if (i == 0) go->transform().SetPositionAndRotation(floorAt + s.pivot, EulerToQuat(data.pose.rotation));
        else go->transform().setLocalPosition(s.pivot);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->setMass(s.mass);
        // Kinematic bodies ignore forces, so the clips can pose the parts without the joints and
        // gravity pulling against them.
        rb->setIsKinematic(true);
        rb->setAngularDrag(0.6f);
        rb->setDrag(0.05f);
        // Bodies skid to a stop on the floor instead of sliding the length of the hall.
        rb->setFriction(2.0f);
        Collider* c = nullptr;
        GameObject* shapeHolder = go;
        if (i == 0) {
            // The pelvis box sits on a child, so the root object carries one collider (the hull).
            shapeHolder = GameObject::Create("PelvisShape", &go->transform());
            shapeHolder->setLayer(Layers::Enemy);
        }
        if (s.shape == Shape::Box) {
            auto* b = shapeHolder->AddComponent<BoxCollider>();
            b->setSize(s.size);
            b->setCenter(s.center);
            c = b;
        } else if (s.shape == Shape::Sphere) {
            auto* sp = shapeHolder->AddComponent<SphereCollider>();
            sp->setRadius(s.size.x);
            sp->setCenter(s.center);
            c = sp;
        } else {
            auto* cap = shapeHolder->AddComponent<CapsuleCollider>();
            cap->setRadius(s.size.x);
            cap->setHeight(s.size.y);
            cap->setCenter(s.center);
            c = cap;
        }
        (void)c;
        if (i > 0) {
            auto* j = go->AddComponent<CharacterJoint>();
            j->connectedBody = bodies[size_t(s.parent)];
            // Y runs along the limb, so twist turns it about its own length and the swings bend
            // it. The twist limit is used both ways: 15 for the chest allows -15 to 15 degrees.
            j->axis = Vec3(0, 1, 0);
            j->swingAxis = Vec3(1, 0, 0);
            j->lowTwistLimit = -s.twist;
            j->highTwistLimit = s.twist;
            j->swing1Limit = s.swing1;
            j->swing2Limit = s.swing2;
        }
        parts[size_t(i)] = go;
        bodies[size_t(i)] = rb;
    }
    GameObject* root = parts[0];
    Transform* head = &parts[Head]->transform();
    // Dress, the colours and the faces come before CollectParts below, so their meshes exist when
    // it gathers the parts.
    Dress(parts, look);
    if (!look.person) AddStickmanColours(root);
    AddFaces(root, head, look.person);
    GameObject* dizzy = BuildDizzy(head);

    // The stand-in shape of the limbs while animated.
    auto* hull = root->AddComponent<CapsuleCollider>();
    hull->setRadius(0.26f);
    hull->setHeight(1.8f);
    // The root is at pelvis height, so this sets the centre 0.9 above the floor. With a height of
    // 1.8 the capsule reaches from the floor to the top of the body.
    hull->setCenter(Vec3(0, 0.9f - kEnemyPelvisHeight, 0.02f));

    auto* shadow = root->AddComponent<BlobShadow>();
    shadow->radius = 0.42f;
    shadow->groundHeight = floorAt.y;
    auto* skinned = root->AddComponent<SkinnedMeshRenderer>();
    skinned->CollectParts();
    // Worn things are no part of the body: a hat knocked off must not stretch its bounds.
    AddAccessories(root, head, look.person);

    auto* animator = root->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(EnemyController());

    // Off until the enemy sets off: an agent that is on holds its body on the mesh.
    auto* walker = root->AddComponent<NavMeshAgent>();
    // A speed of zero or less in the level data means the default of 1.6.
    walker->speed = data.walkSpeed > 0 ? data.walkSpeed : 1.6f;
    walker->acceleration = 8;
    walker->angularSpeed = 360;
    walker->stoppingDistance = 0.6f;  // stays below the punch range
    walker->radius = kEnemyAgentRadius;
    walker->height = kEnemyAgentHeight;
    // The agent walks on the floor while its object is the pelvis, so the offset has to equal the
    // height used to place the root.
    walker->baseOffset = kEnemyPelvisHeight;
    walker->setEnabled(false);
    auto* physic = root->AddComponent<EnemyPhysic>();
    // Powers that are not positive leave the defaults of EnemyPhysic in force.
    if (data.forwardPower > 0) physic->forwardPower = data.forwardPower;
    if (data.upPower > 0) physic->upPower = data.upPower;
    // The root body serves as both parent and pelvis, and further down the one hull capsule is
    // both hull and trigger.
    physic->parent = bodies[Pelvis];
    physic->pelvis = bodies[Pelvis];
    physic->center = bodies[Chest];
    physic->head = bodies[Head];
    physic->hull = hull;
    physic->trigger = hull;
    physic->headPain = dizzy;
    physic->animator = animator;
    physic->damageSound = "EnemyDamage";
    physic->extraKillIgnoreSound = "ExtraKillIgnore";

    auto* health = root->AddComponent<EnemyHealth>();
    health->ShelbanHitCount = static_cast<float>(data.health);
    health->enemyPhysic = physic;
    health->renderer = skinned;
    health->fallSound = "EnemyFall";

    auto* move = root->AddComponent<MoveToTarget>();
    move->agent = walker;
    // Copied from the agent and not from the data, so the fallback speed applies here too.
    move->walkSpeed = walker->speed;
    move->animator = animator;
    move->physic = physic;

    auto* punch = root->AddComponent<EnemyPunchDistance>();
    punch->moveToTarget = move;
    punch->animator = animator;

    auto* location = root->AddComponent<EnemyLocation>();
    location->mesh = skinned;
    auto* destroy = root->AddComponent<EnemyDestroy>();
    destroy->enemyHealth = health;
    destroy->enemyLocation = location;

    // An electric box makes the limbs twitch while the pelvis hangs still.
    auto* shock = root->AddComponent<ElectricShock>();
    for (int i = 1; i < 11; ++i) shock->rbs.emplace_back(bodies[size_t(i)]);

    auto* anims = root->AddComponent<EnemyAnimations>();
    // Text other than the two names gives Default, which has no entry in the map below.
    anims->someAnimation = data.animation == "Talking"   ? EnemyAnimationType::Talking
                           : data.animation == "Dancing" ? EnemyAnimationType::Dancing
                                                         : EnemyAnimationType::Default;
    anims->animations = {{EnemyAnimationType::Talking, AnimationSet("Talking")},
                         {EnemyAnimationType::Dancing, AnimationSet("Dancing")}};

    auto* behaviour = root->AddComponent<EnemyBehaviour>();
    behaviour->MoveToTarget = move;
    behaviour->EnemyHealth = health;
    behaviour->delay = data.delay;
    // Set this late because EnemyLocation is created before the behaviour it points to.
    location->enemyBehaviour = behaviour;
    // An enemy that waits gets no handler here, so being activated does not make it walk;
    // something else has to call Move. The handler is registered under move and checks its Ref, in
    // case the component is gone when the event fires.
    if (!data.waits) {
        Ref<MoveToTarget> walk(move);
        behaviour->OnActivate.Add(move, [walk] {
            if (MoveToTarget* m = walk.Get()) m->Move();
        });
    }
    // A stickman gets neither component, so these also tell people from stickmen.
    if (look.person) {
        if (look.woman) root->AddComponent<WomanComponent>();
        else root->AddComponent<ManComponent>();
    }
    return root;
}

} // namespace

std::shared_ptr<const AnimatorController> EnemyController() {
    // Built once on the first call and shared by the enemies; AnimationSet builds its overrides on
    // top of it. The values of the parameters belong to each Animator, not to this object.
    static std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->name = "Enemy";
        c->AddParameter("Move", AnimatorParameterType::Bool);
        c->AddParameter("Punch", AnimatorParameterType::Bool);
        // How fast the body really walks, as a fraction of the walk clip's pace.
        c->AddParameter("MoveSpeed", AnimatorParameterType::Float);
        const Clips& clips = EnemyClips();
        c->AddState("Idle", clips.idle);
        // The clip plays at the rate of MoveSpeed, so the feet slow down with the body.
        c->AddState("Walk", clips.walk).speedParameter = "MoveSpeed";
        c->AddState("Punch", clips.punch);
        // No transition below leads into StandUp, so it has to be played by name.
        c->AddState("StandUp", clips.standUp);
        // Throwers: "PrepareThrow" is played directly; "Throw" follows once the object is in the hand.
        c->AddParameter("Throw", AnimatorParameterType::Bool);
        c->AddParameter("ThrowSpeed", AnimatorParameterType::Float, 1.0f);
        c->AddState("PrepareThrow", clips.prepareThrow).speedParameter = "ThrowSpeed";
        c->AddState("Throw", clips.throwClip).speedParameter = "ThrowSpeed";
        c->AddTransition("PrepareThrow", "Throw").When("Throw").duration = 0.05f;
        // A way out of the wind-up: if Move is set before Throw, the enemy goes back to walking
        // without throwing.
        c->AddTransition("PrepareThrow", "Walk").When("Move").duration = 0.15f;
        // The army boss's command to its soldiers.
        c->AddParameter("SendArmy", AnimatorParameterType::Trigger);
        c->AddState("SendArmy", clips.sendArmy);
        c->AddTransition("Idle", "SendArmy").When("SendArmy").duration = 0.1f;
        auto& commanded = c->AddTransition("SendArmy", "Idle");
        // Leaves when the clip has run out, with no parameter needed, so the command plays through
        // once.
        commanded.hasExitTime = true;
        commanded.duration = 0.15f;
        auto& thrown = c->AddTransition("Throw", "Idle");
        thrown.hasExitTime = true;
        thrown.duration = 0.12f;
        // Walking means meaning to walk and getting somewhere: held up, the body stands.
        c->AddTransition("Idle", "Walk").When("Move").When("MoveSpeed", AnimatorConditionMode::Greater, 0.2f).duration =
            0.15f;
        c->AddTransition("Walk", "Idle").When("Move", AnimatorConditionMode::IfNot).duration = 0.15f;
        // Either of the two transitions is enough to stop. Walking starts above 0.2 and ends below
        // 0.1, so a speed hovering around 0.15 keeps the current state and does not flicker
        // between the two.
        c->AddTransition("Walk", "Idle").When("MoveSpeed", AnimatorConditionMode::Less, 0.1f).duration = 0.2f;
        c->AddTransition("Idle", "Punch").When("Punch").duration = 0.08f;
        c->AddTransition("Walk", "Punch").When("Punch").duration = 0.08f;
        c->AddTransition("Punch", "Idle").When("Punch", AnimatorConditionMode::IfNot).duration = 0.12f;
        // The second way out of the punch, at the end of the clip even if Punch is still set. In
        // that case Idle leads straight back in, which gives repeated blows.
        auto& back = c->AddTransition("Punch", "Idle");
        back.hasExitTime = true;
        back.duration = 0.1f;
        // Both ways out wait for the end of the clip. The one that needs Move is added before the
        // unconditional one, so that a body told to move can go straight to Walk; keep this order.
        auto& toWalk = c->AddTransition("StandUp", "Walk").When("Move");
        toWalk.hasExitTime = true;
        toWalk.duration = 0.12f;
        auto& toIdle = c->AddTransition("StandUp", "Idle");
        toIdle.hasExitTime = true;
        toIdle.duration = 0.12f;
        return c;
    }();
    return controller;
}

GameObject* MakeStickman(const EnemyData& enemy, Transform* zone) {
    return BuildEnemy(enemy, zone, StickmanLook(), "Stickman");
}

// The colours are drawn again on each call, so two people built from the same data can look
// different.
GameObject* MakePerson(const EnemyData& enemy, Transform* zone, bool woman) {
    return BuildEnemy(enemy, zone, PersonLook(woman), woman ? "Woman" : "Man");
}

} // namespace content
