/*
 * Draws a house advertisement over the whole screen, with a countdown and a close button, and a
 * banner strip along the bottom. The widgets are built on the first Show or the first request for
 * a visible banner, and Build then brings them to the state kept in plain members, so that state
 * must be set before Build runs. Later Show calls for the same advertisement only move the
 * countdown on. The close button merely reports through onClose; the advertisement goes away when
 * Hide is called. Widgets are held through Refs and checked before use, because the world can be
 * gone before the view.
 */
#include "platform/kit/AdOverlayView.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/VessikIntegration.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace kit {

using namespace engine;

namespace {

// The game's palette (see the sprites' style).
constexpr Color kNavy = Color32(38, 40, 63);
constexpr Color kOrange = Color32(255, 154, 46);
constexpr Color kGreen = Color32(67, 209, 79);
constexpr Color kSky = Color32(120, 196, 255);

// Keeps the countdown ring moving smoothly between the kit's whole-second
// reports: the ring drains from the seconds last reported towards the next
// whole second on real time.
class CountdownRing : public Behaviour {
public:
    // Looked up on each refresh; once the image is gone, Refresh does nothing.
    Ref<Image> ring;
    int total = 1;
    int reported = 0;
    // In unscaled time, so the ring drains even while the game's own time is slowed or stopped.
    double reportedAt = 0;

    void Sync(int totalSeconds, int secondsLeft) {
        // At least 1, because Refresh divides by it.
        total = std::max(1, totalSeconds);
        reported = secondsLeft;
        reportedAt = Time::unscaledTime();
        Refresh();
    }
    void Update() override { Refresh(); }

private:
    void Refresh() {
        Image* img = ring.Get();
        if (!img) return;
        const double since = Time::unscaledTime() - reportedAt;
        // The clamp stops the ring one second below the last report, so it waits for a late report
        // instead of running ahead. With 5 of 5 reported, 0.4 s later 4.6 are left and the fill is
        // 0.92; after 1.5 s it holds at 4, a fill of 0.8.
        const double left = reported <= 0 ? 0.0 : std::clamp(reported - since, double(reported - 1), double(reported));
        img->setFillAmount(float(left / total));
    }
};

// Shrinks its object (never grows it) so that a box of the given size fits
// the parent's rectangle with margins: the card on short or wide screens.
class FitInParent : public Behaviour {
public:
    Vec2 box{100};
    // Kept free on both sides of each axis, which is why it is taken twice from the parent's size.
    Vec2 margin{0};
    // Runs every frame, so the scale follows a change of the parent's size.
    void Update() override {
        RectTransform* self = GetComponent<RectTransform>();
        RectTransform* parent = self ? self->parentRect() : nullptr;
        if (!parent) return;
        const Rect r = parent->rect();
        // The tighter axis decides, and 1 is the ceiling. With the card's box of 900x1320 and
        // margins of 40 and 170, a 1080x1920 parent gives 1.11 and 1.20, so the scale stays 1; a
        // 1080x1200 parent gives 860 / 1320, about 0.65.
        const float s = std::min({1.0f, (r.width - 2 * margin.x) / box.x, (r.height - 2 * margin.y) / box.y});
        // A parent smaller than its margins would give a zero or negative scale, which would flip
        // the card; 0.1 is the floor.
        transform().setLocalScale(Vec3(std::max(0.1f, s)));
    }
};

// aMin and aMax are fractions of the parent. When they differ, the rectangle stretches with the
// parent and size is added to the span, so anchors 0 and 1 with a negative size make an inset.
GameObject* MakeRect(const char* name, Transform* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size,
                     Vec2 pivot = Vec2(0.5f)) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = go->AddComponent<RectTransform>();
    rt->setAnchors(aMin, aMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
}

// An image of a sprite from the resource folder; 9-sliced when the sprite has
// borders. Decorations do not catch the pointer.
Image* MakeImage(const char* name, Transform* parent, const char* sprite, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size,
                 Color color = Colors::white) {
    GameObject* go = MakeRect(name, parent, aMin, aMax, pos, size);
    Image* img = go->AddComponent<Image>();
    // Without a sprite the image is a plain rectangle of the given colour, as for the banner's
    // shade and edge.
    if (sprite) {
        img->setSprite(SpriteLibrary::Get(sprite));
        if (img->sprite() && img->sprite()->HasBorder()) img->type = Image::Type::Sliced;
        else img->preserveAspect = true;
    }
    img->setColor(color);
    // Callers that must catch the pointer, such as the close button, switch this back on.
    img->raycastTarget = false;
    return img;
}

Text* MakeText(const char* name, Transform* parent, const std::string& s, int size, Color color, Vec2 aMin, Vec2 aMax,
               Vec2 pos, Vec2 box, TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject* go = MakeRect(name, parent, aMin, aMax, pos, box);
    Text* t = go->AddComponent<Text>();
    t->setText(s);
    t->fontSize = size;
    // Text that is too wide shrinks on its single line instead of wrapping, down to half its size
    // but not below 10: size 112 may go to 56, size 30 to 15.
    t->resizeTextForBestFit = true;
    t->resizeTextMaxSize = size;
    t->resizeTextMinSize = std::max(10, size / 2);
    t->wrap = false;
    t->alignment = align;
    t->setColor(color);
    t->raycastTarget = false;
    return t;
}

// A small orange pill reading "AD": marks everything here as advertising.
Image* MakeAdBadge(Transform* parent, Vec2 anchor, Vec2 pos, float height) {
    // The badge scales from its height alone: 40 gives a width of 68, a corner multiplier of 1 and
    // a label of size 24.
    Image* badge = MakeImage("AdBadge", parent, "RoundedWhite", anchor, anchor, pos, Vec2(height * 1.7f, height), kOrange);
    badge->pixelsPerUnitMultiplier = 40.0f / height;  // fully rounded ends
    Text* t = MakeText("Label", &badge->transform(), "AD", int(height * 0.62f), Colors::white, Vec2(0), Vec2(1),
                       Vec2(0, 1), Vec2(0));
    t->shadow = true;
    t->shadowColor = Color(0.45f, 0.2f, 0, 0.45f);
    t->shadowOffset = Vec2(0, -height * 0.05f);
    return badge;
}

// An endless gentle motion on real time.
void Loop(TweenHandle tween, float delay = 0) {
    // -1 repeats without end, and Yoyo runs each second pass backwards, so the motion has no jump
    // between passes.
    tween.SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine).SetUpdate(true).SetDelay(delay);
}

// The house advertisement's picture: the hand that has just flicked a
// stickman away, coins flying out.
void BuildPicture(Transform* card) {
    // Later siblings are drawn over earlier ones, so the order of creation is the layering: the
    // glow lies at the back and the hand, made last, in front.
    Image* sky = MakeImage("Picture", card, "RoundedWhite", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -330), Vec2(780, 560),
                           kSky);
    sky->pixelsPerUnitMultiplier = 0.5f;  // generous rounded corners
    Transform* pic = &sky->transform();
    Image* glow = MakeImage("Glow", pic, "Glow", Vec2(0.5f), Vec2(0.5f), Vec2(-40, -10), Vec2(640, 640),
                            Color(1, 1, 0.85f, 0.85f));
    Loop(Tween::Scale(&glow->transform(), 1.12f, 1.6f));
    // Ground line under the hand.
    MakeImage("Ground", pic, "RoundedWhite", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 50), Vec2(700, 36),
              Color(1, 1, 1, 0.45f))
        ->pixelsPerUnitMultiplier = 1.1f;

    Image* stickman = MakeImage("Stickman", pic, "IconStickman", Vec2(0.5f), Vec2(0.5f), Vec2(230, 130), Vec2(190, 190));
    stickman->transform().setLocalEulerAngles(Vec3(0, 0, 35));
    Loop(Tween::LocalRotate(&stickman->transform(), Vec3(0, 0, 55), 0.9f));
    // The tween takes an absolute local height, so the rise of 22 is added to where the layout has
    // put the stickman.
    Loop(Tween::LocalMoveY(&stickman->transform(), stickman->transform().localPosition().y + 22, 0.9f));

    struct CoinSpot {
        Vec2 pos;
        float size, angle, delay;
    };
    const CoinSpot coins[] = {{{110, 200}, 96, -20, 0.0f},
                              {{300, -60}, 80, 25, 0.3f},
                              {{-290, 40}, 72, 15, 0.6f},
                              {{150, -150}, 64, -35, 0.45f}};
    // Each coin starts its bobbing after its own delay, so the four do not move in step.
    for (const CoinSpot& c : coins) {
        Image* coin = MakeImage("Coin", pic, "Coin", Vec2(0.5f), Vec2(0.5f), c.pos, Vec2(c.size));
        coin->transform().setLocalEulerAngles(Vec3(0, 0, c.angle));
        Loop(Tween::LocalMoveY(&coin->transform(), coin->transform().localPosition().y + 18, 0.8f), c.delay);
    }
    for (Vec2 p : {Vec2(-250, -130), Vec2(40, 230), Vec2(320, 60)})
        MakeImage("Sparkle", pic, "Sparkle", Vec2(0.5f), Vec2(0.5f), p, Vec2(70), Color(1, 1, 1, 0.9f));

    Image* hand = MakeImage("Hand", pic, "DefaultHand", Vec2(0.5f), Vec2(0.5f), Vec2(-90, -30), Vec2(400, 400));
    hand->transform().setLocalEulerAngles(Vec3(0, 0, 12));
    Loop(Tween::LocalRotate(&hand->transform(), Vec3(0, 0, -6), 0.9f));
}

// Two nested objects share the scaling. FitInParent rewrites the scale of the outer one every
// frame, while Show animates the scale of the inner card; on a single object the fitter would
// overwrite the pop-up.
void BuildCard(Transform* parent, Ref<RectTransform>& cardOut) {
    // The card keeps clear of the countdown row at the top (and as much at the bottom).
    GameObject* fit = MakeRect("CardFit", parent, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(900, 1240));
    FitInParent* fitter = fit->AddComponent<FitInParent>();
    // Taller than the card because the card sits 40 below the centre. It reaches from 580 above to
    // 660 below, and a centred box must be 2 * 660 = 1320 high to hold it.
    fitter->box = Vec2(900, 1320);
    fitter->margin = Vec2(40, 170);
    // Called once by hand so that the card has its right scale before its first regular update.
    fitter->Update();
    Image* card = MakeImage("Card", &fit->transform(), "Panel", Vec2(0.5f), Vec2(0.5f), Vec2(0, -40), Vec2(900, 1240));
    cardOut = &card->rectTransform();
    Transform* c = &card->transform();
    BuildPicture(c);
    MakeAdBadge(c, Vec2(0, 1), Vec2(140, -110), 68);

    Image* ribbon = MakeImage("Ribbon", c, "Ribbon", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -640), Vec2(760, 180));
    Text* title = MakeText("Title", &ribbon->transform(), "FLICK", 112, Colors::white, Vec2(0), Vec2(1), Vec2(0, 16),
                           Vec2(-240, -40));
    title->outline = true;
    title->outlineWidth = 5;
    title->outlineColor = Color(0.35f, 0.05f, 0.08f, 0.9f);
    title->shadow = true;
    title->shadowOffset = Vec2(0, -7);

    MakeText("TagLine", c, "Flick them all!", 70, kNavy, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -790), Vec2(780, 90));
    // Centred on the card: i - 2 runs from -2 to 2, so the stars stand at -148, -74, 0, 74 and
    // 148.
    for (int i = 0; i < 5; ++i)
        MakeImage("Star", c, "Star", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2((i - 2) * 74.0f, -880), Vec2(70));
    MakeText("Players", c, "Free to play", 38, Color32(120, 126, 150), Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -946),
             Vec2(700, 50));

    // Only a picture of a button. It has no Button component and does not catch the pointer.
    Image* play = MakeImage("PlayNow", c, "ButtonGreen", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 150), Vec2(580, 156));
    Text* label = MakeText("Label", &play->transform(), "PLAY NOW", 70, Colors::white, Vec2(0), Vec2(1), Vec2(0, 8),
                           Vec2(-60, -30));
    label->shadow = true;
    label->shadowColor = Color(0, 0.3f, 0, 0.5f);
    label->shadowOffset = Vec2(0, -6);
    Loop(Tween::Scale(&play->transform(), 1.05f, 0.7f));
}

void BuildBanner(Transform* root, Ref<GameObject>& bannerOut) {
    // The anchor makes the strip's height a fraction of the canvas, the same bannerHeight that
    // SetBannerVisible reserves on the screen.
    GameObject* banner = MakeRect("Banner", root, Vec2(0), Vec2(1, AdOverlayView::bannerHeight), Vec2(0), Vec2(0));
    bannerOut = banner;
    Transform* b = &banner->transform();
    // A real banner is its own view and takes the taps that land on it.
    Image* back = banner->AddComponent<Image>();
    back->setColor(Color32(247, 248, 252));
    back->raycastTarget = true;
    // A soft shade above the strip and a thin line along its top edge.
    MakeImage("Shade", b, nullptr, Vec2(0, 1), Vec2(1, 1), Vec2(0, 7), Vec2(0, 14), Color(0, 0, 0, 0.12f));
    MakeImage("Edge", b, nullptr, Vec2(0, 1), Vec2(1, 1), Vec2(0, -2), Vec2(0, 4), WithAlpha(kNavy, 0.35f));

    GameObject* row = MakeRect("Row", b, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    Transform* r = &row->transform();
    Image* icon = MakeImage("Icon", r, "RoundedWhite", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(112, 0), Vec2(112, 112),
                            Color32(58, 155, 255));
    icon->pixelsPerUnitMultiplier = 0.9f;
    MakeImage("Hand", &icon->transform(), "DefaultHand", Vec2(0.5f), Vec2(0.5f), Vec2(0, -2), Vec2(100, 100))
        ->transform()
        .setLocalEulerAngles(Vec3(0, 0, 10));
    Text* title = MakeText("Title", r, "FLICK", 46, kNavy, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(200, 20), Vec2(400, 56),
                           TextAnchor::MiddleLeft);
    // With the pivot on the left edge, x = 200 is where the title begins, so its end is 200 plus
    // its preferred width. The badge is centred 50 beyond that and is 68 wide, which leaves a gap
    // of 16.
    title->rectTransform().setPivot(Vec2(0, 0.5f));
    // The badge right after the title.
    MakeAdBadge(r, Vec2(0, 0.5f), Vec2(200 + title->preferredWidth() + 50, 22), 40);
    MakeText("TagLine", r, "Flick them all! Free to play", 30, Color32(110, 116, 140), Vec2(0, 0.5f), Vec2(0, 0.5f),
             Vec2(200, -26), Vec2(540, 40), TextAnchor::MiddleLeft)
        ->rectTransform()
        .setPivot(Vec2(0, 0.5f));
    Image* play = MakeImage("Play", r, "ButtonGreen", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-140, 2), Vec2(220, 96));
    MakeText("Label", &play->transform(), "PLAY", 44, Colors::white, Vec2(0), Vec2(1), Vec2(0, 4), Vec2(-40, -24));
}

} // namespace

AdOverlayView::AdOverlayView() = default;

AdOverlayView::~AdOverlayView() {
    // Done only when this view had reserved the strip, so that another reservation is not cleared.
    if (banner) Screen::SetReservedBottom(0);  // its strip goes with it
    // The canvas belongs to this view; when the world is already gone, so is it.
    if (Button* close = widgets.close.Get()) close->onClick.Clear();
    // The click handler captures this view, so it is cleared first; a click reaching the button
    // later would otherwise call into a destroyed object.
    if (GameObject* root = widgets.root.Get()) GameObject::Destroy(root);
}

// An interstitial at zero gives an empty string, which ApplyCountdown takes as the sign to hide
// the pill. A rewarded one keeps its words: 3 gives "Reward in 3" and 0 gives "Reward earned!".
std::string AdOverlayView::CountdownLabel(AdKind k, int seconds) {
    if (k == AdKind::Rewarded) return seconds > 0 ? "Reward in " + std::to_string(seconds) : "Reward earned!";
    return seconds > 0 ? "Close in " + std::to_string(seconds) : "";
}

void AdOverlayView::Build() {
    // Drops references left from an earlier canvas, so nothing below can mix old widgets with new
    // ones.
    widgets = Widgets{};
    GameObject* root = GameObject::Create("AdOverlay");
    // Keeps the overlay through a scene change, since an advertisement or banner may be up at that
    // moment.
    GameObject::DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    widgets.root = root;
    widgets.canvas = canvas;
    Transform* r = &root->transform();

    // ---- the advertisement
    GameObject* advert = MakeRect("Advert", r, Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    widgets.advert = advert;
    widgets.advertGroup = advert->AddComponent<CanvasGroup>();
    Image* backdrop = advert->AddComponent<Image>();
    backdrop->setColor(Color(0.06f, 0.07f, 0.15f, 0.93f));
    backdrop->raycastTarget = true;  // nothing underneath gets the pointer
    GameObject* content = MakeRect("Content", &advert->transform(), Vec2(0), Vec2(1), Vec2(0), Vec2(0));
    // Only the content is held to the safe area; the backdrop, its parent, still covers the whole
    // screen.
    content->AddComponent<SafeArea>();
    Transform* c = &content->transform();
    MakeImage("Halo", c, "Glow", Vec2(0.5f), Vec2(0.5f), Vec2(0, 180), Vec2(1500, 1500), Color(0.55f, 0.75f, 1, 0.22f));
    BuildCard(c, widgets.card);

    // Countdown: a pill with the words, top left.
    Image* pill = MakeImage("Countdown", c, "RoundedWhite", Vec2(0, 1), Vec2(0, 1), Vec2(40, -90), Vec2(400, 88),
                            Color(1, 1, 1, 0.16f));
    pill->rectTransform().setPivot(Vec2(0, 0.5f));
    pill->pixelsPerUnitMultiplier = 0.45f;
    widgets.countdown = &pill->gameObject();
    widgets.countdownBack = pill;
    widgets.countdownText = MakeText("Label", &pill->transform(), "", 42, Colors::white, Vec2(0), Vec2(1), Vec2(0, 1),
                                     Vec2(-40, -20));

    // Top right: the ring that drains, then the close button in its place.
    GameObject* corner = MakeRect("Corner", c, Vec2(1, 1), Vec2(1, 1), Vec2(-100, -90), Vec2(124, 124));
    Image* ringBack = MakeImage("RingBack", &corner->transform(), "WhiteCircle", Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                Vec2(124), Color(1, 1, 1, 0.16f));
    Image* ring = MakeImage("Ring", &ringBack->transform(), "SkillBar", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(124));
    // Drawn as a sector starting at the top, whose fill amount CountdownRing sets.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillOrigin = Image::Origin360Top;
    ring->fillClockwise = false;
    widgets.ring = ring;
    widgets.ringNumber = MakeText("Seconds", &ringBack->transform(), "", 54, Colors::white, Vec2(0.5f), Vec2(0.5f),
                                  Vec2(0, 2), Vec2(100, 80));
    // Sits on the root rather than on the advertisement, because ApplyCountdown looks it up there.
    CountdownRing* clock = root->AddComponent<CountdownRing>();
    clock->ring = ring;

    Image* closeImg = MakeImage("Close", &corner->transform(), "ButtonRoundRed", Vec2(0.5f), Vec2(0.5f), Vec2(0),
                                Vec2(124));
    closeImg->raycastTarget = true;
    MakeImage("Icon", &closeImg->transform(), "IconClose", Vec2(0.5f), Vec2(0.5f), Vec2(0, 2), Vec2(64));
    Button* close = closeImg->gameObject().AddComponent<Button>();
    close->targetGraphic = closeImg;
    close->onClick.Add([this] {
        // One report per advertisement, however often the button is hit
        // before the kit hides it.
        if (!showing || !closeVisible || closing) return;
        // Set before the call, since onClose may lead straight to Hide, which clears it again.
        closing = true;
        if (onClose) onClose();
    });
    widgets.close = close;

    // ---- the banner
    BuildBanner(r, widgets.banner);

    // Bring the new widgets to what the kit last said.
    advert->SetActive(showing);
    closeImg->gameObject().SetActive(closeVisible);
    ringBack->gameObject().SetActive(!closeVisible);
    widgets.banner->SetActive(banner);
    // Fills in the words, the number and the ring, which were created empty.
    ApplyCountdown();
    if (showing) EventSystem::SetInputOwner(advert);
}

void AdOverlayView::ApplyCountdown() {
    const std::string words = CountdownLabel(kind, secondsLeft);
    if (Text* t = widgets.countdownText.Get()) {
        // The text is set before its width is measured. The pill is 64 wider than the words and
        // never under 220: words 250 wide give 314, words 100 wide give 220.
        t->setText(words);
        // The pill fits its words.
        if (Image* back = widgets.countdownBack.Get())
            back->rectTransform().setSizeDelta(Vec2(std::max(220.0f, t->preferredWidth() + 64), 88));
    }
    if (GameObject* pill = widgets.countdown.Get()) pill->SetActive(!words.empty());
    // Turns green once the reward is earned; an interstitial keeps the faint white.
    if (Image* back = widgets.countdownBack.Get())
        back->setColor(kind == AdKind::Rewarded && secondsLeft <= 0 ? WithAlpha(kGreen, 0.9f) : Color(1, 1, 1, 0.16f));
    if (Text* n = widgets.ringNumber.Get()) n->setText(secondsLeft > 0 ? std::to_string(secondsLeft) : "");
    // Each report restarts the ring's clock from the whole second just given.
    if (GameObject* root = widgets.root.Get())
        if (auto* clock = root->GetComponent<CountdownRing>()) clock->Sync(totalSeconds, secondsLeft);
}

void AdOverlayView::Show(AdKind k, int seconds) {
    // True for a new advertisement, including one of the other kind that replaces the one showing.
    // A further call with the same kind is only a countdown report.
    const bool opening = !showing || k != kind;
    if (opening) {
        closeVisible = false;
        closing = false;
        // Fixed at opening, so the ring measures against the full time. Show with 5 and then with
        // 4 keeps the total at 5, and the ring goes on from 0.8 instead of jumping back to full.
        totalSeconds = std::max(1, seconds);
    }
    showing = true;
    kind = k;
    secondsLeft = std::max(0, seconds);
    // Also true when the canvas has been destroyed since the last advertisement, in which case it
    // is built anew.
    if (!widgets.root) {
        Build();
    } else {
        ApplyCountdown();
    }
    GameObject* advert = widgets.advert.Get();
    if (!advert) return;
    if (opening) {
        advert->SetActive(true);
        advert->transform().SetAsLastSibling();  // over the banner
        if (Button* close = widgets.close.Get()) close->gameObject().SetActive(false);
        // The ring's parent is its round back, which carries the number too, so switching it on
        // brings back the whole clock that the close button had replaced.
        if (Image* ring = widgets.ring.Get())
            if (Transform* back = ring->transform().parent()) back->gameObject().SetActive(true);
        EventSystem::SetInputOwner(advert);
        // Fade in and pop the card up, on real time.
        if (CanvasGroup* group = widgets.advertGroup.Get()) {
            // Stops a fade still running from an earlier opening, which would fight over the same
            // alpha.
            Tween::Kill(group);
            group->setAlpha(0);
            Tween::To(group, [group] { return group->alpha(); }, [group](float a) { group->setAlpha(a); }, 1.0f, 0.2f)
                .SetUpdate(true);
        }
        if (RectTransform* card = widgets.card.Get()) {
            Tween::Kill(&card->transform());
            // The card starts a little small; OutBack carries it slightly past full size before it
            // settles at 1.
            card->transform().setLocalScale(Vec3(0.88f));
            Tween::Scale(&card->transform(), 1.0f, 0.35f).SetEase(Ease::OutBack).SetUpdate(true);
        }
    }
}

void AdOverlayView::SetCloseVisible(bool visible) {
    // Without an advertisement showing, the request counts as false, so the button cannot be
    // switched on in advance for the next one.
    closeVisible = visible && showing;
    if (!widgets.root) return;  // applied when the widgets are made
    Button* close = widgets.close.Get();
    if (!close) return;
    GameObject& go = close->gameObject();
    // Remembered so that the pop-up plays only when the button appears, not on each repeated call.
    const bool was = go.activeSelf();
    go.SetActive(closeVisible);
    // The ring and the button share the corner, so exactly one of them is switched on.
    if (Image* ring = widgets.ring.Get())
        if (Transform* back = ring->transform().parent()) back->gameObject().SetActive(!closeVisible);
    if (closeVisible && !was) {
        Tween::Kill(&go.transform());
        go.transform().setLocalScale(Vec3(0.2f));
        Tween::Scale(&go.transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true);
    }
}

// Only switches the advertisement off; the widgets stay for the next Show, and the banner is left
// as it is. Calling it before anything has been built does no harm, as the lookups give null.
void AdOverlayView::Hide() {
    showing = false;
    closeVisible = false;
    closing = false;
    if (GameObject* advert = widgets.advert.Get()) advert->SetActive(false);
    if (Button* close = widgets.close.Get()) close->gameObject().SetActive(false);
}

void AdOverlayView::SetBannerVisible(bool visible) {
    // Stored first because Build reads it when it sets up the new strip.
    banner = visible;
    // The world and the interface's safe area keep above the strip.
    Screen::SetReservedBottom(visible ? bannerHeight : 0.0f);
    if (!widgets.root) {
        if (!visible) return;  // nothing to hide yet
        Build();
    }
    if (GameObject* b = widgets.banner.Get()) b->SetActive(visible);
}

// Asks the widgets rather than the flags, so an advertisement whose canvas is gone or inactive
// does not count as showing.
bool AdOverlayView::IsShowing() const {
    GameObject* advert = widgets.advert.Get();
    return advert && advert->activeInHierarchy();
}

bool AdOverlayView::IsCloseVisible() const {
    Button* close = widgets.close.Get();
    return close && close->gameObject().activeInHierarchy();
}

bool AdOverlayView::IsBannerVisible() const {
    GameObject* b = widgets.banner.Get();
    return b && b->activeInHierarchy();
}

// Empty while the pill is hidden or not yet built, so the result is what the player can see.
std::string AdOverlayView::CountdownText() const {
    Text* t = widgets.countdownText.Get();
    return t && t->gameObject().activeInHierarchy() ? t->text() : std::string();
}

// Null until the widgets exist; a banner that is built but hidden still gives its rectangle.
RectTransform* AdOverlayView::BannerRect() const {
    GameObject* b = widgets.banner.Get();
    return b ? b->GetComponent<RectTransform>() : nullptr;
}

bool InstallAdOverlayView(bool closeByItself) {
    LocalAdKit* local = VessikIntegration::Local();
    if (!local) return false;
    // The kit takes ownership of the view. Creating it builds no widgets yet; they come with the
    // first Show or banner.
    local->SetView(std::make_unique<AdOverlayView>(), closeByItself);
    return true;
}

} // namespace kit
