// The settings panel: the toggles flip the sound service's settings and
// survive a restart; rapid taps on the gear switch the frame-rate readout,
// judged by taps against elapsed time.
#include <gtest/gtest.h>

#include "audio/SettingsPanel.h"
#include "audio/SoundManager.h"
#include "flow/ApplicationLoader.h"
#include "flow/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "support/SoundFixture.h"
#include "flow/PauseManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "ui/PauseOverlay.h"
#include "ui/ScreenSeams.h"

using namespace engine;

namespace {

// Presses the settings panel's buttons, mostly through its handler methods, and checks what
// follows in the sound service, the off marks, the frame-rate readout and the pause overlay. SetUp
// starts the service before it creates the panel, then steps a frame before a test touches
// anything. The service, the screen hooks and the pause state are static and shared, so a test
// acts on the panel and reads the result there. The restart test has to reset the service by hand,
// because a new panel alone would still see the old run's settings in memory.
class SettingsPanelTest : public audiotest::SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundManager::Initialization();
        panel = GameObject::Create("Interface")->AddComponent<SettingsPanel>();
        Step();
    }
    // `taps` taps on the gear, `gap` seconds apart.
    void Tap(int taps, double gap) {
        // The gap follows every tap, the last one included, so six taps at 0.1 s take 0.6 s and
        // the caller reads the panel one gap after the final tap.
        for (int i = 0; i < taps; ++i) {
            panel->OnMainButton();
            StepSeconds(gap);
        }
    }
    SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, MusicOffStopsTheMusicShowsTheMarkAndSurvivesARestart) {
    EXPECT_FALSE(panel->MusicActivityImage()->gameObject().activeSelf());
    panel->OnMusicButton();
    EXPECT_FALSE(SoundManager::MusicEnabled());
    EXPECT_FALSE(SoundManager::MusicAudioSource()->enabled());
    EXPECT_TRUE(panel->MusicActivityImage()->gameObject().activeSelf());
    // Toggling changes only the settings in memory; this event writes them. Without it the second
    // run would load the first-run record, with music on.
    ApplicationLoader::CallSaveEvent();  // the app goes to the background
    // A new run over the same store.
    GameObject::Destroy(&panel->gameObject());
    // The old panel gets a frame to go before the service is reset, so the marks checked below can
    // come only from the stored record.
    Step();
    SoundManager::ResetForTests();
    SoundManager::Initialization();
    panel = GameObject::Create("Interface")->AddComponent<SettingsPanel>();
    Step();
    EXPECT_FALSE(SoundManager::MusicEnabled());
    EXPECT_FALSE(SoundManager::MusicAudioSource()->enabled());
    EXPECT_TRUE(panel->MusicActivityImage()->gameObject().activeSelf());
    // The sound mark is the control: restoring "music off" must not mark the other toggles.
    EXPECT_FALSE(panel->SoundActivityImage()->gameObject().activeSelf());
}

TEST_F(SettingsPanelTest, EachToggleFlipsItsOwnSetting) {
    panel->OnSoundButton();
    panel->OnVibrationButton();
    EXPECT_FALSE(SoundManager::SoundEnabled());
    EXPECT_FALSE(SoundManager::VibrationEnabled());
    // Music is left untouched here, so a handler wired to the wrong setting would show.
    EXPECT_TRUE(SoundManager::MusicEnabled());
    EXPECT_TRUE(panel->SoundActivityImage()->gameObject().activeSelf());
    EXPECT_TRUE(panel->VibrationActivityImage()->gameObject().activeSelf());
    panel->OnSoundButton();
    EXPECT_TRUE(SoundManager::SoundEnabled());
    EXPECT_FALSE(panel->SoundActivityImage()->gameObject().activeSelf());
}

TEST_F(SettingsPanelTest, TheGearOpensAndClosesThePanel) {
    panel->OnMainButton();
    EXPECT_TRUE(panel->panelOpen);
    EXPECT_EQ(panel->LastAnimation(), "SettingsOpenButtonPanel");
    panel->OnMainButton();
    EXPECT_FALSE(panel->panelOpen);
    EXPECT_EQ(panel->LastAnimation(), "SettingsOpenButtonPanelBack");
}

TEST_F(SettingsPanelTest, TheReadoutFollowsTapsAgainstElapsedSeconds) {
    const struct {
        int taps;
        double gap;  // seconds between taps
        bool toggles;
    } table[] = {
        {6, 0.1, true},    // six taps within a second
        {6, 0.0, true},    // all in one frame
        {5, 0.0, false},   // five are not enough
        {6, 0.3, false},   // 6 - 1.5 s drained: the counter never passes five
        {3, 0.05, false},  // open and close three times, quickly
        {7, 0.1, true},
    };
    // The counter gains one per tap and drains with time, and the readout switches once it passes
    // five. Six taps at 0.1 s reach 6 - 0.5 = 5.5 and switch it; at 0.3 s they reach only 4.5. In
    // the last row the sixth tap already switches, and the seventh must not switch it back.
    for (const auto& row : table) {
        // Each row gets a fresh panel, so taps counted in one row cannot help the next over the
        // limit.
        SetUp();
        Tap(row.taps, row.gap);
        EXPECT_EQ(panel->NeedShowFPS(), row.toggles) << row.taps << " taps, " << row.gap << " s apart";
        TearDown();
    }
}

TEST_F(SettingsPanelTest, SixMoreQuickTapsSwitchTheReadoutOff) {
    Tap(6, 0.05);
    ASSERT_TRUE(panel->NeedShowFPS());
    EXPECT_TRUE(panel->FpsText()->gameObject().activeInHierarchy());
    // The second burst must flip the readout an odd number of times. At 0.05 s each burst reaches
    // 6 - 0.25 = 5.75, just enough for one switch.
    Tap(6, 0.05);
    EXPECT_FALSE(panel->NeedShowFPS());
}

TEST_F(SettingsPanelTest, TheStartScreenSeesAndClosesTheOpenPanel) {
    // Both hooks are called below, so the test stops here if either is unset.
    ASSERT_TRUE(ScreenSeams::SettingsPanelOpen && ScreenSeams::CloseSettings);
    EXPECT_FALSE(ScreenSeams::SettingsPanelOpen());
    panel->OnMainButton();
    EXPECT_TRUE(ScreenSeams::SettingsPanelOpen());
    ScreenSeams::CloseSettings();
    EXPECT_FALSE(panel->panelOpen);
}

TEST_F(SettingsPanelTest, BeginningPlayClosesThePanel) {
    // Preparing a level shows the gear and starting it hides the gear, so the panel has to be
    // opened between the two events.
    GameManager::OnPrepareLevel.Invoke(1);
    EXPECT_TRUE(panel->Visible());
    panel->OnMainButton();
    ASSERT_TRUE(panel->panelOpen);
    GameManager::OnStartLevel.Invoke(1);
    EXPECT_FALSE(panel->panelOpen);
    EXPECT_FALSE(panel->Visible());
}

// The canvas the panel draws in.
int SortingOrderOf(Component* widget) {
    // The search starts at the widget's own object and climbs, so the nearest canvas decides; -1
    // means that none was found.
    for (Transform* t = &widget->transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) return c->sortingOrder;
    return -1;
}

TEST_F(SettingsPanelTest, ThePauseOverlaysSettingsOpenThePanelOverItAndClosingReturnsThere) {
    PauseOverlay* overlay = GameObject::Create("Boot")->AddComponent<PauseOverlay>();
    Step();
    ASSERT_TRUE(PauseOverlay::OpenSettings);
    overlay->Open();
    Button* settings = overlay->SettingsButton();
    ASSERT_TRUE(settings->gameObject().activeInHierarchy()) << "the overlay offers Settings while the screen exists";
    // Invoking the button's click, not the overlay's method, also checks that the button is wired
    // to the hook.
    settings->onClick.Invoke();
    EXPECT_TRUE(panel->panelOpen);
    EXPECT_TRUE(panel->OverPause());
    EXPECT_TRUE(panel->MusicButton()->gameObject().activeInHierarchy());
    EXPECT_GT(SortingOrderOf(panel->MusicButton()), PauseOverlay::sortingOrder) << "drawn over the overlay";
    EXPECT_FALSE(settings->gameObject().activeInHierarchy()) << "the overlay steps aside";
    panel->MusicButton()->onClick.Invoke();
    EXPECT_FALSE(SoundManager::MusicEnabled());
    // The gear closes the panel: back to the overlay, the game still stopped.
    panel->MainButton()->onClick.Invoke();
    Step();
    EXPECT_FALSE(panel->panelOpen);
    EXPECT_FALSE(panel->OverPause());
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_TRUE(settings->gameObject().activeInHierarchy());
    EXPECT_TRUE(PauseManager::isPause());
    EXPECT_FALSE(panel->Visible()) << "the gear goes as it was before (hidden during play)";
    // The raised order is only for the visit from the pause; closing has to put the panel's own
    // order back.
    EXPECT_EQ(SortingOrderOf(panel->MusicButton()), SettingsPanel::sortingOrder);
    // A press outside the panel closes it the same way.
    settings->onClick.Invoke();
    ASSERT_TRUE(panel->panelOpen);
    panel->ClosePanel();
    EXPECT_TRUE(settings->gameObject().activeInHierarchy());
}

TEST_F(SettingsPanelTest, ResumingFromTheOverlayClosesThePanelOpenedThere) {
    PauseOverlay* overlay = GameObject::Create("Boot")->AddComponent<PauseOverlay>();
    Step();
    overlay->Open();
    overlay->SettingsButton()->onClick.Invoke();
    ASSERT_TRUE(panel->OverPause());
    // Resuming skips the panel's own close button, so the resume itself must close the panel and
    // clear its over-pause state.
    overlay->Resume();
    Step();
    EXPECT_FALSE(panel->panelOpen);
    EXPECT_FALSE(panel->OverPause());
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_FALSE(PauseManager::isPause());
}

TEST_F(SettingsPanelTest, WithoutTheSettingsScreenTheOverlayHasNoSettingsButton) {
    PauseOverlay* overlay = GameObject::Create("Boot")->AddComponent<PauseOverlay>();
    GameObject::Destroy(&panel->gameObject());
    // The panel has to be gone before the overlay opens, because its removal is what empties the
    // hook that decides whether the button appears.
    Step();
    EXPECT_FALSE(PauseOverlay::OpenSettings);
    overlay->Open();
    EXPECT_FALSE(overlay->SettingsButton()->gameObject().activeSelf());
}

} // namespace
