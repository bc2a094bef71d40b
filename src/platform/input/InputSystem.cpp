/*
 * Collects one frame of input and feeds it to Input, from SDL's event queue, a queue of scripted
 * events or a replay callback. PollInput opens the frame, drains SDL, applies the scripted events
 * that are due, runs the replay if one is set and then closes the frame; a second call in the same
 * frame does nothing. SDL positions are converted to the game's view on the way, and presses that
 * begin on a bar are kept out until they end. During a replay both queues are still emptied, but
 * their events are dropped.
 */
#include "platform/input/InputSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/core/Viewport.h"
#include "platform/time/Time.h"

namespace engine {

namespace {

// Letters, digits and F-keys are mapped by offset, so both enums must list them in the same
// unbroken order: SDLK_c is SDLK_a + 2 and becomes A + 2, which is C. Keys without a match become
// None.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    // The keycode ignores Shift, so on a US layout the plus key arrives as SDLK_EQUALS.
    case SDLK_PLUS:
    case SDLK_EQUALS: return KeyCode::Plus;
    case SDLK_MINUS: return KeyCode::Minus;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    default: return KeyCode::None;
    }
}

// Falls back to the current GL window when the id names none. The result can still be null, which
// ToView accepts.
SDL_Window* WindowOf(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    return w ? w : SDL_GL_GetCurrentWindow();
}

// A window position (SDL's: window points, top-left origin) in the game's
// view: drawable pixels, bottom-left origin, less the bars. False when it
// lies on a bar.
bool ToView(float x, float y, SDL_Window* w, Vec2* out) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh), SDL_GL_GetDrawableSize(w, &dw, &dh);
    const ViewRect& view = WindowView::rect();
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0 || view.empty()) {
        *out = Vec2(x, float(wh) - y);  // no view placed yet: the window is the view
        return true;
    }
    // Points become pixels, then y is flipped. In a 540x960 window with a 1080x1920 drawable both
    // scales are 2, so the point (100, 60) becomes pixel (200, 1800).
    const float sx = float(dw) / float(ww), sy = float(dh) / float(wh);
    return WindowToView(view, Vec2(x * sx, float(dh) - y * sy), out);
}

// Presses that landed on a bar: they, and their releases, reach nothing.
std::array<bool, 3> buttonOnBar{};
std::vector<SDL_FingerID> fingersOnBar;

void PollSdl(bool feed) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Draining goes on during a replay, so old events do not pile up and burst in when it
        // ends.
        if (!feed) continue;  // a replay feeds the recorded input instead
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!e.key.repeat) Input::FeedKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT: Input::FeedText(e.text.text); break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches are read as touches
            // A drag that leaves the view goes on, at positions outside it.
            Vec2 p;
            ToView(float(e.motion.x), float(e.motion.y), WindowOf(e.motion.windowID), &p);
            Input::FeedMouseMove(p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Other buttons become -1, which must skip the bar bookkeeping below because it would
            // index outside the array.
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
            Vec2 p;
            const bool inView = ToView(float(e.button.x), float(e.button.y), WindowOf(e.button.windowID), &p);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (b >= 0) {
                // The press decides for the whole click. The flag is read before the release
                // clears it, so a press on a bar drops its release too, even one inside the view,
                // while a press in the view still gets its release over a bar.
                if (down) buttonOnBar[b] = !inView;
                const bool onBar = buttonOnBar[b];
                if (!down) buttonOnBar[b] = false;
                if (onBar) break;
            }
            Input::FeedMouseMove(p);
            Input::FeedMouseButton(b, down);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are normalised to the window; ids are
            // compacted to small numbers in order of arrival.
            SDL_Window* w = SDL_GL_GetCurrentWindow();
            // Used only without a window, to give the normalised coordinates some scale.
            int ww = 540, hh = 960;
            if (w) SDL_GetWindowSize(w, &ww, &hh);
            Vec2 p;
            const bool inView = ToView(e.tfinger.x * ww, e.tfinger.y * hh, w, &p);
            // A finger put down on a bar is not a touch of the game.
            const auto onBar = std::find(fingersOnBar.begin(), fingersOnBar.end(), e.tfinger.fingerId);
            if (onBar != fingersOnBar.end()) {
                if (e.type == SDL_FINGERUP) fingersOnBar.erase(onBar);
                break;
            }
            if (e.type == SDL_FINGERDOWN && !inView) {
                fingersOnBar.push_back(e.tfinger.fingerId);
                break;
            }
            // The index in this list is the finger id, and -1 marks a free slot. With fingers on 0
            // and 1, lifting the first frees slot 0, and the next finger down takes it.
            static std::vector<SDL_FingerID> ids;
            auto it = std::find(ids.begin(), ids.end(), e.tfinger.fingerId);
            int id;
            if (it == ids.end()) {
                auto freeSlot = std::find(ids.begin(), ids.end(), SDL_FingerID(-1));
                if (freeSlot != ids.end()) *freeSlot = e.tfinger.fingerId, it = freeSlot;
                else ids.push_back(e.tfinger.fingerId), it = ids.end() - 1;
            }
            id = static_cast<int>(it - ids.begin());
            Input::TouchEvent ev = e.type == SDL_FINGERDOWN   ? Input::TouchEvent::Down
                                   : e.type == SDL_FINGERUP ? Input::TouchEvent::Up
                                                            : Input::TouchEvent::Move;
            Input::FeedTouch(id, ev, p);
            // The slot is freed, not erased, since erasing would shift the ids of fingers still
            // down.
            if (ev == Input::TouchEvent::Up) *it = SDL_FingerID(-1);
            break;
        }
        case SDL_WINDOWEVENT:
            // The releases may never arrive once focus is gone, so the bar marks are dropped
            // together with the held state.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::ReleaseAll();
                buttonOnBar = {};
                fingersOnBar.clear();
            }
            break;
        default: break;
        }
    }
}

} // namespace

InputSystem& InputSystem::Instance() {
    static InputSystem instance;
    return instance;
}

void InputSystem::PollInput() {
    const uint64_t frame = Time::frameCount();
    // polledFrame starts at the largest value, so frame 0 is polled as well.
    if (frame == polledFrame) return;
    polledFrame = frame;
    Input::BeginFrameFeed();
    const bool live = !replay;
    if (SDL_WasInit(SDL_INIT_VIDEO)) PollSdl(live);
    ScriptedInput::Apply(frame, live);
    if (replay) replay();
    Input::EndFrameFeed();
}

void InputSystem::Shutdown() {
    // Lets the next run poll its first frame even if that number equals the last one polled here.
    polledFrame = ~0ull;
    replay = nullptr;
    buttonOnBar = {};
    fingersOnBar.clear();
    Input::ResetForTests();
    ScriptedInput::Clear();
}

// --- ScriptedInput ---

void ScriptedInput::Push(Event e) {
    e.order = ++counter;
    queue.push_back(std::move(e));
}

ScriptedInput::Event ScriptedInput::Make(Kind kind, uint64_t frame, Vec2 p, int finger) {
    Event e;
    e.kind = kind;
    e.frame = frame;
    e.position = p;
    e.finger = finger;
    return e;
}

void ScriptedInput::Press(Vec2 p, uint64_t frame, int finger) { Push(Make(Kind::Press, frame, p, finger)); }
void ScriptedInput::Move(Vec2 p, uint64_t frame, int finger) { Push(Make(Kind::Move, frame, p, finger)); }
void ScriptedInput::Release(Vec2 p, uint64_t frame, int finger) { Push(Make(Kind::Release, frame, p, finger)); }
void ScriptedInput::Key(KeyCode k, bool down, uint64_t frame) {
    Event e = Make(down ? Kind::KeyDown : Kind::KeyUp, frame);
    e.key = k;
    Push(std::move(e));
}
// With Now, a tap queued in frame 10 after that frame's poll is pressed in frame 11 and released
// in 12, hence the + 2. With a given frame 20, it is pressed in 20 and released in 21.
void ScriptedInput::Tap(KeyCode k, uint64_t frame) {
    Key(k, true, frame);
    // The release lands in the frame after the press ("now" is the next poll).
    Event e = Make(Kind::KeyUp, frame == Now ? Time::frameCount() + 2 : frame + 1);
    e.key = k;
    Push(std::move(e));
}
void ScriptedInput::Text(const std::string& s, uint64_t frame) {
    Event e = Make(Kind::Text, frame);
    e.text = s;
    Push(std::move(e));
}

void ScriptedInput::Apply(uint64_t frame, bool feed) {
    if (queue.empty()) return;
    std::vector<Event> due;
    std::vector<Event> later;
    // An event whose frame has already passed is fed late rather than lost.
    for (Event& e : queue) (e.frame == Now || e.frame <= frame ? due : later).push_back(std::move(e));
    // The queue is replaced before feeding, so an event pushed while feeding waits for the next
    // poll.
    queue = std::move(later);
    if (!feed) return;
    // Due events go in the order they were pushed, whatever their frame numbers.
    std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) { return a.order < b.order; });
    for (const Event& e : due) {
        switch (e.kind) {
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
            if (e.finger < 0) {
                Input::FeedMouseMove(e.position);
                if (e.kind == Kind::Press) Input::FeedMouseButton(0, true);
                if (e.kind == Kind::Release) Input::FeedMouseButton(0, false);
            } else {
                Input::FeedTouch(e.finger,
                                 e.kind == Kind::Press   ? Input::TouchEvent::Down
                                 : e.kind == Kind::Move ? Input::TouchEvent::Move
                                                        : Input::TouchEvent::Up,
                                 e.position);
            }
            break;
        case Kind::KeyDown: Input::FeedKey(e.key, true); break;
        case Kind::KeyUp: Input::FeedKey(e.key, false); break;
        case Kind::Text: Input::FeedText(e.text); break;
        }
    }
}

} // namespace engine
