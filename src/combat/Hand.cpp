/*
 * Switches which skin the hand shows and applies that skin's gameplay effect when a level starts.
 * Show is the one place that changes lastHand; the animator lookup, the power checks and the
 * recorded statistics read it back, so they follow the skin on display. The static calls find the
 * hand through Instance() and do nothing, or return nullptr, when there is none. At level start
 * CheckSuperSkin shows a forced skin first, then applies effects, then silences spells on speed
 * levels.
 */
#include "combat/Hand.h"

#include "combat/EnemyBehaviour.h"
#include "combat/EnemyPhysic.h"
#include "combat/EnemyZone.h"
#include "diag/PlayStats.h"
#include "diag/DebugControls.h"
#include "enemies/Transformation.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/anim/Animator.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "shop/ShopManager.h"

using namespace engine;

Hand* Hand::Instance() {
    // An empty reference triggers a scene search, so static calls also work before Awake has run.
    if (!instance) instance = FindObjectOfType<Hand>();
    return instance.Get();
}

engine::Animator* Hand::Animator() {
    Hand* h = Instance();
    HandViewHolder* shown = h ? h->lastHand.Get() : nullptr;
    return shown ? shown->Animator.Get() : nullptr;
}

Transform* Hand::SuperFlickPrepareParticleTransform() {
    Hand* h = Instance();
    HandViewHolder* shown = h ? h->lastHand.Get() : nullptr;
    return shown ? shown->SuperFlickParticle.Get() : nullptr;
}

void Hand::Awake() {
    instance = this;
    // The callback holds a Ref and looks the hand up when it fires, so it does nothing once the
    // hand is gone.
    Ref<Hand> self(this);
    GameManager::OnStartLevel.Add(this, [self](int level) {
        if (Hand* h = self.Get()) h->CheckSuperSkin(level);
    });
}

void Hand::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    skinCheck.Cancel();
    // Cleared only if it still points here: another hand may have registered itself in its own
    // Awake.
    if (instance.Get() == this) instance.Reset();
}

void Hand::Start() {
    if (ApplicationLoader::IsLoaded) {
        // A forced skin wins over the saved one, which is then not even read.
        Show(forcedSkin.value_or(ShopManager::GetCurrentSkinFromSave()));
        return;
    }
    // A level scene opened on its own shows the boxer and applies its skin as a level start would.
    Show(::HandView::Boxer);
    Ref<Hand> self(this);
    // The handle is kept so that OnDestroy can cancel a check still waiting.
    skinCheck = DelayCallManager::DelayCall(
        [self] {
            if (Hand* h = self.Get()) h->CheckSuperSkin(LevelsManager::CurrentLevel());
        },
        0.1f, true);
}

void Hand::SetHand(::HandView handView) {
    if (Hand* h = Instance()) h->Show(handView);
}

namespace {
// The parts a holder shows: its body renderer (child 1) and the animator's first child.
void ShowSkin(HandViewHolder& holder, bool on) {
    Transform& t = holder.transform();
    // The holder object itself stays active; only these two parts are switched, and a part that is
    // absent is skipped.
    if (t.childCount() > 1)
        if (auto* body = t.GetChild(1)->gameObject().GetComponent<SkinnedMeshRenderer>()) body->setEnabled(on);
    if (engine::Animator* a = holder.Animator.Get())
        if (a->transform().childCount() > 0) a->transform().GetChild(0)->gameObject().SetActive(on);
}
} // namespace

void Hand::Show(::HandView handView) {
    HandViewHolder* next = nullptr;
    for (auto& h : hands)
        if (h && h->HandView == handView) {
            next = h.Get();
            break;
        }
    // The search comes before any hiding, so a skin without a holder leaves the current one on
    // display.
    if (!next) {
        FLICK_LOG("No Hands " << ToString(handView));
        return;
    }
    // Hide first, then show: when the same skin is asked for again, the reverse order would leave
    // it invisible.
    if (HandViewHolder* shown = lastHand.Get()) ShowSkin(*shown, false);
    ShowSkin(*next, true);
    lastHand = next;
}

void Hand::StartFunAnimation(HandFunAnimationType type) {
    Hand* h = Instance();
    if (!h) return;
    // The flag holds back only this gesture; the other two play regardless.
    if (type == HandFunAnimationType::Comeon && !h->CanComeonAnimation) return;
    if (engine::Animator* a = Animator()) a->SetTrigger(TriggerName(type));
}

void Hand::StartRandomFunAnimation() {
    // The upper bound is excluded, so the draw is 0 to 3 and only 0 goes on; each gesture then has
    // a chance of 1 in 8 per call.
    if (Random::Range(0, 4) != 0) return;
    StartFunAnimation(Random::Range(0, 2) == 0 ? HandFunAnimationType::GoodJob : HandFunAnimationType::RockNRoll);
}

void Hand::PlayPowerUp() {
    if (Hand* h = Instance())
        if (ParticleSystem* p = h->particle.Get()) p->Play();
}

void Hand::Silence() {
    Hand* h = Instance();
    HandViewHolder* shown = h ? h->lastHand.Get() : nullptr;
    if (!shown) return;
    const ::HandView v = shown->HandView;
    // These are the three skins for which CheckSuperSkin sets a transformation; with another skin
    // the type stays as it is.
    if (v == ::HandView::ChickenWizard || v == ::HandView::SheepWizard || v == ::HandView::NakedHand)
        Transformation::SetTransformationType(TransformationType::None);
}

void Hand::CheckSuperSkin(int) {
    // The screens before play may have shown another (a trial offer).
    if (forcedSkin) Show(*forcedSkin);
    // Read after the forced Show, so the statistics and effects belong to the skin now visible.
    HandViewHolder* shown = lastHand.Get();
    if (shown) PlayStats::Current().skin = ToString(shown->HandView);
    if (shown) {
        const ::HandView v = shown->HandView;
        // Reaches the enemies that are in zones at this moment and skips those without an
        // EnemyPhysic.
        auto eachPhysic = [](auto fn) {
            for (EnemyZone* zone : EnemyZone::GetZones())
                for (EnemyBehaviour* e : zone->GetEnemies())
                    if (EnemyPhysic* p = e->gameObject().GetComponent<EnemyPhysic>()) fn(*p);
        };
        switch (v) {
            case ::HandView::LowGravity: eachPhysic([](EnemyPhysic& p) { p.SetLowGravity(0.15f); }); break;
            case ::HandView::HulkHand: eachPhysic([](EnemyPhysic& p) { p.SetPowerUp(3); }); break;
            // The spell hands hand the level's zones over to transformation.
            case ::HandView::ChickenWizard: Transformation::SetTransformationType(TransformationType::Chicken); break;
            case ::HandView::SheepWizard: Transformation::SetTransformationType(TransformationType::Sheep); break;
            case ::HandView::NakedHand: Transformation::SetTransformationType(TransformationType::Naked); break;
            default: break;
        }
    }
    // Must follow the switch, since it takes back the transformation just set. The low gravity and
    // power-up effects are not touched.
    if (GameManager::BonusLevelType == BonusLevelType::Speed) Silence();
}

void Hand::Update() {
    if (DebugControls::KeyDown(KeyCode::N)) PlayComeonAnimation();
}
