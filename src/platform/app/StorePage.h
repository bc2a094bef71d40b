#pragma once
// The app's store page, opened when a player rates the game highly. The
// page's address is publishing configuration, set at start-up (https only;
// anything else is refused and logged); no store identifier is built into
// the game. This desktop build has no store app: a request is recorded (a
// log line and the "store_page_opened" analytics event, written by the
// caller's analytics) and nothing is opened, in a window or headless.
#include <string>
#include <vector>

#include "platform/core/ResetRegistry.h"

namespace engine {

class StorePage {
public:
    // Sets the page's address; false (and no change) unless it is an https:// address.
    static bool SetAddress(const std::string& url);
    static const std::string& Address() { return address; }
    // Asks for the page; returns the address asked for ("" with none set).
    static std::string Open();
    // Every request of the run, in order (the address, or "" with none set).
    static const std::vector<std::string>& Requests() { return requests; }
    static void ResetForTests() {
        address.clear();
        requests.clear();
    }

private:
    static inline std::string address;
    static inline std::vector<std::string> requests;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool storePageReset = ResetRegistry::Add(&StorePage::ResetForTests);

} // namespace engine
