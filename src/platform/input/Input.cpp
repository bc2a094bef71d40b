/*
 * Turns raw key, mouse, text and touch events into per-frame state that game code can poll. A
 * frame must call BeginFrameFeed, then the Feed methods, then EndFrameFeed, which builds the touch
 * list from the result. Down and up flags last one frame while held flags persist. A mouse click
 * or tap that begins and ends within one frame is spread over two, so its press and its release
 * are both seen.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

// Both letter cases give the same key: 'c' and 'C' are A + 2, and '7' is Alpha0 + 7. This needs
// the letters and digits to be consecutive in KeyCode.
KeyCode KeyForChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
    return KeyCode::None;
}

bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && mouseDown[b]; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < 3 && mouseUp[b]; }
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && mouseHeld[b]; }

Touch Input::GetTouch(int i) {
    // An index out of range gives a default Touch instead of reading past the list.
    if (i < 0 || i >= static_cast<int>(touchesNow.size())) return Touch{};
    return touchesNow[i];
}

bool Input::anyKeyDown() {
    // Starts at 1 because index 0 is the one FeedKey ignores.
    for (int i = 1; i < kKeys; ++i)
        if (keyDown[i]) return true;
    return mouseDown[0] || mouseDown[1] || mouseDown[2];
}

void Input::BeginFrameFeed() {
    keyDown.fill(false);
    keyUp.fill(false);
    mouseDown.fill(false);
    mouseUp.fill(false);
    typed.clear();
    // Saved before this frame's moves arrive, so the mouse delta covers exactly one frame.
    mouseLastPos = mousePos;
    // A press and release that arrived in one frame: the release shows now.
    for (int b = 0; b < 3; ++b) {
        if (mouseReleasePending[b]) {
            mouseReleasePending[b] = false;
            mouseHeld[b] = false;
            mouseUp[b] = true;
        }
    }
    // Fingers that ended last frame are gone; the rest start the frame still.
    std::erase_if(fingers, [](const Finger& f) { return f.ended || f.canceled; });
    for (Finger& f : fingers) {
        // Must follow the erase above: an end set below has to stay visible for this whole frame
        // and is removed at the next call.
        f.began = f.moved = false;
        f.lastPosition = f.position;
        if (f.pendingEnd) {
            f.pendingEnd = false;
            f.ended = true;
        }
        if (f.pendingCancel) {
            f.pendingCancel = false;
            f.canceled = true;
        }
    }
}

void Input::FeedMouseButton(int b, bool down) {
    if (b < 0 || b >= 3) return;
    // Observed before the held check, so a repeated press is reported even though it changes
    // nothing.
    Observe(FedEvent::Kind::MouseButton, b, down ? 1 : 0);
    hasMouse = true;
    if (down) {
        if (mouseHeld[b]) return;
        mouseHeld[b] = true;
        mouseDown[b] = true;
    } else {
        if (!mouseHeld[b]) return;
        if (mouseDown[b]) {
            mouseReleasePending[b] = true;  // keep the press visible for one frame
        } else {
            mouseHeld[b] = false;
            mouseUp[b] = true;
        }
    }
}

void Input::FeedMouseMove(Vec2 p) {
    Observe(FedEvent::Kind::MouseMove, 0, 0, p);
    hasMouse = true;
    mousePos = p;
}

void Input::FeedKey(KeyCode k, bool down) {
    const int i = Index(k);
    if (i == 0) return;
    Observe(FedEvent::Kind::Key, i, down ? 1 : 0);
    if (down) {
        // A repeated down from a held key does not count as a new press. Unlike the mouse, a key
        // pressed and released in one frame has its down and up flags set together, with held
        // already false.
        if (!keyHeld[i]) keyDown[i] = true;
        keyHeld[i] = true;
    } else {
        if (keyHeld[i]) keyUp[i] = true;
        keyHeld[i] = false;
    }
}

void Input::FeedText(const std::string& s) {
    Observe(FedEvent::Kind::Text, 0, 0, Vec2(0), s);
    typed += s;
}

Input::Finger* Input::FindFinger(int id) {
    for (Finger& f : fingers)
        if (f.id == id && !f.ended && !f.canceled) return &f;
    return nullptr;
}

void Input::FeedTouch(int id, TouchEvent ev, Vec2 p) {
    Observe(FedEvent::Kind::Touch, id, static_cast<int>(ev), p);
    Finger* f = FindFinger(id);
    switch (ev) {
    case TouchEvent::Down:
        if (f) return;
        // Both positions start at the press point, so the first delta counts just the movement
        // after it: down at (10, 10) and a move to (14, 10) give (4, 0).
        fingers.push_back(Finger{id, p, p, true});
        break;
    case TouchEvent::Move:
        if (!f) return;
        if (f->position != p) f->moved = true;
        f->position = p;
        break;
    case TouchEvent::Up:
    case TouchEvent::Cancel:
        if (!f) return;
        f->position = p;
        // A finger that began in this frame has its end held back; BeginFrameFeed applies it next
        // frame, so Began is reported before Ended or Canceled.
        if (f->began) {
            (ev == TouchEvent::Up ? f->pendingEnd : f->pendingCancel) = true;
        } else {
            (ev == TouchEvent::Up ? f->ended : f->canceled) = true;
        }
        break;
    }
}

void Input::BuildTouchList() {
    touchesNow.clear();
    realTouchesActive = !fingers.empty();
    if (realTouchesActive) {
        for (const Finger& f : fingers) {
            Touch t;
            t.fingerId = f.id;
            t.position = f.position;
            t.deltaPosition = f.position - f.lastPosition;
            // The order matters: a finger that began and moved in one frame is Began, and one that
            // moved and lifted is Ended.
            t.phase = f.began      ? TouchPhase::Began
                      : f.ended    ? TouchPhase::Ended
                      : f.canceled ? TouchPhase::Canceled
                      : f.moved    ? TouchPhase::Moved
                                   : TouchPhase::Stationary;
            touchesNow.push_back(t);
        }
        return;
    }
    // The mouse stands in for finger 0.
    if (mouseHeld[0] || mouseUp[0]) {
        Touch t;
        t.fingerId = 0;
        t.position = mousePos;
        t.deltaPosition = mousePos - mouseLastPos;
        t.phase = mouseDown[0]  ? TouchPhase::Began
                  : mouseUp[0]  ? TouchPhase::Ended
                  : (t.deltaPosition != Vec2(0)) ? TouchPhase::Moved
                                                 : TouchPhase::Stationary;
        touchesNow.push_back(t);
    }
}

void Input::EndFrameFeed() { BuildTouchList(); }

// Goes through the Feed methods so that releases show up as ordinary up and cancel events.
void Input::ReleaseAll() {
    for (int i = 1; i < kKeys; ++i)
        if (keyHeld[i]) FeedKey(static_cast<KeyCode>(i), false);
    for (int b = 0; b < 3; ++b) FeedMouseButton(b, false);
    // Walking fingers here is sound because FeedTouch appends for Down alone, and Cancel just sets
    // flags.
    for (Finger& f : fingers)
        if (!f.ended && !f.canceled) FeedTouch(f.id, TouchEvent::Cancel, f.position);
}

void Input::Feed(const FedEvent& e) {
    switch (e.kind) {
    case FedEvent::Kind::MouseButton: FeedMouseButton(e.code, e.action != 0); break;
    case FedEvent::Kind::MouseMove: FeedMouseMove(e.position); break;
    case FedEvent::Kind::Key:
        // Codes are checked before the cast, so values outside the enums are dropped;
        // FeedMouseButton checks its own range.
        if (e.code > 0 && e.code < kKeys) FeedKey(static_cast<KeyCode>(e.code), e.action != 0);
        break;
    case FedEvent::Kind::Text: FeedText(e.text); break;
    case FedEvent::Kind::Touch:
        if (e.action >= 0 && e.action <= static_cast<int>(TouchEvent::Cancel))
            FeedTouch(e.code, static_cast<TouchEvent>(e.action), e.position);
        break;
    }
}

void Input::ResetForTests() {
    keyDown.fill(false);
    keyHeld.fill(false);
    keyUp.fill(false);
    mouseDown.fill(false);
    mouseHeld.fill(false);
    mouseUp.fill(false);
    for (bool& b : mouseReleasePending) b = false;
    mousePos = mouseLastPos = Vec2(0);
    hasMouse = false;
    typed.clear();
    fingers.clear();
    touchesNow.clear();
    realTouchesActive = false;
    // The observer is removed too, so it has to be set again after a reset.
    feedObserver = nullptr;
}

} // namespace engine
