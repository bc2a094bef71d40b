/*
 * Keeps one process-wide list of reset functions, skipping null and repeated ones, and runs them
 * in the order added.
 */
#include "platform/core/ResetRegistry.h"

#include <algorithm>

namespace engine {

std::vector<ResetRegistry::ResetFn>& ResetRegistry::resets() {
    static std::vector<ResetFn> list;
    return list;
}

bool ResetRegistry::Add(ResetFn reset) {
    auto& list = resets();
    if (reset && std::find(list.begin(), list.end(), reset) == list.end()) list.push_back(reset);
    return true;
}

void ResetRegistry::ResetAll() {
    // A reset must not add another one: growing the vector would invalidate this loop.
    for (ResetFn reset : resets()) reset();
}

} // namespace engine
