/*
 * Casts a spell over the current zone that swaps its living enemies for chickens or sheep, or
 * undresses them. A cast starts either from a skill through Action or, once a mode is set, at each
 * new zone. After castDelay the enemies are sorted by distance and each gets its own delayed Step,
 * which leads to DoTransformation and from there to Replace or Undress. Delayed calls and tweens
 * hold Refs and check them, because the caster, the enemy or the animal may be gone by then.
 * CancelPending drops the cast and the steps still waiting when the player dies, the level
 * finishes or this component is destroyed.
 */
#include "enemies/Transformation.h"

#include <algorithm>

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/CombatSound.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyHealth.h"
#include "combat/EnemyZone.h"
#include "combat/Hand.h"
#include "combat/ManComponent.h"
#include "combat/PlayerDeath.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "enemies/ChickenJump.h"
#include "flow/GameManager.h"
#include "flow/MaterialManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "skills/SkillManager.h"

using namespace engine;

namespace {
Ref<Transformation> instance;
}

// Looks the component up on demand, so the static calls also work before its Start has run.
Transformation* Transformation::Instance() {
    if (!instance) instance = FindObjectOfType<Transformation>();
    return instance.Get();
}

TransformationType Transformation::CurrentType() {
    Transformation* t = Instance();
    return t ? t->currentTransType : TransformationType::None;
}

void Transformation::SetTransformationType(TransformationType t) {
    if (Transformation* tr = Instance()) tr->ActivateTransformationMode(t);
}

// Builds a trial copy and looks for an EnemyBehaviour on its root object; an empty template fails
// without building anything.
bool Transformation::IsEnemyTemplate(const Template& t) {
    if (!t) return false;
    // The copy is built under a switched-off holder, so none of it wakes:
    // it counts no enemy, subscribes to nothing and leaves at once.
    GameObject* holder = GameObject::Create("TemplateCheck");
    // Must come before the template runs, or the copy would wake as it is built.
    holder->SetActive(false);
    bool ok = false;
    {
        // The inner block ends the BuildScope before the holder and the copy are destroyed.
        BuildScope scope;
        GameObject* copy = t(&holder->transform());
        ok = copy && copy->GetComponent<EnemyBehaviour>();
    }
    GameObject::DestroyImmediate(holder);
    return ok;
}

// Templates have to be set before this runs to be checked; one assigned later skips the test.
void Transformation::Start() {
    instance = this;
    // An animal the zones cannot count would leave its zone unfinishable:
    // such a template is refused here, and its enemies stay as they are.
    for (Template* t : {&chickenTemplate, &sheepTemplate})
        if (*t && !IsEnemyTemplate(*t)) {
            FLICK_LOG("transformation: an animal template without an EnemyBehaviour is ignored");
            *t = nullptr;
        }
    Ref<Transformation> self(this);
    if (PlayerDeath* p = gameObject().GetComponentInParent<PlayerDeath>()) {
        subscribedDeath = true;
        p->OnPlayerDeath.Add(this, [self] {
            if (Transformation* t = self.Get()) t->CancelPending();
        });
    }
    // A finished level also drops the zone listener, so a zone activated afterwards starts no
    // cast.
    GameManager::OnFinishLevel.Add(this, [self](int) {
        if (Transformation* t = self.Get()) {
            t->CancelPending();
            EnemyZone::OnNewZoneActivate.Remove(t);
        }
    });
    DebugControls::TransformationKey.AddUnique(this, [self] {
        if (Transformation* t = self.Get()) t->Action(nullptr);
    });
}

void Transformation::OnDestroy() {
    CancelPending();
    EnemyZone::OnNewZoneActivate.Remove(this);
    GameManager::OnFinishLevel.RemoveAll(this);
    DebugControls::TransformationKey.RemoveAll(this);
    if (subscribedDeath)
        if (PlayerDeath* p = gameObject().GetComponentInParent<PlayerDeath>()) p->OnPlayerDeath.RemoveAll(this);
    // Another instance may have put itself here in its own Start; its entry is left alone.
    if (instance.Get() == this) instance.Reset();
}

// Reaches only calls that have not fired yet. An enemy whose scaling tweens have begun is still
// replaced, since those tweens are not kept in delays.
void Transformation::CancelPending() {
    transCastDelayData.Cancel();
    for (const auto& d : delays) d.Cancel();
    delays.clear();
}

// Unsubscribing first means that switching modes, or setting the same one twice, leaves a single
// listener. None stops there, so new zones cast nothing.
void Transformation::ActivateTransformationMode(TransformationType type) {
    currentTransType = type;
    EnemyZone::OnNewZoneActivate.Remove(this);
    if (type == TransformationType::None) return;
    Ref<Transformation> self(this);
    EnemyZone::OnNewZoneActivate.Add(this, [self] {
        if (Transformation* t = self.Get()) t->OnNewZoneActivate();
    });
}

void Transformation::OnNewZoneActivate() { StartTransformateAllZone(); }

void Transformation::StartTransformateAllZone() {
    if (Animator* a = Hand::Animator()) a->Play("HandCast", 0, 0);
    Ref<Transformation> self(this);
    transCastDelayData = DelayCallManager::DelayCall(
        [self] {
            // The type is read when the delay ends, so a mode changed during the hand animation
            // applies to this cast. During a revive animation the cast is dropped, not postponed.
            Transformation* t = self.Get();
            if (t && !PlayerDeath::isReviveAnimationNow) t->TransformationAllZone(t->currentTransType);
        },
        castDelay, true);
}

// Any skill other than the two animal ones keeps the type set earlier. The callback runs at once,
// before castDelay has passed and before any enemy has changed.
void Transformation::Action(std::function<void()> onSkillDone) {
    const SkillType saved = SkillManager::GetCurrentSkillType();
    if (saved == SkillType::TransChick) currentTransType = TransformationType::Chicken;
    else if (saved == SkillType::TransSheep) currentTransType = TransformationType::Sheep;
    StartTransformateAllZone();
    if (onSkillDone) onSkillDone();
}

void Transformation::TransformationAllZone(TransformationType type) {
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    if (!zone) return;
    // A local copy: sorting it nearest first leaves the zone's own order alone, and replacing
    // enemies later does not disturb the loop.
    std::vector<EnemyBehaviour*> enemies = zone->GetEnemies();
    const Vec3 from = transform().position();
    std::stable_sort(enemies.begin(), enemies.end(), [from](EnemyBehaviour* a, EnemyBehaviour* b) {
        return glm::length(a->transform().position() - from) < glm::length(b->transform().position() - from);
    });
    combat::PlayPitched("StaffCast", 0.8f, 0.9f, 1.1f);
    delays.clear();
    float delay = 0, activation = 0;
    Ref<Transformation> self(this);
    for (EnemyBehaviour* e : enemies) {
        const EnemyHealth* h = e->EnemyHealth.Get();
        // Skipped before the delays grow, so a dead enemy leaves no gap in the rhythm.
        if (h && h->IsDeath()) continue;
        Ref<EnemyBehaviour> target(e);
        // Each step sounds a little higher than the one before: one due at 0.3 s gets 0.3 / 1.5 =
        // 0.2 and plays at pitch 1.2.
        const float activateDelay = activation, pitchStep = delay / 1.5f;
        delays.push_back(DelayCallManager::DelayCall(
            [self, target, type, activateDelay, pitchStep] {
                if (Transformation* t = self.Get()) t->Step(target.Get(), type, activateDelay, pitchStep);
            },
            delay, true));
        // The third living enemy changes after 2 × stepDelay and carries 2 × activationStep as its
        // wake-up delay, so nearer animals get the shorter waits.
        delay += stepDelay;
        activation += activationStep;
    }
}

// The enemy may have died or vanished since the cast. DoTransformation then does nothing, but the
// sound and the vibration still come, which keeps the beat even.
void Transformation::Step(EnemyBehaviour* target, TransformationType type, float activateDelay, float pitchStep) {
    if (PlayerDeath::isReviveAnimationNow) return;
    DoTransformation(target, type, activateDelay);
    if (AudioSource* s = SoundManager::PlaySound("HexPoof", false, false, 1, false, 0.5f, 0, 0.05f))
        s->setPitch(1 + pitchStep);
    EasyVibration::Vibrate(20);
}

// Gives nullptr for a type that is no animal and for an animal whose template is empty.
GameObject* Transformation::InstantiateTemplate(TransformationType type, engine::Transform* parent) const {
    if (type == TransformationType::Sheep && sheepTemplate) return sheepTemplate(parent);
    if (type == TransformationType::Chicken && chickenTemplate) return chickenTemplate(parent);
    return nullptr;
}

void Transformation::DoTransformation(EnemyBehaviour* target, TransformationType type, float activateDelay) {
    if (!target) return;
    EnemyHealth* health = target->EnemyHealth.Get();
    if ((health && health->IsDeath()) || target->BlockTransformation) return;
    const Vec3 position = target->transform().position();
    const Quat rotation = target->transform().rotation();
    if (type == TransformationType::Chicken || type == TransformationType::Sheep) {
        // No animal to put in its place: the enemy stays one.
        if ((type == TransformationType::Chicken && !chickenTemplate) || (type == TransformationType::Sheep && !sheepTemplate))
            return;
        // An active agent would go on steering the position and work against the upward tween.
        if (NavMeshAgent* a = target->gameObject().GetComponent<NavMeshAgent>()) a->setEnabled(false);
        if (particleTemplate) particleTemplate(position + Vectors::up * 0.9f);
        if (health) health->SetDeathStatus();
        Ref<EnemyBehaviour> ref(target);
        Ref<Transformation> self(this);
        engine::Transform* tr = &target->transform();
        Tween::Scale(tr, 1.15f, 0.1f).SetEase(Ease::InCubic).OnComplete([ref, self, type, activateDelay, rotation] {
            EnemyBehaviour* t = ref.Get();
            if (!t) return;
            engine::Transform* tt = &t->transform();
            Tween::MoveY(tt, tt->position().y + 0.7f, 0.1f);
            Tween::Scale(tt, 0.2f, 0.1f).OnComplete([ref, self, type, activateDelay, rotation] {
                Transformation* me = self.Get();
                // Both must still exist: the enemy gives the place and the zone, this component
                // the template.
                if (EnemyBehaviour* t2 = ref.Get(); t2 && me) me->Replace(t2, type, activateDelay, rotation);
            });
        });
        return;
    }
    if (type == TransformationType::Naked) Undress(target);
}

// Puts the animal in the enemy's place, in a fixed order: build it, tell the zone, place it, start
// its drop, destroy the enemy and only then activate the animal. If no animal is built, it returns
// before touching the zone or the enemy.
void Transformation::Replace(EnemyBehaviour* target, TransformationType type, float activateDelay, Quat rotation) {
    GameObject* animal = InstantiateTemplate(type, target->transform().parent());
    if (!animal) return;
    EnemyBehaviour* behaviour = animal->GetComponent<EnemyBehaviour>();
    // The zone is told of the pair while the old enemy still exists.
    if (behaviour)
        if (EnemyZone* zone = target->EnemyZone.Get()) zone->OnTransformation(target, behaviour);
    // Read after the 0.7 rise, which the fallback for the ground takes off again: an enemy that
    // stood at 1.0 is now at about 1.7, and without a floor hit the animal goes to 1.0.
    const Vec3 at = target->transform().position();
    animal->transform().SetPositionAndRotation(at, rotation);
    // The animal stands still (kinematic) until it wakes: it drops from the
    // puff to the floor below, its feet on the ground.
    float groundY = at.y - 0.7f;
    RaycastHit hit;
    // The ray starts at the raised point, so it finds a floor down to about 3.3 below where the
    // enemy's origin was.
    if (Physics::Raycast(at, Vec3(0, -1, 0), hit, 4.0f, 1u << Layers::Default, QueryTriggerInteraction::Ignore))
        groundY = hit.point.y;
    // The agent's origin sits baseOffset above the ground: with the floor at 0 and an offset of
    // 0.5, the tween ends at 0.5.
    if (NavMeshAgent* a = animal->GetComponent<NavMeshAgent>()) groundY += a->baseOffset;
    // The drop is no fall: its height counts from where it lands.
    EnemyHealth* health = animal->GetComponent<EnemyHealth>();
    if (health) health->ignoreHeight = true;
    Ref<GameObject> landed(animal);
    Tween::MoveY(&animal->transform(), groundY, 0.25f).SetEase(Ease::InQuad).OnComplete([landed] {
        GameObject* a = landed.Get();
        if (!a) return;
        // Done on landing because both records need the final position; taken earlier, they would
        // hold the height of the puff.
        if (EnemyHealth* h = a->GetComponent<EnemyHealth>()) {
            h->ignoreHeight = false;
            h->startYPosition = a->transform().position().y;
        }
        if (ChickenJump* j = a->GetComponent<ChickenJump>()) j->startPosition = a->transform().position();
    });
    Tween::PunchScale(&animal->transform(), Vec3(0.3f), 0.4f, 10, 1);
    GameObject::Destroy(&target->gameObject());
    PlayStats::Count("transformed");
    if (!behaviour) return;
    // The delay is set before Activate, so the wake-up already counts with it.
    behaviour->SetDelay(activateDelay + activationBase);
    behaviour->Activate();
    // The look point is this component's own position raised by lookHeight, taken once; the turn
    // does not follow later movement.
    Vec3 look = transform().position() + Vectors::up * lookHeight;
    Tween::LookAt(&animal->transform(), look, 0.5f);
}

// Changes the look only: the enemy keeps its object, its zone and its behaviour.
void Transformation::Undress(EnemyBehaviour* target) {
    GameObject& go = target->gameObject();
    std::shared_ptr<Material> naked;
    if (go.GetComponent<ManComponent>()) naked = MaterialManager::GetMaterial(MaterialType::NakedMan);
    // Tested second, so a figure marked as both is a woman.
    if (go.GetComponent<WomanComponent>()) naked = MaterialManager::GetMaterial(MaterialType::NakedWoman);
    // A figure with neither mark, or whose material is not found, is left as it is, with no puff
    // and no count.
    if (!naked) return;
    if (particleTemplate) particleTemplate(target->transform().position() + Vectors::up * 0.9f);
    Tween::PunchScale(&target->transform(), Vec3(0.2f), 0.4f, 10, 1);
    PlayStats::Count("undressed");
    Ref<GameObject> ref(&go);
    DelayCallManager::DelayCall(
        [ref, naked] {
            GameObject* g = ref.Get();
            if (!g) return;
            for (ClothesPart* c : g->GetComponentsInChildren<ClothesPart>(true))
                if (MeshRenderer* r = c->gameObject().GetComponent<MeshRenderer>()) r->setSharedMaterial(naked);
        },
        0.1f, true);
}
