/*
 * Builds the first-person hand, the kicking leg and their animations entirely in code. Pose
 * functions describe the hand at one instant, Key writes a pose into a clip, and
 * HandSkinController joins the clips into the state machine that all skins share. BuildSkin makes
 * the bones and meshes of one skin and leaves them hidden; MakeHand does this for each look under
 * one root, whose own animator adds the walking bob. The clips find bones by path, so the names
 * given to objects in BuildBones and MakeLeg must match the paths keyed in the clips.
 */
#include "content/HandPrefab.h"

#include <array>

#include "combat/Hand.h"
#include "combat/HandAnimationEventHandler.h"
#include "content/Art.h"
#include "content/HandSkins.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

using namespace engine;
using namespace content::art;

namespace content {

namespace {

// Where the hand sits in the camera's view: low on the right, reaching forward.
const Vec3 kHandRest(0.25f, -0.33f, 0.8f);
// Applies to everything under the hand's root, pose offsets included: the 0.07 pull-back in
// Cocked() moves the hand about 0.043 in camera units. kHandRest and the walking bob are the
// root's own position, so this does not shrink them.
const float kHandScale = 0.62f;
// In degrees. The carrier's clips key position alone, so this rotation stays as MakeHand sets it.
const Vec3 kHandRestEuler(0, -14, 6);
// The wrist's tilt: fingers point forwards and a little up.
const Vec3 kBonesEuler(58, 0, 0);

// ------------------------------------------------------------------ skeleton
// Bones (the wrist) → Index, Middle, Ring, Pinky (each with a second joint)
// and Thumb (with Thumb2). Fingers run along +Y; +X on a finger joint curls it
// towards the palm (+Z), -X bends it back.
struct Finger {
    // Used both as the joint's object name and in the clip paths; the second joint is this name
    // with a 2 appended.
    const char* name;
    // x is the place across the knuckles, with the index on the thumb's side (negative). len1 is
    // the length of the first bone and also where the second joint sits; len2 runs from there to
    // the tip.
    float x, len1, len2, radius;
};
const std::array<Finger, 4> kFingers = {{
    {"Index", -0.105f, 0.115f, 0.095f, 0.037f},
    {"Middle", -0.035f, 0.125f, 0.105f, 0.038f},
    {"Ring", 0.035f, 0.115f, 0.095f, 0.036f},
    {"Pinky", 0.105f, 0.09f, 0.075f, 0.032f},
}};

// A pose of the whole hand: the wrist's position and rotation, each finger's
// two curls and the thumb's two rotations.
struct HandPose {
    // Offset of the wrist from the animated object, zero at rest; the place in the camera's view
    // comes from the root instead.
    Vec3 pos{0};
    Vec3 rot = kBonesEuler;
    // Degrees for the first and second joint, index to pinky: the index is nearly straight and
    // each next finger is bent a little more.
    std::array<Vec2, 4> curl{{{8, 6}, {22, 28}, {30, 36}, {36, 42}}};
    Vec3 thumb{18, 0, 38};
    Vec3 thumb2{12, 0, 0};
    // Returns the pose so that calls can be chained; a later call for the same finger replaces the
    // earlier one. The finger must be 0 to 3, as nothing checks it.
    HandPose& Curl(int finger, float a, float b) {
        curl[size_t(finger)] = Vec2(a, b);
        return *this;
    }
    // Closes middle, ring and pinky and leaves the index and thumb alone, so a caller wanting a
    // full fist must also curl finger 0, as GoodJobClip does.
    HandPose& Fist() {
        for (int i = 1; i < 4; ++i) Curl(i, 95, 100);
        return *this;
    }
};

// Writes all twelve tracks of the hand at time t, even for bones that do not move. Every hand clip
// therefore sets every joint, and no finger is left in the previous clip's pose after a change of
// state. Paths start at the object holding the Animator, for example "Bones/Index/Index2".
void Key(AnimationClip& c, float t, const HandPose& p) {
    c.AddPosition("Bones", t, p.pos);
    c.AddEuler("Bones", t, p.rot);
    for (size_t i = 0; i < kFingers.size(); ++i) {
        const std::string f = std::string("Bones/") + kFingers[i].name;
        c.AddEuler(f, t, Vec3(p.curl[i].x, 0, 0));
        c.AddEuler(f + "/" + kFingers[i].name + "2", t, Vec3(p.curl[i].y, 0, 0));
    }
    c.AddEuler("Bones/Thumb", t, p.thumb);
    c.AddEuler("Bones/Thumb/Thumb2", t, p.thumb2);
}

// The default pose. The gestures, the hit and the cast all end on it, so their blend back to the
// Idle state starts from nearly the same pose.
HandPose Idle() { return {}; }

// The wind-up: the index finger curled under the thumb, the hand drawn back.
HandPose Cocked() {
    // Starts from the idle defaults, then overrides them. The rotation is added to kBonesEuler,
    // giving a wrist tilt of 58 - 16 = 42 degrees.
    HandPose p;
    p.pos = Vec3(0.01f, -0.02f, -0.07f);
    p.rot = kBonesEuler + Vec3(-16, 4, -6);
    p.Fist().Curl(0, 100, 95);
    p.thumb = Vec3(55, -10, -8);
    p.thumb2 = Vec3(35, 0, 0);
    return p;
}

// The first and last keys are the same pose, so the two-second loop closes without a jump; the
// middle key only drifts the wrist and bends two fingers slightly.
std::shared_ptr<AnimationClip> IdleClip() {
    auto c = std::make_shared<AnimationClip>("HandIdle", 2.0f, true);
    HandPose a = Idle(), b = Idle();
    b.pos = Vec3(0, 0.008f, 0.004f);
    b.rot = kBonesEuler + Vec3(-2, 0, 1);
    b.Curl(1, 26, 32).Curl(2, 34, 40);
    Key(*c, 0, a);
    Key(*c, 1.0f, b);
    Key(*c, 2.0f, a);
    return c;
}

std::shared_ptr<AnimationClip> ReadyClip(const char* name, float seconds, float pull) {
    auto c = std::make_shared<AnimationClip>(name, seconds, false);
    HandPose cocked = Cocked();
    cocked.pos *= pull;
    HandPose mid = Idle();
    mid.Fist().Curl(0, 60, 50);
    mid.pos = cocked.pos * 0.5f;
    Key(*c, 0, Idle());
    Key(*c, seconds * 0.45f, mid);
    Key(*c, seconds, cocked);
    // Raised on the last key, when the hand is fully cocked.
    c->AddEvent(seconds, "OnEndShelbanReady");
    return c;
}

// The flick: starts from the cocked pose, lets the index slip from the thumb by 0.05 s, strikes
// with it bent back past straight (-24, -14), then follows through and settles to idle.
// kFlickImpactTime must lie between 0.05 and 0.17, or the strike would not fall between the snap
// and the follow-through.
std::shared_ptr<AnimationClip> HitClip() {
    auto c = std::make_shared<AnimationClip>("ShelbanHit", 0.42f, false);
    HandPose snap = Cocked();
    snap.pos = Vec3(0, 0.0f, 0.08f);
    snap.rot = kBonesEuler + Vec3(6, 0, 1);
    snap.Curl(0, 45, 35);
    snap.thumb = Vec3(30, 0, 20);
    HandPose strike = snap;
    strike.pos = Vec3(-0.01f, 0.02f, 0.24f);
    strike.rot = kBonesEuler + Vec3(14, -3, 3);
    strike.Curl(0, -24, -14);
    HandPose follow = strike;
    follow.pos = Vec3(-0.01f, 0.015f, 0.2f);
    follow.Curl(0, -12, -6);
    Key(*c, 0, Cocked());
    Key(*c, 0.05f, snap);
    Key(*c, kFlickImpactTime, strike);
    Key(*c, 0.17f, follow);
    Key(*c, 0.42f, Idle());
    // The fingertip strikes: resolve the flick.
    c->AddEvent(kFlickImpactTime, "OnShelban");
    return c;
}

// Thumbs up. The rotation replaces kBonesEuler instead of adding to it, and the nod is a rise of
// 0.02 and back between 0.2 and 0.7 s.
std::shared_ptr<AnimationClip> GoodJobClip() {
    auto c = std::make_shared<AnimationClip>("GoodJob", 1.3f, false);
    HandPose up = Idle();
    up.Fist().Curl(0, 95, 100);
    up.pos = Vec3(-0.03f, 0.07f, 0.02f);
    up.rot = Vec3(12, 0, -62);
    up.thumb = Vec3(0, 0, 25);
    up.thumb2 = Vec3(-5, 0, 0);
    HandPose nod = up;
    nod.pos += Vec3(0, 0.02f, 0);
    Key(*c, 0, Idle());
    Key(*c, 0.2f, up);
    Key(*c, 0.45f, nod);
    Key(*c, 0.7f, up);
    Key(*c, 1.0f, up);
    Key(*c, 1.3f, Idle());
    return c;
}

std::shared_ptr<AnimationClip> RockClip() {
    auto c = std::make_shared<AnimationClip>("RockNRoll", 1.3f, false);
    HandPose horns = Idle();
    // Index and pinky straight, middle and ring closed; the thumb takes the same rotations as in
    // Cocked(), folded over the closed fingers.
    horns.Curl(0, 0, 0).Curl(1, 100, 100).Curl(2, 100, 100).Curl(3, 0, 0);
    horns.thumb = Vec3(55, -10, -8);
    horns.thumb2 = Vec3(35, 0, 0);
    horns.rot = Vec3(22, 0, 0);
    horns.pos = Vec3(0, 0.06f, 0.02f);
    Key(*c, 0, Idle());
    Key(*c, 0.2f, horns);
    // Four shakes at 0.35, 0.5, 0.65 and 0.8 s, turning to +12 and -12 degrees by turns; the +12
    // ones are also 0.02 higher.
    for (int i = 0; i < 4; ++i) {
        HandPose s = horns;
        s.rot.y = i % 2 ? -12.0f : 12.0f;
        s.pos.y += i % 2 ? 0.0f : 0.02f;
        Key(*c, 0.35f + 0.15f * i, s);
    }
    Key(*c, 1.0f, horns);
    Key(*c, 1.3f, Idle());
    return c;
}

std::shared_ptr<AnimationClip> ComeonClip() {
    auto c = std::make_shared<AnimationClip>("Comeon", 1.3f, false);
    HandPose open = Idle();
    open.Fist().Curl(0, 5, 5);
    open.rot = Vec3(-8, 0, 12);
    open.pos = Vec3(0, 0.05f, 0);
    HandPose bent = open;
    bent.Curl(0, 90, 95);
    Key(*c, 0, Idle());
    Key(*c, 0.18f, open);
    // The index beckons twice: bent at 0.33 and 0.67 s, open at 0.5 and 0.84 s.
    for (int i = 0; i < 4; ++i) Key(*c, 0.33f + 0.17f * i, i % 2 ? open : bent);
    Key(*c, 1.05f, open);
    Key(*c, 1.3f, Idle());
    return c;
}

std::shared_ptr<AnimationClip> CastClip() {
    auto c = std::make_shared<AnimationClip>("HandCast", 0.6f, false);
    HandPose spread = Idle();
    // Negative curls bend the fingers slightly backwards, which opens the hand flat.
    for (int i = 0; i < 4; ++i) spread.Curl(i, -8, -5);
    spread.pos = Vec3(0, 0.05f, 0.15f);
    spread.rot = Vec3(20, 0, 0);
    Key(*c, 0, Idle());
    Key(*c, 0.15f, spread);
    Key(*c, 0.35f, spread);
    Key(*c, 0.6f, Idle());
    return c;
}

// ------------------------------------------------------------------ models

// A skin's colours, proportions and props (see HandSkins).
using Skin = SkinLook;

// Builds Bones and its meshes under the animated object; returns Bones.
GameObject* BuildBones(Transform* animated, const Skin& s) {
    GameObject* bones = GameObject::Create("Bones", animated);
    bones->transform().setLocalEulerAngles(kBonesEuler);
    Transform* b = &bones->transform();
    const auto skin = Mat(s.skin), sleeve = Mat(s.sleeve), cuff = Mat(s.cuff);
    if (!s.glove) Part(b, "Palm", RoundedBox(Vec3(0.3f, 0.31f, 0.12f), 0.055f), skin, Vec3(0, 0.15f, 0));
    // The joints are made for a glove too, though it has no finger meshes, so the shared clips
    // find the same bones in every skin. They start at y 0.29, just inside the palm's top edge at
    // 0.305, which hides the seam.
    for (const Finger& f : kFingers) {
        GameObject* k = GameObject::Create(f.name, b);
        k->transform().setLocalPosition(Vec3(f.x, 0.29f, 0));
        GameObject* k2 = GameObject::Create(std::string(f.name) + "2", &k->transform());
        k2->transform().setLocalPosition(Vec3(0, f.len1, 0));
        if (!s.glove) {
            Limb(&k->transform(), "Bone1", Vec3(0), Vec3(0, f.len1, 0), f.radius, skin);
            Limb(&k2->transform(), "Bone2", Vec3(0), Vec3(0, f.len2, 0), f.radius * 0.93f, skin);
            // A rounded nail: a flattened ellipsoid lying on the fingertip.
            Part(&k2->transform(), "Nail", Mesh::Sphere(0.5f, 12), Mat(Hex(0xFBD3C8)),
                 Vec3(0, f.len2 - 0.012f, -f.radius * 0.82f), IdentityQuat(),
                 Vec3(f.radius * 1.15f, f.radius * 1.45f, 0.016f));
        }
    }
    GameObject* thumb = GameObject::Create("Thumb", b);
    thumb->transform().setLocalPosition(Vec3(-0.12f, 0.05f, 0.03f));
    GameObject* thumb2 = GameObject::Create("Thumb2", &thumb->transform());
    thumb2->transform().setLocalPosition(Vec3(0, 0.1f, 0));
    // The glove's thumb is one piece on the first joint, so turning Thumb2 does not bend it.
    if (s.glove) {
        const auto g1 = Mat(s.glove1), g2 = Mat(s.glove2);
        Part(b, "Glove", Sphere(0.2f), g1, Vec3(0, 0.22f, 0.02f), IdentityQuat(), Vec3(1.0f, 1.12f, 0.9f));
        Part(b, "Knuckles", Sphere(0.17f), g1, Vec3(0, 0.3f, 0.07f), IdentityQuat(), Vec3(1.05f, 0.8f, 0.9f));
        Limb(&thumb->transform(), "GloveThumb", Vec3(0), Vec3(0, 0.12f, 0), 0.075f, g1);
        Part(b, "Band", Cylinder(0.15f, 0.11f), g2, Vec3(0, -0.01f, 0));
        Part(b, "Lace", RoundedBox(Vec3(0.05f, 0.12f, 0.04f), 0.015f), g2, Vec3(0, 0.02f, -0.15f));
    } else {
        Limb(&thumb->transform(), "Bone1", Vec3(0), Vec3(0, 0.1f, 0), 0.045f, skin);
        Limb(&thumb2->transform(), "Bone2", Vec3(0), Vec3(0, 0.075f, 0), 0.042f, skin);
    }
    Part(b, "Cuff", Cylinder(0.145f, 0.08f), cuff, Vec3(0, -0.04f, 0), IdentityQuat(), Vec3(1.05f, 1, 0.7f));
    Part(b, "Sleeve", Cylinder(0.165f, 0.6f), sleeve, Vec3(0, -0.36f, -0.01f), IdentityQuat(), Vec3(1, 1, 0.74f));
    // Sits at the tip of the straightened index: 0.29 + 0.115 + 0.095 = 0.5. It hangs from Bones,
    // so it follows the wrist but not the finger's curl. BuildSkin looks it up by this name.
    GameObject* charge = GameObject::Create("SuperFlickPoint", b);
    charge->transform().setLocalPosition(Vec3(-0.1f, 0.5f, 0));
    DressHand(b, s);
    // Must come after DressHand, so that renderers it adds under Bones get the same flags as the
    // hand's own.
    for (MeshRenderer* r : bones->GetComponentsInChildren<MeshRenderer>(true)) {
        r->alwaysDraw = true;
        r->viewModel = true;
        r->castShadows = false;
    }
    return bones;
}

// Makes a holder with two children in a fixed order: Animated (holding Bones), then Skin.
// MakeSkinModel reaches them by index, so a child inserted before either would break it.
HandViewHolder* BuildSkin(Transform* hand, HandView view, const Skin& s) {
    GameObject* holder = GameObject::Create(ToString(view), hand);
    auto* h = holder->AddComponent<HandViewHolder>();
    h->HandView = view;
    GameObject* animated = GameObject::Create("Animated", &holder->transform());
    GameObject* bones = BuildBones(&animated->transform(), s);
    GameObject* skinObject = GameObject::Create("Skin", &holder->transform());
    auto* body = skinObject->AddComponent<SkinnedMeshRenderer>();
    // Gathers the renderers present now; a mesh added under Bones later would not be in this list.
    for (MeshRenderer* r : bones->GetComponentsInChildren<MeshRenderer>(true)) body->parts.emplace_back(r);
    auto* animator = animated->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(HandSkinController());
    animated->AddComponent<HandAnimationEventHandler>();
    h->Animator = animator;
    h->SuperFlickParticle = bones->transform().Find("SuperFlickPoint");
    // Hidden until Hand shows it.
    body->setEnabled(false);
    // Only Bones is made inactive; the object with the Animator above it stays active. Showing a
    // skin takes both switches, as in MakeSkinModel.
    bones->SetActive(false);
    return h;
}

std::shared_ptr<const AnimatorController> CarrierController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "HandCarrier";
        ctl->AddParameter("FpsMove", AnimatorParameterType::Bool);
        auto still = std::make_shared<AnimationClip>("HandStill", 0.5f, true);
        still->AddPosition("", 0, kHandRest);
        auto bob = std::make_shared<AnimationClip>("HandBob", 0.56f, true);
        bob->AddPosition("", 0, kHandRest);
        bob->AddPosition("", 0.14f, kHandRest + Vec3(0.012f, 0.018f, 0));
        bob->AddPosition("", 0.28f, kHandRest);
        bob->AddPosition("", 0.42f, kHandRest + Vec3(-0.012f, 0.018f, 0));
        bob->AddPosition("", 0.56f, kHandRest);
        ctl->AddState("Still", still);
        ctl->AddState("FpsMove", bob);
        ctl->AddTransition("Still", "FpsMove").When("FpsMove").duration = 0.15f;
        ctl->AddTransition("FpsMove", "Still").When("FpsMove", AnimatorConditionMode::IfNot).duration = 0.2f;
        return ctl;
    }();
    return c;
}

std::shared_ptr<const AnimatorController> LegController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Leg";
        auto idle = std::make_shared<AnimationClip>("LegIdle", 0.5f, true);
        idle->AddEuler("Thigh", 0, Vec3(0));
        idle->AddEuler("Thigh/Knee", 0, Vec3(0));
        auto kick = std::make_shared<AnimationClip>("FBIOpenUp2", 0.65f, false);
        // Time, then thigh and knee angles in degrees. At 0.12 s the thigh is raised with the knee
        // folded (-75, 105); by 0.24 s the knee is almost straight (-96, 4) and the leg points
        // forward, which is the kick itself.
        const std::pair<float, Vec2> keys[] = {{0, {0, 0}},        {0.12f, {-75, 105}}, {0.24f, {-96, 4}},
                                               {0.4f, {-90, 10}},  {0.65f, {0, 0}}};
        for (const auto& [t, k] : keys) {
            kick->AddEuler("Thigh", t, Vec3(k.x, 0, 0));
            kick->AddEuler("Thigh/Knee", t, Vec3(k.y, 0, 0));
        }
        ctl->AddState("Idle", idle);
        ctl->AddState("FBIOpenUp2", kick);
        // There is no condition, only an exit time, so the kick returns to Idle by itself. Nothing
        // here leads into it: the state has to be played by name.
        auto& back = ctl->AddTransition("FBIOpenUp2", "Idle");
        back.hasExitTime = true;
        return ctl;
    }();
    return c;
}

} // namespace

// Built on the first call and then shared, so all skins run the same states. The gestures start
// from Idle by trigger. The two ready states, the hit and the cast have no transition leading in
// and must be played by name; the ready states have none out either, so the hand stays cocked
// until another state is played.
std::shared_ptr<const AnimatorController> HandSkinController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->name = "Hand";
        for (const char* t : {"GoodJob", "RockNRoll", "Comeon"}) ctl->AddParameter(t, AnimatorParameterType::Trigger);
        ctl->AddState("Idle", IdleClip());
        ctl->AddState("ShelbanReady", ReadyClip("ShelbanReady", 0.2f, 1.0f));
        ctl->AddState("ShelbanHit", HitClip());
        ctl->AddState("ShelbanReadySuperFlick", ReadyClip("ShelbanReadySuperFlick", 0.5f, 1.6f));
        ctl->AddState("HandCast", CastClip());
        ctl->AddState("GoodJob", GoodJobClip());
        ctl->AddState("RockNRoll", RockClip());
        ctl->AddState("Comeon", ComeonClip());
        // Parameter, state and transition share one name, so a new gesture needs it in both lists
        // as well as a state of its own.
        for (const char* g : {"GoodJob", "RockNRoll", "Comeon"}) {
            ctl->AddTransition("Idle", g).When(g).duration = 0.12f;
            auto& back = ctl->AddTransition(g, "Idle");
            back.hasExitTime = true;
            back.duration = 0.15f;
        }
        for (const char* s : {"ShelbanHit", "HandCast"}) {
            auto& back = ctl->AddTransition(s, "Idle");
            back.hasExitTime = true;
            back.duration = 0.08f;
        }
        return ctl;
    }();
    return c;
}

Hand* MakeHand(Transform* camera) {
    GameObject* root = GameObject::Create("Hand", camera);
    root->transform().SetLocalPositionAndRotation(kHandRest, EulerToQuat(kHandRestEuler));
    root->transform().setLocalScale(Vec3(kHandScale));
    Hand* hand = root->AddComponent<Hand>();
    auto* carrier = root->AddComponent<Animator>();
    carrier->setRuntimeAnimatorController(CarrierController());
    // Every look gets its full set of bones up front, all hidden, so changing skin is a matter of
    // showing another one.
    for (const auto& [view, look] : HandSkinLooks()) hand->hands.emplace_back(BuildSkin(&root->transform(), view, look));
    // The power-up sparkle round the hand.
    GameObject* fx = GameObject::Create("PowerUp", &root->transform());
    fx->transform().setLocalPosition(Vec3(0, 0.1f, 0));
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no looping, no steady rate and no start on awake, nothing appears until the system is
    // played through hand->particle; it then gives a single burst. Local simulation keeps the
    // sparks with the hand as the camera turns.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 30}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.2f;
    ps->startSpeed = Vec2(0.3f, 1.2f);
    ps->startLifetime = Vec2(0.5f, 0.9f);
    ps->startSize = Vec2(0.03f, 0.07f);
    ps->startColorA = Color32(255, 230, 90);
    ps->startColorB = Color32(255, 255, 255);
    ps->additive = true;
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    hand->particle = ps;
    return hand;
}

// Builds one skin outside a Hand and undoes the hiding done by BuildSkin. The rest position and
// the 0.62 scale are not applied, so the parent must place and size it. If a child is not where it
// is expected, that step is skipped.
GameObject* MakeSkinModel(Transform* parent, HandView view) {
    HandViewHolder* h = BuildSkin(parent, view, LookOf(view));
    Transform& t = h->transform();
    if (t.childCount() > 1)
        if (auto* body = t.GetChild(1)->gameObject().GetComponent<SkinnedMeshRenderer>()) body->setEnabled(true);
    if (Animator* a = h->Animator.Get())
        if (a->transform().childCount() > 0) a->transform().GetChild(0)->gameObject().SetActive(true);
    return &h->gameObject();
}

// Thigh and Knee are hinges named for the paths in LegController, which start at the leg, where
// the Animator sits. The knee is 0.45 below the hip, the length of the thigh mesh; changing one
// without the other would open a gap when the leg bends.
GameObject* MakeLeg(Transform* rig) {
    GameObject* leg = GameObject::Create("Leg", rig);
    leg->transform().setLocalPosition(Vec3(0.17f, 0.95f, 0.02f));
    GameObject* thigh = GameObject::Create("Thigh", &leg->transform());
    GameObject* knee = GameObject::Create("Knee", &thigh->transform());
    knee->transform().setLocalPosition(Vec3(0, -0.45f, 0));
    const auto trousers = Mat(Color32(48, 62, 110)), shoe = Mat(Color32(250, 250, 250)), sole = Mat(Color32(230, 70, 60));
    Limb(&thigh->transform(), "ThighMesh", Vec3(0), Vec3(0, -0.45f, 0), 0.1f, trousers);
    Limb(&knee->transform(), "ShinMesh", Vec3(0), Vec3(0, -0.4f, 0), 0.085f, trousers);
    Part(&knee->transform(), "Shoe", RoundedBox(Vec3(0.16f, 0.12f, 0.32f), 0.05f), shoe, Vec3(0, -0.45f, 0.07f));
    Part(&knee->transform(), "Sole", RoundedBox(Vec3(0.165f, 0.04f, 0.33f), 0.015f), sole, Vec3(0, -0.52f, 0.07f));
    // The leg that kicks doors is the player's own body: drawn over the world like the hand.
    for (MeshRenderer* r : leg->GetComponentsInChildren<MeshRenderer>(true)) {
        r->castShadows = false;
        r->viewModel = true;
    }
    auto* animator = leg->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(LegController());
    return leg;
}

} // namespace content
