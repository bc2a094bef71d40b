/*
 * Builds the things worn or painted on an enemy's head from simple shapes and hands them to the
 * components that choose among them later. Each candidate face and accessory is made up front and
 * left inactive, so choosing one needs no building during play. Heights start from a skull centred
 * at 0.16 in the head's space, so the same builders fit the person and the slightly larger
 * stickman. AddStickmanColours has to run after the body is built, because it collects the
 * renderers that exist at that moment.
 */
#include "content/AccessoryPrefabs.h"

#include <string>

#include "combat/DeathEyes.h"
#include "content/Art.h"
#include "content/FaceArt.h"
#include "enemies/EnemyAccessories.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;
using namespace content::art;

namespace content {

namespace {

// The skull: a sphere of this radius about (0, 0.16, 0) in the head's space.
float Skull(bool person) { return person ? 0.16f : 0.17f; }

// An accessory's root at its centre on the head, hidden, with its own body and a collider that is off until it flies.
template <typename Kind>
GameObject* Accessory(Transform* head, const std::string& name, Vec3 centre, Vec3 box) {
    // Kind has to offer rb and collider fields, which are filled in here from the components just
    // added.
    GameObject* a = GameObject::Create(name, head);
    a->transform().setLocalPosition(centre);
    auto* rb = a->AddComponent<Rigidbody>();
    // Kinematic while worn, so the hat or glasses follow the head instead of falling off it.
    rb->setIsKinematic(true);
    rb->setMass(0.2f);
    rb->setAngularDrag(0.4f);
    auto* c = a->AddComponent<BoxCollider>();
    c->setSize(box);
    c->setEnabled(false);
    auto* d = a->AddComponent<Kind>();
    d->rb = rb;
    d->collider = c;
    a->SetActive(false);
    return a;
}

void Hats(Transform* head, bool person, std::vector<Ref<AccessoryDirectionBase>>& out) {
    // A person's crown is at 0.16 + 0.16 = 0.32, a stickman's at 0.33. Parts below are placed from
    // each hat's own centre, not from the head.
    const float top = 0.16f + Skull(person);  // the crown of the head
    {  // A black top hat with a red band.
        // For a person the centre is at 0.38, which puts the brim at 0.38 - 0.05 = 0.33, just
        // above the crown of the head.
        GameObject* a = Accessory<HatDirection>(head, "TopHat", Vec3(0, top + 0.06f, -0.01f), Vec3(0.4f, 0.28f, 0.4f));
        Transform* t = &a->transform();
        const auto black = Mat(Hex(0x1C1C22)), band = Mat(Hex(0xD6343A));
        Part(t, "Brim", Cylinder(0.21f, 0.018f), black, Vec3(0, -0.05f, 0));
        Part(t, "Crown", Cylinder(0.125f, 0.22f), black, Vec3(0, 0.06f, 0));
        // The band is 0.003 wider than the crown it wraps; at an equal radius the two surfaces
        // would flicker through each other.
        Part(t, "Band", Cylinder(0.128f, 0.04f), band, Vec3(0, -0.02f, 0));
        out.emplace_back(a->GetComponent<HatDirection>());
    }
    {  // A knitted beanie with a bobble.
        GameObject* a = Accessory<HatDirection>(head, "Beanie", Vec3(0, top - 0.04f, -0.01f), Vec3(0.36f, 0.22f, 0.36f));
        Transform* t = &a->transform();
        const auto wool = Mat(Hex(0x2F7DE1)), cuff = Mat(Hex(0xF4F4F8));
        // The cap hugs the head, so its radius comes from the skull: 0.18 for a person, 0.19 for a
        // stickman. The other hats have fixed sizes and only change height.
        Part(t, "Cap", Sphere(Skull(person) + 0.02f), wool, Vec3(0, 0, 0), IdentityQuat(), Vec3(1, 0.7f, 1));
        Part(t, "Cuff", Cylinder(Skull(person) + 0.018f, 0.05f), cuff, Vec3(0, -0.02f, 0));
        Part(t, "Bobble", Sphere(0.055f), cuff, Vec3(0, 0.13f, 0));
        out.emplace_back(a->GetComponent<HatDirection>());
    }
    {  // A striped party cone, tipped a little to one side.
        GameObject* a = Accessory<HatDirection>(head, "PartyHat", Vec3(0.02f, top + 0.08f, 0), Vec3(0.22f, 0.3f, 0.22f));
        Transform* t = &a->transform();
        // The tilt is on the root, so the cone, stripe, pompom and collider all lean together.
        t->setLocalRotation(EulerToQuat(Vec3(0, 0, -12)));
        Part(t, "Cone", Cone(0.11f, 0.006f, 0.28f), Mat(Hex(0xFF5FA8)), Vec3(0));
        Part(t, "Stripe", Cone(0.085f, 0.055f, 0.06f), Mat(Hex(0xFFE14D)), Vec3(0, -0.03f, 0), IdentityQuat(),
             Vec3(1.03f, 1, 1.03f));
        Part(t, "Pompom", Sphere(0.04f), Mat(Hex(0x5BE0FF)), Vec3(0, 0.15f, 0));
        out.emplace_back(a->GetComponent<HatDirection>());
    }
    {  // A wide-brimmed cowboy hat.
        GameObject* a = Accessory<HatDirection>(head, "CowboyHat", Vec3(0, top + 0.02f, -0.01f), Vec3(0.5f, 0.18f, 0.44f));
        Transform* t = &a->transform();
        const auto felt = Mat(Hex(0x9A6233)), band = Mat(Hex(0x4A2E1A));
        Part(t, "Brim", Cylinder(0.27f, 0.02f), felt, Vec3(0, -0.03f, 0), IdentityQuat(), Vec3(1, 1, 0.85f));
        Part(t, "Crown", Sphere(0.14f), felt, Vec3(0, 0.04f, 0), IdentityQuat(), Vec3(0.95f, 0.75f, 1.05f));
        Part(t, "Band", Cylinder(0.133f, 0.03f), band, Vec3(0, 0.0f, 0));
        out.emplace_back(a->GetComponent<HatDirection>());
    }
}

void Glasses(Transform* head, bool person, std::vector<Ref<AccessoryDirectionBase>>& out) {
    // In front of the eyes (the stickman's big eyes stand further out).
    const float z = person ? 0.17f : 0.19f, y = 0.19f;
    const Quat facing = EulerToQuat(Vec3(90, 0, 0));  // a cylinder's axis turned to look ahead
    {  // Black sunglasses.
        GameObject* a = Accessory<GlassesDirection>(head, "Sunglasses", Vec3(0, y, z), Vec3(0.3f, 0.08f, 0.06f));
        Transform* t = &a->transform();
        const auto lens = Mat(Hex(0x15161C)), frame = Mat(Hex(0x30323C));
        // The lens centres are 0.132 apart and each lens is 0.105 wide, which leaves a gap of
        // 0.027 for the 0.05 bridge to span.
        for (int s = -1; s <= 1; s += 2)
            Part(t, "Lens", RoundedBox(Vec3(0.105f, 0.065f, 0.022f), 0.018f), lens, Vec3(s * 0.066f, 0, 0));
        Part(t, "Bridge", RoundedBox(Vec3(0.05f, 0.014f, 0.014f), 0.005f), frame, Vec3(0, 0.018f, 0));
        out.emplace_back(a->GetComponent<GlassesDirection>());
    }
    {  // Round glasses: thin dark rims over pale lenses.
        GameObject* a = Accessory<GlassesDirection>(head, "RoundGlasses", Vec3(0, y, z), Vec3(0.26f, 0.1f, 0.05f));
        Transform* t = &a->transform();
        const auto rim = Mat(Hex(0x3A2A20)), lens = Mat(Color(0.85f, 0.95f, 1.0f, 0.45f), ShaderKind::Transparent);
        for (int s = -1; s <= 1; s += 2) {
            // The rim is a solid disc, not a ring. The smaller lens shows because its front face
            // is at 0.008 and the rim's only at 0.003; moving the lens back would bury it.
            Part(t, "Rim", Cylinder(0.05f, 0.01f), rim, Vec3(s * 0.062f, 0, -0.002f), facing);
            Part(t, "Lens", Cylinder(0.042f, 0.012f), lens, Vec3(s * 0.062f, 0, 0.002f), facing);
        }
        Part(t, "Bridge", RoundedBox(Vec3(0.03f, 0.01f, 0.01f), 0.004f), rim, Vec3(0, 0.01f, 0));
        out.emplace_back(a->GetComponent<GlassesDirection>());
    }
    {  // Big pink star-party glasses.
        GameObject* a = Accessory<GlassesDirection>(head, "PartyGlasses", Vec3(0, y + 0.01f, z), Vec3(0.32f, 0.12f, 0.05f));
        Transform* t = &a->transform();
        const auto frame = Mat(Hex(0xFF4FA0)), lens = Mat(Hex(0x6A2CA0));
        for (int s = -1; s <= 1; s += 2) {
            Part(t, "Frame", Cylinder(0.068f, 0.016f), frame, Vec3(s * 0.074f, 0, -0.004f), facing);
            Part(t, "Lens", Cylinder(0.05f, 0.02f), lens, Vec3(s * 0.074f, 0, 0.002f), facing);
        }
        Part(t, "Bridge", RoundedBox(Vec3(0.04f, 0.016f, 0.016f), 0.006f), frame, Vec3(0, 0.02f, 0));
        out.emplace_back(a->GetComponent<GlassesDirection>());
    }
}

} // namespace

void AddFaces(GameObject* root, Transform* head, bool person) {
    // The patches sit just off the skull, about its centre, so they follow its curve.
    GameObject* eyes = GameObject::Create("Eyes", head);
    eyes->transform().setLocalPosition(Vec3(0, 0.16f, 0));
    // The scale is 0.16 * 1.025 = 0.164 for a person, about 0.004 clear of the skin. A factor of 1
    // would let the skull cut through the face.
    eyes->transform().setLocalScale(Vec3(Skull(person) * 1.025f));
    GameObject* dead = GameObject::Create("Dead", &eyes->transform());
    GameObject* alive = GameObject::Create("Alive", &eyes->transform());
    // Stickman bodies come in dark colours, so their faces need light ink to be seen.
    const faces::Ink ink = person ? faces::Ink::Dark : faces::Ink::Light;
    auto patch = [&](Transform* parent, faces::Face f) {
        GameObject* g = GameObject::Create(faces::Name(f), parent);
        g->AddComponent<MeshRenderer>(faces::Patch(f, ink), faces::FaceMaterial());
        return g;
    };
    patch(&dead->transform(), faces::Face::KnockedOut);
    dead->SetActive(false);
    auto* smiles = root->AddComponent<RandomSmiles>();
    // The loop casts 0 to kLivingFaces - 1 straight to Face, so the living faces have to come
    // first in that enum.
    for (int i = 0; i < faces::kLivingFaces; ++i) {
        GameObject* g = patch(&alive->transform(), faces::Face(i));
        // Each face is hidden on its own while the "Alive" parent stays active, so switching on a
        // single face is enough to show it.
        g->SetActive(false);
        smiles->smiles.emplace_back(g);
    }
    // At its death the living face goes and the knocked-out one shows.
    auto* death = eyes->AddComponent<DeathEyes>();
    death->eyes = alive;
}

void AddStickmanColours(GameObject* root) {
    static const uint32_t palette[] = {0x1E2026, 0x23304F, 0x4A1F2A, 0x1F3D2C, 0x3B2A4F, 0x4A3422};
    auto* colour = root->AddComponent<StickManRandomColor>();
    // The first palette entry doubles as the key for finding the body, so it has to be the colour
    // the body was built in.
    const auto body = Mat(Hex(palette[0]));
    for (uint32_t c : palette) colour->materials.push_back(Mat(Hex(c)));
    // The test compares material objects, not colours, so it relies on Mat giving the same object
    // for the same colour. Inactive children are searched too, and parts in any other material
    // keep their look.
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true))
        if (r->sharedMaterial() == body) colour->renderers.emplace_back(r);
}

void AddAccessories(GameObject* root, Transform* head, bool person, bool hats) {
    auto* wear = root->AddComponent<EnemyRandomAccessory>();
    // Without hats the head list stays empty, while the glasses are still added. The person flag
    // should match the one given to AddFaces, since both take the skull's size from it.
    if (hats) Hats(head, person, wear->headAccessories);
    Glasses(head, person, wear->faceAccessories);
}

} // namespace content
