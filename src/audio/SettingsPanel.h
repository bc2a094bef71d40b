#pragma once
// The settings on the start screen: a gear button that opens a small panel
// of three toggles (music, sound, vibration), each flipping the sound
// service's setting (stored in "SoundSettings" with the next save event). A
// crossed-out mark shows on a toggle while its setting is off. Tapping the
// gear quickly also switches the frame-rate readout: each tap adds one to a
// counter that drains by one a second, and the tap that lifts it above five
// toggles the readout (six taps within about a second).
//
// The gear shows with the start screen; the start screen's tap closes the
// panel (play begins). The pause overlay's Settings button opens the panel
// over the paused game; closing it (the gear or a press outside) returns to
// the overlay.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class Canvas;
class Image;
class Text;
} // namespace engine

class SettingsPanel : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 15;
    static constexpr float fpsTapThreshold = 5;

    static SettingsPanel* Instance();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnMainButton();
    void ClosePanel();
    void OnMusicButton();
    void OnSoundButton();
    void OnVibrationButton();
    void EnableDisableShowFPS();
    // Opens the panel over the pause overlay; onClosed runs when it closes.
    void OpenFromPause(std::function<void()> onClosed);
    bool OverPause() const { return overPause; }

    bool panelOpen = false;
    bool NeedShowFPS() const { return needShowFPS; }
    float CurrentClicksTime() const { return currentClicksTime; }
    const std::string& LastAnimation() const { return lastAnimation; }
    void SetVisible(bool on);
    bool Visible() const;

    engine::Button* MainButton() const { return mainButton.Get(); }
    engine::Button* MusicButton() const { return musicButton.Get(); }
    engine::Button* SoundButton() const { return soundButton.Get(); }
    engine::Button* VibrationButton() const { return vibrationButton.Get(); }
    engine::Image* MusicActivityImage() const { return musicActivityImage.Get(); }
    engine::Image* SoundActivityImage() const { return soundActivityImage.Get(); }
    engine::Image* VibrationActivityImage() const { return vibrationActivityImage.Get(); }
    engine::Text* FpsText() const { return fpsText.Get(); }

private:
    void Build();
    void RefreshImages();
    void PlayAnimation(const std::string& state);
    void SetPanelOpen(bool open);

    engine::Ref<engine::GameObject> root, buttonsPanel, fpsRoot;
    engine::Ref<engine::Button> mainButton, musicButton, soundButton, vibrationButton;
    engine::Ref<engine::Image> musicActivityImage, soundActivityImage, vibrationActivityImage, blockClickImage;
    engine::Ref<engine::Text> fpsText;
    engine::Ref<engine::Canvas> canvas;
    std::function<void()> onPauseClosed;
    bool overPause = false;
    bool visibleBeforePause = false;
    float currentClicksTime = 0;
    bool needShowFPS = false;
    std::string lastAnimation;
    static inline engine::Ref<SettingsPanel> instance;
};
