/*
 * Runs a short lesson on the demonstration level: after a delay it puts an arrow over the skill
 * button and slows the world, until the skill is used or the time runs out. Control passes from
 * the level start through StartTutorial and InvokedTutorialStart to End, which both endings share.
 * isTutorialNow tells the delayed calls whether the lesson still runs, and slowed records whether
 * it began a slow motion that it may have to stop.
 */
#include "skills/SkillTutorial.h"

#include "flow/GameManager.h"
#include "flow/PauseManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "skills/SkillManager.h"
#include "skills/SkillPanel.h"
#include "skills/SuperFlick.h"

using namespace engine;

// Listens from Awake, so the subscription is in place before a level start announced later.
void SkillTutorial::Awake() {
    Ref<SkillTutorial> self(this);
    GameManager::OnStartLevel.AddUnique(this, [self](int level) {
        if (SkillTutorial* t = self.Get()) t->StartTutorial(level);
    });
}

// Both delayed calls are cancelled, because the level can be left before either has come due.
void SkillTutorial::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(this);
    startCall.Cancel();
    endCall.Cancel();
    if (SuperFlick* s = skill.Get()) s->OnSuperFlickStartUse.RemoveAll(this);
    // The arrow lives on the interface, which outlasts the level.
    if (GameObject* a = arrow.Get()) GameObject::Destroy(a);
}

void SkillTutorial::StartTutorial(int level) {
    GameManager::OnStartLevel.RemoveAll(this);  // once per level scene
    // The unsubscription above has already happened, so on another level or in a bonus level the
    // tutorial stays idle for the rest of the scene.
    if (level != SkillManager::DemonstrateSkillLevel || GameManager::BonusLevelType != BonusLevelType::None) return;
    isTutorialNow = true;
    // The rig's own super flick is preferred; the scene search is only the fallback.
    skill = gameObject().GetComponentInParent<SuperFlick>();
    if (!skill) skill = FindObjectOfType<SuperFlick>();
    Ref<SkillTutorial> self(this);
    // Listening begins before the delay, so a player who fires within the first second ends the
    // tutorial, and End cancels the start: neither arrow nor slow motion appears.
    if (SuperFlick* s = skill.Get())
        s->OnSuperFlickStartUse.AddUnique(this, [self] {
            if (SkillTutorial* t = self.Get()) t->OnSuperFlickUse();
        });
    startCall = DelayCallManager::DelayCall(
        [self] {
            if (SkillTutorial* t = self.Get()) t->InvokedTutorialStart();
        },
        startDelay, true);
}

void SkillTutorial::InvokedTutorialStart() {
    if (!isTutorialNow) return;
    SkillPanel* panel = SkillPanel::Instance();
    Transform* anchor = panel ? panel->ArrowAnchor() : nullptr;
    // The arrow is optional. Without a panel or an anchor, the slow motion and the time limit
    // still run.
    if (anchor) {
        GameObject* a = GameObject::Create("SkillTutorialArrow", anchor);
        auto* rt = a->AddComponent<RectTransform>();
        rt->setSizeDelta(Vec2(150, 150));
        rt->setAnchoredPosition(Vec2(0, 160));
        Image* img = a->AddComponent<Image>();
        if (!App::Headless()) img->setSprite(SpriteLibrary::Get("IndicatorArrow"));
        img->preserveAspect = true;
        // The arrow must not take the touches meant for the button beneath it.
        img->raycastTarget = false;
        // The arrow points down at the button.
        a->transform().setLocalEulerAngles(Vec3(0, 0, -90));
        arrow = a;
        const Vec3 p = a->transform().localPosition();
        // Goes from p to 40 units above it and back to p in one second; ending where it began lets
        // the endless loop repeat without a jump.
        Tween::LocalMovePath(&a->transform(), {p, p + Vec3(0, 40, 0), p}, 1.0f)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
    }
    SlowMotion::StartSlowMotion(false);
    slowed = true;
    Ref<SkillTutorial> self(this);
    // End doesn't cancel this call. If the skill was used first, isTutorialNow is already false
    // and the call does nothing.
    endCall = DelayCallManager::DelayCall(
        [self] {
            if (SkillTutorial* t = self.Get(); t && t->isTutorialNow) t->End(true);
        },
        tutorialTime, false);
}

void SkillTutorial::OnSuperFlickUse() {
    // The super flick's own release ends the slow motion.
    if (isTutorialNow) End(false);
}

// Pass false when the super flick has just started, because the slow motion then belongs to its
// wind-up and stopping it here would cut that short.
void SkillTutorial::End(bool stopSlowMotion) {
    if (GameObject* a = arrow.Get()) GameObject::Destroy(a);
    arrow.Reset();
    isTutorialNow = false;
    startCall.Cancel();
    if (SuperFlick* s = skill.Get()) s->OnSuperFlickStartUse.RemoveAll(this);
    // Only the tutorial's own slow motion, never a freeze or pause that came meanwhile.
    if (stopSlowMotion && slowed && Time::timeScale() > 0) SlowMotion::StopSlowMotion();
    // Cleared even when the slow motion was left running, since from here on it is no longer the
    // tutorial's to stop.
    slowed = false;
}
