/*
 * Builds the shop button on a canvas of its own, moves it into the start screen's slot when there
 * is one, and decides each frame whether it shows. Events only set flags: level results set
 * containerActive, shop changes set needNotification and switch the badge on, and a click opens
 * the shop and clears the badge. Update reads those flags together with the state of the other
 * panels. Awake must build the widgets before Start hooks up their callbacks.
 */
#include "shop/ShopButton.h"

#include <cmath>

#include "flow/GameManager.h"
#include "flow/LevelResult.h"
#include "flow/LevelsManager.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "shop/ShopManager.h"
#include "shop/ShopPanel.h"
#include "shop/SkinRewardPanel.h"
#include "shop/TestSkinPanel.h"
#include "shop/ShopUi.h"
#include "ui/UiKit.h"
#include "ui/StartLevelPanel.h"

using namespace engine;
using namespace shopui;

namespace {
// Only the addresses matter: each identifies one subscription, so that OnDestroy can remove
// exactly what Start added.
char shopKey, resultKey;
}

ShopButton* ShopButton::Instance() {
    if (!instance) instance = FindObjectOfType<ShopButton>();
    return instance.Get();
}

bool ShopButton::CanShowButton(int level) {
    if (GameManager::BonusLevelType != BonusLevelType::None) return true;
    return !LevelsManager::IsEventLevel(level);
}

// Still true for a short while after release, so that the tap that ends on the button is not also
// read as a tap to play. A release in frame 100 sets pointerUntil to 102: frames 100 to 102 answer
// true, frame 103 false.
bool ShopButton::OwnsPointer() { return pressed || Time::frameCount() <= pointerUntil; }

void ShopButton::Awake() {
    instance = this;
    Build();
}

// The canvas is a separate root object that survives scene loads, not a child of this component's
// object, which is why OnDestroy has to destroy it explicitly. It is left inactive at the end;
// Update turns it on once Visible agrees.
void ShopButton::Build() {
    GameObject* r = GameObject::Create("ShopButton");
    GameObject::DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    root = r;
    GameObject* safe = GameObject::Create("SafeArea", &r->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    GameObject* c = ui::Rect("Container", &safe->transform(), Vec2(0, 1), Vec2(130, -360), Vec2(190, 190));
    container = c;
    Button* b = ChunkyButton("Button", &c->transform(), "ButtonRoundBlue", Vec2(0), Vec2(170, 170), "", 30);
    ui::PlainPicture("Icon", &b->transform(), "IconShop", Vec2(0, 8), Vec2(110, 110), ui::Fit::KeepAspect);
    Label("Caption", &b->transform(), Vec2(0, -70), Vec2(170, 50), 38)->setText("SHOP");
    shopButton = b;
    Image* badge = ui::PlainPicture("Notification", &b->transform(), "Notification", Vec2(60, 60), Vec2(62, 62),
                                    ui::Fit::KeepAspect);
    badge->gameObject().SetActive(false);
    shopNotification = badge;
    r->SetActive(false);
}

void ShopButton::Start() {
    // The callbacks hold a Ref and test it on each call instead of capturing a bare this, so a
    // call arriving after the button is gone does nothing.
    Ref<ShopButton> self(this);
    if (Button* b = shopButton.Get()) {
        b->onClick.Add(this, [self] {
            if (ShopButton* s = self.Get()) s->ShopButtonClick();
        });
        b->onPointerDown.Add(this, [] { pressed = true; });
        b->onPointerUp.Add(this, [] {
            pressed = false;
            pointerUntil = Time::frameCount() + 2;
        });
    }
    ShopManager::OnShopPanelChange.AddUnique(&shopKey, [self] {
        if (ShopButton* s = self.Get()) s->OnShopPanelChange();
    });
    GameManager::OnLevelResultReady.AddUnique(&resultKey, [self](const LevelResult& r) {
        if (ShopButton* s = self.Get()) s->OnLevelResultReady(r);
    });
    containerActive = CanShowButton(LevelsManager::CurrentLevel());
}

void ShopButton::OnDestroy() {
    ShopManager::OnShopPanelChange.RemoveAll(&shopKey);
    GameManager::OnLevelResultReady.RemoveAll(&resultKey);
    // Once in the slot, the container is no longer a child of root, so destroying root would leave
    // it behind on the start screen.
    if (GameObject* c = container.Get(); c && inSlot) GameObject::Destroy(c);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void ShopButton::ShowButton() { containerActive = true; }

void ShopButton::ShopButtonClick() {
    ShopPanel::ShowPanel(HandView::Default);
    if (needNotification) {
        needNotification = false;
        if (Image* n = shopNotification.Get()) n->gameObject().SetActive(false);
    }
}

void ShopButton::OnShopPanelChange() {
    needNotification = true;
    if (Image* n = shopNotification.Get()) n->gameObject().SetActive(true);
}

// Looks ahead to the level that comes next: completing level 4 asks CanShowButton(5). A failed
// level or a bonus level leaves the flag as it was.
void ShopButton::OnLevelResultReady(const LevelResult& result) {
    if (GameManager::BonusLevelType == BonusLevelType::None && result.IsComplete)
        containerActive = CanShowButton(result.Level + 1);
}

// In the slot the container's own active state already carries containerActive, as Update applies
// it there. On its own canvas the flag and the open panels have to be tested here.
bool ShopButton::Visible() const {
    if (inSlot) {
        const GameObject* c = container.Get();
        return c && c->activeInHierarchy() && StartLevelPanel::Instance() && StartLevelPanel::Instance()->IsShown();
    }
    StartLevelPanel* start = StartLevelPanel::Instance();
    ShopPanel* shop = ShopPanel::Instance();
    const TestSkinPanel* trial = TestSkinPanel::Instance();
    const SkinRewardPanel* reward = SkinRewardPanel::Instance();
    const bool covered = (shop && shop->IsOpen()) || (trial && trial->IsOpen()) || (reward && reward->IsOpen());
    return containerActive && start && start->IsShown() && !covered;
}

void ShopButton::Update() {
    GameObject* r = root.Get();
    if (!r) return;
    // The start screen keeps a slot for the button: it moves in there once,
    // and from then on shows and hides with the start screen.
    GameObject* c = container.Get();
    StartLevelPanel* start = StartLevelPanel::Instance();
    if (c && start && !inSlot)
        if (GameObject* slot = start->Slot("ShopButtonSlot")) {
            c->transform().SetParent(&slot->transform(), false);
            if (auto* rt = c->GetComponent<RectTransform>()) {
                rt->setAnchors(Vec2(0.5f), Vec2(0.5f));
                rt->setAnchoredPosition(Vec2(0));
            }
            inSlot = true;
        }
    if (inSlot) {
        // The old canvas has nothing left to show. Switching it off does not stop this Update,
        // because the component does not sit on root.
        r->SetActive(false);
        const TestSkinPanel* trial = TestSkinPanel::Instance();
        // In the slot only the trial panel hides the button; the rest follows from the parent
        // start screen being shown or hidden.
        const bool on = containerActive && !(trial && trial->IsOpen());
        if (c && c->activeSelf() != on) c->SetActive(on);
        // The scale swings between 0.88 and 1.12, one full swing taking about 1.05 seconds (2π /
        // 6). Unscaled time keeps it moving while game time is stopped.
        if (on && needNotification)
            if (Image* n = shopNotification.Get())
                n->transform().setLocalScale(Vec3(1.0f + 0.12f * std::sin(float(Time::unscaledTime()) * 6.0f)));
        return;
    }
    const bool show = Visible();
    // Acts only when the state changes, so PopIn plays once per appearance and is not restarted
    // every frame.
    if (r->activeSelf() != show) {
        r->SetActive(show);
        if (show)
            if (GameObject* c = container.Get()) PopIn(&c->transform(), 0.15f);
    }
    // The badge bobs to catch the eye.
    if (show && needNotification)
        if (Image* n = shopNotification.Get())
            n->transform().setLocalScale(Vec3(1.0f + 0.12f * std::sin(float(Time::unscaledTime()) * 6.0f)));
}
