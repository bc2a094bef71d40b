/*
 * Keeps an enemy's hit count and carries out its death. Force impacts from enemyPhysic reach
 * OnHit, which lowers the count, while Update watches for a fall below the starting height; both
 * end in Death. Death runs once: it records the kill, informs the physics, greys the figure and
 * then raises the events that the eyes and the combo listen to. The static OnSomeDeath is shared
 * by all enemies and emptied when a level finishes.
 */
#include "combat/EnemyHealth.h"

#include "combat/CombatSound.h"
#include "combat/PlayerKiller.h"
#include "diag/PlayStats.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/MaterialManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

using namespace engine;

namespace {
// Its address is the subscription key, so the static handler belongs to no single enemy and
// survives them.
char finishKey;
}

void EnemyHealth::EnsureSubscribed() {
    if (subscribed) return;
    subscribed = true;
    GameManager::OnFinishLevel.AddUnique(&finishKey, [](int) { OnSomeDeath.Clear(); });
}

// Every enemy the level builds or spawns later counts once, dormant or awake.
void EnemyHealth::Awake() { ++PlayStats::Current().enemies; }

void EnemyHealth::Start() {
    EnsureSubscribed();
    needScreamFall = true;
    // Both fall limits in Update are measured from this height, not from the floor below.
    startYPosition = transform().position().y;
    if (PhysicBase* p = enemyPhysic.Get(); p && !hitSubscribed) {
        hitSubscribed = true;
        Ref<EnemyHealth> self(this);
        p->OnForceImpact.Add(this, [self](ForceSource source, Vec3 position) {
            if (EnemyHealth* h = self.Get()) h->OnHit(source, position);
        });
    }
}

void EnemyHealth::OnDisable() {
    if (PhysicBase* p = enemyPhysic.Get()) p->OnForceImpact.RemoveAll(this);
    hitSubscribed = false;
}

void EnemyHealth::OnHit(ForceSource source, const Vec3&) {
    // Recorded before the count is lowered, because Death reads the cause from these two fields.
    struck = true;
    lastSource = source;
    auto it = forceImpact.find(source);
    // A source without an entry in forceImpact costs 1: from a count of 2, two such hits give 1,
    // then 0, and the second kills.
    ShelbanHitCount -= it == forceImpact.end() ? 1.0f : it->second;
    if (ShelbanHitCount <= 0) Death();
}

std::string_view EnemyHealth::KillCause() const {
    if (!struck) return "other";
    switch (lastSource) {
    case ForceSource::Shelban: return "flick";
    case ForceSource::PhysicObject: return "knockOver";
    case ForceSource::ThrowObject: return "thrown";
    case ForceSource::ExtraKill: return "superFlick";
    }
    return "other";
}

void EnemyHealth::Death() { Death(KillCause()); }

void EnemyHealth::Death(std::string_view cause) {
    // The flag is set before any listener runs, so a listener that calls Death again changes
    // nothing and the kill counts once.
    if (isDeath) return;
    isDeath = true;
    // A non-empty killCategory overrides the cause, even for a fall.
    PlayStats::Kill(killCategory.empty() ? cause : std::string_view(killCategory));
    if (PhysicBase* p = enemyPhysic.Get()) p->OnDeath();
    MakeGrayScale();
    OnDeath.Invoke();
    OnSomeDeath.Invoke();
    onDeath.Invoke();
    // A dead enemy's body must not cost the player a hit: DeathTrigger ignores a killer with
    // CanKill false.
    if (PlayerKiller* k = gameObject().GetComponent<PlayerKiller>()) k->CanKill = false;
}

void EnemyHealth::MakeGrayScale() {
    const bool boot = ApplicationLoader::IsLoaded;
    const auto grey = MaterialManager::GetMaterial(MaterialType::GrayScaleStickMan);
    if (boot && grey)
        for (auto& r : additionalRenderers)
            if (MeshRenderer* m = r.Get()) m->setSharedMaterial(grey);
    // Without a second renderer the body is greyed by a material property, which needs no shared
    // grey material. Figures with one swap materials instead, and keep their colours if the loader
    // hasn't finished or the grey material is absent.
    if (!secondRenderer) {
        // Each part gets its own copy, so the living enemies keep their colours.
        if (SkinnedMeshRenderer* body = renderer.Get())
            for (auto& part : body->parts)
                if (MeshRenderer* m = part.Get())
                    for (auto& mat : m->materials())
                        if (mat) mat->SetInt("_grayScale", 1);
        return;
    }
    if (!boot || !grey) return;
    for (MeshRenderer* m : {secondRenderer.Get(), thirdRenderer.Get(), fourRenderer.Get()})
        if (m) m->setSharedMaterial(grey);
    if (SkinnedMeshRenderer* body = renderer.Get())
        for (auto& part : body->parts)
            if (MeshRenderer* m = part.Get()) m->setSharedMaterial(grey);
}

void EnemyHealth::Update() {
    const float y = transform().position().y;
    if (!isDeath && !ignoreHeight && y < startYPosition - deathFall) {
        // A fall on its own feet means the walk led over an edge: no level means that.
        if (PhysicBase* p = enemyPhysic.Get(); p && !p->IsRagDoll) PlayStats::Count("walkedOffEdge");
        // The cause is given outright, so an enemy struck earlier that then drops is recorded as a
        // fall, not by its last hit.
        Death("fall");
    }
    // Doesn't test isDeath, so an enemy killed by a hit still screams on its way down;
    // needScreamFall limits it to one scream.
    if (y < startYPosition - screamFall && needScreamFall && !fallSound.empty()) {
        needScreamFall = false;
        if (AudioSource* s = combat::PlayPitched(fallSound, 0.5f, 0.9f, 1.1f, 0.1f)) {
            // The tween can outlast the audio source, so both callbacks go through a weak handle.
            Ref<AudioSource> src(s);
            Tween::To(
                s, [src] { return src ? src.Get()->volume() : 0.0f; },
                [src](float v) {
                    if (AudioSource* a = src.Get()) a->setVolume(v);
                },
                0.0f, 1.0f)
                .SetEase(Ease::OutCubic);
        }
    }
}

void EnemyHealth::ResetForTests() {
    OnSomeDeath.Clear();
    // Cleared so that the next enemy's Start subscribes the level-finish handler again.
    subscribed = false;
}
