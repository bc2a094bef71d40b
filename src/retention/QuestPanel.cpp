/*
 * Builds the quest panel and the start screen's quest button in code and keeps both in step with
 * QuestManager. Awake creates the widgets, Start connects clicks and game events, and OnDestroy
 * undoes both. A completed quest lights the button's dot; a click on the button refreshes the
 * panel and slides it in. A claim pays through QuestManager at once, but the row changes to the
 * next quest only while the panel is faded out. The widgets hold no quest state of their own, so
 * UpdateItem has to run after the record changes.
 */
#include "retention/QuestPanel.h"

#include "audio/SoundManager.h"
#include "diag/DebugControls.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "retention/QuestManager.h"
#include "shop/SpriteManager.h"
#include "ui/UiKit.h"

using namespace engine;

// ---- the quest item ----

std::string QuestItem::Description(int progress, int endProgress) {
    return "Complete <color=red>" + std::to_string(progress) + "/" + std::to_string(endProgress) + "</color> levels";
}

void QuestItem::Start() {
    // The handler keeps a Ref and tests it on each click, rather than relying on a raw pointer to
    // an item that may be gone by then.
    Ref<QuestItem> self(this);
    if (Button* b = getButton.Get())
        b->onClick.Add(this, [self] {
            if (QuestItem* i = self.Get()) i->GetButton();
        });
}

void QuestItem::UpdateProgress() {
    Text* t = descriptionText.Get();
    if (!t) return;
    const QuestData* q = QuestManager::GetQuestData();
    if (!q) {
        t->setText("All quests done!");
        return;
    }
    if (q->Type == QuestType::CompleteLevel)
        t->setText(Description(QuestManager::GetSave().Progress, q->EndProgress));
}

// Redraws the whole row from the current record. It can be called at any time, also with the chain
// done, when the claim button is hidden and the description says so.
void QuestItem::UpdateItem() {
    UpdateProgress();
    const QuestData* q = QuestManager::GetQuestData();
    Button* b = getButton.Get();
    if (b) b->gameObject().SetActive(q != nullptr);
    if (Image* r = rewardImage.Get()) {
        // The separate picture and count are filled in here but stay hidden until GetButton
        // reveals them as the claimed reward.
        r->gameObject().SetActive(false);
        if (q) r->setSprite(SpriteManager::GetSprite(q->RewardImage));
    }
    if (Text* c = rewardCountText.Get()) {
        c->gameObject().SetActive(false);
        if (q) c->setText(std::to_string(q->RewardCount));
    }
    if (b) {
        // The price shows on the claim button.
        if (Text* label = getButtonLabel.Get()) label->setText(q ? "+" + std::to_string(q->RewardCount) : "");
        // One answer drives the button's input, its tint and its pulse, so the three cannot
        // disagree after a refresh.
        const bool claimable = QuestManager::Claimable();
        b->setInteractable(claimable);
        if (Image* back = b->gameObject().GetComponent<Image>())
            back->setColor(claimable ? Colors::white : Color(0.55f, 0.6f, 0.7f, 1));
        // Refreshing a claimable quest again does not restart the animation, since PlayShakeAnim
        // leaves a running pulse alone.
        if (claimable) PlayShakeAnim();
        else StopPulse();
    }
}

// Claims the reward and starts the change to the next quest. The Claimable test makes a second
// press harmless, because CompleteQuest has by then reset the progress.
void QuestItem::GetButton() {
    Button* b = getButton.Get();
    if (!QuestManager::Claimable()) return;
    const QuestData* q = QuestManager::GetQuestData();
    // Read before CompleteQuest, which moves the record on: for quest 0 this is 1500, while the
    // same lookup afterwards would give the 3500 of quest 1.
    const int reward = q ? q->RewardCount : 0;
    StopPulse();
    // Stays off until the next UpdateItem decides again from the new quest.
    if (b) b->setInteractable(false);
    if (Image* r = rewardImage.Get()) r->gameObject().SetActive(true);
    if (Text* c = rewardCountText.Get()) {
        c->gameObject().SetActive(reward != 0);
        c->setText("+" + std::to_string(reward));
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    // This does not redraw the row, so the paid reward stays readable until the fade below has
    // finished.
    QuestManager::CompleteQuest();
    if (QuestPanel* p = QuestPanel::Instance()) p->PlayChangeQuestAnim();
}

// One loop lasts 1.25 seconds: 0.25 up to 1.15, 0.15 down to 0.85, 0.15 back to 1 and a rest of
// 0.7. It repeats until StopPulse kills it.
void QuestItem::PlayShakeAnim() {
    Button* b = getButton.Get();
    if (!b || pulse.IsActive()) return;  // one pulse loop at a time
    Transform* t = &b->transform();
    // Counted after the early return, so calls made during a running pulse do not add to it.
    ++pulseStarts;
    pulse = Tween::NewSequence();
    pulse.Append(Tween::Scale(t, 1.15f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 0.85f, 0.15f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.15f).SetEase(Ease::Linear))
        .AppendInterval(0.7f)
        .SetLoops(-1)
        .SetUpdate(true);
}

// A pulse can be killed at any point between scale 0.85 and 1.15, so the scale is put back to 1 by
// hand. It also works when no pulse is running.
void QuestItem::StopPulse() {
    if (pulse.IsActive()) pulse.Kill();
    pulse = Sequence{};
    if (Button* b = getButton.Get()) b->transform().setLocalScale(Vec3(1));
}

// ---- the panel ----

QuestPanel* QuestPanel::Instance() {
    // Awake normally fills this in; the search serves a caller that comes before it.
    if (!instance) instance = FindObjectOfType<QuestPanel>();
    return instance.Get();
}

void QuestPanel::Awake() {
    instance = this;
    Build();
}

// Creates the widgets and stores Refs to the ones used later. Texts that depend on the quest are
// left empty, for UpdateItem to fill.
void QuestPanel::Build() {
    const ui::Window w = ui::MakeWindow("QuestPanel", sortingOrder, 0.6f);
    root = w.root;
    canvasGroup = w.group;
    // The backdrop is itself a button, so a press beside the panel closes it.
    tapButton = w.backdrop->gameObject().AddComponent<Button>();
    // Starts at closedX, left of its open position at x 0, so the first opening has a distance to
    // slide.
    GameObject* box = ui::Rect("Container", w.safe, Vec2(0.5f), Vec2(closedX, 120), Vec2(940, 720));
    container = box;
    Transform* c = &box->transform();
    Image* back = ui::Picture("Back", c, "Panel", Vec2(0), Vec2(940, 720));
    back->raycastTarget = true;  // a press on the panel is not a press outside it
    ui::Picture("Header", c, "PanelHeader", Vec2(0, 320), Vec2(760, 170));
    ui::Label("Title", c, "QUESTS", 88, Vec2(0, 328), Vec2(640, 110), ui::kYellow);
    closeButton = ui::MakeIconButton("Close", c, "ButtonRoundRed", "IconClose", Vec2(420, 320), 130);

    GameObject* row = ui::Rect("QuestItem", c, Vec2(0.5f), Vec2(0, -20), Vec2(840, 420));
    Transform* r = &row->transform();
    auto* item = row->AddComponent<QuestItem>();
    row->AddComponent<CanvasGroup>();
    ui::Picture("Card", r, "Card", Vec2(0), Vec2(840, 420), Color32(177, 234, 255));
    ui::Picture("Icon", r, "IconFist", Vec2(-300, 80), Vec2(150, 150));
    Text* d = ui::Label("Description", r, "", 64, Vec2(80, 80), Vec2(600, 110));
    // Description puts a colour tag around the progress, which the label must interpret rather
    // than print.
    d->supportRichText = true;
    item->descriptionText = d;
    const ui::PillButton get = ui::MakePillButton("Get", r, "ButtonGreen", "", "Coin", Vec2(0, -110), Vec2(460, 140));
    item->getButton = get.button;
    item->getButtonLabel = get.label;
    // Sits at the claim button's height, as does the count below, so the claimed reward appears in
    // the button's place on the card.
    item->rewardImage = ui::Picture("Reward", r, "Money", Vec2(-120, -110), Vec2(120, 120));
    item->rewardCountText = ui::Label("RewardCount", r, "", 72, Vec2(60, -110), Vec2(260, 100), ui::kYellow);
    questItem = item;
}

void QuestPanel::Start() {
    Ref<QuestPanel> self(this);
    auto close = [self] {
        if (QuestPanel* p = self.Get()) p->CloseButton();
    };
    if (Button* b = closeButton.Get()) b->onClick.Add(this, close);
    if (Button* b = tapButton.Get()) b->onClick.Add(this, close);
    // Debug control: M starts the claim button's pulse.
    DebugControls::QuestPulseKey.AddUnique(this, [self] {
        if (QuestPanel* p = self.Get())
            if (QuestItem* i = p->Item()) i->PlayShakeAnim();
    });
    // A panel left open would otherwise stay over the level. Closed panels are skipped, so no
    // needless fade or slide starts.
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (QuestPanel* p = self.Get(); p && p->IsOpen()) p->Hide();
    });
}

void QuestPanel::OnDestroy() {
    // These listeners were registered under this object as key and must go with it.
    DebugControls::QuestPulseKey.RemoveAll(this);
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    // Cleared only if it still points here, because another panel's Awake may have taken the
    // place.
    if (instance.Get() == this) instance.Reset();
}

void QuestPanel::UpdateQuestItem() {
    if (QuestItem* i = questItem.Get()) i->UpdateItem();
}

// The refresh comes first so the panel never slides in with an old quest. Show alone does not
// update the row.
void QuestPanel::ShowPanel() {
    UpdateQuestItem();
    Show();
}

// Open means that the canvas group takes touches, whatever its alpha or position; a missing group
// counts as closed.
bool QuestPanel::IsOpen() const {
    const CanvasGroup* g = canvasGroup.Get();
    return g && g->blocksRaycasts();
}

void QuestPanel::Show() {
    GameObject* r = root.Get();
    CanvasGroup* g = canvasGroup.Get();
    if (!r || !g) return;
    ui::Fade(g, 1.0f, 0.5f, true, true, true);
    PlayOpenAnim(true);
}

void QuestPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    ui::Fade(g, 0.0f, 0.25f, false, true, true);
    PlayOpenAnim(false);
}

void QuestPanel::PlayOpenAnim(bool isOpen) {
    GameObject* c = container.Get();
    if (!c) return;
    // A slide still running is stopped first, or a quick close after an open would leave two
    // tweens pulling x towards 0 and -1200.
    Tween::Kill(&c->transform());
    Tween::LocalMoveX(&c->transform(), isOpen ? 0.0f : closedX, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
}

// Swaps the quest out of sight: the panel fades out in 0.25 seconds, the row is redrawn at alpha
// 0, and the panel fades in again over another 0.25.
void QuestPanel::PlayChangeQuestAnim() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Ref<QuestPanel> self(this);
    Ref<CanvasGroup> rg(g);
    Tween::Kill(g);
    Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, 0.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self, rg] {
            if (QuestPanel* p = self.Get()) p->UpdateQuestItem();
            // If the panel was closed during the fade-out it no longer takes touches, and fading
            // it in would bring it back.
            if (CanvasGroup* cg = rg.Get(); cg && cg->blocksRaycasts())
                Tween::To(cg, [cg] { return cg->alpha(); }, [cg](float a) { cg->setAlpha(a); }, 1.0f, 0.25f)
                    .SetEase(Ease::Linear)
                    .SetUpdate(true);
        });
}

// ---- the start screen's quest button ----

QuestButton* QuestButton::Instance() {
    if (!instance) instance = FindObjectOfType<QuestButton>();
    return instance.Get();
}

// Builds the button on a canvas of its own. Both the dot and the canvas start hidden:
// OnQuestComplete shows the first, the preparation of a level the second.
void QuestButton::Awake() {
    instance = this;
    GameObject* r = ui::MakeCanvas("QuestButton", sortingOrder);
    container = r;
    GameObject* safe = ui::Fill("SafeArea", &r->transform());
    safe->AddComponent<SafeArea>();
    Button* b = ui::MakeIconButton("Quests", &safe->transform(), "ButtonRoundBlue", "Star", Vec2(-110, -300), 150,
                                   Vec2(1, 1));
    questButton = b;
    ui::Label("Caption", &b->transform(), "QUESTS", 40, Vec2(0, -95), Vec2(220, 50));
    notificationImage = ui::Picture("Dot", &b->transform(), "Notification", Vec2(52, 52), Vec2(62, 62));
    notificationImage.Get()->gameObject().SetActive(false);
    r->SetActive(false);
}

void QuestButton::Start() {
    Ref<QuestButton> self(this);
    if (Button* b = questButton.Get())
        b->onClick.Add(this, [self] {
            if (QuestButton* q = self.Get()) q->QuestButtonClick();
        });
    QuestManager::OnQuestComplete.AddUnique(this, [self](int id) {
        if (QuestButton* q = self.Get()) q->OnQuestComplete(id);
    });
    // A quest finished in an earlier run raised its event then, so the loaded record is checked
    // here to light the dot again. QuestManager must have loaded its save by now.
    if (QuestManager::Claimable()) OnQuestComplete(QuestManager::GetSave().CurrentId);
    // On the start screen only: it comes with the level's preparation and goes with the tap.
    GameManager::OnPrepareLevel.AddUnique(this, [self](int) {
        if (QuestButton* q = self.Get()) q->SetVisible(true);
    });
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (QuestButton* q = self.Get()) q->SetVisible(false);
    });
}

void QuestButton::OnDestroy() {
    QuestManager::OnQuestComplete.RemoveAll(this);
    GameManager::OnPrepareLevel.RemoveAll(this);
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* c = container.Get()) GameObject::Destroy(c);
    if (instance.Get() == this) instance.Reset();
}

void QuestButton::SetVisible(bool on) {
    if (GameObject* c = container.Get()) c->SetActive(on);
}

bool QuestButton::Visible() const {
    const GameObject* c = container.Get();
    return c && c->activeSelf();
}

// The flag and the dot are set together and cleared together in QuestButtonClick.
void QuestButton::OnQuestComplete(int) {
    needNotification = true;
    if (Image* n = notificationImage.Get()) n->gameObject().SetActive(true);
}

void QuestButton::QuestButtonClick() {
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    if (QuestPanel* p = QuestPanel::Instance()) p->ShowPanel();  // a missing panel is skipped
    // The dot marks news not yet looked at, not an unclaimed reward: opening the panel clears it
    // even if the player leaves without claiming.
    if (needNotification) {
        needNotification = false;
        if (Image* n = notificationImage.Get()) n->gameObject().SetActive(false);
    }
}
