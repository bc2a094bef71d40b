// The local kit's drawn view: shown and hidden as the kit says, on top of
// every other canvas and blocking what is beneath, a countdown in real time,
// a close button that appears only when told and reports one press per
// advertisement (also while the game has the interface's input switched
// off), and the banner strip along the bottom.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UISystem.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;
using kit::AdKind;
using kit::AdOverlayView;
using kit::LocalAdKit;
using kit::VessikIntegration;

class AdOverlay : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        Engine::AddSystem(&InputSystem::Instance());
        Engine::AddSystem(&UISystem::Instance());
        EngineFixture::SetUp();
        Screen::SetSize(540, 960);
        Screen::ClearSafeArea();
    }

    // The local kit with short countdowns, ready at once, drawing through the view.
    LocalAdKit* UseKit(bool closeByItself = false) {
        VessikIntegration::SetKit(std::make_unique<LocalAdKit>(kit::AdMode::Local, LocalAdKit::Timing{1, 2, 0, 0, 0}));
        EXPECT_TRUE(kit::InstallAdOverlayView(closeByItself));
        LocalAdKit* local = VessikIntegration::Local();
        view = dynamic_cast<AdOverlayView*>(&local->View());
        EXPECT_NE(view, nullptr);
        return local;
    }

    Vec2 CloseButtonPoint() {
        Canvas::ForceUpdateCanvases();
        return view->CloseButton()->GetComponent<RectTransform>()->screenRect().center();
    }
    void Click(Vec2 screen) {
        ScriptedInput::Press(screen);
        Step();
        ScriptedInput::Release(screen);
        Step(2);
    }
    // A game button in the middle of an ordinary canvas.
    Button* GameButton(int sortingOrder) {
        GameObject* canvasGo = GameObject::Create("GameCanvas");
        canvasGo->AddComponent<RectTransform>();
        canvasGo->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        GameObject* go = GameObject::Create("GameButton", &canvasGo->transform());
        RectTransform* rt = go->AddComponent<RectTransform>();
        rt->setSizeDelta(Vec2(1000, 1800));
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }

    AdOverlayView* view = nullptr;
};

struct KindCase {
    AdKind kind;
    const char* first;    // countdown at the start
    const char* later;    // one second later
    const char* atEnd;    // when the close button shows
    float countdown;
};

TEST_F(AdOverlay, FollowsTheKitFromShowThroughCountdownToClose) {
    const KindCase cases[] = {
        {AdKind::Rewarded, "Reward in 2", "Reward in 1", "Reward earned!", 2},
        {AdKind::Interstitial, "Close in 1", "", "", 1},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.first);
        LocalAdKit* local = UseKit();
        Step();
        EXPECT_FALSE(view->IsShowing());
        if (c.kind == AdKind::Rewarded) VessikIntegration::ShowRewarded("test");
        else VessikIntegration::ShowInterstitial();
        Step();
        EXPECT_TRUE(view->IsShowing());
        EXPECT_EQ(view->CountdownText(), c.first);
        EXPECT_FALSE(view->IsCloseVisible());

        // Half-way through the last second: still counting, no close button.
        StepUntil([&] { return local->SecondsLeft() < 0.5f; }, 5);
        EXPECT_FALSE(view->IsCloseVisible());
        if (c.countdown > 1) {
            EXPECT_EQ(view->CountdownText(), c.later);
        }
        ASSERT_TRUE(StepUntil([&] { return local->CloseVisible(); }, 2));
        EXPECT_TRUE(view->IsCloseVisible());
        EXPECT_EQ(view->CountdownText(), c.atEnd);

        // The player closes it: the kit hides it, and so does the view.
        Click(CloseButtonPoint());
        EXPECT_FALSE(local->IsShowing());
        EXPECT_FALSE(view->IsShowing());
        EXPECT_FALSE(view->IsCloseVisible());
        EXPECT_TRUE(local->IsRewardedReady());  // reload time 0
    }
}

TEST_F(AdOverlay, DrawsAboveEveryCanvasAndSwallowsThePointer) {
    UseKit();
    Button* under = GameButton(1000);
    int gameClicks = 0;
    under->onClick.Add([&] { ++gameClicks; });
    const Vec2 centre(270, 480);
    Click(centre);
    EXPECT_EQ(gameClicks, 1);  // the game's button works while no advertisement is up

    VessikIntegration::ShowInterstitial();
    Step();
    ASSERT_TRUE(view->IsShowing());
    Canvas::ForceUpdateCanvases();
    const auto roots = Canvas::RootCanvases();
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(&roots.back()->gameObject(), view->Root());
    for (Vec2 p : {centre, Vec2(5, 5), Vec2(535, 955), Vec2(270, 30)}) {
        GameObject* hit = EventSystem::RaycastTop(p);
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit == view->AdvertRoot() || hit->transform().IsChildOf(&view->AdvertRoot()->transform()))
            << hit->name() << " at " << p.x << "," << p.y;
        Click(p);
    }
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(AdOverlay, CloseButtonReportsOncePerAdvertisementAndOnlyWhenShown) {
    AdOverlayView own;
    view = &own;
    int closes = 0;
    own.SetOnClose([&] { ++closes; });
    own.Show(AdKind::Rewarded, 3);
    Step();
    const Vec2 at = CloseButtonPoint();
    Click(at);  // the countdown ring is there; the button is not yet
    EXPECT_FALSE(own.IsCloseVisible());
    EXPECT_EQ(closes, 0);

    own.Show(AdKind::Rewarded, 0);
    own.SetCloseVisible(true);
    Step();
    Click(at);
    EXPECT_EQ(closes, 1);
    Click(at);  // nobody hid it yet: still one report
    EXPECT_EQ(closes, 1);

    // Told to hide the button again (a new countdown): no press gets through.
    own.Hide();
    own.Show(AdKind::Interstitial, 2);
    Step();
    Click(at);
    EXPECT_EQ(closes, 1);
    own.SetCloseVisible(true);
    Step();
    Click(at);
    EXPECT_EQ(closes, 2);  // the next advertisement reports its own close
}

TEST_F(AdOverlay, CloseButtonWorksWhileTheGameSwitchedInterfaceInputOff) {
    LocalAdKit* local = UseKit();
    Button* under = GameButton(0);
    int gameClicks = 0;
    under->onClick.Add([&] { ++gameClicks; });
    int hidden = 0;
    kit::VessikCallbacks::Rewarded.OnAdHiddenEvent.Add([&](const std::string&, const kit::AdInfo&) { ++hidden; });
    VessikIntegration::ShowRewarded("test");
    EventSystem::SetPointerInputEnabled(false);  // what the ad facade does while an advertisement shows
    ASSERT_TRUE(StepUntil([&] { return local->CloseVisible(); }, 5));
    Click(CloseButtonPoint());
    Step(2);
    EXPECT_FALSE(local->IsShowing());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(gameClicks, 0);
    EventSystem::SetPointerInputEnabled(true);
}

TEST_F(AdOverlay, WaitsForThePlayerUnlessToldToCloseByItself) {
    for (bool byItself : {false, true}) {
        SCOPED_TRACE(byItself);
        LocalAdKit* local = UseKit(byItself);
        VessikIntegration::ShowInterstitial();
        ASSERT_TRUE(StepUntil([&] { return local->CloseVisible(); }, 3));
        Step(120);
        EXPECT_EQ(local->IsShowing(), !byItself);
        EXPECT_EQ(view->IsShowing(), !byItself);
        if (!byItself) Click(CloseButtonPoint());
        EXPECT_FALSE(view->IsShowing());
    }
}

TEST_F(AdOverlay, MakesItsWidgetsAgainAfterTheWorldWasReset) {
    AdOverlayView own;
    own.SetBannerVisible(true);
    own.Show(AdKind::Rewarded, 2);
    Step();
    ASSERT_TRUE(own.IsShowing());
    World::Reset();  // every object gone, the view still there
    EXPECT_FALSE(own.IsShowing());
    own.Show(AdKind::Rewarded, 1);
    EXPECT_TRUE(own.IsShowing());
    EXPECT_TRUE(own.IsBannerVisible());  // what it was told before comes back with them
    EXPECT_EQ(own.CountdownText(), "Reward in 1");
}

TEST_F(AdOverlay, InstallsOnlyOverTheLocalKit) {
    struct OtherKit : kit::IAdKit {
        bool IsInterstitialReady() override { return false; }
        void ShowInterstitial() override {}
        bool IsRewardedReady() override { return false; }
        void ShowRewarded(const std::string&) override {}
        void ShowBanner() override {}
        void HideBanner() override {}
        bool IsBannerShown() const override { return false; }
        bool IsAdOnScreen() const override { return false; }
        std::string Name() const override { return "other"; }
    };
    VessikIntegration::SetKit(std::make_unique<OtherKit>());
    EXPECT_FALSE(kit::InstallAdOverlayView());
    EXPECT_EQ(VessikIntegration::Kit().Name(), "other");
}

TEST_F(AdOverlay, BannerIsAStripAlongTheBottomShownAndHiddenByTheKit) {
    UseKit();
    Step();
    EXPECT_FALSE(view->IsBannerVisible());
    VessikIntegration::ShowBanner();
    Step();
    ASSERT_TRUE(view->IsBannerVisible());
    Canvas::ForceUpdateCanvases();
    const Rect r = view->BannerRect()->screenRect();
    EXPECT_NEAR(r.x, 0, 0.5f);
    EXPECT_NEAR(r.y, 0, 0.5f);
    EXPECT_NEAR(r.width, 540, 0.5f);
    EXPECT_NEAR(r.height, 960 * AdOverlayView::bannerHeight, 0.5f);
    // It takes taps on itself only.
    GameObject* onBanner = EventSystem::RaycastTop(Vec2(270, 20));
    ASSERT_NE(onBanner, nullptr);
    EXPECT_TRUE(onBanner->transform().IsChildOf(&view->BannerRect()->transform()) ||
                onBanner == &view->BannerRect()->gameObject());
    EXPECT_EQ(EventSystem::RaycastTop(Vec2(270, 480)), nullptr);
    // An advertisement covers it and leaves it in place afterwards.
    VessikIntegration::ShowInterstitial();
    Step();
    EXPECT_EQ(EventSystem::RaycastTop(Vec2(270, 20)), view->AdvertRoot());
    EXPECT_TRUE(view->IsBannerVisible());

    VessikIntegration::HideBanner();
    Step();
    EXPECT_FALSE(view->IsBannerVisible());
    VessikIntegration::ShowBanner();
    EXPECT_TRUE(view->IsBannerVisible());
}

// The banner keeps clear of the game: the world's camera (and with it the
// first-person hand) draws above the strip, and the safe area that the
// screens lay their buttons out in starts above it.
TEST_F(AdOverlay, TheBannerNeverCoversTheWorldOrTheSafeArea) {
    UseKit();
    GameObject* camObject = GameObject::Create("Camera");
    Camera* cam = camObject->AddComponent<Camera>();
    Step();
    const float strip = 960 * AdOverlayView::bannerHeight;
    EXPECT_NEAR(cam->pixelRect().y, 0, 1e-3f);
    VessikIntegration::ShowBanner();
    Step();
    ASSERT_TRUE(view->IsBannerVisible());
    EXPECT_NEAR(cam->pixelRect().y, strip, 1e-3f);
    EXPECT_NEAR(cam->pixelRect().y + cam->pixelRect().height, 960, 1e-3f);
    // The lowest point the camera sees lands on the banner's top edge.
    EXPECT_NEAR(cam->ViewportToScreenPoint(Vec3(0.5f, 0, 1)).y, strip, 1e-3f);
    EXPECT_NEAR(Screen::safeArea().y, strip, 1e-3f);
    EXPECT_NEAR(Screen::safeArea().height, 960 - strip, 1e-3f);
    VessikIntegration::HideBanner();
    Step();
    EXPECT_NEAR(cam->pixelRect().y, 0, 1e-3f);
    EXPECT_NEAR(Screen::safeArea().y, 0, 1e-3f);
}

} // namespace
