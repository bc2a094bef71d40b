#pragma once
// The developer tools over a level scene (built only with --debug): a small
// corner button that opens the performance-test window, the window itself,
// and the next-level button shown during play.
namespace engine {
class GameObject;
}

namespace content {

// Builds the tools' canvas into the active scene; returns its root, which
// carries the PerformenceTest behaviour.
engine::GameObject* MakeDebugTools();

} // namespace content
