#pragma once
// The developers' keyboard controls, kept in the game. They are off unless
// the game was started with --debug: a phone has no keyboard, and on a
// desktop a player's stray key must not finish a level or hand out money.
//
// A behaviour or service that owns a key (the route mover's W, the hand's N,
// an enemy's D, the super flick's A, the sound service's keypad volume keys
// in its frame step) asks KeyDown() in its own update. The keys that act on a service are
// read here, once per frame, by the DebugControls behaviour on the boot
// object. A key whose feature is not in the game yet has a named hook below:
// the feature subscribes its routine when it lands; until then the key only
// logs that it does nothing.
#include "platform/core/Component.h"
#include "platform/core/ResetRegistry.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"

class DebugControls : public engine::Behaviour {
public:
    static void SetEnabled(bool on) { enabled = on; }
    static bool Enabled() { return enabled; }
    // The key went down this frame, debug controls are on, and no text
    // field is taking the keyboard (typing a level number is not a command).
    static bool KeyDown(engine::KeyCode key) { return enabled && !TypingText() && engine::Input::GetKeyDown(key); }
    // The key is held, with the same conditions.
    static bool Key(engine::KeyCode key) { return enabled && !TypingText() && engine::Input::GetKey(key); }
    // Whether a focused text field is taking the keyboard.
    static bool TypingText();

    // Hooks of the keys whose feature is still to come.
    static inline engine::Event<> BreakGlassKey;      // B: every glass pane breaks
    static inline engine::Event<> ElectricSparksKey;  // E: an electric box plays its sparks
    static inline engine::Event<> QuestPulseKey;      // M: the quest item starts its pulse
    static inline engine::Event<> SkillOfferKey;      // J: the skill offer opens
    static inline engine::Event<> TransformationKey;  // H: the current zone is transformed
    static inline engine::Event<> UpgradesPanelKey;   // U: the upgrades panel shows or hides

    // Reads the service keys. Late in the frame, so the frame-rate sampler
    // sees key I before the level it samples is finished.
    void LateUpdate() override;

    static void ResetForTests();

private:
    static inline bool enabled = false;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool debugControlsReset = engine::ResetRegistry::Add(&DebugControls::ResetForTests);
