#pragma once
// The skill's tutorial on the level where the super flick is first handed out
// full: a second into the level an arrow bobs over the skill button and the
// world slows down; the first use of the skill, or five real seconds, end it.
// It sits on every rig and acts only on the demonstration level (a scene can
// be played at several level indices).
#include "flow/DelayCallManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class SuperFlick;

class SkillTutorial : public engine::Behaviour {
public:
    static constexpr float tutorialTime = 5.0f;
    static constexpr float startDelay = 1.0f;

    void Awake() override;
    void OnDestroy() override;

    void StartTutorial(int level);
    void InvokedTutorialStart();
    void OnSuperFlickUse();

    bool IsTutorialNow() const { return isTutorialNow; }
    engine::GameObject* Arrow() const { return arrow.Get(); }

private:
    void End(bool stopSlowMotion);
    bool isTutorialNow = false;
    bool slowed = false;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<SuperFlick> skill;
    DelayCallManager::DelayCallData startCall, endCall;
};
