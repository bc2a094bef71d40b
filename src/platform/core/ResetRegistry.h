#pragma once
// Services with process-wide state (the game's managers, the preference
// store, the kit) register here how they return to the state of a fresh run.
// Tests call ResetAll() between cases, so every service a test program links
// starts clean, and each service's reset lives next to the service instead of
// in a list somewhere else that a new service could be missing from.
//
// A service registers from its header, right after the class:
//   inline const bool scoreManagerReset = engine::ResetRegistry::Add(&ScoreManager::ResetForTests);
// An inline variable is initialised once per program, whenever any linked
// file includes the header, which is exactly when the service's state exists.
#include <vector>

namespace engine {

class ResetRegistry {
public:
    using ResetFn = void (*)();
    // Adds a reset (once, however often it is added); always returns true.
    static bool Add(ResetFn reset);
    // Runs every registered reset in registration order. The resets do not
    // depend on one another: each clears its own service's state.
    static void ResetAll();
    // The resets registered so far.
    static const std::vector<ResetFn>& Registered() { return resets(); }

private:
    // A function-local list, so that registering from other files' static
    // initialisers does not depend on their order.
    static std::vector<ResetFn>& resets();
};

} // namespace engine
