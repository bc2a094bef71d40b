#pragma once
// Stored text → value, never throwing: a text the rules reject is logged and
// gives the default of T (an empty optional for a record that may be absent).
#include <exception>
#include <string_view>

#include "platform/app/Log.h"
#include "save/SaveCodec.h"

namespace Save {

class EasyDeserializer {
public:
    template <class T>
    static T Deserialize(std::string_view text) {
        try {
            return Decode<T>(text);
        } catch (const std::exception& e) {
            FLICK_LOG("Error: cannot read save value: " << e.what());
            return T{};
        }
    }
};

} // namespace Save
