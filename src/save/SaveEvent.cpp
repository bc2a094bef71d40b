/*
 * Wraps each subscribed save routine in its own exception handler, so a throw is logged inside the
 * callback instead of unwinding through InvokeEach.
 */
#include "save/SaveEvent.h"

#include <exception>

#include "platform/app/Log.h"

namespace Save {

void SaveEvent::Raise() {
    routines.InvokeEach([](auto&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            FLICK_LOG("SaveError" << e.what());
        } catch (...) {
            FLICK_LOG("SaveError" << "unknown exception");
        }
    });
}

} // namespace Save
