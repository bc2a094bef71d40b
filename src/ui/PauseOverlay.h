#pragma once
// The pause overlay of the desktop game: Esc, or the window losing focus,
// stops the game behind a dimmed screen with Resume, Settings, Restart level
// and Quit; the save event runs as it opens. Esc again (or Resume) goes on
// from where the game stood.
//
// It pauses through PauseManager only when the game was running: over a
// screen that already stopped the world (the revive offer, the death freeze)
// it shows and closes without touching the time scale. Settings opens the
// settings screen through OpenSettings, which that screen sets while it
// exists; without one the button is hidden.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class CanvasGroup;
} // namespace engine

class PauseOverlay : public engine::Behaviour {
public:
    static constexpr int sortingOrder = 60;  // over every screen of the game
    static PauseOverlay* Instance();
    // Set by the settings screen: opens it over the overlay, calling back when it closes.
    static inline std::function<void(std::function<void()>)> OpenSettings;
    // Whether the window going to the background opens the overlay: set for
    // windowed runs (and headless replays of them, which replay its pauses).
    static inline bool openOnFocusLoss = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Resume();
    void RestartLevel();
    void Quit();
    bool IsOpen() const { return open; }
    engine::Button* ResumeButton() const { return resume.Get(); }
    engine::Button* SettingsButton() const { return settings.Get(); }

private:
    void Build();
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Button> resume, settings, restart, quit;
    bool open = false;
    bool pausedByUs = false;
    static inline engine::Ref<PauseOverlay> instance;
};
