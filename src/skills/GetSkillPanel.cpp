/*
 * Builds the skill offer screen in code and runs it from opening to closing. ShowPanel and
 * ShowTutorialPanel choose which widgets are visible, clear leftovers of the last animation, fade
 * the screen in through Show and store the callback. A taken card goes through AddSkill, which
 * grants the skill and starts the receive animation, and that animation ends in Hide. Hide is the
 * common way out and runs the callback. The canvas group's blocksRaycasts flag doubles as the
 * shown state, and isReceiveAnimationNow keeps a second card from being taken meanwhile.
 */
#include "skills/GetSkillPanel.h"

#include "ads/ApplovinManager.h"
#include "ads/FirebaseAnalytics.h"
#include "audio/SoundManager.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "economy/ScoreManager.h"
#include "economy/StockManager.h"
#include "flow/MaterialManager.h"
#include "platform/app/App.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "skills/SkillManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Only its address matters: it identifies the stock listener so that it can be removed again.
char stockKey;

// A pill button with an optional icon and a label.
Button* PillButton(const char* name, Transform* parent, Vec2 pos, Vec2 size, const std::string& sprite,
                   const std::string& icon, const std::string& text, int fontSize) {
    Image* back = ui::PlainPicture(name, parent, sprite, pos, size, ui::Fit::Stretch);
    back->raycastTarget = true;
    Transform* b = &back->transform();
    // Places the icon by the pill's height, measured from the left edge. For 560 by 130 the icon
    // is 97.5 square at x = -280 + 80.6 = -199.4, and the label shifts 39 to the right with a
    // width of 430. Without an icon the label stays centred.
    if (!icon.empty()) ui::PlainPicture("Icon", b, icon, Vec2(-size.x * 0.5f + size.y * 0.62f, 2), Vec2(size.y * 0.75f), ui::Fit::Stretch);
    ui::OutlinedLabel("Text", b, text, fontSize, Vec2(icon.empty() ? 0 : size.y * 0.3f, 2), Vec2(size.x - size.y, size.y * 0.8f), 5, ui::kOutlineDeep);
    return back->gameObject().AddComponent<Button>();
}

template <class G>
TweenHandle FadeTo(G* g, float alpha, float seconds) {
    // Works for both canvas groups and images, as it needs only alpha and setAlpha. g is also
    // passed as the tween's target, which is what the Tween::Kill calls on these objects go by.
    return Tween::To(g, [g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, alpha, seconds).SetUpdate(true);
}

// What each card shows.
std::string CardTitle(SkillType t) {
    switch (t) {
    case SkillType::SuperFlick: return "MEGA FLICK";
    case SkillType::TransChick: return "CHICKENS";
    case SkillType::TransSheep: return "SHEEP";
    default: return "";
    }
}

} // namespace

// Changes only the look. The button stays pressable, and TapSkillButton makes its own coin check
// for cards paid with coins.
void GetSkillItem::UpdateEnoughMoney(bool isEnough) {
    enoughMoney = isEnough;
    for (auto& i : images)
        if (Image* img = i.Get()) {
            if (isEnough) UiMaterialsExtension::SetNormalState(*img);
            else UiMaterialsExtension::SetGrayScaleState(*img, MaterialType::GrayScale);
        }
}

std::string GetSkillItem::GetSkillName() const { return CardTitle(skillType); }

GetSkillPanel* GetSkillPanel::Instance() {
    if (!instance) instance = FindObjectOfType<GetSkillPanel>();
    return instance.Get();
}

void GetSkillPanel::Awake() {
    instance = this;
    Build();
}

void GetSkillPanel::Build() {
    GameObject* r = GameObject::Create("GetSkillPanel");
    // The screen is a separate object that survives scene loads, so it does not go away with this
    // component; OnDestroy has to destroy it.
    GameObject::DontDestroyOnLoad(r);
    r->AddComponent<RectTransform>();
    r->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    CanvasGroup* group = r->AddComponent<CanvasGroup>();
    group->setAlpha(0);
    // Starts in the hidden state, since IsShown reads this flag.
    group->setBlocksRaycasts(false);
    group->setInteractable(false);
    root = r;
    canvasGroup = group;
    Image* dim = ui::PlainPicture("Dim", &r->transform(), "", Vec2(0), Vec2(0), ui::Fit::Stretch, Color(0.05f, 0.06f, 0.16f, 0.82f));
    dim->rectTransform().Stretch();
    dim->raycastTarget = true;  // the screen takes every press while it shows
    GameObject* safe = GameObject::Create("SafeArea", &r->transform());
    safe->AddComponent<RectTransform>()->Stretch();
    safe->AddComponent<SafeArea>();
    Transform* s = &safe->transform();
    ui::OutlinedLabel("Title", s, "CHOOSE A SKILL", 110, Vec2(0, 560), Vec2(980, 150), 5, ui::kOutlineDeep, Color(1.0f, 0.85f, 0.25f, 1));

    // The grid of three cards.
    GameObject* grid = ui::Rect("Skills", s, Vec2(0.5f), Vec2(0, 140), Vec2(1000, 520));
    skillPanel = grid;
    const SkillType kinds[] = {SkillType::SuperFlick, SkillType::TransChick, SkillType::TransSheep};
    // Matched to kinds by index: the middle card, the chickens, is the one paid with an
    // advertisement.
    const GetSkillButtonType pay[] = {GetSkillButtonType::Money, GetSkillButtonType::Ad, GetSkillButtonType::Money};
    auto makeCard = [&](Transform* parent, Vec2 pos, SkillType kind, GetSkillButtonType how, const char* name) {
        GameObject* card = ui::Rect(name, parent, Vec2(0.5f), pos, Vec2(310, 470));
        // Lets StartReceiveAnimation hide the card with everything on it by one alpha.
        card->AddComponent<CanvasGroup>();
        auto* item = card->AddComponent<GetSkillItem>();
        item->skillType = kind;
        item->skillButtonType = how;
        Transform* c = &card->transform();
        Image* back = ui::PlainPicture("BackGround", c, "Card", Vec2(0), Vec2(310, 470), ui::Fit::Stretch);
        // The background catches presses for the Button, which sits on the card object itself.
        back->raycastTarget = true;
        item->backGroundImage = back;
        item->button = card->AddComponent<Button>();
        Image* icon = ui::PlainPicture("Skill", c, SkillName(kind), Vec2(0, 60), Vec2(230, 230), ui::Fit::Stretch);
        icon->preserveAspect = true;
        item->skillImage = icon;
        item->skillText = ui::OutlinedLabel("Name", c, CardTitle(kind), 46, Vec2(0, 195), Vec2(280, 60), 5, ui::kOutlineDeep, Color(0.2f, 0.25f, 0.5f, 1));
        item->skillText.Get()->outline = false;
        Image* tag = ui::PlainPicture("Price", c, how == GetSkillButtonType::Money ? "ButtonGreen" : "ButtonPurple", Vec2(0, -160), Vec2(260, 96), ui::Fit::Stretch);
        if (how == GetSkillButtonType::Money) {
            ui::PlainPicture("Coin", &tag->transform(), "Coin", Vec2(-80, 2), Vec2(64, 64), ui::Fit::Stretch);
            ui::OutlinedLabel("Cost", &tag->transform(), std::to_string(SkillCost), 54, Vec2(28, 2), Vec2(150, 72), 5, ui::kOutlineDeep);
        } else {
            ui::PlainPicture("Ad", &tag->transform(), "IconAd", Vec2(0, 2), Vec2(118, 70), ui::Fit::Stretch);
        }
        // These three turn grey when coins are short; the title, the coin and the cost figure are
        // left out.
        item->images = {back, icon, tag};
        return item;
    };
    // The centres fall at -330, 0 and 330. Cards 310 wide leave gaps of 20 and span -485 to 485,
    // inside the grid's 1000.
    for (int i = 0; i < 3; ++i)
        items.emplace_back(makeCard(&grid->transform(), Vec2((i - 1) * 330.0f, 0), kinds[i], pay[i], "Card"));

    // The tutorial's single free card.
    GameObject* tutorial = ui::Rect("TutorialSkill", s, Vec2(0.5f), Vec2(0, 140), Vec2(400, 520));
    tutorialSkillPanel = tutorial;
    // Kept out of items, so Start does not bind it to TapSkillButton and UpdateButtons does not
    // grey it. Its tap goes to GetTutorialSkillButton, which takes no coins.
    GetSkillItem* free = makeCard(&tutorial->transform(), Vec2(0), SkillType::SuperFlick, GetSkillButtonType::Money,
                                  "FreeCard");
    tutorialItem = free;
    getTutorialSkillButton = free->button;
    tutorial->SetActive(false);

    getMoneyButton = PillButton("GetMoney", s, Vec2(0, -300), Vec2(560, 130), "ButtonPurple", "IconAd",
                                "+" + std::to_string(RewardAdMoneyCount), 64);
    thanksButton = PillButton("Thanks", s, Vec2(0, -470), Vec2(420, 110), "ButtonGrey", "", "NO, THANKS", 50);
    Image* close = ui::PlainPicture("Close", s, "IconClose", Vec2(430, 700), Vec2(120, 120), ui::Fit::Stretch);
    close->raycastTarget = true;
    closeButton = close->gameObject().AddComponent<Button>();

    // The receive overlay: a card that lifts into the middle of a dimmed screen.
    Image* recvBack = ui::PlainPicture("ReceiveBackGround", &r->transform(), "", Vec2(0), Vec2(0), ui::Fit::Stretch, Color(0.02f, 0.02f, 0.08f, 0));
    recvBack->rectTransform().Stretch();
    recvBack->raycastTarget = true;
    receiveBackGround = recvBack;
    recvBack->gameObject().SetActive(false);
    GameObject* recv = ui::Rect("ReceiveItem", s, Vec2(0.5f), Vec2(0), Vec2(360, 520));
    ui::PlainPicture("Glow", &recv->transform(), "Glow", Vec2(0), Vec2(760, 760), ui::Fit::Stretch, Color(1, 0.85f, 0.3f, 0.8f));
    ui::PlainPicture("Border", &recv->transform(), "Card", Vec2(0), Vec2(360, 520), ui::Fit::Stretch);
    receiveItemImage = ui::PlainPicture("Image", &recv->transform(), "SuperFlick", Vec2(0, 50), Vec2(270, 270), ui::Fit::Stretch);
    receiveItemImage.Get()->preserveAspect = true;
    receiveItemText = ui::OutlinedLabel("Text", &recv->transform(), "", 50, Vec2(0, 215), Vec2(320, 64), 5, ui::kOutlineDeep, Color(0.2f, 0.25f, 0.5f, 1));
    receiveItem = recv;
    recv->SetActive(false);
    r->SetActive(false);
}

void GetSkillPanel::Start() {
    Ref<GetSkillPanel> self(this);
    for (auto& i : items)
        if (GetSkillItem* item = i.Get()) {
            // Panel and card are held by separate Refs, and a tap counts only while both still
            // exist.
            Ref<GetSkillItem> it(item);
            item->button.Get()->onClick.Add(this, [self, it] {
                SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
                if (GetSkillPanel* p = self.Get(); p && it) p->TapSkillButton(*it.Get());
            });
        }
    auto on = [this, self](Ref<Button>& b, void (GetSkillPanel::*fn)()) {
        if (Button* btn = b.Get())
            btn->onClick.Add(this, [self, fn] {
                if (GetSkillPanel* p = self.Get()) (p->*fn)();
            });
    };
    on(thanksButton, &GetSkillPanel::ThanksButton);
    on(getMoneyButton, &GetSkillPanel::GetMoneyButton);
    on(closeButton, &GetSkillPanel::Hide);
    on(getTutorialSkillButton, &GetSkillPanel::GetTutorialSkillButton);
    // Debug control: J opens the offer screen.
    DebugControls::SkillOfferKey.AddUnique(this, [self] {
        // Ignored while the screen is up, because opening again would replace the onClose of the
        // running offer.
        if (GetSkillPanel* p = self.Get(); p && !p->IsShown()) p->ShowPanel(nullptr, true);
    });
    const auto key = reinterpret_cast<std::uintptr_t>(&stockKey);
    // The key is shared by every panel, so removing it first leaves one listener instead of adding
    // a second.
    StockManager::OnStockUpdate.Remove(key);
    StockManager::OnStockUpdate.Add(key, [self] {
        // A hidden panel needs no refresh here, since ShowPanel updates the cards on opening.
        if (GetSkillPanel* p = self.Get(); p && p->IsShown()) p->UpdateButtons();
    });
    // The cards nudge one after another, then rest, over and over.
    auto attention = Tween::NewSequence();
    for (size_t i = 0; i < items.size(); ++i)
        if (GetSkillItem* item = items[i].Get())
            attention.AppendInterval(0.5f).Append(
                Tween::PunchScale(&item->transform(), Vec3(0.025f), 0.4f, 10, 1).SetEase(Ease::Linear));
    // Each card takes 0.5 s of waiting and 0.4 s of nudging, so with three cards and this rest one
    // round lasts 3.7 s.
    attention.AppendInterval(1.0f).SetLoops(-1).SetUpdate(true);
}

void GetSkillPanel::OnDestroy() {
    // These events are static and outlive the panel, so its listeners have to be taken off by
    // hand.
    DebugControls::SkillOfferKey.RemoveAll(this);
    StockManager::OnStockUpdate.Remove(reinterpret_cast<std::uintptr_t>(&stockKey));
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

bool GetSkillPanel::IsShown() const {
    const CanvasGroup* g = canvasGroup.Get();
    // The flag switches at the start of each fade: the panel counts as shown from the first frame
    // of fading in and as hidden while it still fades out.
    return g && g->blocksRaycasts();
}

void GetSkillPanel::ShowPanel(std::function<void()> close, bool fromButton) {
    if (GameObject* g = skillPanel.Get()) g->SetActive(true);
    if (GameObject* t = tutorialSkillPanel.Get()) t->SetActive(false);
    // fromButton picks the way out: the close icon, usable at once, or the thanks button. This has
    // to be settled before Show, which delays the thanks button only if it is active.
    if (Button* b = closeButton.Get()) b->gameObject().SetActive(fromButton);
    if (Button* b = thanksButton.Get()) b->gameObject().SetActive(!fromButton);
    if (Button* b = getMoneyButton.Get()) b->gameObject().SetActive(true);
    // The previous showing may have ended with the received card and its dimming still switched
    // on.
    ResetReceiveAnimation();
    UpdateButtons();
    Show();
    // The offers are reported only when an ad can be shown: one event for the skill card and one
    // for the coins.
    if (ApplovinManager::CanShowRewardedAd()) {
        FirebaseAnalytics::OnShowAd("level_start", "skill_panel", "skill_megaflick");
        FirebaseAnalytics::OnShowAd("level_start", "skill_panel", "soft_currency_200");
    }
    onClose = std::move(close);
}

void GetSkillPanel::ShowTutorialPanel(std::function<void()> close) {
    // No exit is left in the tutorial, so taking the card is what closes the screen.
    if (Button* b = thanksButton.Get()) b->gameObject().SetActive(false);
    if (Button* b = closeButton.Get()) b->gameObject().SetActive(false);
    if (Button* b = getMoneyButton.Get()) b->gameObject().SetActive(false);
    ResetReceiveAnimation();
    Show();
    if (GameObject* t = tutorialSkillPanel.Get()) t->SetActive(true);
    if (GameObject* g = skillPanel.Get()) g->SetActive(false);
    onClose = std::move(close);
}

void GetSkillPanel::Show() {
    GameObject* r = root.Get();
    CanvasGroup* g = canvasGroup.Get();
    if (!r || !g) return;
    r->SetActive(true);
    // Stops a fade-out still running from Hide, whose completion would switch the root off under
    // the new offer.
    Tween::Kill(g);
    FadeTo(g, 1.0f, 0.5f);
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
    // The way out appears a moment after the offer (a tap meant for the game cannot close it).
    if (Button* t = thanksButton.Get(); t && t->gameObject().activeSelf()) {
        t->setInteractable(false);
        Ref<Button> tb(t);
        Tween::DelayedCall(1.0f, [tb] {
            if (Button* b = tb.Get()) b->setInteractable(true);
        }).SetUpdate(true);
    }
}

void GetSkillPanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g || !g->blocksRaycasts()) return;  // already hidden: onClose ran once
    Tween::Kill(g);
    // Marked hidden before the callback runs, so a nested or repeated Hide returns at the check
    // above.
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
    // The fade outlasts this call, so its completion holds the root by Ref and does not need the
    // panel.
    Ref<GameObject> r = root;
    FadeTo(g, 0.0f, 0.25f).OnComplete([r] {
        if (GameObject* o = r.Get()) o->SetActive(false);
    });
    // Taken out and cleared before the call, so the callback can show the panel again and its new
    // onClose is kept.
    auto done = std::move(onClose);
    onClose = nullptr;
    if (done) done();
}

void GetSkillPanel::UpdateButtons() {
    // Exactly 300 coins are enough; 299 turn the cards grey.
    const bool enough = ScoreManager::GetTotalCoins() >= SkillCost;
    for (auto& i : items)
        if (GetSkillItem* item = i.Get()) item->UpdateEnoughMoney(enough);
}

void GetSkillPanel::ThanksButton() {
    // During the receive animation the tap is ignored, since the sequence closes the panel itself.
    if (!isReceiveAnimationNow) Hide();
}

void GetSkillPanel::GetMoneyButton() {
    Ref<GetSkillPanel> self(this);
    ApplovinManager::ShowRewardedAd(
        [self](bool complete) {
            GetSkillPanel* p = self.Get();
            // An unfinished ad changes nothing, and the button stays for another try.
            if (!p || !complete) return;
            // The coins can be earned once per showing; the next ShowPanel brings the button back.
            if (Button* b = p->getMoneyButton.Get()) b->gameObject().SetActive(false);
            StockManager::Add(StockType::Money, RewardAdMoneyCount);
            p->UpdateButtons();
        },
        "+soft_currency_200");
}

void GetSkillPanel::TapSkillButton(GetSkillItem& item) {
    if (isReceiveAnimationNow) return;
    // AddSkill grants the skill held in this member, so it is set before either way of paying.
    skillType = item.skillType;
    if (item.skillButtonType == GetSkillButtonType::Money) {
        // The balance is checked again at the tap, because grey cards still take presses. With 450
        // coins the tap passes and 300 are taken; with 299 nothing happens.
        if (ScoreManager::GetTotalCoins() < SkillCost) return;
        StockManager::Take(StockType::Money, SkillCost);
        AddSkill(item, false);
        return;
    }
    Ref<GetSkillPanel> self(this);
    Ref<GetSkillItem> it(&item);
    ApplovinManager::ShowRewardedAd(
        [self, it](bool complete) {
            // The skill is given only if the ad was completed and both panel and card are still
            // there.
            if (GetSkillPanel* p = self.Get(); p && it && complete) p->AddSkill(*it.Get(), true);
        },
        "skill_megaflick");
}

void GetSkillPanel::GetTutorialSkillButton() {
    GetSkillItem* item = tutorialItem.Get();
    if (!item || isReceiveAnimationNow) return;
    skillType = SkillType::SuperFlick;
    AddSkill(*item, false);
    // Switched off last: by now the animation has taken its starting position from this card.
    if (GameObject* t = tutorialSkillPanel.Get()) t->SetActive(false);
}

void GetSkillPanel::AddSkill(GetSkillItem& item, bool byAd) {
    // The skill is granted before the animation starts, so closing the screen midway does not lose
    // it.
    SkillManager::SetCurrentSkill(skillType);
    FirebaseAnalytics::OnUnlock(SkillName(skillType), byAd ? UnlockType::ad_watch : UnlockType::buy,
                                byAd ? 0 : SkillCost);
    PlayStats::Count("skillsTaken");
    StartReceiveAnimation(item);
}

void GetSkillPanel::ResetReceiveAnimation() {
    isReceiveAnimationNow = false;
    if (Image* b = receiveBackGround.Get()) {
        Tween::Kill(b);
        b->setAlpha(0);
        b->gameObject().SetActive(false);
    }
    if (GameObject* r = receiveItem.Get()) {
        Tween::Kill(&r->transform());
        // A punch stopped halfway would leave the card at an odd size. Its position needs no
        // reset, as StartReceiveAnimation sets it each time.
        r->transform().setLocalScale(Vec3(1));
        r->SetActive(false);
    }
}

void GetSkillPanel::StartReceiveAnimation(GetSkillItem& item) {
    isReceiveAnimationNow = true;
    CanvasGroup* cardGroup = item.gameObject().GetComponent<CanvasGroup>();
    if (cardGroup) cardGroup->setAlpha(0);  // the card seems to lift off
    Ref<CanvasGroup> cg(cardGroup);
    if (Image* b = receiveBackGround.Get()) {
        b->gameObject().SetActive(true);
        // The real card comes back once the dimming is complete, so it is visible again at the
        // next showing.
        FadeTo(b, 0.85f, 0.5f).OnComplete([cg] {
            if (CanvasGroup* g = cg.Get()) g->setAlpha(1);
        });
    }
    GameObject* r = receiveItem.Get();
    if (!r) {
        // Without the flying card there is nothing to animate, so the panel closes at once and
        // onClose still runs.
        isReceiveAnimationNow = false;
        Hide();
        return;
    }
    Transform& t = r->transform();
    // Starts on top of the tapped card in world space; the local move to zero then brings it to
    // the middle of the safe area.
    t.setPosition(item.transform().position());
    // A headless run skips the sprite lookup but keeps the text and the timing.
    if (Image* img = receiveItemImage.Get(); img && !App::Headless())
        img->setSprite(SpriteLibrary::Get(SkillName(item.skillType)));
    if (Text* text = receiveItemText.Get()) text->setText(item.GetSkillName());
    r->SetActive(true);
    Ref<GetSkillPanel> self(this);
    auto seq = Tween::NewSequence();
    // The move takes 0.5 s, the punch 0.3 s and the pause 0.5 s, so Hide comes 1.3 s after the tap
    // and adds its 0.25 s fade.
    seq.Append(Tween::LocalMove(&t, Vec3(0), 0.5f).SetEase(Ease::InCubic))
        .Append(Tween::PunchScale(&t, Vec3(0.15f), 0.3f, 10, 1))
        .AppendInterval(0.5f)
        .AppendCallback([self] {
            if (GetSkillPanel* p = self.Get()) {
                // Cleared before Hide, whose callback may open the panel again and must find it
                // ready for taps. If the panel was already closed, Hide does nothing.
                p->isReceiveAnimationNow = false;
                p->Hide();
            }
        });
    seq.SetUpdate(true);
}
