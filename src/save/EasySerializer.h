#pragma once
// Value → stored text, never throwing: the form owners call when writing.
#include <exception>
#include <string>

#include "platform/app/Log.h"
#include "save/SaveCodec.h"

namespace Save {

class EasySerializer {
public:
    // The compact, pure-ASCII JSON text of obj. A value that cannot be written
    // (a NaN float, say) is logged and gives the empty string, which a later
    // load reads as missing.
    template <class T>
    static std::string Serialize(const T& obj) {
        try {
            return Encode(obj);
        } catch (const std::exception& e) {
            FLICK_LOG("Error: cannot serialize save value: " << e.what());
            return {};
        }
    }
};

} // namespace Save
