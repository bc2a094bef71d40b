/*
 * Lists the targets and thrown objects inside the trigger and strikes them together when the hand
 * swings. The trigger callbacks keep the lists; a press, a release or an entry, depending on the
 * control scheme, starts the swing through StartShelbanAnimation; Shelban then deals the strikes
 * and empties the lists. canDoShelban bars strikes while the player is dead or, outside speed
 * levels, moving. Update also runs an idle timer that can kill the whole zone when nothing has
 * been struck for shelbanTime.
 */
#include "combat/ShelbanZone.h"

#include <algorithm>
#include <exception>

#include "audio/EasyVibration.h"
#include "combat/CombatSound.h"
#include "combat/EnemyZone.h"
#include "combat/Hand.h"
#include "combat/HandView.h"
#include "combat/PhysicBase.h"
#include "combat/PlayerDamager.h"
#include "combat/PlayerDeath.h"
#include "combat/PlayerKiller.h"
#include "combat/PrimaryPointer.h"
#include "combat/ShelbanReadyZone.h"
#include "diag/PlayStats.h"
#include "enemies/ThrowedObject.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "route/MoveController.h"
#include "skills/SuperFlick.h"

using namespace engine;

namespace {
bool IsSpeedLevel() { return GameManager::BonusLevelType == BonusLevelType::Speed; }
bool Standart() { return ControllerTypeHolder::Controller() == ControllerType::standart; }
} // namespace

void ShelbanZone::Awake() {
    Vec3 p = transform().localPosition();
    // A speed level overrides the scheme; on other levels the tap scheme shares the
    // standartPlusTap distance.
    p.z = IsSpeedLevel() ? bonusLevelZPosition : Standart() ? standartLevelZPosition : standartPlusTapZPosition;
    transform().setLocalPosition(p);
    Time::setTargetFrameRate(120);
    // InvokedTime divides these values, so they are read once here, not from a clock it has
    // already slowed.
    defaultTime = Time::timeScale();
    defaultFixedTime = Time::fixedDeltaTime();
    targets.clear();
    throwObjects.clear();
    lastShelbanTime = shelbanTime;
    Ref<ShelbanZone> self(this);
    EnemyZone::OnNewZoneActivate.AddUnique(this, [self] {
        if (ShelbanZone* z = self.Get()) z->lastShelbanTime = shelbanTime;
    });
}

void ShelbanZone::Start() {
    // The rig's parts are complete by the first frame.
    Ref<ShelbanZone> self(this);
    if (MoveController* m = gameObject().GetComponentInParent<MoveController>()) {
        // Kept so that OnDestroy can unsubscribe without searching the parents again.
        mover = m;
        m->OnStartMove.Add(this, [self] {
            // On a speed level flicks stay allowed on the move; elsewhere they are barred until
            // OnEndMove.
            if (ShelbanZone* z = self.Get()) z->canDoShelban = IsSpeedLevel();
        });
        m->OnEndMove.Add(this, [self] {
            if (ShelbanZone* z = self.Get()) {
                z->canDoShelban = true;
                // A swing that never reached Shelban would leave this set, and
                // StartShelbanAnimation would then play no further clip.
                z->IsAnimationStarted = false;
            }
        });
    }
    if (PlayerDeath* p = gameObject().GetComponentInParent<PlayerDeath>()) {
        player = p;
        p->OnPlayerDeath.Add(this, [self] {
            if (ShelbanZone* z = self.Get()) z->canDoShelban = false;
        });
        p->OnPlayerRevive.Add(this, [self] {
            if (ShelbanZone* z = self.Get()) {
                z->canDoShelban = true;
                z->lastShelbanTime = shelbanTime;
            }
        });
    }
    if (SuperFlick* s = superFlick.Get())
        s->OnSuperFlick.Add(this, [self] {
            if (ShelbanZone* z = self.Get()) z->IsAnimationStarted = false;
        });
}

void ShelbanZone::OnDestroy() {
    EnemyZone::OnNewZoneActivate.Remove(this);
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.RemoveAll(this);
        m->OnEndMove.RemoveAll(this);
    }
    if (PlayerDeath* p = player.Get()) {
        p->OnPlayerDeath.RemoveAll(this);
        p->OnPlayerRevive.RemoveAll(this);
    }
    if (SuperFlick* s = superFlick.Get()) s->OnSuperFlick.RemoveAll(this);
}

bool ShelbanZone::IsSuperFlickNow() const {
    const SuperFlick* s = superFlick.Get();
    return s && s->IsSuperFlickNow;
}

void ShelbanZone::InvokedTime() {
    // With a normal scale of 1, time runs at about 0.14. The physics step shrinks less: 0.02
    // becomes about 0.013.
    Time::setTimeScale(defaultTime / 7);
    Time::setFixedDeltaTime(defaultFixedTime / 1.5f);
}

void ShelbanZone::StartShelbanAnimation() {
    if (!IsAnimationStarted)
        if (Animator* a = Hand::Animator()) a->Play("ShelbanHit", -1, 0);
    IsAnimationStarted = true;
}

void ShelbanZone::Update() {
    const ControllerType scheme = ControllerTypeHolder::Controller();
    if (scheme == ControllerType::tap && !IsSuperFlickNow() && combat::PrimaryPointer::Down() &&
        !UIClickCheck::IsUIClick())
        StartShelbanAnimation();
    if (scheme == ControllerType::standartPlusTap && !IsSuperFlickNow() && combat::PrimaryPointer::Up()) {
        const ShelbanReadyZone* ready = shelbanReadyZone.Get();
        // The release belongs to the press that ShelbanReadyZone judged, so one begun on the
        // interface does not swing. Before loading is done, or without a ready zone, a release
        // swings regardless.
        if (!ApplicationLoader::IsLoaded || !ready || !ready->ClickOnUI()) StartShelbanAnimation();
    }
    // The idle timer.
    EnemyZone* zone = EnemyZone::GetCurrentZone();
    // The timer stands still while flicks are barred, so walking and death do not use up the
    // player's time.
    if (!zone || !zone->IsActivated() || !canDoShelban) return;
    lastShelbanTime -= Time::deltaTime();
    // A missed swing does not refill the timer; Shelban does so only when there is something to
    // strike.
    if (lastShelbanTime > 0) return;
    FLICK_LOG("KillAll");
    // On bonus levels, and while CurrentLevel is below 1, the time runs out without killing the
    // zone, but the timer is set to disarmedTime all the same.
    if (GameManager::BonusLevelType == BonusLevelType::None && LevelsManager::CurrentLevel() >= 1) zone->KillAll();
    lastShelbanTime = disarmedTime;
}

void ShelbanZone::OnTriggerEnter(Collider& other) {
    if (!canDoShelban || IsSuperFlickNow()) return;
    GameObject& go = other.gameObject();
    if (PhysicBase* target = go.GetComponent<PhysicBase>()) {
        if (target->IsRagDoll) return;  // already flying
        targets.emplace_back(target);
        // In this scheme the entry itself starts the swing, so the biter loses its bite before the
        // hand arrives. OnTriggerExit gives it back if the biter leaves outside a swing.
        if (Standart())
            if (PlayerDamager* d = go.GetComponent<PlayerDamager>()) d->CanDamage = false;
    } else if (ThrowedObject* thrown = go.GetComponent<ThrowedObject>()) {
        if (PlayerKiller* k = thrown->Killer()) {
            // The armed state is saved before it is cleared, since the exit relies on it. An armed
            // object enters, is harmless inside, and is armed again on leaving unstruck; one that
            // came in harmless stays harmless.
            thrown->armedOnZoneEntry = k->CanKill;
            k->CanKill = false;
        }
        throwObjects.emplace_back(thrown);
    } else {
        return;
    }
    if (Standart()) StartShelbanAnimation();
}

void ShelbanZone::OnTriggerExit(Collider& other) {
    // A target that slips out during the swing is still struck.
    if (IsAnimationStarted) return;
    GameObject& go = other.gameObject();
    if (PhysicBase* target = go.GetComponent<PhysicBase>()) {
        auto it = std::find_if(targets.begin(), targets.end(), [target](const Ref<PhysicBase>& t) { return t.Get() == target; });
        // A target that entered as a ragdoll was never listed, so finding nothing is normal.
        if (it != targets.end()) targets.erase(it);
        if (Standart())
            if (PlayerDamager* d = go.GetComponent<PlayerDamager>()) d->CanDamage = true;
    } else if (ThrowedObject* thrown = go.GetComponent<ThrowedObject>()) {
        auto it = std::find_if(throwObjects.begin(), throwObjects.end(),
                               [thrown](const Ref<ThrowedObject>& t) { return t.Get() == thrown; });
        if (it != throwObjects.end()) throwObjects.erase(it);
        // Only an object that was dangerous on the way in, and has hit nothing since, is dangerous again.
        if (PlayerKiller* k = thrown->Killer(); k && thrown->armedOnZoneEntry && !thrown->startDestroy) k->CanKill = true;
        // Forgotten once used, so that an old entry cannot arm the object on a later exit.
        thrown->armedOnZoneEntry = false;
    }
}

void ShelbanZone::Shelban() {
    // Cleared before the test below, so that a swing ending while flicks are barred does not block
    // the next one.
    IsAnimationStarted = false;
    if (!canDoShelban) return;
    Transform* cam = playerCameraTransform.Get();
    int struck = 0;
    // Copies: a strike may change what the trigger reports.
    const auto hitList = targets;
    for (const auto& t : hitList) {
        PhysicBase* target = t.Get();
        // A target may have been destroyed since it entered. The camera gives the strike its
        // position and direction, so without one targets are skipped, while thrown objects are
        // still sent back.
        if (!target || !cam) continue;
        lastShelbanTime = shelbanTime;
        // An exception from one strike is logged and the loop goes on, so the others are still
        // struck and the lists are still emptied below. The failed one counts as struck too.
        try {
            target->ReceiveShelban(*cam);
        } catch (const std::exception& e) {
            FLICK_LOG("flick strike failed: " << e.what());
        }
        ++struck;
    }
    const auto thrownList = throwObjects;
    for (const auto& t : thrownList) {
        ThrowedObject* thrown = t.Get();
        if (!thrown) continue;
        lastShelbanTime = shelbanTime;
        try {
            thrown->ThrowBack();
            EasyVibration::Vibrate(VibrationType::Norm30);
        } catch (const std::exception& e) {
            FLICK_LOG("flick throw-back failed: " << e.what());
        }
        ++struck;
    }
    // Counted once per swing, however many were struck: two enemies and one thrown object make
    // struck 3, one flick and no miss.
    ++PlayStats::Current().flicks;
    if (struck == 0) ++PlayStats::Current().misses;
    try {
        if (struck > 0) {
            combat::PlayPitched("Hit2", 0.2f, 0.9f, 1.1f);
            if (ParticleSystem* p = particle.Get()) p->Play();
        } else {
            combat::PlayPitched("MissHit", 1.0f, 0.9f, 1.1f);
        }
    } catch (const std::exception& e) {
        FLICK_LOG("flick sound failed: " << e.what());
    }
    throwObjects.clear();
    // Entries are added only in OnTriggerEnter, so a target still inside must enter again before
    // the next swing can strike it.
    targets.clear();
    // Resets the ready zone's flags, so that the next target to enter it can wind the hand up
    // again.
    if (ShelbanReadyZone* r = shelbanReadyZone.Get()) r->OnShelbanHit();
}
