#pragma once
// The skill button of the level HUD: the owned skill's icon inside a ring
// that fills with the charge. Full, it glows and pulses while the rig stands
// at a zone (the only time the skill can fire); pressed, it asks the skill
// catalogue to fire. It also shows what happens to the charge: a punch and a
// burst when an upgrade is bought, a falling "-N" when a hazard drains it,
// and the white flash over the whole screen when the super flick lands.
//
// It lives on the interface layer (its own canvas on the boot object, kept
// across level loads), shown only from the third level on, outside bonus
// levels, and only with a skill owned. The widgets are built on the first
// frame; until then (and in tests without them) every call still keeps the
// state it would show.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "skills/SkillType.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace engine

class MoveController;

class SkillPanel : public engine::Behaviour {
public:
    static SkillPanel* Instance();

    static constexpr int sortingOrder = 5;  // under the screens, over the world

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The charge, 0..100: the ring fills to amount / 100; 100 or more is full.
    void UpdatePanel(int amount);
    void UpdateView(SkillType skillType);
    // Shown when a skill is owned, hidden when not; only where the panel may show.
    void ShowPanel();
    void Show();
    void Hide();
    // Not in the first two levels, nor in bonus levels.
    static bool CanShowPanel();
    void PlayAnimation();
    void OnButtonClick();
    void MinusEnergy(bool withEffect);
    void StartLvlUpAnimation();
    void OnStartLevel(int level);
    void OnFinishLevel(int level);
    void OnStartMove();
    void OnEndMove();

    bool FullCharge() const { return fullCharge; }
    bool StartedLevel() const { return startLevel; }
    bool Pulsing() const { return pulse.IsActive(); }
    float BarFill() const;
    bool Visible() const;
    engine::Button* ButtonWidget() const { return button.Get(); }
    // The panel's canvas group (a tutorial holds the button off through it).
    engine::CanvasGroup* Group() const { return canvasGroup.Get(); }
    engine::Transform* Container() const;
    // Where a tutorial's arrow over the button attaches.
    engine::Transform* ArrowAnchor() const;

private:
    void Build();
    void RestContainer();
    void Flash();
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> arrowAnchor;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Image> barImage;
    engine::Ref<engine::Image> glow;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> currentEnergyText;
    engine::Ref<engine::Image> flash;
    engine::Ref<engine::Image> lvlUpBurst;
    engine::Ref<MoveController> mover;
    engine::TweenHandle pulse;
    engine::TweenHandle glowPulse;
    bool fullCharge = false;
    bool startLevel = false;
    bool rigMoving = false;  // the full skill waits for the rig to stop before it pulses
    float charge = 0;  // the fill the ring shows or is tweening to
    SkillType shownSkill = SkillType::SuperFlick;
    static inline engine::Ref<SkillPanel> instance;
};
