/*
 * Builds the skill button's widgets in code and animates them from three inputs: the charge, the
 * level events and the mover's start and stop. UpdatePanel and UpdateView take in state, while
 * PlayAnimation and RestContainer switch the pulse on and off. The pulse needs a full charge, a
 * started level and a standing rig, and these can come true in different orders, so the flags are
 * kept and tested again when the charge or the movement changes. A press goes to SkillManager, and
 * the panel reacts only if the skill fired.
 */
#include "skills/SkillPanel.h"

#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "route/MoveController.h"
#include "shop/SpriteManager.h"
#include "skills/SkillManager.h"
#include "skills/SuperFlick.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Addresses used as subscription keys, one for the level events and one for the mover's events.
char levelKey, moveKey;

// Fades a graphic or a canvas group alike. The faded object is also the tween's target, so
// Tween::Kill on it stops a running fade.
template <class G>
TweenHandle FadeTo(G* g, float alpha, float seconds) {
    return Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds);
}

} // namespace

// Searches the world only while no live panel is remembered; callers must expect null when there
// is none.
SkillPanel* SkillPanel::Instance() {
    if (!instance) instance = FindObjectOfType<SkillPanel>();
    return instance.Get();
}

void SkillPanel::Awake() {
    instance = this;
    Build();
}

// Creates the whole widget tree under a root of its own, hidden and deaf to touches. Each widget
// is remembered through a Ref, and the other methods check it before use, so they also work before
// this has run.
void SkillPanel::Build() {
    GameObject* r = GameObject::Create("SkillPanel");
    GameObject::DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    // The root is not a child of this component's object, so it is remembered here for OnDestroy
    // to remove.
    root = r;
    GameObject* safe = GameObject::Create("SafeArea", &r->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();

    // The screen-wide flash of the super flick's impact: under the button, over the world.
    Image* f = ui::Rect("ImpactFlash", &r->transform(), Vec2(0.5f), Vec2(0), Vec2(0))->AddComponent<Image>();
    f->rectTransform().Stretch();
    f->setColor(Color(0.85f, 0.95f, 1.0f, 0));
    f->raycastTarget = false;
    flash = f;

    // The panel itself: bottom left, clear of the hand on the right.
    GameObject* panel = ui::Rect("Skill", &safe->transform(), Vec2(0, 0), Vec2(190, 310), Vec2(260, 260));
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    // Starts invisible and lets touches through; Show turns both around.
    group->setAlpha(0);
    group->setBlocksRaycasts(false);
    canvasGroup = group;
    GameObject* body = ui::Rect("Container", &panel->transform(), Vec2(0.5f), Vec2(0), Vec2(260, 260));
    container = body;
    // The first child of the body is where a tutorial's arrow attaches.
    arrowAnchor = ui::Rect("ArrowAnchor", &body->transform(), Vec2(0.5f), Vec2(0, 40), Vec2(10, 10));
    Transform* b = &body->transform();
    Image* g = ui::PlainPicture("Glow", b, "Glow", Vec2(0), Vec2(380), ui::Fit::KeepAspect, Color(1.0f, 0.85f, 0.3f, 0));
    glow = g;
    Image* back = ui::PlainPicture("Button", b, "SkillButton", Vec2(0), Vec2(230), ui::Fit::KeepAspect);
    // The round picture receives the touch for the Button added to the same object.
    back->raycastTarget = true;
    Button* btn = back->gameObject().AddComponent<Button>();
    button = btn;
    ui::PlainPicture("Track", b, "SkillBar", Vec2(0), Vec2(250), ui::Fit::KeepAspect, Color(0.2f, 0.22f, 0.35f, 0.55f));
    Image* bar = ui::PlainPicture("Charge", b, "SkillBar", Vec2(0), Vec2(250), ui::Fit::KeepAspect);
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Radial360;
    // Uses the stored charge rather than zero, since UpdatePanel may have been called before the
    // ring existed.
    bar->setFillAmount(charge / 100.0f);
    barImage = bar;
    iconImage = ui::PlainPicture("Icon", b, SkillName(shownSkill), Vec2(0), Vec2(170), ui::Fit::KeepAspect);
    Image* burst = ui::PlainPicture("LevelUp", b, "Sparkle", Vec2(0), Vec2(300), ui::Fit::KeepAspect, Color(1, 1, 0.7f, 0));
    lvlUpBurst = burst;
    // Hangs on the panel, not on the container, so the pulse and punch scaling don't distort the
    // number. It is transparent until MinusEnergy shows it.
    Text* t = ui::Rect("MinusEnergy", &panel->transform(), Vec2(0.5f), Vec2(0, 170), Vec2(300, 110))->AddComponent<Text>();
    t->fontSize = 84;
    t->alignment = TextAnchor::MiddleCenter;
    t->setColor(Color(1.0f, 0.3f, 0.25f, 0));
    t->outline = true;
    t->outlineWidth = 5;
    t->outlineColor = Color(0.15f, 0.05f, 0.05f, 0.9f);
    t->raycastTarget = false;
    currentEnergyText = t;
}

void SkillPanel::Start() {
    startLevel = false;
    // The handlers hold a Ref instead of a bare pointer and do nothing once the panel is gone.
    Ref<SkillPanel> self(this);
    if (Button* b = button.Get())
        b->onClick.Add(this, [self] {
            if (SkillPanel* p = self.Get()) p->OnButtonClick();
        });
    GameManager::OnStartLevel.AddUnique(&levelKey, [self](int level) {
        if (SkillPanel* p = self.Get()) p->OnStartLevel(level);
    });
    GameManager::OnFinishLevel.AddUnique(&levelKey, [self](int level) {
        if (SkillPanel* p = self.Get()) p->OnFinishLevel(level);
    });
    SuperFlick::OnSuperFlickImpact.AddUnique(this, [self] {
        if (SkillPanel* p = self.Get()) p->Flash();
    });
    // Catches up with the record: changes made while no panel existed were not delivered.
    UpdateView(SkillManager::GetCurrentSkillType());
    UpdatePanel(SkillManager::GetSkillCharge());
}

void SkillPanel::OnDestroy() {
    GameManager::OnStartLevel.RemoveAll(&levelKey);
    GameManager::OnFinishLevel.RemoveAll(&levelKey);
    SuperFlick::OnSuperFlickImpact.RemoveAll(this);
    // The mover may already have gone with its level, so it is asked for through the Ref.
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.RemoveAll(&moveKey);
        m->OnEndMove.RemoveAll(&moveKey);
    }
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Cleared only if it still names this panel, so destroying an old one doesn't forget its
    // successor.
    if (instance.Get() == this) instance.Reset();
}

Transform* SkillPanel::Container() const {
    GameObject* c = container.Get();
    return c ? &c->transform() : nullptr;
}

Transform* SkillPanel::ArrowAnchor() const {
    GameObject* a = arrowAnchor.Get();
    return a ? &a->transform() : nullptr;
}

// The fill the ring is heading for, which during the 0.2 second tween can differ from what is
// drawn.
float SkillPanel::BarFill() const { return charge / 100.0f; }

// Judged by touch blocking, which flips at once in Show and Hide, and not by the alpha, which is
// still fading then.
bool SkillPanel::Visible() const {
    const CanvasGroup* g = canvasGroup.Get();
    return g && g->blocksRaycasts();
}

// Levels count from zero, so "above 1" means from the third level on.
bool SkillPanel::CanShowPanel() {
    return GameManager::BonusLevelType == BonusLevelType::None && LevelsManager::CurrentLevel() > 1;
}

void SkillPanel::OnStartLevel(int) {
    rigMoving = true;  // every level begins on the move
    Ref<SkillPanel> self(this);
    // The mover is exchanged before the visibility tests below, so rigMoving stays right even in a
    // level that doesn't show the panel.
    if (MoveController* old = mover.Get()) {
        old->OnStartMove.RemoveAll(&moveKey);
        old->OnEndMove.RemoveAll(&moveKey);
    }
    mover = FindObjectOfType<MoveController>();
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.AddUnique(&moveKey, [self] {
            if (SkillPanel* p = self.Get()) p->OnStartMove();
        });
        m->OnEndMove.AddUnique(&moveKey, [self] {
            if (SkillPanel* p = self.Get()) p->OnEndMove();
        });
    }
    if (!CanShowPanel()) return;
    UpdateView(SkillManager::GetCurrentSkillType());
    if (SkillManager::GetCurrentSkillType() == SkillType::None) {
        Hide();
        return;
    }
    // Opens the pulse for this level. Nothing pulses yet, because rigMoving was just set; the
    // first OnEndMove starts it if the charge is full.
    startLevel = true;
    Show();
}

void SkillPanel::OnFinishLevel(int) {
    if (MoveController* m = mover.Get()) {
        m->OnStartMove.RemoveAll(&moveKey);
        m->OnEndMove.RemoveAll(&moveKey);
    }
    mover.Reset();
    startLevel = false;
    Hide();
}

void SkillPanel::ShowPanel() {
    if (!CanShowPanel()) return;
    if (SkillManager::GetCurrentSkillType() != SkillType::None) Show();
    else Hide();
}

void SkillPanel::Show() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    // A fade in the other direction may still be running and would fight over the same alpha.
    Tween::Kill(g);
    FadeTo(g, 1.0f, 0.5f).SetUpdate(true);
    g->setBlocksRaycasts(true);
}

void SkillPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    FadeTo(g, 0.0f, 0.25f).SetUpdate(true);
    // Touches are refused from this moment, not only when the fade ends.
    g->setBlocksRaycasts(false);
    glowPulse.Kill();
    if (Image* gl = glow.Get()) gl->setAlpha(0);
}

// None hides the button and keeps the last icon. For an owned skill the name doubles as the
// sprite's name; a headless run remembers the type but loads no sprite.
void SkillPanel::UpdateView(SkillType skillType) {
    if (skillType == SkillType::None) {
        Hide();
        return;
    }
    shownSkill = skillType;
    if (Image* icon = iconImage.Get(); icon && !App::Headless())
        icon->setSprite(SpriteManager::GetSprite(SkillName(skillType)));
}

// Takes the charge as an absolute amount, not a gain. Values are clamped for the ring: 35 tweens
// to 0.35, 130 to 1 and -5 to 0. Reaching 100 sets fullCharge, but a lower amount doesn't clear
// it; OnButtonClick and MinusEnergy do that.
void SkillPanel::UpdatePanel(int amount) {
    const float target = static_cast<float>(amount < 0 ? 0 : (amount > 100 ? 100 : amount));
    charge = target;
    if (Image* bar = barImage.Get()) {
        // Two quick kills would otherwise leave two tweens writing different fills.
        Tween::Kill(bar);
        Tween::To(bar, [bar] { return bar->fillAmount(); }, [bar](float f) { bar->setFillAmount(f); }, target / 100.0f,
                  0.2f);
    }
    if (amount >= 100) {
        fullCharge = true;
        PlayAnimation();
    }
}

void SkillPanel::PlayAnimation() {
    // Called both when the charge fills and when the rig stops, so whichever happens last starts
    // the pulse.
    if (!fullCharge || !startLevel || rigMoving) return;
    Transform* c = Container();
    if (!c) return;
    // Playing again restarts the one pulse, never a second one on top.
    pulse.Kill();
    glowPulse.Kill();
    // The pulse swings between the scale it starts from and 1.1. Restarted from a half-finished
    // 1.07 it would barely move, so it begins at 1.
    c->setLocalScale(Vec3(1));
    pulse = Tween::Scale(c, 1.1f, 0.75f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    if (Image* g = glow.Get()) {
        g->setAlpha(0.35f);
        glowPulse = FadeTo(g, 0.9f, 0.75f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    }
}

// Both pulses loop without end and have to be killed by hand. The container then eases back to its
// normal size over 0.1 seconds instead of jumping.
void SkillPanel::RestContainer() {
    pulse.Kill();
    glowPulse.Kill();
    if (Image* g = glow.Get()) g->setAlpha(0);
    if (Transform* c = Container()) {
        // Also stops a punch from StartLvlUpAnimation, which isn't held in the pulse handle.
        Tween::Kill(c);
        Tween::Scale(c, 1.0f, 0.1f);
    }
}

// fullCharge is left set, so the pulse resumes at the next stop without another charge update.
void SkillPanel::OnStartMove() {
    rigMoving = true;
    RestContainer();
}

void SkillPanel::OnEndMove() {
    rigMoving = false;
    PlayAnimation();
}

void SkillPanel::OnButtonClick() {
    // A refused press leaves the pulse running. After a successful one ActionSkill has already
    // sent the ring to zero, and only the full state and its animation remain to be cleared.
    if (!SkillManager::ActionSkill()) return;
    fullCharge = false;
    RestContainer();
}

// Has to run while SkillManager still holds the old charge, which becomes the number shown. The
// full state is cleared with or without the effect.
void SkillPanel::MinusEnergy(bool withEffect) {
    fullCharge = false;
    RestContainer();
    if (!withEffect) return;
    if (Text* t = currentEnergyText.Get()) {
        Tween::Kill(t);
        Tween::Kill(&t->transform());
        t->setText("-" + std::to_string(SkillManager::GetSkillCharge()));
        t->setAlpha(1);
        // Puts the text back at its starting place; otherwise each further drain would begin 110
        // units beyond the last.
        t->rectTransform().setAnchoredPosition(Vec2(0, 170));
        Tween::LocalMoveY(&t->transform(), t->transform().localPosition().y + 110, 1.0f).SetEase(Ease::OutQuad);
        FadeTo(t, 0.0f, 1.0f).SetEase(Ease::InQuad);
    }
}

// Restarts cleanly when upgrades are bought in quick succession: old tweens are killed, and the
// burst goes back to full alpha and scale 0.6 before it grows to 1.3 and fades.
void SkillPanel::StartLvlUpAnimation() {
    if (Image* burst = lvlUpBurst.Get()) {
        Tween::Kill(burst);
        Tween::Kill(&burst->transform());
        burst->setAlpha(1);
        burst->transform().setLocalScale(Vec3(0.6f));
        Tween::Scale(&burst->transform(), 1.3f, 0.5f).SetEase(Ease::OutQuad);
        FadeTo(burst, 0.0f, 0.5f).SetEase(Ease::InQuad);
    }
    if (Transform* c = Container()) {
        pulse.Kill();
        Tween::Kill(c);
        // The punch swings around the current scale, so it must start from 1 and not from
        // somewhere in the pulse.
        c->setLocalScale(Vec3(1));
        Tween::PunchScale(c, Vec3(0.1f), 0.5f, 10, 1);
    }
}

// A second impact during the fade starts again from 0.75 instead of adding another tween.
void SkillPanel::Flash() {
    Image* f = flash.Get();
    if (!f) return;
    Tween::Kill(f);
    f->setAlpha(0.75f);
    FadeTo(f, 0.0f, 0.45f).SetEase(Ease::OutQuad).SetUpdate(true);
}
