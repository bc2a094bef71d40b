/*
 * Builds the chicken and the sheep as complete enemies, and also makes the thrown chicken, the
 * chicken held in a hand and a puff of smoke. Placed animals, templates and thrown chickens share
 * one Build, which makes the figure first because the renderer and the death pose work from its
 * parts. Level data is optional there, and its absence selects defaults. A thrown chicken is a
 * finished animal with its colliders off and a flight component added. Clips find joints by path,
 * so object names and animation keys have to change together.
 */
#include "content/AnimalPrefabs.h"

#include "combat/CustomGravity.h"
#include "combat/DeathEyes.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyDestroy.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyLocation.h"
#include "combat/MoveToTarget.h"
#include "combat/PlayerDamager.h"
#include "content/Art.h"
#include "enemies/ChickenJump.h"
#include "enemies/ChickenPhysic.h"
#include "enemies/ThrowedChicken.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"

using namespace engine;
using namespace content::art;

namespace content {

namespace {

// What tells the two animals apart; the behaviours are the same.
struct AnimalBuild {
    const char* name;
    // Height of the root above the floor. It is also the nav agent's base offset and half of its
    // height, so the root sits in the middle of the agent.
    float rootHeight;
    // Also scales the shadow and the puff: a chicken's 0.3 gives a shadow of 0.36 and a puff
    // sphere of 0.21.
    float colliderRadius;
    float speed;
    float agentRadius;
    const char* deathSound;
    Color puffA, puffB;  // feathers or wool
};

// The builds are static, so the returned reference stays valid for the whole run. Any kind other
// than Chicken gets the sheep.
const AnimalBuild& BuildOf(AnimalKind k) {
    static const AnimalBuild chicken{"Chicken", kChickenRootHeight, 0.3f, 2.0f, 0.25f, "ChickenDeath",
                                     Hex(0xFFFFFF), Hex(0xFFE7C2)};
    static const AnimalBuild sheep{"Sheep", kSheepRootHeight, 0.42f, 1.7f, 0.35f, "SheepDeath",
                                   Hex(0xFFFFFF), Hex(0xEDE6DA)};
    return k == AnimalKind::Chicken ? chicken : sheep;
}

// ------------------------------------------------------------------ animation
// Paths below the root: "Model" (the whole figure, bobbing), its "Head",
// "WingL"/"WingR" (the sheep's are its ears) and the legs "LegL"/"LegR"
// ("LegBL"/"LegBR" behind, the sheep only).

struct Pose {
    float bob = 0, pitch = 0;  // the body's rise and nod
    float head = 0;            // head nod (degrees about x)
    float wing = 0;            // wing lift (degrees about z, outwards)
    float legL = 0, legR = 0;  // leg swing (degrees about x, + = backwards)
};

// Writes one complete pose at time t. Joints left at zero are keyed as well, so a default Pose
// brings the figure back to rest.
void Key(AnimationClip& c, float t, const Pose& p, bool fourLegs) {
    c.AddPosition("Model", t, Vec3(0, p.bob, 0));
    c.AddEuler("Model", t, Vec3(p.pitch, 0, 0));
    c.AddEuler("Model/Head", t, Vec3(p.head, 0, 0));
    c.AddEuler("Model/WingL", t, Vec3(0, 0, p.wing));
    // The sign is flipped for the right side, so one positive lift opens both wings outwards.
    c.AddEuler("Model/WingR", t, Vec3(0, 0, -p.wing));
    c.AddEuler("Model/LegL", t, Vec3(p.legL, 0, 0));
    c.AddEuler("Model/LegR", t, Vec3(p.legR, 0, 0));
    if (fourLegs) {
        // Hind legs take the value of the opposite front leg, which gives a diagonal trot. At the
        // walk's first key, front left and back right are at -32 while the other two are at 32.
        c.AddEuler("Model/LegBL", t, Vec3(p.legR, 0, 0));
        c.AddEuler("Model/LegBR", t, Vec3(p.legL, 0, 0));
    }
}

std::shared_ptr<const AnimatorController> AnimalController(AnimalKind kind) {
    static std::shared_ptr<const AnimatorController> made[2];
    auto& ctl = made[kind == AnimalKind::Chicken ? 0 : 1];
    // One controller is made per kind on first use and then shared by every animal of that kind,
    // so nothing specific to one animal may be stored in it.
    if (ctl) return ctl;
    const bool four = kind == AnimalKind::Sheep;
    auto idle = std::make_shared<AnimationClip>("AnimalIdle", 1.6f, true);
    Key(*idle, 0, {}, four);
    Key(*idle, 0.5f, {0.01f, 0, four ? 8.0f : 25.0f, 4, 0, 0}, four);  // a peck (a graze)
    Key(*idle, 0.8f, {}, four);
    Key(*idle, 1.6f, {}, four);
    auto walk = std::make_shared<AnimationClip>("AnimalWalk", four ? 0.6f : 0.4f, true);
    // Half a stride, which must stay half of the clip length above. The sheep's last key then
    // falls at 0.3 * 2 = 0.6, the end of the clip, and repeats the first pose so the loop has no
    // jump.
    const float half = four ? 0.3f : 0.2f;
    Key(*walk, 0, {0, 0, four ? 0.0f : -12.0f, 8, -32, 32}, four);
    // Between strides the legs pass under the body, and the body is at its highest, 0.04 up.
    Key(*walk, half * 0.5f, {0.04f, -4, four ? 4.0f : 12.0f, 2, 0, 0}, four);
    Key(*walk, half, {0, 0, four ? 0.0f : -12.0f, 8, 32, -32}, four);
    Key(*walk, half * 1.5f, {0.04f, -4, four ? 4.0f : 12.0f, 2, 0, 0}, four);
    Key(*walk, half * 2, {0, 0, four ? 0.0f : -12.0f, 8, -32, 32}, four);
    // The leap: legs tucked back, wings beating, head stretched forward.
    auto jump = std::make_shared<AnimationClip>("AnimalJump", 0.24f, true);
    Key(*jump, 0, {0, -12, -25, 70, 55, 55}, four);
    // Only the wings change within the leap: 70 down to -10 and back in 0.24 s, roughly four beats
    // a second. The legs stay tucked at 55.
    Key(*jump, 0.12f, {0, -12, -25, -10, 55, 55}, four);
    Key(*jump, 0.24f, {0, -12, -25, 70, 55, 55}, four);
    auto c = std::make_shared<AnimatorController>();
    c->name = BuildOf(kind).name;
    c->AddParameter("Move", AnimatorParameterType::Bool);
    c->AddParameter("MoveSpeed", AnimatorParameterType::Float);
    c->AddParameter("Jump", AnimatorParameterType::Bool);
    c->AddState("Idle", idle);
    // Walk playback follows MoveSpeed, so the legs keep step with the pace the parameter reports.
    c->AddState("Walk", walk).speedParameter = "MoveSpeed";
    c->AddState("Jump", jump);
    // Walking starts above 0.2 but stops only below 0.1. A speed hovering around 0.15 therefore
    // keeps the current state instead of flickering between the two.
    c->AddTransition("Idle", "Walk").When("Move").When("MoveSpeed", AnimatorConditionMode::Greater, 0.2f).duration = 0.1f;
    c->AddTransition("Walk", "Idle").When("Move", AnimatorConditionMode::IfNot).duration = 0.1f;
    c->AddTransition("Walk", "Idle").When("MoveSpeed", AnimatorConditionMode::Less, 0.1f).duration = 0.15f;
    c->AddTransition("Idle", "Jump").When("Jump").duration = 0.05f;
    c->AddTransition("Walk", "Jump").When("Jump").duration = 0.05f;
    // A leap ends only in Idle, so an animal that is still moving passes briefly through Idle
    // before it walks again.
    c->AddTransition("Jump", "Idle").When("Jump", AnimatorConditionMode::IfNot).duration = 0.15f;
    ctl = c;
    return ctl;
}

// The death pose: the animator is off by then (the body is loose), so the
// legs go stiff and the wings open under tweens of their own.
class AnimalDeathPose : public Behaviour {
public:
    // The wings have to be stored left first, then right, because Play alternates the direction of
    // turn along the list.
    std::vector<Ref<Transform>> legs, wings;
    Ref<Transform> head;
    Ref<EnemyHealth> health;
    void Start() override {
        // Subscribing waits for Start because Build fills in health only after adding this
        // component. Without a health component there is no death pose.
        if (EnemyHealth* h = health.Get()) {
            Ref<AnimalDeathPose> self(this);
            h->OnDeath.Add(this, [self] {
                if (AnimalDeathPose* p = self.Get()) p->Play();
            });
        }
    }
    void OnDestroy() override {
        // The health component may be destroyed first, so it is looked up again. Removing by owner
        // takes away just this component's handlers.
        if (EnemyHealth* h = health.Get()) h->OnDeath.RemoveAll(this);
    }
    void Play() {
        // The leg tween eases with OutBack, so the legs swing a little past -70 degrees and settle
        // back, which makes them look stiff.
        for (auto& l : legs)
            if (Transform* t = l.Get()) Tween::LocalRotate(t, Quat(EulerToQuat(Vec3(-70, 0, 0))), 0.25f).SetEase(Ease::OutBack);
        // The first wing turns to +80 and the second to -80, so both open away from the body.
        float side = 1;
        for (auto& w : wings) {
            if (Transform* t = w.Get()) Tween::LocalRotate(t, Quat(EulerToQuat(Vec3(0, 0, 80 * side))), 0.3f);
            side = -side;
        }
        if (Transform* t = head.Get()) Tween::LocalRotate(t, Quat(EulerToQuat(Vec3(35, 0, 0))), 0.3f);
    }
};

// Builds a living and a crossed-out pair of eyes in the same place. Only the x of the given point
// is mirrored, so it describes both sides.
void Eyes(Transform* head, Vec3 left, float size) {
    GameObject* eyes = GameObject::Create("Eyes", head);
    GameObject* dead = GameObject::Create("Dead", &eyes->transform());
    GameObject* alive = GameObject::Create("Alive", &eyes->transform());
    const auto white = Mat(Hex(0xFFFFFF)), black = Mat(Hex(0x111114));
    for (int s = -1; s <= 1; s += 2) {
        const Vec3 at(s * left.x, left.y, left.z);
        // The height is dropped so that the eyes look level. The chicken's x and z of 0.09 turn
        // each eye 45 degrees outwards; the sheep's 0.08 and 0.17 turn it about 25.
        const Vec3 out = SafeNormalize(Vec3(s * left.x, 0, left.z));
        Part(&alive->transform(), "Eye", Sphere(size), white, at);
        // The pupil reaches 0.6 + 0.55 = 1.15 eye radii from the centre, so it pokes out of the
        // white by 0.15. Below 1 it would vanish inside.
        Part(&alive->transform(), "Pupil", Sphere(size * 0.55f), black, at + out * (size * 0.6f));
        // Two bars at +45 and -45 degrees form the X. Each is first rolled about forward and then
        // turned to face outwards; the other order would skew the cross.
        for (float a : {45.0f, -45.0f})
            Part(&dead->transform(), "Cross", RoundedBox(Vec3(size * 2.2f, size * 0.5f, size * 0.5f), size * 0.2f), black,
                 at + out * (size * 0.5f), FromToRotation(Vectors::forward, out) * AngleAxis(a, Vectors::forward));
    }
    dead->SetActive(false);
    eyes->AddComponent<DeathEyes>()->eyes = alive;
}

// The joints that the death pose turns later. They belong to the scene, and Build wraps them in
// Refs before keeping them.
struct Figure {
    Transform* head = nullptr;
    std::vector<Transform*> legs, wings;
};

Figure BuildChicken(Transform* model) {
    Figure f;
    const auto white = Mat(Hex(0xFFFFFF)), cream = Mat(Hex(0xF2ECE0)), red = Mat(Hex(0xF0413C)),
               orange = Mat(Hex(0xFFA62B)), legMat = Mat(Hex(0xF59A23));
    Part(model, "Body", Sphere(0.26f), white, Vec3(0, 0.02f, 0), IdentityQuat(), Vec3(1, 0.92f, 1.15f));
    Part(model, "Breast", Sphere(0.18f), cream, Vec3(0, -0.02f, 0.14f));
    Part(model, "Tail", Sphere(0.13f), white, Vec3(0, 0.16f, -0.27f), AngleAxis(-30, Vectors::right), Vec3(0.7f, 1.3f, 0.6f));
    GameObject* head = GameObject::Create("Head", model);
    head->transform().setLocalPosition(Vec3(0, 0.24f, 0.17f));
    Transform* h = &head->transform();
    Part(h, "Skull", Sphere(0.14f), white, Vec3(0, 0.1f, 0));
    // Three balls run from back to front at z -0.05, 0 and 0.05, with the middle one 0.02 higher.
    for (int i = 0; i < 3; ++i)
        Part(h, "Comb", Sphere(0.05f), red, Vec3(0, 0.24f + (i == 1 ? 0.02f : 0.0f), -0.05f + 0.05f * i));
    Part(h, "Beak", Cone(0.065f, 0.0f, 0.14f), orange, Vec3(0, 0.09f, 0.11f), FromToRotation(Vectors::up, Vectors::forward));
    Part(h, "Wattle", Sphere(0.035f), red, Vec3(0, 0.01f, 0.13f), IdentityQuat(), Vec3(0.8f, 1.4f, 0.8f));
    Eyes(h, Vec3(0.09f, 0.13f, 0.09f), 0.032f);
    f.head = h;
    for (int s = -1; s <= 1; s += 2) {
        GameObject* wing = GameObject::Create(s < 0 ? "WingL" : "WingR", model);
        // The wing's object is its shoulder, and the feathers hang below it. Turning this joint
        // lifts the wing instead of spinning it about its middle.
        wing->transform().setLocalPosition(Vec3(s * 0.23f, 0.08f, -0.02f));
        Part(&wing->transform(), "Feathers", Sphere(0.15f), cream, Vec3(s * 0.02f, -0.06f, 0), IdentityQuat(),
             Vec3(0.35f, 0.75f, 1.15f));
        f.wings.push_back(&wing->transform());
        GameObject* leg = GameObject::Create(s < 0 ? "LegL" : "LegR", model);
        // This is the hip: the shank and foot hang from it, so a single rotation swings the whole
        // leg.
        leg->transform().setLocalPosition(Vec3(s * 0.09f, -0.17f, 0.02f));
        Limb(&leg->transform(), "Shank", Vec3(0), Vec3(0, -0.15f, 0), 0.025f, legMat);
        Part(&leg->transform(), "Foot", RoundedBox(Vec3(0.09f, 0.025f, 0.12f), 0.01f), legMat, Vec3(0, -0.16f, 0.03f));
        f.legs.push_back(&leg->transform());
    }
    return f;
}

Figure BuildSheep(Transform* model) {
    Figure f;
    const auto wool = Mat(Hex(0xFBFAF6)), wool2 = Mat(Hex(0xEFEBE2)), face = Mat(Hex(0x3A3236)),
               legMat = Mat(Hex(0x2B2528)), pink = Mat(Hex(0xF4A6B4));
    // A cloud of wool balls round the body.
    Part(model, "Wool", Sphere(0.34f), wool, Vec3(0, 0.05f, 0), IdentityQuat(), Vec3(1, 0.85f, 1.25f));
    const Vec3 puffs[] = {{0.2f, 0.18f, 0.22f}, {-0.2f, 0.18f, 0.22f}, {0.22f, 0.2f, -0.2f}, {-0.22f, 0.2f, -0.2f},
                          {0, 0.3f, 0}, {0.26f, 0.02f, 0}, {-0.26f, 0.02f, 0}, {0, 0.16f, -0.36f}};
    int i = 0;
    // Puffs alternate between the two wool shades, starting with the lighter one, so that
    // neighbouring balls stand out from each other.
    for (const Vec3& p : puffs) Part(model, "Puff", Sphere(0.17f, true), i++ % 2 ? wool2 : wool, p);
    GameObject* head = GameObject::Create("Head", model);
    head->transform().setLocalPosition(Vec3(0, 0.18f, 0.38f));
    Transform* h = &head->transform();
    Part(h, "Face", Sphere(0.15f), face, Vec3(0, 0.02f, 0.06f), IdentityQuat(), Vec3(0.9f, 1, 1.2f));
    Part(h, "Fringe", Sphere(0.11f, true), wool, Vec3(0, 0.14f, 0.02f));
    Part(h, "Nose", Sphere(0.04f), pink, Vec3(0, -0.04f, 0.23f));
    Eyes(h, Vec3(0.08f, 0.06f, 0.17f), 0.03f);
    f.head = h;
    for (int s = -1; s <= 1; s += 2) {
        GameObject* ear = GameObject::Create(s < 0 ? "WingL" : "WingR", h);
        ear->transform().setLocalPosition(Vec3(s * 0.14f, 0.08f, 0));
        Part(&ear->transform(), "Ear", Sphere(0.06f), face, Vec3(s * 0.05f, 0, 0), IdentityQuat(), Vec3(1.6f, 0.6f, 0.9f));
        // The ears go into the wings list, left first, so at death they open through the same
        // tween as a chicken's wings.
        f.wings.push_back(&ear->transform());
    }
    // Names and positions are paired by index: front left, front right, back left, back right.
    const char* names[] = {"LegL", "LegR", "LegBL", "LegBR"};
    const Vec3 at[] = {{-0.15f, -0.2f, 0.22f}, {0.15f, -0.2f, 0.22f}, {-0.15f, -0.2f, -0.22f}, {0.15f, -0.2f, -0.22f}};
    for (int l = 0; l < 4; ++l) {
        GameObject* leg = GameObject::Create(names[l], model);
        leg->transform().setLocalPosition(at[l]);
        Limb(&leg->transform(), "Shank", Vec3(0), Vec3(0, -0.26f, 0), 0.045f, legMat);
        f.legs.push_back(&leg->transform());
    }
    return f;
}

GameObject* MakePuffs(Transform* parent, const AnimalBuild& build) {
    GameObject* fx = GameObject::Create("Feathers", parent);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    // With no steady emission, this one burst of 26 at time 0 is the whole effect.
    ps->bursts = {{0, 26}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = build.colliderRadius * 0.7f;
    ps->startSpeed = Vec2(0.8f, 2.4f);
    ps->startLifetime = Vec2(0.9f, 1.6f);
    ps->startSize = Vec2(0.06f, 0.12f);
    ps->startColorA = build.puffA;
    ps->startColorB = build.puffB;
    ps->gravityModifier = 0.15f;
    ps->drag = 1.5f;
    ps->angularVelocity = Vec2(-200, 200);
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 0.6f}};
    // Particles stay opaque for 70% of their life and then fade to nothing, so none of them pops
    // out of view.
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.7f, Color(1)}, {1, Color(1, 1, 1, 0)}};
    fx->SetActive(false);
    return fx;
}

// Assembles one animal standing on floorAt. The data may be null, as it is for templates and
// thrown chickens; the animal then takes one hit, has no delay, keeps the default knock-back and
// walks when activated.
GameObject* Build(AnimalKind kind, Transform* parent, const Vec3& floorAt, const Quat& rotation, const EnemyData* data) {
    BuildScope scope;
    const AnimalBuild& build = BuildOf(kind);
    GameObject* root = GameObject::Create(build.name, parent);
    root->setLayer(Layers::Animal);
    // The given point is on the floor, while the root is at the body's height, so it is raised by
    // rootHeight.
    root->transform().SetPositionAndRotation(floorAt + Vec3(0, build.rootHeight, 0), rotation);
    GameObject* model = GameObject::Create("Model", &root->transform());
    const Figure fig = kind == AnimalKind::Chicken ? BuildChicken(&model->transform()) : BuildSheep(&model->transform());

    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(ChickenPhysic::restMass);
    // Kinematic at first, so physics neither drops nor pushes the animal while it is being moved
    // by other means.
    rb->setIsKinematic(true);
    rb->setConstraints(RigidbodyConstraints::FreezeRotation);
    rb->setFriction(1.5f);
    rb->setDrag(0.05f);
    rb->setAngularDrag(0.5f);
    auto* shape = root->AddComponent<SphereCollider>();
    shape->setRadius(build.colliderRadius);
    auto* gravity = root->AddComponent<CustomGravity>();

    auto* shadow = root->AddComponent<BlobShadow>();
    shadow->radius = build.colliderRadius * 1.2f;
    shadow->groundHeight = floorAt.y;
    auto* skinned = root->AddComponent<SkinnedMeshRenderer>();
    // This gathers the parts, so the figure has to be complete by now.
    skinned->CollectParts();
    auto* animator = root->AddComponent<Animator>();
    animator->setRuntimeAnimatorController(AnimalController(kind));

    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = build.speed;
    agent->acceleration = 10;
    agent->angularSpeed = 480;
    agent->stoppingDistance = 0.5f;
    agent->radius = build.agentRadius;
    agent->height = build.rootHeight * 2;
    agent->baseOffset = build.rootHeight;
    // The agent starts switched off, so it doesn't steer the body until something enables it.
    agent->setEnabled(false);

    auto* physic = root->AddComponent<ChickenPhysic>();
    physic->rb = rb;
    physic->gravity = gravity;
    physic->animator = animator;
    physic->deathSound = build.deathSound;
    physic->particle = MakePuffs(&root->transform(), build);
    physic->trigger = shape;
    // Velocity changes (m/s): the heavy body flies about as far as a flicked enemy.
    physic->forwardPower = 11;
    physic->upPower = 5;
    // Zero or less in the data means "keep the default". Each power is decided separately, so data
    // with forward 14 and up 0 gives 14 and 5.
    if (data && data->forwardPower > 0) physic->forwardPower = data->forwardPower;
    if (data && data->upPower > 0) physic->upPower = data->upPower;

    auto* health = root->AddComponent<EnemyHealth>();
    health->ShelbanHitCount = data ? static_cast<float>(data->health) : 1.0f;
    health->enemyPhysic = physic;
    health->renderer = skinned;
    health->killCategory = "chicken";

    auto* move = root->AddComponent<MoveToTarget>();
    move->agent = agent;
    move->walkSpeed = build.speed;
    move->animator = animator;
    move->physic = physic;

    root->AddComponent<PlayerDamager>();
    auto* jump = root->AddComponent<ChickenJump>();
    jump->customGravity = gravity;
    jump->animator = animator;
    jump->rb = rb;

    auto* location = root->AddComponent<EnemyLocation>();
    location->mesh = skinned;
    auto* destroy = root->AddComponent<EnemyDestroy>();
    destroy->enemyHealth = health;
    destroy->enemyLocation = location;

    auto* pose = root->AddComponent<AnimalDeathPose>();
    pose->health = health;
    pose->head = fig.head;
    // The order of the figure's lists is kept, which the wings rely on for their left and right
    // turns.
    for (Transform* l : fig.legs) pose->legs.emplace_back(l);
    for (Transform* w : fig.wings) pose->wings.emplace_back(w);

    auto* behaviour = root->AddComponent<EnemyBehaviour>();
    behaviour->MoveToTarget = move;
    behaviour->EnemyHealth = health;
    behaviour->delay = data ? data->delay : 0;
    location->enemyBehaviour = behaviour;
    // An animal marked as waiting gets no walk handler, so activating it does not set it moving.
    // The handler holds a Ref because the mover may be gone when the event fires.
    if (!data || !data->waits) {
        Ref<MoveToTarget> walk(move);
        behaviour->OnActivate.Add(move, [walk] {
            if (MoveToTarget* m = walk.Get()) m->Move();
        });
    }
    return root;
}

} // namespace

GameObject* MakeAnimal(AnimalKind kind, const EnemyData& enemy, Transform* zone) {
    Vec3 floorAt = enemy.pose.position;
    RaycastHit hit;
    // The ray starts 0.5 above the given point and is 2 long, so it finds a floor from 0.5 above
    // to 1.5 below. It looks only at the Default layer and skips triggers. If it finds nothing,
    // the height from the level data stands.
    if (Physics::Raycast(floorAt + Vec3(0, 0.5f, 0), Vec3(0, -1, 0), hit, 2.0f, 1u << Layers::Default,
                         QueryTriggerInteraction::Ignore))
        floorAt.y = hit.point.y;
    return Build(kind, zone, floorAt, EulerToQuat(enemy.pose.rotation), &enemy);
}

GameObject* MakeAnimalTemplate(AnimalKind kind, Transform* parent) {
    // Built at the world origin without level data, so the root ends up at rootHeight above zero
    // whatever the parent's position.
    GameObject* go = Build(kind, parent, Vec3(0), IdentityQuat(), nullptr);
    return go;
}

GameObject* MakeSmokePuff(const Vec3& at) {
    GameObject* fx = GameObject::Create("TransformationSmoke");
    fx->transform().setPosition(at);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 22}};
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.35f;
    ps->startSpeed = Vec2(0.4f, 1.4f);
    ps->startLifetime = Vec2(0.5f, 0.9f);
    ps->startSize = Vec2(0.35f, 0.7f);
    ps->startColorA = Hex(0xF3EEFF);
    ps->startColorB = Hex(0xC9B8F2);
    ps->drag = 2.0f;
    // Slightly negative gravity makes the smoke drift upwards.
    ps->gravityModifier = -0.05f;
    ps->sizeOverLifetime.keys = {{0, 0.6f}, {0.4f, 1.2f}, {1, 1.4f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.6f, Color(1, 1, 1, 0.8f)}, {1, Color(1, 1, 1, 0)}};
    ps->Play();
    // The longest particle lives 0.9 s, so 1.5 s lets the puff finish. A caller must not keep the
    // returned pointer beyond that.
    GameObject::Destroy(fx, 1.5f);
    return fx;
}

namespace {
// A chicken at the thrower's hand, ready for its flight: clear of the
// thrower's body until the throw is under way.
ThrowedChicken* NewThrowedChicken(const Vec3& start, Transform* source, Transform* zone) {
    // Build adds the root height to its floor point, so it is taken off here first. For a hand at
    // height 1.5 the two cancel out and the chicken's root is at exactly 1.5.
    GameObject* chicken = Build(AnimalKind::Chicken, zone, start - Vec3(0, kChickenRootHeight, 0),
                                source ? source->rotation() : IdentityQuat(), nullptr);
    // Inactive children are included, so no collider is left on by accident.
    for (Collider* c : chicken->GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
    auto* thrown = chicken->AddComponent<ThrowedChicken>();
    thrown->rb = chicken->GetComponent<Rigidbody>();
    thrown->customGravity = chicken->GetComponent<CustomGravity>();
    thrown->footHeight = kChickenRootHeight;
    return thrown;
}
} // namespace

ThrowedChicken* SpawnThrowedChicken(const Vec3& start, const Vec3& landing, float angleDegrees, Transform* source,
                                    Transform* target, Transform* zone) {
    // This overload flies to a fixed landing point at a given angle. The body and gravity
    // references are already filled in when the throw begins.
    ThrowedChicken* thrown = NewThrowedChicken(start, source, zone);
    thrown->ThrowTo(target, source, landing, angleDegrees);
    return thrown;
}

// Just the figure, with no body, collider or behaviour, so it is only for show. It is a child of
// the hand and goes when the hand does.
GameObject* MakeHeldChicken(Transform* hand) {
    BuildScope scope;
    GameObject* root = GameObject::Create("HeldChicken", hand);
    GameObject* model = GameObject::Create("Model", &root->transform());
    // Held by the body, head up: the root is the grip, the body hangs just below it.
    model->transform().setLocalPosition(Vec3(0, -0.12f, 0));
    BuildChicken(&model->transform());
    return root;
}

ThrowedChicken* SpawnThrowedChicken(const Vec3& start, Transform* source, Transform* target, Transform* zone) {
    // Takes no landing point or angle: the flight is worked out from the target by ThrowToTarget.
    ThrowedChicken* thrown = NewThrowedChicken(start, source, zone);
    thrown->ThrowToTarget(target, source);
    return thrown;
}

} // namespace content
