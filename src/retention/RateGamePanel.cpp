#include "retention/RateGamePanel.h"

#include "ads/FirebaseAnalytics.h"
#include "audio/SoundManager.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/StorePage.h"
#include "platform/core/World.h"
#include "platform/kit/AnalyticsLog.h"
#include "ui/PanelKit.h"
#include "ui/ScreenSeams.h"

using namespace engine;
using namespace panelkit;

RateGamePanel* RateGamePanel::Instance() {
    if (!instance) instance = FindObjectOfType<RateGamePanel>();
    return instance.Get();
}

void RateGamePanel::Awake() {
    instance = this;
    Build();
}

void RateGamePanel::Build() {
    Transform* s = Window("RateGamePanel", sortingOrder, root, canvasGroup);
    GameObject* panel = Box("Panel", s, Vec2(0.5f), Vec2(0, 60), Vec2(980, 860));
    Transform* p = &panel->transform();
    Image* back = Picture("Back", p, "Panel", Vec2(0), Vec2(980, 860));
    back->raycastTarget = true;
    Picture("Header", p, "PanelHeader", Vec2(0, 380), Vec2(800, 180));
    Label("Title", p, Vec2(0, 388), Vec2(680, 110), 88, "ENJOYING FLICK?", Color(1.0f, 0.88f, 0.3f, 1));
    closeButton = IconButton("Close", p, Vec2(0.5f), Vec2(430, 380), 130, "ButtonRoundRed", "IconClose");
    Picture("Heart", p, "IconHeart", Vec2(0, 200), Vec2(160, 160));
    Label("Ask", p, Vec2(0, 70), Vec2(880, 80), 56, "Tap a star to rate the game");
    for (int i = 0; i < starCount; ++i) {
        GameObject* go = Box("Star", p, Vec2(0.5f), Vec2((i - 2) * 170.0f, -80), Vec2(160, 160));
        Image* img = go->AddComponent<Image>();
        if (!App::Headless()) img->setSprite(SpriteLibrary::Get("Star"));
        img->raycastTarget = true;
        starImages.emplace_back(img);
        stars.emplace_back(go->AddComponent<Button>());
    }
    rateButton = PillButton("Rate", p, Vec2(0, -300), Vec2(520, 150), "ButtonGreen", "", "RATE", 80);
}

void RateGamePanel::Start() {
    Ref<RateGamePanel> self(this);
    if (Button* b = rateButton.Get())
        b->onClick.Add(this, [self] {
            if (RateGamePanel* r = self.Get()) r->RateButton();
        });
    if (Button* b = closeButton.Get())
        b->onClick.Add(this, [self] {
            if (RateGamePanel* r = self.Get()) r->CloseButton();
        });
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (Button* b = stars[size_t(i)].Get())
            b->onClick.Add(this, [self, i] {
                if (RateGamePanel* r = self.Get()) r->SelectStars(i);
            });
    SelectStars(starCount - 1);
    // The start screen of the first speed bonus level asks for a rating.
    ScreenSeams::ShowRateGame = [self] {
        if (RateGamePanel* r = self.Get()) r->ShowPanel(nullptr);
    };
    GameManager::OnStartLevel.AddUnique(this, [self](int) {
        if (RateGamePanel* r = self.Get(); r && r->IsOpen()) r->Hide();
    });
}

void RateGamePanel::OnDestroy() {
    ScreenSeams::ShowRateGame = nullptr;
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

Button* RateGamePanel::Star(int i) const {
    return i >= 0 && i < static_cast<int>(stars.size()) ? stars[size_t(i)].Get() : nullptr;
}

void RateGamePanel::ShowPanel(std::function<void()> close) {
    if (showed) return;
    onClose = std::move(close);
    showed = true;
    Show();
}

bool RateGamePanel::IsOpen() const {
    const CanvasGroup* g = canvasGroup.Get();
    return g && g->blocksRaycasts();
}

void RateGamePanel::Show() {
    GameObject* r = root.Get();
    CanvasGroup* g = canvasGroup.Get();
    if (!r || !g) return;
    r->SetActive(true);
    Tween::Kill(g);
    FadeTo(g, 1.0f, 0.5f);
    g->setBlocksRaycasts(true);
    g->setInteractable(true);
}

void RateGamePanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g || !g->blocksRaycasts()) return;
    Tween::Kill(g);
    g->setBlocksRaycasts(false);
    g->setInteractable(false);
    Ref<GameObject> r = root;
    FadeTo(g, 0.0f, 0.25f).OnComplete([r] {
        if (GameObject* o = r.Get()) o->SetActive(false);
    });
    auto done = std::move(onClose);
    onClose = nullptr;
    if (done) done();
}

void RateGamePanel::SelectStars(int count) {
    if (count < 0 || count >= starCount) return;
    rating = count + 1;
    for (int i = 0; i < static_cast<int>(starImages.size()); ++i) {
        Image* img = starImages[size_t(i)].Get();
        if (!img) continue;
        const bool on = i <= count;
        if (!App::Headless()) img->setSprite(SpriteLibrary::Get(on ? "Star" : "StarEmpty"));
        img->setColor(on ? Colors::white : UnSelectedStarColor);
        if (on && i == count) Tween::PunchScale(&img->transform(), Vec3(0.2f), 0.3f, 6, 1).SetUpdate(true);
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
}

void RateGamePanel::RateButton() {
    if (!IsOpen()) return;
    if (rating >= MinRate) {
        const std::string url = StorePage::Open();
        kit::AnalyticsLog::Append("store_page_opened", {{"url", url}});
    }
    SendAnalytics(rating);
    PlayStats::Count("ratingsSent");
    Hide();
}

void RateGamePanel::SendAnalytics(int count) { FirebaseAnalytics::OnSendRate(count); }

void RateGamePanel::CloseButton() {
    ++clickCount;
    if (clickCount >= ClickToClose) Hide();
}
