/*
 * Checks and stores the store page's address, and records each request for it without opening
 * anything.
 */
#include "platform/app/StorePage.h"

#include "platform/app/Log.h"

namespace engine {

bool StorePage::SetAddress(const std::string& url) {
    const std::string scheme = "https://";
    bool ok = url.size() > scheme.size() && url.compare(0, scheme.size(), scheme) == 0;
    // Spaces, control characters, quotes and backslashes are refused anywhere in the address, not
    // just at its start.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '\\') ok = false;
    if (!ok) {
        FLICK_LOG("Store page: refused address \"" << url << "\" (an https:// address is needed)");
        return false;
    }
    address = url;
    return true;
}

std::string StorePage::Open() {
    // Keeps the latest 64 requests; the oldest makes room for a new one.
    if (requests.size() >= 64) requests.erase(requests.begin());
    requests.push_back(address);
    if (address.empty()) FLICK_LOG("Store page: requested, but no address is configured");
    else FLICK_LOG("Store page: requested " << address << " (no store app on this build; nothing opened)");
    return address;
}

} // namespace engine
