#pragma once
// The engine system that fills Input once per frame, in the input phase:
// first the events of the window system (when a window is open), then the
// scripted events due this frame. Register it before anything that reads
// input in PollInput (the interface's event system calls EnsurePolled, so the
// order of registration does not matter for it).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

class InputSystem : public EngineSystem {
public:
    static InputSystem& Instance();

    void PollInput() override;
    void Shutdown() override;
    // Polls unless this frame has been polled already.
    static void EnsurePolled() { Instance().PollInput(); }

    // While set, the devices' and the scripted device's events are read and
    // dropped, and feedFrame feeds the frame's input instead (a replay). An
    // empty function returns to the devices.
    static void SetReplaySource(std::function<void()> feedFrame) { Instance().replay = std::move(feedFrame); }

private:
    uint64_t polledFrame = ~0ull;
    std::function<void()> replay;
};

// A scripted input device: events queued for given frame numbers (the value
// Time::frameCount() has during that frame) or for the next poll, fed through
// the same Input state the game reads. Used by headless runs, the built-in
// player and tests. A pointer event with finger -1 drives the mouse (which is
// also touch 0); fingers 0..9 are real touches.
class ScriptedInput {
public:
    static constexpr uint64_t Now = 0;

    static void Press(Vec2 position, uint64_t frame = Now, int finger = -1);
    static void Move(Vec2 position, uint64_t frame = Now, int finger = -1);
    static void Release(Vec2 position, uint64_t frame = Now, int finger = -1);
    static void Key(KeyCode key, bool down, uint64_t frame = Now);
    // A key pressed in one frame and released in the next.
    static void Tap(KeyCode key, uint64_t frame = Now);
    static void Text(const std::string& utf8, uint64_t frame = Now);

    static size_t Pending() { return queue.size(); }
    static void Clear() { queue.clear(); }

    // Feeds the events due at this frame (called by InputSystem); with feed
    // false they are only taken off the queue.
    static void Apply(uint64_t frame, bool feed = true);

private:
    enum class Kind { Press, Move, Release, KeyDown, KeyUp, Text };
    struct Event {
        Kind kind = Kind::Press;
        uint64_t frame = 0;
        Vec2 position{0};
        int finger = -1;
        KeyCode key = KeyCode::None;
        std::string text;
        uint64_t order = 0;
    };
    static void Push(Event e);
    static Event Make(Kind kind, uint64_t frame, Vec2 position = Vec2(0), int finger = -1);
    static inline std::vector<Event> queue;
    static inline uint64_t counter = 0;
};

} // namespace engine
