#include "retention/QuestPanel.h"

#include "audio/SoundManager.h"
#include "diag/DebugControls.h"
#include "flow/GameManager.h"
#include "platform/core/World.h"
#include "retention/QuestManager.h"
#include "ui/PanelKit.h"

using namespace engine;
using namespace panelkit;

// ---- the quest item ----

std::string QuestItem::Description(int progress, int endProgress) {
    return "Complete <color=red>" + std::to_string(progress) + "/" + std::to_string(endProgress) + "</color> levels";
}

void QuestItem::Start() {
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

void QuestItem::UpdateItem() {
    UpdateProgress();
    const QuestData* q = QuestManager::GetQuestData();
    Button* b = getButton.Get();
    if (b) b->gameObject().SetActive(q != nullptr);
    if (Image* r = rewardImage.Get()) {
        r->gameObject().SetActive(false);
        if (q && !App::Headless()) r->setSprite(SpriteLibrary::Get(q->RewardImage));
    }
    if (Text* c = rewardCountText.Get()) {
        c->gameObject().SetActive(false);
        if (q) c->setText(std::to_string(q->RewardCount));
    }
    if (b) {
        // The price shows on the claim button.
        if (Text* label = b->gameObject().GetComponentInChildren<Text>()) label->setText(q ? "+" + std::to_string(q->RewardCount) : "");
        const bool claimable = QuestManager::Claimable();
        b->setInteractable(claimable);
        if (Image* back = b->gameObject().GetComponent<Image>())
            back->setColor(claimable ? Colors::white : Color(0.55f, 0.6f, 0.7f, 1));
        if (claimable) PlayShakeAnim();
        else StopPulse();
    }
}

void QuestItem::GetButton() {
    Button* b = getButton.Get();
    if (!QuestManager::Claimable()) return;
    const QuestData* q = QuestManager::GetQuestData();
    const int reward = q ? q->RewardCount : 0;
    StopPulse();
    if (b) b->setInteractable(false);
    if (Image* r = rewardImage.Get()) r->gameObject().SetActive(true);
    if (Text* c = rewardCountText.Get()) {
        c->gameObject().SetActive(reward != 0);
        c->setText("+" + std::to_string(reward));
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    QuestManager::CompleteQuest();
    if (QuestPanel* p = QuestPanel::Instance()) p->PlayChangeQuestAnim();
}

void QuestItem::PlayShakeAnim() {
    Button* b = getButton.Get();
    if (!b || pulse.IsActive()) return;  // one pulse loop at a time
    Transform* t = &b->transform();
    ++pulseStarts;
    pulse = Tween::NewSequence();
    pulse.Append(Tween::Scale(t, 1.15f, 0.25f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 0.85f, 0.15f).SetEase(Ease::Linear))
        .Append(Tween::Scale(t, 1.0f, 0.15f).SetEase(Ease::Linear))
        .AppendInterval(0.7f)
        .SetLoops(-1)
        .SetUpdate(true);
}

void QuestItem::StopPulse() {
    if (pulse.IsActive()) pulse.Kill();
    pulse = Sequence{};
    if (Button* b = getButton.Get()) b->transform().setLocalScale(Vec3(1));
}

// ---- the panel ----

QuestPanel* QuestPanel::Instance() {
    if (!instance) instance = FindObjectOfType<QuestPanel>();
    return instance.Get();
}

void QuestPanel::Awake() {
    instance = this;
    Build();
}

void QuestPanel::Build() {
    Image* dim = nullptr;
    Transform* s = Window("QuestPanel", sortingOrder, root, canvasGroup, &dim, 0.6f);
    tapButton = dim->gameObject().AddComponent<Button>();
    GameObject* box = Box("Container", s, Vec2(0.5f), Vec2(closedX, 120), Vec2(940, 720));
    container = box;
    Transform* c = &box->transform();
    Image* back = Picture("Back", c, "Panel", Vec2(0), Vec2(940, 720));
    back->raycastTarget = true;  // a press on the panel is not a press outside it
    Picture("Header", c, "PanelHeader", Vec2(0, 320), Vec2(760, 170));
    Label("Title", c, Vec2(0, 328), Vec2(640, 110), 88, "QUESTS", Color(1.0f, 0.88f, 0.3f, 1));
    closeButton = IconButton("Close", c, Vec2(0.5f), Vec2(420, 320), 130, "ButtonRoundRed", "IconClose");

    GameObject* row = Box("QuestItem", c, Vec2(0.5f), Vec2(0, -20), Vec2(840, 420));
    Transform* r = &row->transform();
    auto* item = row->AddComponent<QuestItem>();
    row->AddComponent<CanvasGroup>();
    Picture("Card", r, "Card", Vec2(0), Vec2(840, 420));
    Picture("Icon", r, "IconFist", Vec2(-300, 80), Vec2(150, 150));
    Text* d = Label("Description", r, Vec2(80, 80), Vec2(600, 110), 64, "");
    d->supportRichText = true;
    item->descriptionText = d;
    item->getButton = PillButton("Get", r, Vec2(0, -110), Vec2(460, 140), "ButtonGreen", "Coin", "", 72);
    item->rewardImage = Picture("Reward", r, "Money", Vec2(-120, -110), Vec2(120, 120));
    item->rewardCountText = Label("RewardCount", r, Vec2(60, -110), Vec2(260, 100), 72, "", Color(1.0f, 0.9f, 0.3f, 1));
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
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (QuestPanel* p = self.Get(); p && p->IsOpen()) p->Hide();
    });
}

void QuestPanel::OnDestroy() {
    DebugControls::QuestPulseKey.RemoveAll(this);
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

void QuestPanel::UpdateQuestItem() {
    if (QuestItem* i = questItem.Get()) i->UpdateItem();
}

void QuestPanel::ShowPanel() {
    UpdateQuestItem();
    Show();
}

bool QuestPanel::IsOpen() const {
    const CanvasGroup* g = canvasGroup.Get();
    return g && g->blocksRaycasts();
}

void QuestPanel::Show() {
    GameObject* r = root.Get();
    CanvasGroup* g = canvasGroup.Get();
    if (!r || !g) return;
    r->SetActive(true);
    Tween::Kill(g);
    FadeTo(g, 1.0f, 0.5f);
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
    PlayOpenAnim(true);
}

void QuestPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    Tween::Kill(g);
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
    Ref<GameObject> r = root;
    FadeTo(g, 0.0f, 0.25f).OnComplete([r] {
        if (GameObject* o = r.Get()) o->SetActive(false);
    });
    PlayOpenAnim(false);
}

void QuestPanel::PlayOpenAnim(bool isOpen) {
    GameObject* c = container.Get();
    if (!c) return;
    Tween::Kill(&c->transform());
    Tween::LocalMoveX(&c->transform(), isOpen ? 0.0f : closedX, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
}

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
            if (CanvasGroup* cg = rg.Get(); cg && cg->blocksRaycasts())
                FadeTo(cg, 1.0f, 0.25f).SetEase(Ease::Linear);
        });
}

// ---- the start screen's quest button ----

QuestButton* QuestButton::Instance() {
    if (!instance) instance = FindObjectOfType<QuestButton>();
    return instance.Get();
}

void QuestButton::Awake() {
    instance = this;
    GameObject* r = GameObject::Create("QuestButton");
    GameObject::DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    container = r;
    GameObject* safe = GameObject::Create("SafeArea", &r->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    Button* b = IconButton("Quests", &safe->transform(), Vec2(1, 1), Vec2(-110, -300), 150, "ButtonRoundBlue", "Star");
    questButton = b;
    Label("Caption", &b->transform(), Vec2(0, -95), Vec2(220, 50), 40, "QUESTS");
    notificationImage = Picture("Dot", &b->transform(), "Notification", Vec2(52, 52), Vec2(62, 62));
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

void QuestButton::OnQuestComplete(int) {
    needNotification = true;
    if (Image* n = notificationImage.Get()) n->gameObject().SetActive(true);
}

void QuestButton::QuestButtonClick() {
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
    if (QuestPanel* p = QuestPanel::Instance()) p->ShowPanel();  // a missing panel is skipped
    if (needNotification) {
        needNotification = false;
        if (Image* n = notificationImage.Get()) n->gameObject().SetActive(false);
    }
}
