#pragma once
// What the game reads of the player's hands: the primary pointer (mouse or
// first finger), touches and keyboard keys. State changes once per frame, in
// the input phase; "Down"/"Up" queries are true for exactly the frame in
// which the change happened.
//
// Positions are in window pixels with the origin at the bottom-left corner.
// With no real touch on the screen, the mouse's left button acts as touch 0,
// so touch-driven code also works with a mouse.
//
// Everything that feeds this state (the SDL poller, the scripted device)
// goes through the Feed* functions, so tests drive exactly the path a player
// does.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    KeypadPlus, KeypadMinus, Plus, Minus,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};

// Letter key for 'a'..'z' / 'A'..'Z', digit key for '0'..'9', else None.
KeyCode KeyForChar(char c);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // pixels, bottom-left origin
    Vec2 deltaPosition{0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Mouse buttons: 0 left, 1 right, 2 middle.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetMouseButton(int button);
    static Vec2 mousePosition() { return mousePos; }
    static bool mousePresent() { return hasMouse; }

    static int touchCount() { return static_cast<int>(touchesNow.size()); }
    // Touch i of this frame (0 <= i < touchCount()); a default touch otherwise.
    static Touch GetTouch(int index);
    // True when the touches come from a real touch screen (not the mouse).
    static bool touchesAreReal() { return realTouchesActive; }

    static bool GetKeyDown(KeyCode k) { return keyDown[Index(k)]; }
    static bool GetKey(KeyCode k) { return keyHeld[Index(k)]; }
    static bool GetKeyUp(KeyCode k) { return keyUp[Index(k)]; }
    static bool anyKeyDown();
    // Text typed this frame (UTF-8), for text fields.
    static const std::string& inputString() { return typed; }

    // --- Feeding (the SDL poller and the scripted device) ---
    // Starts a new frame: clears the per-frame flags. Events fed afterwards
    // belong to this frame; EndFrameFeed() then settles touch phases.
    static void BeginFrameFeed();
    static void EndFrameFeed();
    static void FeedMouseButton(int button, bool down);
    static void FeedMouseMove(Vec2 position);
    static void FeedKey(KeyCode key, bool down);
    static void FeedText(const std::string& utf8);
    // A real touch: down (begin), move, up (end) or cancel.
    enum class TouchEvent { Down, Move, Up, Cancel };
    static void FeedTouch(int fingerId, TouchEvent event, Vec2 position);
    // Releases everything held (focus lost: no key stays stuck).
    static void ReleaseAll();

    // One fed event as a value: what a recording keeps and a replay feeds back.
    struct FedEvent {
        enum class Kind : uint8_t { MouseButton, MouseMove, Key, Text, Touch };
        Kind kind = Kind::MouseMove;
        int code = 0;    // mouse button, key code or finger id
        int action = 0;  // 1 down / 0 up, or the TouchEvent
        Vec2 position{0};
        std::string text;
    };
    // Called with every event fed from now on, whatever its source; an empty
    // function stops it. The recorder of a replay listens here.
    static void SetFeedObserver(std::function<void(const FedEvent&)> observer) { feedObserver = std::move(observer); }
    // Feeds one recorded event through the same path as the devices.
    static void Feed(const FedEvent& e);

    static void ResetForTests();

private:
    static int Index(KeyCode k) {
        int i = static_cast<int>(k);
        return (i > 0 && i < static_cast<int>(KeyCode::Count)) ? i : 0;
    }
    struct Finger {
        int id = 0;
        Vec2 position{0};
        Vec2 lastPosition{0};
        bool began = false;   // began this frame
        bool moved = false;
        bool ended = false;   // ended this frame (reported once, then removed)
        bool canceled = false;
        bool pendingEnd = false;  // released in the same frame it began: end next frame
        bool pendingCancel = false;
    };
    static Finger* FindFinger(int id);
    static void BuildTouchList();

    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static inline std::array<bool, kKeys> keyDown{}, keyHeld{}, keyUp{};
    static inline std::array<bool, 3> mouseDown{}, mouseHeld{}, mouseUp{};
    static inline bool mouseReleasePending[3] = {false, false, false};
    static inline Vec2 mousePos{0};
    static inline Vec2 mouseLastPos{0};
    static inline bool hasMouse = false;
    static inline std::string typed;
    static inline std::vector<Finger> fingers;
    static inline std::vector<Touch> touchesNow;
    static inline bool realTouchesActive = false;
    static inline std::function<void(const FedEvent&)> feedObserver;
    static void Observe(FedEvent::Kind kind, int code, int action, Vec2 position = Vec2(0), std::string text = {}) {
        if (feedObserver) feedObserver(FedEvent{kind, code, action, position, std::move(text)});
    }
};

} // namespace engine
