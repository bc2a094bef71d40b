/*
 * Builds and runs the card-picking screen. Show lays the cards face down, and a pressed card asks
 * the panel through a callback whether its turn counts. OpenRewardItem accepts the first such
 * press, fills all the faces from RewardRouletteManager and turns the other cards, while the
 * pressed card turns itself. From then on another card can be claimed through a rewarded
 * advertisement, and a tap closes the screen and runs onClose. The open and opened flags guard
 * this order.
 */
#include "rewards/RewardRoulettePanel.h"

#include <cmath>
#include <utility>

#include "ads/ApplovinManager.h"
#include "audio/SoundManager.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardRouletteManager.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {
constexpr float kShowSeconds = 0.5f, kHideSeconds = 0.25f;
constexpr float kCardScale = 1.2f;  // the cards are shown larger than the reel's
}

// ---- a card ---------------------------------------------------------------------------

void RewardRouletteItem::Build() {
    // The slot holds the highlight, the card, the frame and the get button as siblings. Turning
    // and swelling act on objects below the slot, so the highlight, frame and button keep their
    // size meanwhile.
    Transform* slot = &transform();
    // The turned card's highlight: a glow behind it and a gold frame around it.
    GameObject* chosen = ui::Rect("Chosen", slot, Vec2(0.5f), Vec2(0), Vec2(RewardCardFace::width, RewardCardFace::height));
    chosenMark = chosen;
    ui::Picture("Glow", &chosen->transform(), "Glow", Vec2(0), Vec2(560), Color(1, 0.92f, 0.5f, 0.9f));
    chosen->SetActive(false);
    GameObject* c = ui::Rect("Card", slot, Vec2(0.5f), Vec2(0), Vec2(RewardCardFace::width, RewardCardFace::height));
    card = c;
    // What turns: the back and the face (the card itself swells for attention).
    GameObject* turnGo = ui::Fill("Turn", &c->transform());
    turn = turnGo;
    // The back, which is also the button that turns the card.
    GameObject* back = ui::Fill("CloseContainer", &turnGo->transform());
    closeContainer = back;
    Image* backImage = ui::Picture("CardBack", &back->transform(), "CardBack", Vec2(0),
                                   Vec2(RewardCardFace::width, RewardCardFace::height));
    backImage->raycastTarget = true;
    Button* open = back->AddComponent<Button>();
    open->targetGraphic = backImage;
    openButton = open;
    // The face.
    GameObject* faceGo = ui::Fill("OpenContainer", &turnGo->transform());
    openContainer = faceGo;
    face.Build(&faceGo->transform());
    faceGo->SetActive(false);
    GameObject* frame = &ui::Picture("ChosenFrame", slot, "SlotBorder", Vec2(0),
                                     Vec2(RewardCardFace::width + 30, RewardCardFace::height + 30))
                             ->gameObject();
    chosenFrame = frame;
    frame->SetActive(false);
    // Under the card, still: take this one for an advertisement.
    ui::PillButton get = ui::MakePillButton("GetRewardButton", slot, "ButtonGreen", "GET", "IconAd",
                                            Vec2(0, -RewardCardFace::height * 0.5f - 70), Vec2(250, 104));
    getRewardButton = get.button;
    getRewardButtonShow = get.button->gameObject().AddComponent<ButtonShow>();
    // Starts at zero scale and inactive; PlayOpenItemAnim brings it in through its ButtonShow.
    get.button->transform().setLocalScale(Vec3(0));
    get.button->gameObject().SetActive(false);

    // The click handlers hold a Ref instead of a bare this, so a call after the item is destroyed
    // does nothing.
    Ref<RewardRouletteItem> self(this);
    open->onClick.Add(open, [self] {
        if (RewardRouletteItem* i = self.Get()) i->OpenButton();
    });
    get.button->onClick.Add(get.button, [self] {
        if (RewardRouletteItem* i = self.Get()) i->GetRewardButton();
    });
}

// The panel's attention sequence scales this object. The turn scales its child instead, so the two
// animations don't overwrite each other's scale. Null until Build has run.
Transform* RewardRouletteItem::CardTransform() const {
    GameObject* c = card.Get();
    return c ? &c->transform() : nullptr;
}

// True from the middle of the turn, when the card is edge on and the face replaces the back.
bool RewardRouletteItem::IsFaceUp() const {
    const GameObject* f = openContainer.Get();
    return f && f->activeSelf();
}

// The index is the card's place in the panel's row and in the drawn rewards; both callbacks
// receive it. Until this has run, presses do nothing because the callbacks are empty.
void RewardRouletteItem::Initialization(int i, std::function<bool(int)> open,
                                        std::function<void(int, std::function<void(bool)>)> get) {
    index = i;
    onOpenReward = std::move(open);
    onGetReward = std::move(get);
}

// Returns the card to face down for a new opening, whatever state the last one left it in.
void RewardRouletteItem::CloseItem() {
    taken = asking = false;
    // Has to come before SetTurn(0): a turn still running would go on writing its angle, and its
    // halfway step would show the face again.
    if (GameObject* t = turn.Get()) Tween::Kill(&t->transform());
    SetTurn(0);
    if (GameObject* b = closeContainer.Get()) b->SetActive(true);
    if (GameObject* f = openContainer.Get()) f->SetActive(false);
    if (Button* b = openButton.Get()) b->setEnabled(true);
    if (ButtonShow* s = getRewardButtonShow.Get(); s && s->gameObject().activeSelf()) s->Hide();
    for (GameObject* g : {chosenMark.Get(), chosenFrame.Get()})
        if (g) g->SetActive(false);
}

// The turned card is skipped because OpenButton starts its turn itself, without a get button.
void RewardRouletteItem::OpenItem(int selectIndex) {
    if (selectIndex != index) PlayOpenItemAnim(true);
}

void RewardRouletteItem::OpenButton() {
    // The panel decides whether this turn counts (one per opening).
    if (!onOpenReward || !onOpenReward(index)) return;
    // Reached once the panel has accepted the turn. By then OpenRewardItem has already filled this
    // card's face, so the turn can't reveal an old reward.
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.1f);
    for (GameObject* g : {chosenMark.Get(), chosenFrame.Get()})
        if (g) g->SetActive(true);
    PlayOpenItemAnim(false);
}

void RewardRouletteItem::SetTurn(float degrees) {
    // Stored because the tweens read their starting angle from it. The width factor is 1 at 0
    // degrees, 0.5 at -60, 0 at -90 and 1 again at -180; without the absolute value the second
    // quarter would show the face mirrored.
    turnAngle = degrees;
    // Seen face on, a card turning about its upright axis narrows by the cosine of its angle.
    if (GameObject* t = turn.Get()) {
        const Vec3 sc = t->transform().localScale();
        t->transform().setLocalScale(Vec3(std::abs(std::cos(degrees * Deg2Rad)), sc.y, sc.z));
    }
}

// Turns the card face up in two tweens of flipSeconds each. buttonShow is true for the cards the
// player didn't pick, which can still be claimed; the picked card is already paid.
void RewardRouletteItem::PlayOpenItemAnim(bool buttonShow) {
    GameObject* tg = turn.Get();
    if (!tg) return;
    Transform* t = &tg->transform();
    // A card turns once per opening; CloseItem enables the button again.
    if (Button* b = openButton.Get()) b->setEnabled(false);
    Tween::Kill(t);
    Ref<RewardRouletteItem> self(this);
    auto angle = [self] { return self ? self->turnAngle : 0.0f; };
    auto set = [self](float a) {
        if (RewardRouletteItem* i = self.Get()) i->SetTurn(a);
    };
    // A quarter turn to edge on, the face instead of the back, the second quarter.
    Tween::To(t, angle, set, -90.0f, flipSeconds).SetEase(Ease::Linear).SetUpdate(true).OnComplete([self, t, angle, set, buttonShow] {
        RewardRouletteItem* i = self.Get();
        if (!i) return;
        // The swap falls at -90 degrees, where the card has no width, so the change of picture
        // isn't seen.
        if (GameObject* b = i->closeContainer.Get()) b->SetActive(false);
        if (GameObject* f = i->openContainer.Get()) f->SetActive(true);
        // Carries on from the current angle, about -90, to -180. The get button appears as this
        // second quarter starts, not when it ends.
        Tween::To(t, angle, set, -180.0f, flipSeconds).SetEase(Ease::Linear).SetUpdate(true);
        if (buttonShow)
            if (ButtonShow* s = i->getRewardButtonShow.Get()) s->Show();
    });
}

void RewardRouletteItem::GetRewardButton() {
    // asking blocks a second request while an advertisement is pending, and taken blocks the card
    // once it has paid.
    if (taken || asking || !onGetReward) return;
    // Set before the callback is called, because the answer may arrive inside that call and clears
    // the flag.
    asking = true;
    if (Button* b = getRewardButton.Get()) b->setEnabled(false);
    Ref<RewardRouletteItem> self(this);
    onGetReward(index, [self](bool paid) {
        RewardRouletteItem* i = self.Get();
        if (!i) return;
        i->asking = false;
        if (paid) {
            i->taken = true;
            if (Button* b = i->getRewardButton.Get()) b->gameObject().SetActive(false);
        } else if (Button* b = i->getRewardButton.Get()) {
            b->setEnabled(true);  // not watched to the end: the card can still be taken
        }
    });
}

// ---- the panel --------------------------------------------------------------------------

RewardRoulettePanel* RewardRoulettePanel::Instance() {
    // Falls back to a search of the scene when no panel has registered itself in Awake or the
    // known one is gone.
    if (!instance) instance = FindObjectOfType<RewardRoulettePanel>();
    return instance.Get();
}

void RewardRoulettePanel::Awake() {
    instance = this;
    Build();
}

void RewardRoulettePanel::OnDestroy() {
    // The sequence loops without end and has auto-kill off, so it must be ended by hand before the
    // cards it scales are destroyed.
    rewardScaleTween.Kill();
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Clears the shared reference only if it still names this panel, so a newer panel stays
    // registered.
    if (instance.Get() == this) instance.Reset();
}

void RewardRoulettePanel::Build() {
    const ui::ScreenScaffold scaffold =
        ui::MakeScreenScaffold("RewardRouletteScreen", sortingOrder, Color(0.05f, 0.06f, 0.2f, 0.78f), true);
    GameObject* canvas = scaffold.root;
    root = canvas;
    canvasGroup = scaffold.group;
    GameObject* safe = scaffold.safe;
    Transform* s = &safe->transform();

    ui::Picture("Ribbon", s, "Ribbon", Vec2(0, 500), Vec2(960, 220));
    ui::Label("Title", s, "PICK A CARD", 96, Vec2(0, 520), Vec2(740, 140), Color32(255, 236, 120));

    for (int i = 0; i < 3; ++i) {
        // The slots sit at x = -330, 0 and 330.
        GameObject* slot = ui::Rect("RewardRouletteItem", s, Vec2(0.5f), Vec2((i - 1) * 330.0f, 60),
                                    Vec2(RewardCardFace::width, RewardCardFace::height));
        slot->transform().setLocalScale(Vec3(kCardScale));
        RewardRouletteItem* item = slot->AddComponent<RewardRouletteItem>();
        item->Build();
        rewardItem[i] = item;
    }

    Text* tap = ui::Label("TapToContinue", s, "Tap to continue", 64, Vec2(0, -600), Vec2(820, 110));
    // The label itself is the button's press area, so it has to take part in raycasts.
    tap->raycastTarget = true;
    tapText = tap;
    Button* tb = tap->gameObject().AddComponent<Button>();
    tb->targetGraphic = tap;
    tapButton = tb;
    DelayShow* ds = tap->gameObject().AddComponent<DelayShow>();
    ds->delayTime = 0.8f;
    tapToContinue = ds;
    tap->gameObject().AddComponent<TapToContinueScaleAnim>();
    Ref<RewardRoulettePanel> self(this);
    tb->onClick.Add(tb, [self] {
        if (RewardRoulettePanel* p = self.Get()) p->TapButton();
    });

    // The attention sequence: each card in turn swells a little and settles, then a pause.
    rewardScaleTween = Tween::NewSequence();
    for (int i = 0; i < 3; ++i) {
        Transform* t = rewardItem[i]->CardTransform();
        // Card i swells from i * 0.1 s and is back at full size 0.4 s later, so the last one
        // settles at 0.6 s. With the 0.2 s pause one round lasts 0.8 s.
        rewardScaleTween.Insert(i * 0.1f, Tween::Scale(t, 1.05f, 0.2f).SetEase(Ease::Linear));
        rewardScaleTween.Insert(i * 0.1f + 0.2f, Tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::Linear));
    }
    rewardScaleTween.AppendInterval(0.2f);
    // Auto-kill is off because the same sequence is restarted, rewound and paused across openings
    // instead of being built anew.
    rewardScaleTween.SetTarget(this).SetLoops(-1).SetUpdate(true).SetAutoKill(false);
    rewardScaleTween.Pause();

    for (int i = 0; i < 3; ++i)
        rewardItem[i]->Initialization(
            i,
            [self](int index) {
                RewardRoulettePanel* p = self.Get();
                return p && p->OpenRewardItem(index);
            },
            [self](int index, std::function<void(bool)> done) {
                // If the panel is gone the card still gets an answer, false, so it doesn't stay in
                // its asking state.
                if (RewardRoulettePanel* p = self.Get()) p->GetRewardItem(index, std::move(done));
                else if (done) done(false);
            });
    canvas->SetActive(false);
}

void RewardRoulettePanel::ShowPanel(std::function<void()> onClose) {
    RewardRouletteManager::Initialization();
    RewardRoulettePanel* p = Instance();
    if (!p) {
        // Without a panel the caller's follow-up runs at once, so the flow behind the screen isn't
        // held up.
        if (onClose) onClose();
        return;
    }
    p->onClose = std::move(onClose);
    // Leaving is possible only after a card was turned; OpenRewardItem enables this button again.
    if (Button* b = p->tapButton.Get()) b->setEnabled(false);
    PlayStats::Count("roulettes");
    p->Show();
}

void RewardRoulettePanel::Show() {
    open = true;
    // Must be cleared for each opening, or OpenRewardItem would refuse the first press.
    opened = false;
    for (auto& item : rewardItem)
        if (RewardRouletteItem* i = item.Get()) i->CloseItem();
    if (GameObject* r = root.Get()) r->SetActive(true);
    if (CanvasGroup* g = canvasGroup.Get()) {
        // Ends a fade-out still running from Hide, whose completion would otherwise switch the
        // reopened screen off.
        Tween::Kill(g);
        Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, kShowSeconds).SetUpdate(true);
        g->setBlocksRaycasts(true);
        g->setInteractable(true);
    }
    if (DelayShow* d = tapToContinue.Get()) d->Hide();
    rewardScaleTween.Restart();
}

// The answer to a pressed card: true lets it turn. Later presses in the same opening get false,
// which keeps the draw and its payment to one.
bool RewardRoulettePanel::OpenRewardItem(int selectIndex) {
    if (!open || opened) return false;
    opened = true;
    // Draws all three cards and pays the turned one, so that reward is granted before the
    // animation starts.
    const auto rewards = RewardRouletteManager::GetRewards(selectIndex);
    for (int i = 0; i < 3 && i < static_cast<int>(rewards.size()); ++i)
        if (RewardRouletteItem* item = rewardItem[i].Get()) item->UpdateItem(rewards[i]);
    // Puts the cards back at their starting scale; merely pausing could leave one partly swollen.
    rewardScaleTween.Rewind();
    for (int i = 0; i < 3; ++i)
        if (RewardRouletteItem* item = rewardItem[i].Get()) item->OpenItem(selectIndex);
    if (DelayShow* d = tapToContinue.Get()) d->Show();
    if (Button* b = tapButton.Get()) b->setEnabled(true);
    return true;
}

void RewardRoulettePanel::GetRewardItem(int index, std::function<void(bool)> done) {
    // The shared pointer lets the advertisement callback empty the function as it calls it, so the
    // card is answered at most once.
    auto finish = std::make_shared<std::function<void(bool)>>(std::move(done));
    const bool shown = ApplovinManager::ShowRewardedAd(
        [index, finish](bool completed) {
            if (completed) {
                PlayStats::AdWatched("roulette");
                // The reward is paid before the card hears of it, and only when the advertisement
                // was watched to the end.
                RewardRouletteManager::TakeReward(index);
            }
            if (*finish) std::exchange(*finish, nullptr)(completed);
        },
        "");
    (void)shown;
}

void RewardRoulettePanel::TapButton() {
    // Also checks opened, so a tap can't close the screen before a card has been turned.
    if (!open || !opened) return;
    if (Text* t = tapText.Get()) Tween::PunchScale(&t->transform(), Vec3(0.2f), 0.1f, 1, 1).SetUpdate(true);
    Hide();
}

void RewardRoulettePanel::Hide() {
    // Cleared first, so further taps and card presses are refused during the fade-out.
    open = false;
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tween::Kill(g);
        g->setBlocksRaycasts(false);
        g->setInteractable(false);
        // The completion holds its own reference to the screen and doesn't reach through the
        // panel.
        Ref<GameObject> r = root;
        Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 0.0f, kHideSeconds)
            .SetUpdate(true)
            .OnComplete([r] {
                if (GameObject* o = r.Get()) o->SetActive(false);
            });
    }
    if (DelayShow* d = tapToContinue.Get()) d->Hide();
    rewardScaleTween.Pause();
    // Runs as the fade starts, without waiting for its end. The member is emptied before the call,
    // so onClose runs once and may itself open the panel with a new callback.
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}

// The key opens the screen without asking CanShowPanel and with no follow-up. The open check keeps
// it from dropping the onClose of a roulette already showing.
void RewardRoulettePanel::Update() {
    // Debug key O opens the roulette; nothing in the level flow does.
    if (!open && DebugControls::KeyDown(KeyCode::O)) ShowPanel(nullptr);
}
