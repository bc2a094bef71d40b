/*
 * Runs the reward offer from opening to answer. Awake builds the widgets once and Start binds the
 * buttons; either ShowPanel then stores the callbacks and the skin and calls Show, which fills and
 * fades in the window. The offer can be taken through an advertisement or declined, while a gift
 * has a claim button alone. Each answer hides the panel and runs at most one stored callback,
 * onClose for going on and onBack for a decline. When there is nothing to open, a callback runs at
 * once so the game flow does not stall.
 */
#include "shop/SkinRewardPanel.h"

#include <utility>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "shop/ShopManager.h"
#include "shop/ShopPanel.h"
#include "shop/ShopUi.h"
#include "ui/UiKit.h"
#include "shop/SkinPreview.h"
#include "shop/SkinRewardManager.h"

using namespace engine;
using namespace shopui;

// Defined here, where SkinPreview is a complete type; the header only declares it, and the
// unique_ptr needs the full class to delete it.
SkinRewardPanel::SkinRewardPanel() = default;
SkinRewardPanel::~SkinRewardPanel() = default;

SkinRewardPanel* SkinRewardPanel::Instance() {
    if (!instance) instance = FindObjectOfType<SkinRewardPanel>();
    return instance.Get();
}

void SkinRewardPanel::Awake() {
    instance = this;
    Build();
}

// The preview's studio and the window are objects of their own, so both are taken down explicitly.
// The shared instance is cleared only if it still points here, which spares a newer panel.
void SkinRewardPanel::OnDestroy() {
    preview.reset();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void SkinRewardPanel::Build() {
    ui::Window s = ui::MakeWindow("SkinRewardPanel", sortingOrder, shopui::kDim);
    root = s.root;
    canvasGroup = s.group;
    Transform* safe = s.safe;
    Image* ribbon = ui::PlainPicture("TitleRibbon", safe, "Ribbon", Vec2(0, 700), Vec2(900, 190), ui::Fit::Sliced);
    Text* title = Label("Title", &ribbon->transform(), Vec2(0, 14), Vec2(700, 120), 96);
    title->setText("NEW SKIN!");
    titleText = title;
    // The effect: rays of light behind the turning hand.
    GameObject* fx = ui::Rect("Effect", safe, Vec2(0.5f), Vec2(0, 190), Vec2(900, 900));
    ui::PlainPicture("Glow", &fx->transform(), "Glow", Vec2(0), Vec2(900, 900), ui::Fit::KeepAspect,
                     Color(1, 0.9f, 0.45f, 0.95f));
    ui::PlainPicture("Sparkle", &fx->transform(), "Sparkle", Vec2(0), Vec2(760, 760), ui::Fit::KeepAspect,
                     Color(1, 1, 1, 0.7f));
    effect = fx;
    Image* p = ui::Rect("Preview", safe, Vec2(0.5f), Vec2(0, 190), Vec2(760, 760))->AddComponent<Image>();
    p->raycastTarget = false;
    preview = std::make_unique<SkinPreview>(p, 40.0f);
    Image* nameBack = ui::PlainPicture("NameBack", safe, "PanelDark", Vec2(0, -290), Vec2(640, 120), ui::Fit::Sliced);
    Text* name = Label("Name", &nameBack->transform(), Vec2(0, 4), Vec2(580, 90), 64, Color32(255, 226, 90));
    nameText = name;
    Button* get = ChunkyButton("GetButton", safe, "ButtonGreen", Vec2(0, -500), Vec2(640, 170), "GET IT", 78);
    ui::PlainPicture("AdIcon", &get->transform(), "IconAd", Vec2(-210, 6), Vec2(100, 100), ui::Fit::KeepAspect);
    getButton = get;
    // Same place and size as the advertisement button; each ShowPanel turns on just the one it
    // needs, and Hide turns off both.
    Button* free = ChunkyButton("GetFreeRewardButton", safe, "ButtonGreen", Vec2(0, -500), Vec2(640, 170), "CLAIM", 80);
    getFreeRewardButton = free;
    // The decline: plain words under the offer.
    Text* thanks = Label("ThanksText", safe, Vec2(0, -680), Vec2(520, 90), 56, Color(1, 1, 1, 0.92f));
    thanks->setText("No, thanks");
    // Label makes text that ignores the pointer, but here the words themselves are the button's
    // target and must catch taps.
    thanks->raycastTarget = true;
    Button* tb = thanks->gameObject().AddComponent<Button>();
    tb->targetGraphic = thanks;
    thanksButton = tb;
    thanksButtonText = thanks;
    for (GameObject* g : {&get->gameObject(), &free->gameObject(), &thanks->gameObject()}) g->SetActive(false);
}

void SkinRewardPanel::Start() {
    // The listeners hold a Ref instead of a bare this, so a tap that arrives after the panel is
    // destroyed finds nothing and is ignored.
    Ref<SkinRewardPanel> self(this);
    auto bind = [self](Button* b, void (SkinRewardPanel::*fn)()) {
        if (b)
            b->onClick.Add(b, [self, fn] {
                if (SkinRewardPanel* p = self.Get()) (p->*fn)();
            });
    };
    bind(getButton.Get(), &SkinRewardPanel::GetButton);
    bind(thanksButton.Get(), &SkinRewardPanel::ThanksButton);
    bind(getFreeRewardButton.Get(), &SkinRewardPanel::GetFreeRewardButton);
}

void SkinRewardPanel::ShowPanel(std::function<void()> onClose, std::function<void()> onBack) {
    SkinRewardPanel* p = Instance();
    const HandView reward = SkinRewardManager::GetSkinRewardHandView();
    if (!p || reward == HandView::Default) {
        // Nothing to offer (or no screen): as if declined.
        if (onBack) onBack();
        return;
    }
    // Callbacks and skin are stored before Show, which reads currentHandView for the name and the
    // model.
    p->onClose = std::move(onClose);
    p->onBack = std::move(onBack);
    p->currentHandView = reward;
    if (Button* b = p->getButton.Get()) {
        b->gameObject().SetActive(true);
        PopIn(&b->transform(), 0.3f);
    }
    p->Show();
    // The advertisement offer is reported only when one can be shown; the panel opens either way.
    if (ApplovinManager::CanShowRewardedAd())
        FirebaseAnalytics::OnShowAd("level_end", "skin_reward_panel", ShopManager::GetShopData(reward).Sprite);
    // Comes after Show, because the gesture needs the model that Show puts up.
    if (p->preview) p->preview->Gesture("RockNRoll");
    if (Text* t = p->thanksButtonText.Get()) DelayedFadeIn(&t->gameObject(), thanksDelay);
}

// The gift path gives nothing itself: neither this nor GetFreeRewardButton touches
// SkinRewardManager, so ownership is the caller's business.
void SkinRewardPanel::ShowPanel(std::function<void()> onClose, HandView handView) {
    SkinRewardPanel* p = Instance();
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->onClose = std::move(onClose);
    // A gift cannot be declined, so an onBack left from an earlier offer is dropped.
    p->onBack = nullptr;
    p->currentHandView = handView;
    p->Show();
    if (Button* b = p->getFreeRewardButton.Get()) {
        b->gameObject().SetActive(true);
        PopIn(&b->transform(), 0.3f);
    }
}

void SkinRewardPanel::OfferIfDue(std::function<void()> next) {
    // A bonus level moves no level on, so it never fills the bar a second time.
    if (GameManager::BonusLevelType != BonusLevelType::None || !SkinRewardManager::IsRewardReady()) {
        if (next) next();
        return;
    }
    // The same next serves both answers, yet it runs once: taking the skin clears onBack, and
    // declining clears onClose.
    ShowPanel(next, next);
}

// Shared by both ways of opening; it leaves the buttons to the callers, as they differ in which
// ones they show.
void SkinRewardPanel::Show() {
    FLICK_LOG("skin reward: offering " << ToString(currentHandView) << " at frame " << Time::frameCount());
    open = true;
    gestureClock = 0;
    ui::Fade(canvasGroup.Get(), 1.0f, showSeconds, true, true, true);
    if (GameObject* fx = effect.Get()) fx->SetActive(true);
    if (Text* n = nameText.Get()) n->setText(SkinTitle(currentHandView));
    if (Text* t = titleText.Get()) {
        // Ends a title animation still running from a previous opening, which would fight over the
        // scale with the new one.
        Tween::Kill(&t->transform());
        t->transform().setLocalScale(Vec3(0.6f));
        Tween::Scale(&t->transform(), 1.0f, 0.45f).SetEase(Ease::OutBack).SetUpdate(true);
    }
    if (preview) preview->Show(currentHandView);
}

// Leaves the callbacks alone, so each button handler can still pick the one to run afterwards.
void SkinRewardPanel::Hide() {
    open = false;
    ui::Fade(canvasGroup.Get(), 0.0f, hideSeconds, false, true, true);
    if (GameObject* fx = effect.Get()) fx->SetActive(false);
    for (Button* b : {getButton.Get(), getFreeRewardButton.Get()})
        if (b) b->gameObject().SetActive(false);
    if (Text* t = thanksButtonText.Get()) HideWidget(&t->gameObject());
    if (preview) preview->Hide();
}

// DelayedFadeIn keeps the group not interactable until its fade completes, so a half-visible
// button still counts as not ready. Without a group, being active is enough.
bool SkinRewardPanel::ThanksReady() const {
    const Text* t = thanksButtonText.Get();
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
    return !g || g->interactable();
}

void SkinRewardPanel::Update() {
    // Debug key until the end screen opens the offer at its bar's end: R offers the reward skin.
    if (!open && Input::GetKeyDown(KeyCode::R)) ShowPanel(nullptr, nullptr);
    if (!open || !preview) return;
    // Unscaled time keeps the hand turning when game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    preview->Tick(dt);
    gestureClock += dt;
    if (gestureClock > 3.5f) {
        gestureClock = 0;
        preview->Gesture("RockNRoll");
    }
}

void SkinRewardPanel::GetButton() {
    // The result arrives through a callback, by which time the panel may be gone; the Ref covers
    // that.
    Ref<SkinRewardPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self](bool completed) {
            if (SkinRewardPanel* p = self.Get()) p->AddReward(completed);
        },
        SkinRewardManager::GetSkinRewardSprite());
}

void SkinRewardPanel::AddReward(bool completed) {
    // The open test also drops a second result for the same offer, since the first one closed the
    // panel and the skin is given once.
    if (!completed || !open) return;  // the offer stays up
    PlayStats::AdWatched("skinReward");
    // Given, put on, stored and reported once (by the shop's ownership service).
    SkinRewardManager::SetNewRewardSkin();
    Hide();
    if (auto fn = std::exchange(onClose, nullptr)) fn();
    onBack = nullptr;
}

void SkinRewardPanel::GetFreeRewardButton() {
    Hide();
    // The callback is moved out of the member before it runs, so one that opens this panel again
    // can store a new onClose without losing it.
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}

void SkinRewardPanel::ThanksButton() {
    if (Text* t = thanksButtonText.Get())
        Tween::PunchScale(&t->transform(), Vec3(0.2f), 0.1f, 1, 1).SetUpdate(true);
    Hide();
    // Dropped before onBack runs, so a declined offer cannot continue the game through the other
    // path later.
    onClose = nullptr;
    if (auto fn = std::exchange(onBack, nullptr)) fn();
}

void SkinRewardPanel::GoToShopButton() {
    // Read first and passed on, so the shop opens with the reward skin. Leaving this way counts as
    // going on: onClose runs and onBack is dropped.
    const HandView reward = SkinRewardManager::GetSkinRewardHandView();
    Hide();
    ShopPanel::ShowPanel(reward);
    onBack = nullptr;
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}
