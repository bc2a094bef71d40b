/*
 * Asks the player for a star rating and passes it on to analytics, opening the store page for high
 * ones. Awake builds the window and Start connects the buttons and offers the panel to the start
 * screen through ScreenSeams. ShowPanel is the entry that limits it to one showing; SelectStars
 * keeps the rating that RateButton later sends. Both ways out, rating and closing, end in Hide,
 * which runs the caller's close callback.
 */
#include "retention/RateGamePanel.h"

#include "ads/FirebaseAnalytics.h"
#include "audio/SoundManager.h"
#include "diag/PlayStats.h"
#include "flow/GameManager.h"
#include "flow/LevelsManager.h"
#include "platform/app/StorePage.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/kit/AnalyticsLog.h"
#include "shop/SpriteManager.h"
#include "ui/ScreenSeams.h"
#include "ui/UiKit.h"

using namespace engine;

RateGamePanel* RateGamePanel::Instance() {
    if (!instance) instance = FindObjectOfType<RateGamePanel>();
    return instance.Get();
}

void RateGamePanel::Awake() {
    instance = this;
    Build();
}

void RateGamePanel::Build() {
    const ui::Window w = ui::MakeWindow("RateGamePanel", sortingOrder);
    root = w.root;
    canvasGroup = w.group;
    Transform* p = &ui::Rect("Panel", w.safe, Vec2(0.5f), Vec2(0, 60), Vec2(980, 860))->transform();
    Image* back = ui::Picture("Back", p, "Panel", Vec2(0), Vec2(980, 860));
    back->raycastTarget = true;
    ui::Picture("Header", p, "PanelHeader", Vec2(0, 380), Vec2(800, 180));
    ui::Label("Title", p, "ENJOYING FLICK?", 88, Vec2(0, 388), Vec2(680, 110), ui::kYellow);
    closeButton = ui::MakeIconButton("Close", p, "ButtonRoundRed", "IconClose", Vec2(430, 380), 130);
    ui::Picture("Heart", p, "IconHeart", Vec2(0, 200), Vec2(160, 160));
    ui::Label("Ask", p, "Tap a star to rate the game", 56, Vec2(0, 70), Vec2(880, 80));
    for (int i = 0; i < starCount; ++i) {
        // Offsets of -2 to 2 steps centre the row: star 0 is at x -340, star 2 at 0 and star 4 at
        // 340.
        Image* img = ui::Picture("Star", p, "Star", Vec2((i - 2) * 170.0f, -80), Vec2(160, 160));
        img->raycastTarget = true;
        // Pictures and buttons are stored in the same order, so one index serves both lists.
        starImages.emplace_back(img);
        Button* b = img->gameObject().AddComponent<Button>();
        b->targetGraphic = img;
        stars.emplace_back(b);
    }
    rateButton = ui::MakePillButton("Rate", p, "ButtonGreen", "RATE", nullptr, Vec2(0, -300), Vec2(520, 150)).button;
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
    // The index is captured by value, so each star keeps its own number after the loop has ended.
    for (int i = 0; i < static_cast<int>(stars.size()); ++i)
        if (Button* b = stars[size_t(i)].Get())
            b->onClick.Add(this, [self, i] {
                if (RateGamePanel* r = self.Get()) r->SelectStars(i);
            });
    // Draws all five stars as selected, matching the rating's initial value of 5.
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
    // The hook's handler was made for this panel, so it is taken away with it.
    ScreenSeams::ShowRateGame = nullptr;
    GameManager::OnStartLevel.RemoveAll(this);
    if (GameObject* r = root.Get()) GameObject::Destroy(r);
    if (instance.Get() == this) instance.Reset();
}

Button* RateGamePanel::Star(int i) const {
    return i >= 0 && i < static_cast<int>(stars.size()) ? stars[size_t(i)].Get() : nullptr;
}

// Only the first call shows the panel. Later ones return before storing `close`, so their callback
// is never run.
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
    ui::Fade(g, 1.0f, 0.5f, true, true, true);
}

// Does nothing when the panel is already closed, so the close callback cannot run for a panel that
// was not open.
void RateGamePanel::Hide() {
    CanvasGroup* g = canvasGroup.Get();
    if (!g || !g->blocksRaycasts()) return;
    ui::Fade(g, 0.0f, 0.25f, false, true, true);
    // The callback is moved out and the member emptied before the call, so it runs once even if it
    // leads back into Hide.
    auto done = std::move(onClose);
    onClose = nullptr;
    if (done) done();
}

// `count` is the index of the tapped star: 3 gives a rating of 4, with stars 0 to 3 full and star
// 4 empty. An index outside 0 to 4 leaves the rating as it was.
void RateGamePanel::SelectStars(int count) {
    if (count < 0 || count >= starCount) return;
    rating = count + 1;
    for (int i = 0; i < static_cast<int>(starImages.size()); ++i) {
        Image* img = starImages[size_t(i)].Get();
        if (!img) continue;
        const bool on = i <= count;
        img->setSprite(SpriteManager::GetSprite(on ? "Star" : "StarEmpty"));
        img->setColor(on ? Colors::white : UnSelectedStarColor);
        // Only the tapped star bounces, not the ones selected along with it.
        if (on && i == count) Tween::PunchScale(&img->transform(), Vec3(0.2f), 0.3f, 6, 1).SetUpdate(true);
    }
    SoundManager::PlaySound("PressButton", false, false, 1, false, 0.25f);
}

void RateGamePanel::RateButton() {
    if (!IsOpen()) return;
    // A rating of 4 opens the store page and 3 does not; both are sent to analytics below.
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
    // The count is not reset anywhere in this class: the first tap makes it 1 and is ignored, the
    // second makes it 2 and hides the panel.
    ++clickCount;
    if (clickCount >= ClickToClose) Hide();
}
