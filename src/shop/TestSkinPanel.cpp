/*
 * Builds the trial-hand window and runs one offer at a time. ShowPanel either calls the caller's
 * callback at once or stores it, opens the window and brings out a free button, or an ad button
 * with a delayed refusal. Taking the hand ends in SetHand and refusing ends in ThanksButton; both
 * hide the window and then run the stored callback. The open flag ties the rest together: Update
 * animates the preview, and a finished ad counts, only while it is set.
 */
#include "shop/TestSkinPanel.h"

#include <utility>

#include "ads/ApplovinManager.h"
#include "diag/PlayStats.h"
#include "flow/LevelsManager.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "shop/ShopButton.h"
#include "shop/ShopUi.h"
#include "ui/UiKit.h"
#include "shop/SkinPreview.h"
#include "shop/TestSkinManager.h"

using namespace engine;
using namespace shopui;

// Defined here because the header only forward declares SkinPreview, and unique_ptr needs the
// complete type to destroy it.
TestSkinPanel::TestSkinPanel() = default;
TestSkinPanel::~TestSkinPanel() = default;

TestSkinPanel* TestSkinPanel::Instance() {
    if (!instance) instance = FindObjectOfType<TestSkinPanel>();
    return instance.Get();
}

void TestSkinPanel::Awake() {
    instance = this;
    Build();
}

void TestSkinPanel::OnDestroy() {
    // The preview draws on an image below root, so it is released before root is destroyed.
    preview.reset();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Cleared only when it still points here, so a newer panel that registered itself in Awake
    // stays reachable.
    if (instance.Get() == this) instance.Reset();
}

void TestSkinPanel::Build() {
    ui::Window s = ui::MakeWindow("TestSkinPanel", sortingOrder, shopui::kDim);
    root = s.root;
    canvasGroup = s.group;
    Transform* safe = s.safe;
    Image* ribbon = ui::PlainPicture("TitleRibbon", safe, "Ribbon", Vec2(0, 720), Vec2(900, 190), ui::Fit::Sliced);
    Label("Title", &ribbon->transform(), Vec2(0, 14), Vec2(700, 120), 92)->setText("TRY IT!");
    Label("Subtitle", safe, Vec2(0, 580), Vec2(860, 80), 54, Color32(255, 240, 170))->setText("Special hand for this level");
    GameObject* fx = ui::Rect("Effect", safe, Vec2(0.5f), Vec2(0, 170), Vec2(880, 880));
    ui::PlainPicture("Glow", &fx->transform(), "Glow", Vec2(0), Vec2(880, 880), ui::Fit::KeepAspect,
                     Color(0.55f, 0.85f, 1, 0.95f));
    ui::PlainPicture("Sparkle", &fx->transform(), "Sparkle", Vec2(0), Vec2(740, 740), ui::Fit::KeepAspect,
                     Color(1, 1, 1, 0.7f));
    effect = fx;
    Image* p = ui::Rect("Preview", safe, Vec2(0.5f), Vec2(0, 170), Vec2(740, 740))->AddComponent<Image>();
    p->raycastTarget = false;
    preview = std::make_unique<SkinPreview>(p, 80.0f);
    Image* nameBack = ui::PlainPicture("NameBack", safe, "PanelDark", Vec2(0, -290), Vec2(700, 170), ui::Fit::Sliced);
    nameText = Label("Name", &nameBack->transform(), Vec2(0, 30), Vec2(620, 80), 62, Color32(255, 226, 90));
    powerText = Label("Power", &nameBack->transform(), Vec2(0, -34), Vec2(640, 56), 40);
    Button* free = ChunkyButton("GetFreeButton", safe, "ButtonGreen", Vec2(0, -510), Vec2(640, 170), "TRY FOR FREE", 70);
    getFreeButton = free;
    // Shares its position with the free button; ShowPanel brings out one of the two, never both.
    Button* get = ChunkyButton("GetButton", safe, "ButtonYellow", Vec2(0, -510), Vec2(640, 170), "TRY IT", 78);
    ui::PlainPicture("AdIcon", &get->transform(), "IconAd", Vec2(-200, 6), Vec2(100, 100), ui::Fit::KeepAspect);
    getButton = get;
    Text* thanks = Label("ThanksText", safe, Vec2(0, -690), Vec2(520, 90), 56, Color(1, 1, 1, 0.92f));
    thanks->setText("No, thanks");
    // The label itself serves as the button, so it has to catch presses.
    thanks->raycastTarget = true;
    Button* tb = thanks->gameObject().AddComponent<Button>();
    tb->targetGraphic = thanks;
    thanksButton = tb;
    for (GameObject* g : {&free->gameObject(), &get->gameObject(), &thanks->gameObject()}) g->SetActive(false);
}

void TestSkinPanel::Start() {
    // The handlers hold a Ref instead of this, so a click that arrives after the panel is gone
    // does nothing.
    Ref<TestSkinPanel> self(this);
    auto bind = [self](Button* b, void (TestSkinPanel::*fn)()) {
        if (b)
            b->onClick.Add(b, [self, fn] {
                if (TestSkinPanel* p = self.Get()) (p->*fn)();
            });
    };
    bind(getFreeButton.Get(), &TestSkinPanel::GetFreeButton);
    bind(getButton.Get(), &TestSkinPanel::GetButton);
    bind(thanksButton.Get(), &TestSkinPanel::ThanksButton);
}

void TestSkinPanel::ShowPanel(std::function<void()> onClose) {
    TestSkinPanel* p = Instance();
    if (!p || !TestSkinManager::CanShowPanel()) {
        // With no panel, or on a level without an offer, the callback runs before ShowPanel
        // returns, so a caller waiting on it is never left hanging.
        if (onClose) onClose();
        return;
    }
    // Disabled before the kind of offer is known; only the free branch enables it again.
    if (Button* b = p->getFreeButton.Get()) b->setInteractable(false);
    p->onClose = std::move(onClose);
    p->level = LevelsManager::CurrentLevel();
    p->Show();
    if (TestSkinManager::IsFree()) {
        if (Button* b = p->getFreeButton.Get()) {
            b->setInteractable(true);
            DelayedFadeIn(&b->gameObject(), freeDelay);
        }
    } else {
        if (Button* b = p->getButton.Get()) {
            b->gameObject().SetActive(true);
            PopIn(&b->transform(), 0.3f);
        }
        // The refusal follows after 1.5 s, well behind the ad button. The free offer has no
        // refusal, so it closes by taking the hand.
        if (Button* b = p->thanksButton.Get()) DelayedFadeIn(&b->gameObject(), thanksDelay);
    }
}

void TestSkinPanel::Show() {
    open = true;
    // Show plays the first gesture itself, so the count to the next one starts from zero.
    gestureClock = 0;
    ui::Fade(canvasGroup.Get(), 1.0f, showSeconds, true, true, true);
    if (GameObject* fx = effect.Get()) fx->SetActive(true);
    const HandView skin = TestSkinManager::GetSkin();
    if (Text* t = nameText.Get()) t->setText(SkinTitle(skin));
    if (Text* t = powerText.Get()) t->setText(SkinPower(skin));
    if (preview) {
        preview->Show(skin);
        preview->Gesture("Comeon");
    }
}

// Leaves onClose alone: each caller runs it after this returns, when open is already false.
void TestSkinPanel::Hide() {
    open = false;
    ui::Fade(canvasGroup.Get(), 0.0f, hideSeconds, false, true, true);
    for (Button* b : {getFreeButton.Get(), getButton.Get(), thanksButton.Get()})
        if (b) HideWidget(&b->gameObject());
    if (GameObject* fx = effect.Get()) fx->SetActive(false);
    if (preview) preview->Hide();
}

bool TestSkinPanel::Ready(Button* b) {
    if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
    // A button without its own CanvasGroup counts as ready once it is active and interactable.
    const CanvasGroup* g = b->gameObject().GetComponent<CanvasGroup>();
    return !g || g->interactable();
}

void TestSkinPanel::Update() {
    if (!open || !preview) return;
    const float dt = Time::unscaledDeltaTime();
    preview->Tick(dt);
    gestureClock += dt;
    // The test is strict and the overshoot is dropped: with steps of 0.5 s the clock passes 3.0
    // without a gesture and plays one at 3.5.
    if (gestureClock > 3.0f) {
        gestureClock = 0;
        preview->Gesture("Comeon");
    }
}

void TestSkinPanel::GetFreeButton() { SetHand(); }

void TestSkinPanel::GetButton() {
    Ref<TestSkinPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self](bool completed) {
            TestSkinPanel* p = self.Get();
            // The result can come after the panel has closed or gone. An unfinished ad leaves the
            // offer open, so the player can try again or refuse.
            if (!completed || !p || !p->open) return;
            PlayStats::AdWatched("skinTrial");
            p->SetHand();
            if (ShopButton* b = ShopButton::Instance()) b->ShowButton();
        },
        "");
}

void TestSkinPanel::SetHand() {
    // The hand goes on before the callback runs, so whatever the callback starts already finds it
    // worn.
    TestSkinManager::WearTrialSkin();
    Hide();
    // The member is emptied before the call, so the callback runs once and may itself open a new
    // offer without its fresh onClose being wiped.
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}

void TestSkinPanel::ThanksButton() {
    Hide();
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}
