#include "content/SpecialEnemyPrefabs.h"

#include "combat/CustomGravity.h"
#include "combat/EnemyBehaviour.h"
#include "combat/PlayerKiller.h"
#include "content/Art.h"
#include "content/EnemyPrefabs.h"
#include "enemies/EnemyThrower.h"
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


GameObject* MakeThrowObject(const std::string& kind, Transform* parent) {
    BuildScope scope;
    GameObject* root = GameObject::Create("Throw" + kind, parent);
    Collider* collider = nullptr;
    float mass = 1;
    if (kind == "Brick") {
        static const auto brick = Mat(Hex(0xC4553A)), mortar = Mat(Hex(0xE8D8C0));
        Part(&root->transform(), "Brick", RoundedBox(Vec3(0.26f, 0.12f, 0.13f), 0.015f), brick, Vec3(0));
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
        c->setCenter(Vec3(0, 0.06f, 0));
        collider = c;
        mass = 0.8f;
    }
    // Off until 0.75 s after the release, so it cannot catch on its thrower.
    collider->setEnabled(false);
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(true);
    rb->setAngularDrag(0.3f);
    auto* gravity = root->AddComponent<CustomGravity>();
    gravity->gravityScale = 1;
    auto* killer = root->AddComponent<PlayerKiller>();
    killer->enemyType = EnemyType::ThrowObject;
    auto* thrown = root->AddComponent<ThrowedObject>();
    thrown->rb = rb;
    thrown->customGravity = gravity;
    thrown->collider = collider;
    return root;
}

GameObject* MakeThrower(const EnemyData& enemy, Transform* zone) {
    EnemyData standing = enemy;
    standing.waits = true;  // the thrower's activation throws; walking comes when the ammunition is spent
    GameObject* root = MakePerson(standing, zone, false);
    root->setName("Thrower");
    Transform* hand = root->transform().Find("Chest/UpperArmR/LowerArmR");
    GameObject* grip = GameObject::Create("Grip", hand);
    grip->transform().setLocalPosition(Vec3(0, -0.32f, 0.02f));
    // A cap with a visor marks the throwers among the crowd.
    if (Transform* head = root->transform().Find("Chest/Head")) {
        static const auto cap = Mat(Hex(0xE84A3C));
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
    if (kind.empty() || kind == "Random") {
        static const char* kinds[] = {"Bottle", "Brick", "Barrel"};
        kind = kinds[Random::Range(0, 3)];
    }
    thrower->throwObjectTemplate = [kind](Transform* h) { return MakeThrowObject(kind, h); };
    auto* behaviour = root->GetComponent<EnemyBehaviour>();
    Ref<EnemyThrower> self(thrower);
    behaviour->OnActivate.Add(thrower, [self] {
        if (EnemyThrower* t = self.Get()) t->Activate();
    });
    return root;
}

} // namespace content
