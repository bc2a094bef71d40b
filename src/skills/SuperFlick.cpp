/*
 * Performs the super flick in two stages: a wind-up in slow motion, then a delayed release that
 * strikes the enemies noted at the start. SuperDuperFlick takes the snapshot, picks the visual
 * tier from the upgrade level and schedules Release, which plays the flight effect, announces the
 * impact, kills and reports back. The caller's callback travels through both stages and is called
 * even if this object is gone by then. Since wind-ups can overlap, pendingReleases counts them and
 * keeps IsSuperFlickNow set until the last has landed.
 */
#include "skills/SuperFlick.h"

#include <algorithm>

#include "audio/EasyVibration.h"
#include "audio/SoundManager.h"
#include "combat/CameraShake.h"
#include "combat/EnemyBehaviour.h"
#include "combat/EnemyZone.h"
#include "combat/Hand.h"
#include "combat/PhysicBase.h"
#include "combat/ShelbanZone.h"
#include "diag/DebugControls.h"
#include "flow/DelayCallManager.h"
#include "flow/PauseManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "skills/PlayerUpgrades.h"

using namespace engine;

// Collects the tiers from the holder's direct children and sorts them by rising Level, the order
// ChooseTier depends on. Tiers of equal Level keep their order under the holder.
void SuperFlick::Awake() {
    superFlickViews.clear();
    if (Transform* holder = superFlickViewsParent.Get())
        for (int i = 0; i < holder->childCount(); ++i)
            if (SuperFlickView* v = holder->GetChild(i)->gameObject().GetComponent<SuperFlickView>())
                superFlickViews.emplace_back(v);
    std::stable_sort(superFlickViews.begin(), superFlickViews.end(),
                     [](const Ref<SuperFlickView>& a, const Ref<SuperFlickView>& b) {
                         return a.Get()->Level < b.Get()->Level;
                     });
}

void SuperFlick::OnDestroy() { OnSuperFlickImpact.RemoveAll(this); }

// Returns the index of the last tier whose level doesn't exceed power, so the list must be in
// rising order. With levels 1, 10 and 20, power 14 gives index 1 and power 25 gives 2. A power
// below them all still gets the first tier; only an empty list gives -1.
int SuperFlick::ChooseTier(const std::vector<int>& levels, int power) {
    if (levels.empty()) return -1;
    int chosen = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] <= power) chosen = static_cast<int>(i);
    return chosen;
}

// Builds the two lists side by side from the views still alive, so the chosen index fits both even
// when some have been destroyed.
SuperFlickView* SuperFlick::GetCurrentSuperFlickView() const {
    std::vector<int> levels;
    std::vector<SuperFlickView*> views;
    for (const auto& v : superFlickViews)
        if (SuperFlickView* view = v.Get()) {
            levels.push_back(view->Level);
            views.push_back(view);
        }
    const int i = ChooseTier(levels, PlayerUpgrades::GetUpgrade(UpgradeType::SuperFlickPower).Level);
    return i < 0 ? nullptr : views[static_cast<size_t>(i)];
}

void SuperFlick::Update() {
    // Debug control: A fires the super flick without the charge.
    if (DebugControls::KeyDown(KeyCode::A)) SuperDuperFlick(nullptr);
}

void SuperFlick::SuperDuperFlick(std::function<void()> onSkillDone) {
    // Announced before the slow motion starts: the tutorial ends on this event and leaves the time
    // scale to the wind-up that follows.
    OnSuperFlickStartUse.Invoke();
    // A snapshot of the zone's enemies: strikes and deaths during the release
    // may change the zone's own list.
    std::vector<Ref<Behaviour>> enemies;
    if (EnemyZone* zone = EnemyZone::GetCurrentZone())
        for (EnemyBehaviour* e : zone->GetEnemies()) enemies.emplace_back(e);
    SuperFlickView* view = GetCurrentSuperFlickView();
    // The tier's object is switched on before its particles are played; without a tier the flick
    // goes ahead with no effects of its own.
    if (view) view->gameObject().SetActive(true);
    SlowMotion::StartSlowMotion(false);
    if (view) {
        if (ParticleSystem* prepare = view->PrepareParticle.Get()) {
            // Attached to the hand's anchor with position and rotation zeroed, so the gathering
            // effect sits on the hand and follows it.
            if (Transform* anchor = Hand::SuperFlickPrepareParticleTransform()) {
                prepare->transform().SetParent(anchor, false);
                prepare->transform().setLocalPosition(Vec3(0));
                prepare->transform().setLocalRotation(Quat(1, 0, 0, 0));
            }
            prepare->Play();
        }
    }
    if (Animator* a = Hand::Animator()) a->Play("ShelbanReadySuperFlick", 0, 0);
    SoundManager::PlaySound("SuperFlick2", false, false, 1, false, 0.8f);
    IsSuperFlickNow = true;
    // Counted per wind-up, because the debug key can start another before the first is released.
    ++pendingReleases;
    Ref<SuperFlick> self(this);
    Ref<SuperFlickView> tier(view);
    // The delay can outlast the scene, so this object and the tier are captured as Refs, and the
    // enemies and callback by value.
    DelayCallManager::DelayCall(
        [self, enemies, tier, onSkillDone]() mutable {
            if (SuperFlick* s = self.Get()) s->Release(std::move(enemies), tier, std::move(onSkillDone));
            else if (onSkillDone) onSkillDone();  // the level went away mid-wind-up: charging reopens
        },
        windUpSeconds, false);
}

// Carries out the strike. The callback comes after the kills, so enemies that die inside the loop
// add no charge: SkillManager opens charging again only when it is called.
void SuperFlick::Release(std::vector<Ref<Behaviour>> enemies, Ref<SuperFlickView> tier,
                         std::function<void()> onSkillDone) {
    // Ends only the slow motion the wind-up began: a death freeze or the
    // revive offer that came meanwhile keeps the world stopped.
    if (Time::timeScale() > 0) SlowMotion::StopSlowMotion();
    SuperFlickView* view = tier.Get();
    if (view) {
        if (ParticleSystem* prepare = view->PrepareParticle.Get()) prepare->Stop();
        if (ParticleSystem* fx = view->FlickParticle.Get(); fx && camera) {
            Transform& t = fx->transform();
            fx->gameObject().SetActive(false);
            // The same effect is reused by every release; a flight still under way from the last
            // one would drag it off its new starting point.
            Tween::Kill(&t);
            // Cut loose from its parent, so that it flies through the world on its own.
            t.DetachToRoot();
            t.SetPositionAndRotation(camera->position(), camera->rotation());
            fx->gameObject().SetActive(true);
            fx->Clear();
            fx->Play();
            // The flight starts at the camera, but its end is measured from the camera's parent
            // where there is one: that position plus FwdDistance along the view direction, reached
            // in FwdDuration seconds.
            const Transform* origin = camera->parent() ? camera->parent() : camera.Get();
            Tween::Move(&t, origin->position() + camera->forward() * view->FwdDistance, view->FwdDuration)
                .SetEase(Ease::Linear);
        }
    }
    CameraShake::Shake(1, Vec3(0.1f));
    OnSuperFlickImpact.Invoke();
    if (ShelbanZone* zone = FindObjectOfType<ShelbanZone>()) zone->StartShelbanAnimation();
    // Without a tier the strike still lands, at the plain force of 1.
    const float force = view ? view->ForcePowerMulty : 1.0f;
    for (const auto& e : enemies) {
        Behaviour* enemy = e.Get();
        // An enemy destroyed since the snapshot reads as null and is skipped.
        if (!enemy) continue;
        if (PhysicBase* p = enemy->gameObject().GetComponent<PhysicBase>()) p->ExtraKill(transform().position(), force);
    }
    OnSuperFlick.Invoke();
    // Empty when the flick came from the debug key, which passes no callback.
    if (onSkillDone) onSkillDone();
    // With two overlapping flicks the count goes from 2 to 1 at the first release and the flag
    // stays set; the second brings it to 0 and clears it.
    if (--pendingReleases <= 0) {
        pendingReleases = 0;
        IsSuperFlickNow = false;
    }
    EasyVibration::Vibrate(VibrationType::VeryHard300);
}
