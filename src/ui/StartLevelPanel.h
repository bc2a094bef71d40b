#pragma once
// The level start screen: shown when a level scene has loaded, it waits for
// the player's tap and then begins play. This first cut is the tap itself
// (anywhere on the screen, on release) and a prompt: the level's title
// ("Level N", or "Bonus Level" in a bonus level) and "TAP TO PLAY" pulsing
// gently, fading in when the screen opens and out on the tap. The level
// strip, the map images and the buttons are still to come. With no start
// screen in the interface ShowPanel calls its continuation at once.
//
// The prompt is its own canvas that survives level loads; it never catches
// the pointer, so the tap (read from the pointer directly) and the hand are
// unaffected by it.
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class Text;
} // namespace engine

class StartLevelPanel : public engine::Behaviour {
public:
    static StartLevelPanel* Instance();
    static void ShowPanel(std::function<void()> onClose);

    // The title for the level about to be played.
    static std::string LevelTitle();

    // Fade times of the prompt, seconds of game time.
    static constexpr float showSeconds = 0.5f;
    static constexpr float hideSeconds = 0.25f;
    // Sorting order of the prompt's canvas (the game's screens' layer).
    static constexpr int sortingOrder = 10;

    bool IsShown() const { return static_cast<bool>(pending); }
    // A window over the start screen (the daily gift, the quests, the rate
    // prompt, the settings) holds the tap while it is open and for the frame
    // after it closes, so the press that works the window never begins play.
    static void HoldTap(const void* owner, bool hold);
    static bool TapHeld();
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The prompt's widgets (nullptr before the first showing).
    engine::GameObject* PromptRoot() const { return prompt.root.Get(); }
    engine::CanvasGroup* PromptGroup() const { return prompt.group.Get(); }
    engine::Text* LevelText() const { return prompt.level.Get(); }
    engine::Text* TapText() const { return prompt.tap.Get(); }
    // Whether the prompt is on screen (including while it fades out).
    bool PromptVisible() const;

private:
    struct Prompt {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::CanvasGroup> group;
        engine::Ref<engine::Text> level;
        engine::Ref<engine::Text> tap;
        engine::Ref<engine::GameObject> pointer;  // the tapping hand (windowed runs)
    };
    void BuildPrompt();
    void ShowPrompt();
    void HidePrompt();

    static inline engine::Ref<StartLevelPanel> instance;
    static inline std::set<const void*> tapHolders;
    static inline uint64_t heldUntilFrame = 0;
    std::function<void()> pending;
    uint64_t shownFrame = 0;
    Prompt prompt;
};
