/*
 * Runs the reward roll screen: a strip of cards slides to a stop on a winner chosen beforehand,
 * the won card is revealed, and the player takes it, rolls again for an advertisement or leaves.
 * ShowPanel dresses the strip and opens the screen; RollButton, GetButton, ReRollButton and
 * TapToContinueButton then move it on. Four flags hold the stage: open, and within it rolling,
 * awaitingGet and taken, of which one at most is set. Each handler checks them first, so a late or
 * repeated press does nothing. Hide clears them and runs the caller's onClose.
 */
#include "rewards/RewardRollPanel.h"

#include <algorithm>
#include <utility>

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "platform/app/Log.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "rewards/RewardRandom.h"
#include "rewards/RewardRollManager.h"
#include "ui/UiKit.h"
#include "ui/Widgets.h"

using namespace engine;

namespace {

constexpr float kShowSeconds = 0.5f, kHideSeconds = 0.25f;
// Where the reel and the won card sit (reference layout units).
constexpr float kReelY = 80;
constexpr float kButtonY = -420;

// Connects a button to a member function through a Ref, so a press after the owner is destroyed
// does nothing.
template <class T>
void Bind(Button* b, T* owner, void (T::*fn)()) {
    if (!b) return;
    Ref<T> self(owner);
    b->onClick.Add(b, [self, fn] {
        if (T* p = self.Get()) (p->*fn)();
    });
}

// The button starts at zero scale and inactive, so it can be neither seen nor pressed until its
// ButtonShow brings it in.
ButtonShow* PopButton(Button* b) {
    ButtonShow* s = b->gameObject().AddComponent<ButtonShow>();
    b->transform().setLocalScale(Vec3(0));
    b->gameObject().SetActive(false);
    return s;
}

void FadeGroup(CanvasGroup* g, float alpha, float seconds) {
    if (!g) return;
    // An earlier fade of the same group is stopped first, or both would write its alpha. The new
    // one starts from whatever alpha the group has now.
    Tween::Kill(g);
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
}

} // namespace

RewardRollPanel::RewardRollPanel() = default;
RewardRollPanel::~RewardRollPanel() = default;

RewardRollPanel* RewardRollPanel::Instance() {
    if (!instance) instance = FindObjectOfType<RewardRollPanel>();
    return instance.Get();
}

void RewardRollPanel::Awake() {
    instance = this;
    Build();
}

void RewardRollPanel::Start() {
    // The reel's pitch follows the cards' own width.
    if (!rewardRollItems.empty())
        if (RewardRollItem* first = rewardRollItems.front().Get()) rewardWidth = first->GetWidthItem();
}

void RewardRollPanel::OnDestroy() {
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Leaves the instance alone when another panel has taken its place.
    if (instance.Get() == this) instance.Reset();
}

// ---- the reel's geometry and dressing -------------------------------------------------

float RewardRollPanel::CardX(int i, float width) {
    // The grid rests at startGridPos, which this subtracts again, so on screen card i starts i - 1
    // pitches from the middle: card 0 one pitch to the left, card 1 under the marker, card 2 to
    // the right.
    return static_cast<float>(i - 1) * (width + RewardOffset) - startGridPos;
}

float RewardRollPanel::TargetX(float width, int stopStep, int stopIndex, float jitter) {
    // Inverse of CardX: with the grid here, card 8 * stopStep + stopIndex sits at -jitter from the
    // marker. For stopStep 3 and stopIndex 5 that is card 29, 28 pitches along. The 8 is the
    // number of cards in a roll and must equal the block size DressStrip works with.
    return startGridPos - (jitter + (width + RewardOffset) * static_cast<float>(8 * stopStep + stopIndex - 1));
}

// Repeats the roll's entries in blocks until the strip is full, each block in a new order, and
// notes where the selected entry falls in the block the reel will stop in. The outcome is thus
// settled before anything moves.
RewardStrip RewardRollPanel::DressStrip(const std::vector<RewardRouletteData>& entries, int cardCount) {
    RewardStrip s;
    const int n = static_cast<int>(entries.size());
    // Block 3 or 4, as the upper bound is exclusive; several blocks pass by before the stop.
    s.stopStep = RewardRandom::Range(3, 5);
    // The stop must lie in a whole block of this roll's cards.
    const int wholeBlocks = n > 0 ? cardCount / n : 0;
    // With 8 entries and 20 cards there are 2 whole blocks, so a drawn 3 becomes 1.
    if (wholeBlocks > 0) s.stopStep = std::min(s.stopStep, wholeBlocks - 1);
    s.stopIndex = -1;
    std::vector<RewardRouletteData> order = entries;
    s.cards.reserve(cardCount);
    for (int i = 0; i < cardCount && n > 0; ++i) {
        const int k = i % n, block = i / n;
        if (k == 0) {
            // A new shuffle of the previous order: a random key per entry.
            std::vector<std::pair<float, RewardRouletteData>> keyed;
            for (const RewardRouletteData& e : order) keyed.emplace_back(RewardRandom::Range(0.0f, 1.0f), e);
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            // The shuffled order is kept as the input of the next block's shuffle. Each block
            // therefore holds all the entries once, including the selected one.
            for (int j = 0; j < n; ++j) order[j] = keyed[j].second;
        }
        // The selected entry appears in each whole block, but only its place in the stopping block
        // counts.
        if (block == s.stopStep && order[k].SelectReward) s.stopIndex = k;
        s.cards.push_back(order[k]);
    }
    if (s.stopIndex < 0) s.stopIndex = 0, s.stopStep = 0;  // no selected entry, or no whole block
    return s;
}

// ---- widgets ------------------------------------------------------------------------------

void RewardRollPanel::Build() {
    // The dim takes every press: the game behind takes no taps.
    const ui::ScreenScaffold scaffold =
        ui::MakeScreenScaffold("RewardRollScreen", sortingOrder, Color(0.05f, 0.06f, 0.2f, 0.78f), true);
    GameObject* canvas = scaffold.root;
    // Kept so that Show and Hide can switch the whole screen, and OnDestroy can remove it.
    root = canvas;
    canvasGroup = scaffold.group;
    GameObject* safe = scaffold.safe;
    Transform* s = &safe->transform();

    // The title.
    ui::Picture("Ribbon", s, "Ribbon", Vec2(0, 500), Vec2(960, 220));
    ui::Label("Title", s, "LUCKY ROLL", 100, Vec2(0, 520), Vec2(720, 140), Color32(255, 236, 120));

    // The reel: a dark band the cards slide along, the strip, and the marker over it.
    GameObject* rc = ui::Rect("RollContainer", s, Vec2(0.5f), Vec2(0, kReelY), Vec2(1080, 440));
    rollContainer = rc->AddComponent<CanvasGroup>();
    Transform* r = &rc->transform();
    ui::Picture("ReelBack", r, "PanelDark", Vec2(0), Vec2(1240, 400), Color(1, 1, 1, 0.92f));
    GameObject* grid = ui::Rect("RewardGrid", r, Vec2(0.5f), Vec2(startGridPos, 0), Vec2(0));
    rewardGrid = grid;
    for (int i = 0; i < stripCards; ++i) {
        // Cards are placed once and never moved on their own; rolling shifts the grid that holds
        // them.
        GameObject* c = ui::Rect("RewardRollItem", &grid->transform(), Vec2(0.5f), Vec2(CardX(i, rewardWidth), 0),
                                 Vec2(RewardCardFace::width, RewardCardFace::height));
        RewardRollItem* item = c->AddComponent<RewardRollItem>();
        item->face.Build(&c->transform());
        rewardRollItems.emplace_back(item);
    }
    ui::Picture("MarkerFrame", r, "SlotBorder", Vec2(0), Vec2(RewardCardFace::width + 34, RewardCardFace::height + 34));
    Image* arrow = ui::Picture("Marker", r, "IndicatorArrow", Vec2(0, 232), Vec2(110));
    // One picture serves both markers: opposite quarter turns make them mirror each other above
    // and below the reel.
    arrow->transform().setLocalEulerAngles(Vec3(0, 0, -90));
    Image* arrowLow = ui::Picture("MarkerLow", r, "IndicatorArrow", Vec2(0, -232), Vec2(110));
    arrowLow->transform().setLocalEulerAngles(Vec3(0, 0, 90));

    // The won card: it grows in the middle, on a glow, once the reel stops.
    GameObject* won = ui::Rect("RolledReward", s, Vec2(0.5f), Vec2(0, kReelY),
                               Vec2(RewardCardFace::width, RewardCardFace::height));
    rolledGroup = won->AddComponent<CanvasGroup>();
    rolledGroup->setAlpha(0);
    // The won card lies over the reel, and at its grown scale of 1.5 the 640 glow reaches about
    // 480 below its centre, to y -400, while the buttons' top edge is at -330. It must not take
    // their presses.
    rolledGroup->setBlocksRaycasts(false);
    Image* glow = ui::Picture("Glow", &won->transform(), "Glow", Vec2(0), Vec2(640), Color(1, 0.92f, 0.5f, 0.9f));
    glow->gameObject().AddComponent<TapToContinueScaleAnim>();
    ui::Picture("Sparkle", &won->transform(), "Sparkle", Vec2(0), Vec2(520), Color(1, 1, 1, 0.75f));
    rolledReward = won->AddComponent<RewardRollItem>();
    rolledReward->face.Build(&won->transform());
    ui::Picture("Frame", &won->transform(), "SlotBorder", Vec2(0),
                Vec2(RewardCardFace::width + 30, RewardCardFace::height + 30));

    // The buttons, one place: roll, then get, then roll again.
    ui::PillButton roll = ui::MakePillButton("RollButton", s, "ButtonGreen", "ROLL!", nullptr, Vec2(0, kButtonY), Vec2(600, 180));
    rollButton = roll.button;
    rollButtonShow = PopButton(roll.button);
    ui::PillButton get = ui::MakePillButton("GetButton", s, "ButtonGreen", "GET", "IconTick", Vec2(0, kButtonY), Vec2(600, 180));
    getButton = get.button;
    getButtonShow = PopButton(get.button);
    ui::PillButton again =
        ui::MakePillButton("ReRollButton", s, "ButtonPurple", "ROLL AGAIN", "IconAd", Vec2(0, kButtonY), Vec2(720, 180));
    reRollButton = again.button;
    reRollButtonShow = PopButton(again.button);

    Text* tap = ui::Label("TapToContinue", s, "Tap to continue", 64, Vec2(0, -660), Vec2(820, 110));
    // The text itself is the button's surface, so it has to accept raycasts for the tap to arrive.
    tap->raycastTarget = true;
    tapToContinueText = tap;
    Button* tb = tap->gameObject().AddComponent<Button>();
    tb->targetGraphic = tap;
    tapToContinueButton = tb;
    DelayShow* ds = tap->gameObject().AddComponent<DelayShow>();
    ds->delayTime = 0.6f;
    tapToContinueButtonDelayShow = ds;
    tap->gameObject().AddComponent<TapToContinueScaleAnim>();

    // Bound once, here, as the widgets live as long as the panel and are reused for each roll.
    Bind(rollButton.Get(), this, &RewardRollPanel::RollButton);
    Bind(reRollButton.Get(), this, &RewardRollPanel::ReRollButton);
    Bind(getButton.Get(), this, &RewardRollPanel::GetButton);
    Bind(tapToContinueButton.Get(), this, &RewardRollPanel::TapToContinueButton);
    // Built hidden; Show activates it.
    canvas->SetActive(false);
}

const RewardRollItem* RewardRollPanel::Card(int i) const {
    // An index outside the strip gives nullptr, so callers can probe without knowing its length.
    if (i < 0 || i >= static_cast<int>(rewardRollItems.size())) return nullptr;
    return rewardRollItems[i].Get();
}

float RewardRollPanel::StripX() const {
    const GameObject* g = rewardGrid.Get();
    return g ? g->transform().localPosition().x : 0.0f;
}

// ---- the flow -----------------------------------------------------------------------------

void RewardRollPanel::ShowPanel(std::function<void()> onClose) {
    RewardRollPanel* p = Instance();
    // Without a panel the caller still gets its callback, so whatever waits for the screen to
    // close goes on.
    if (!p) {
        if (onClose) onClose();
        return;
    }
    p->onClose = std::move(onClose);
    // Leaving is possible only once the reward is taken; GetButton enables this again.
    if (Button* t = p->tapToContinueButton.Get()) t->setEnabled(false);
    if (GameObject* g = p->rewardGrid.Get()) {
        Tween::Kill(&g->transform());
        Vec3 at = g->transform().localPosition();
        // The reel may still stand where the last roll stopped. TargetX is measured from the start
        // position, so the grid goes back there.
        g->transform().setLocalPosition(Vec3(startGridPos, at.y, at.z));
    }
    PlayStats::Count("rewardRolls");
    // The cards must be dressed before the screen appears and before a roll reads the strip's
    // stop.
    p->InitializationItems(false);
    p->Show();
}

// Draws a new outcome, lays it out along the strip and copies the strip onto the card widgets. A
// re-roll differs only in what GenerateRewards may let win.
void RewardRollPanel::InitializationItems(bool isReRoll) {
    strip = DressStrip(RewardRollManager::GenerateRewards(isReRoll), static_cast<int>(rewardRollItems.size()));
    for (size_t i = 0; i < rewardRollItems.size() && i < strip.cards.size(); ++i)
        if (RewardRollItem* item = rewardRollItems[i].Get()) item->UpdateItem(strip.cards[i]);
    // The card revealed later is filled from the very card the reel stops on, so the two always
    // agree. It is the selected entry, which is also what TakeReward pays.
    if (RewardRollItem* won = rolledReward.Get(); won && strip.StopCard() < static_cast<int>(strip.cards.size()))
        won->UpdateItem(strip.cards[strip.StopCard()]);
    FLICK_LOG("reward roll: stops on card " << strip.StopCard() << " ("
              << ToString(strip.cards.empty() ? RewardRouletteType::Mystery : strip.cards[strip.StopCard()].RewardType)
              << ")");
}

void RewardRollPanel::Show() {
    open = true;
    // Back to the first stage, where only RollButton is accepted.
    rolling = awaitingGet = taken = false;
    if (GameObject* r = root.Get()) r->SetActive(true);
    if (CanvasGroup* g = canvasGroup.Get()) {
        // A fade from an earlier Hide may still be running on this group and would pull its alpha
        // down again.
        Tween::Kill(g);
        Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 1.0f, kShowSeconds).SetUpdate(true);
        g->setBlocksRaycasts(true);
        g->setInteractable(true);
    }
    // The last reveal may have left the reel faded out and the won card visible and enlarged;
    // these three lines restore the look before a roll.
    if (CanvasGroup* c = rollContainer.Get()) Tween::Kill(c), c->setAlpha(1);
    if (CanvasGroup* w = rolledGroup.Get()) Tween::Kill(w), w->setAlpha(0);
    if (RewardRollItem* w = rolledReward.Get()) Tween::Kill(&w->transform()), w->transform().setLocalScale(Vec3(1));
    if (DelayShow* d = tapToContinueButtonDelayShow.Get()) d->Hide();
    if (ButtonShow* b = rollButtonShow.Get()) b->Show();
}

void RewardRollPanel::RollButton() {
    // Refuses a second roll while one is running, waiting to be collected or already paid.
    if (!open || rolling || awaitingGet || taken) return;
    PlayRollAnim();
    if (Button* b = rollButton.Get()) b->setEnabled(false);
    Ref<ButtonShow> show = rollButtonShow;
    // The button stays in view, disabled, for half a second. The call is tied to this panel, so
    // Hide can cancel it.
    Tween::DelayedCall(0.5f, [show] {
        if (ButtonShow* b = show.Get()) b->Hide();
    }).SetTarget(this);
}

void RewardRollPanel::PlayRollAnim() {
    GameObject* g = rewardGrid.Get();
    if (!g) return;
    Tween::Kill(&g->transform());
    // Up to half a card either way, so the reel stops anywhere on the winning card but not beyond
    // its edges. At a width of 240 that is -120 to 120.
    const float jitter = RewardRandom::Range(-rewardWidth * 0.5f, rewardWidth * 0.5f);
    targetX = TargetX(rewardWidth, strip.stopStep, strip.stopIndex, jitter);
    // Set before the tween starts, so a press during the slide is refused by RollButton.
    rolling = true;
    Ref<RewardRollPanel> self(this);
    Tween::LocalMoveX(&g->transform(), targetX, rollSeconds).SetEase(Ease::OutFlash).OnComplete([self] {
        RewardRollPanel* p = self.Get();
        if (!p) return;
        // The slide's end moves the stage on: from here GetButton is accepted and the won card
        // comes up.
        p->rolling = false;
        p->awaitingGet = true;
        p->PlayShowRolledRewardAnim();
        if (ButtonShow* b = p->getButtonShow.Get()) b->Show();
    });
}

// Cross-fades from the reel to the won card, which grows to 1.5 times its size over the same
// stretch. GetButton plays the reverse.
void RewardRollPanel::PlayShowRolledRewardAnim() {
    FadeGroup(rollContainer.Get(), 0.0f, 0.3f);
    FadeGroup(rolledGroup.Get(), 1.0f, 0.3f);
    if (RewardRollItem* w = rolledReward.Get()) {
        Tween::Kill(&w->transform());
        Tween::Scale(&w->transform(), 1.5f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
    }
}

void RewardRollPanel::GetButton() {
    if (!open || !awaitingGet) return;
    // The stage changes before TakeReward runs, so a second press of the button finds awaitingGet
    // false and the reward is paid once.
    awaitingGet = false;
    taken = true;
    if (Button* b = getButton.Get()) b->setEnabled(false);
    Ref<ButtonShow> show = getButtonShow;
    Tween::DelayedCall(0.25f, [show] {
        if (ButtonShow* b = show.Get()) b->Hide();
    }).SetTarget(this);
    if (DelayShow* d = tapToContinueButtonDelayShow.Get()) d->Show();
    if (Button* t = tapToContinueButton.Get()) t->setEnabled(true);
    RewardRollManager::TakeReward();
    // The reel returns and the won card shrinks away quickly, ready for a possible second roll.
    FadeGroup(rollContainer.Get(), 1.0f, 0.1f);
    FadeGroup(rolledGroup.Get(), 0.0f, 0.1f);
    if (RewardRollItem* w = rolledReward.Get()) {
        Tween::Kill(&w->transform());
        Tween::Scale(&w->transform(), 1.0f, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
    }
    if (ButtonShow* b = reRollButtonShow.Get()) b->Show();
    // Reported only when an advertisement could be shown; the button itself appears either way.
    if (ApplovinManager::CanShowRewardedAd()) FirebaseAnalytics::OnShowAd("level_end", "reward_roll_panel", "re_spin");
}

void RewardRollPanel::ReRollButton() {
    // A re-roll needs the current reward to be taken, so it adds to that reward and never replaces
    // it.
    if (!open || !taken) return;
    Ref<RewardRollPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self](bool completed) {
            RewardRollPanel* p = self.Get();
            // The advertisement ends some time after the press. By then the panel may be gone, or
            // the player may have tapped to continue, so the stage is checked again; an unfinished
            // advertisement gives nothing.
            if (!p || !completed || !p->open || !p->taken) return;
            // Cleared first, because RollButton below refuses to start while it is set. A second
            // result for the same card also fails the check above.
            p->taken = false;
            PlayStats::AdWatched("rewardRoll");
            PlayStats::Count("rerolls");
            if (ButtonShow* b = p->getButtonShow.Get()) b->Hide();
            if (ButtonShow* b = p->reRollButtonShow.Get()) b->Hide();
            if (DelayShow* d = p->tapToContinueButtonDelayShow.Get()) d->Hide();
            if (Button* t = p->tapToContinueButton.Get()) t->setEnabled(false);
            // Must come before RollButton, which aims the reel at the strip's new stop.
            p->InitializationItems(true);
            // Back to the reel's start at once: the roll that follows must start
            // there, or its distance (and its stop) would be counted from the last stop.
            if (GameObject* g = p->rewardGrid.Get()) {
                Tween::Kill(&g->transform());
                Vec3 at = g->transform().localPosition();
                g->transform().setLocalPosition(Vec3(startGridPos, at.y, at.z));
            }
            // The roll starts by itself, with no further press.
            p->RollButton();
        },
        "re_spin");
}

void RewardRollPanel::TapToContinueButton() {
    // The reward has to be taken first, so the player cannot leave with an unpaid card.
    if (!open || !taken) return;
    if (Text* t = tapToContinueText.Get()) Tween::PunchScale(&t->transform(), Vec3(0.2f), 0.1f, 1, 1).SetUpdate(true);
    Hide();
}

void RewardRollPanel::Hide() {
    open = rolling = awaitingGet = taken = false;
    // Cancels the delayed button hides, which are tied to this panel and could otherwise fire
    // after it has been opened again.
    Tween::Kill(this);
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tween::Kill(g);
        // Presses are refused from the start of the fade, though the screen stays active until the
        // fade ends.
        g->setBlocksRaycasts(false);
        g->setInteractable(false);
        Ref<GameObject> r = root;
        Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 0.0f, kHideSeconds)
            .SetUpdate(true)
            .OnComplete([r] {
                if (GameObject* o = r.Get()) o->SetActive(false);
            });
    }
    // Buttons that are not showing are left out, so no hide is started on them.
    for (ButtonShow* b : {rollButtonShow.Get(), reRollButtonShow.Get(), getButtonShow.Get()})
        if (b && b->gameObject().activeSelf()) b->Hide();
    if (DelayShow* d = tapToContinueButtonDelayShow.Get()) d->Hide();
    // The callback is taken out of the member before it runs, so it runs once, and a callback that
    // opens the panel again can store a new one without it being cleared. It runs at once, while
    // the screen is still fading.
    if (auto fn = std::exchange(onClose, nullptr)) fn();
}

void RewardRollPanel::Update() {
    // Debug key K: a roll now, whatever the level (the end screen opens it after a level).
    if (!open && DebugControls::KeyDown(KeyCode::K)) ShowPanel(nullptr);
}
