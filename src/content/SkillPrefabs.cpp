/*
 * Builds three strengths of the flick effect from one table. Each row yields a child object with a
 * SuperFlickView and two looping particle systems, one for the flight and one for the wind-up, all
 * under a single holder on the rig. The skill is then given that holder and the camera. Nothing
 * plays from here: both systems have playOnAwake off, and the flight object is also left inactive.
 */
#include "content/SkillPrefabs.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "skills/SuperFlick.h"

using namespace engine;

namespace content {

namespace {

// `core` and `edge` are the start colours of both effects. `size` widens the flight's emitter and
// its puffs, but only the largest spark of the wind-up.
struct Tier {
    int level;
    float force;
    Color core, edge;
    float size;
};

// Upgrade levels 1, 10 and 20: each stronger, larger and hotter in colour.
const Tier kTiers[] = {
    {1, 1.0f, Color(0.75f, 0.95f, 1.0f, 1.0f), Color(0.3f, 0.7f, 1.0f, 1.0f), 0.45f},
    {10, 1.35f, Color(1.0f, 0.95f, 0.6f, 1.0f), Color(1.0f, 0.6f, 0.15f, 1.0f), 0.6f},
    {20, 1.7f, Color(1.0f, 0.8f, 0.95f, 1.0f), Color(0.85f, 0.25f, 1.0f, 1.0f), 0.75f},
};

// A dense stream of glowing puffs: tweened down the view, it leaves a trail
// of light that spreads and fades behind it.
ParticleSystem* FlickEffect(Transform* parent, const Tier& t) {
    GameObject* go = GameObject::Create("FlickParticle", parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->duration = 0.5f;
    ps->rateOverTime = 260;
    ps->bursts = {{0, 40}};
    ps->shape = ParticleSystem::Shape::Sphere;
    // From 0.35 + 0.225 = 0.575 at level 1 to 0.35 + 0.375 = 0.725 at level 20.
    ps->shapeRadius = 0.35f + t.size * 0.5f;
    ps->startSpeed = Vec2(0.5f, 2.5f);
    ps->startLifetime = Vec2(0.25f, 0.55f);
    ps->startSize = Vec2(t.size * 0.5f, t.size * 1.2f);
    ps->startColorA = t.core;
    ps->startColorB = t.edge;
    ps->sizeOverLifetime.keys = {{0, 1.0f}, {1, 1.8f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {0.6f, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}};
    ps->additive = true;
    ps->maxParticles = 600;
    go->SetActive(false);
    return ps;
}

// Sparks gathering at the fingertip while the hand winds up (on real time:
// the world runs slowly meanwhile, the charge does not).
ParticleSystem* PrepareEffect(Transform* parent, const Tier& t) {
    GameObject* go = GameObject::Create("PrepareParticle", parent);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->rateOverTime = 70;
    ps->shape = ParticleSystem::Shape::Sphere;
    ps->shapeRadius = 0.09f;
    ps->startSpeed = Vec2(0.05f, 0.3f);
    ps->startLifetime = Vec2(0.2f, 0.45f);
    ps->startSize = Vec2(0.02f, 0.06f + t.size * 0.04f);
    ps->startColorA = t.core;
    ps->startColorB = t.edge;
    ps->sizeOverLifetime.keys = {{0, 0.4f}, {0.3f, 1.0f}, {1, 0.1f}};
    ps->colorOverLifetime.keys = {{0, Color(1)}, {1, Color(1, 1, 1, 0)}};
    // Living sparks move with the emitter, so they stay round the finger instead of trailing
    // behind it.
    ps->simulationSpace = ParticleSystem::SimulationSpace::Local;
    ps->useUnscaledTime = true;
    ps->additive = true;
    return ps;
}

} // namespace

void MakeSuperFlickViews(SuperFlick* skill, Transform* rig, Transform* camera) {
    GameObject* holder = GameObject::Create("SuperFlickViews", rig);
    for (const Tier& t : kTiers) {
        GameObject* tier = GameObject::Create("SuperFlickView" + std::to_string(t.level), &holder->transform());
        auto* view = tier->AddComponent<SuperFlickView>();
        view->Level = t.level;
        view->ForcePowerMulty = t.force;
        // Duration and distance are the same for every tier: a higher level changes only force,
        // colours and size.
        view->FwdDuration = 0.45f;
        view->FwdDistance = 14.0f;
        view->FlickParticle = FlickEffect(&tier->transform(), t);
        view->PrepareParticle = PrepareEffect(&tier->transform(), t);
    }
    skill->camera = camera;
    // The skill gets the parent and no list of views, so a tier added later must also sit under
    // this holder.
    skill->superFlickViewsParent = &holder->transform();
}

} // namespace content
