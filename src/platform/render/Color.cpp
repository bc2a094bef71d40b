/*
 * Turns colour text into a Color by one of two routes: a leading '#' means hex digits decoded in
 * pairs, anything else is looked up in a fixed name table, and text that fits neither gives
 * nullopt.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // tolower is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::optional<Color> ParseColor(const std::string& textIn) {
    std::string text = textIn;
    if (!text.empty() && text[0] == '#') {
        if (text.size() != 7 && text.size() != 9) return std::nullopt;
        // Alpha starts at 255, so the six-digit form, which leaves v[3] alone, is opaque.
        int v[4] = {0, 0, 0, 255};
        // The digits sit one past i because of the '#': "#FF8000" runs i = 0, 2, 4 and gives 255,
        // 128, 0.
        for (size_t i = 0; i + 1 < text.size(); i += 2) {
            int hi = Hex(text[i + 1]), lo = Hex(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            v[i / 2] = hi * 16 + lo;
        }
        return Color32(v[0], v[1], v[2], v[3]);
    }
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    struct Named {
        const char* name;
        Color c;
    };
    // "green" is half-bright here, unlike Colors::green; "lime" equals that one.
    static const Named names[] = {
        {"red", Color32(255, 0, 0)},        {"green", Color32(0, 128, 0)},     {"blue", Color32(0, 0, 255)},
        {"white", Color32(255, 255, 255)},  {"black", Color32(0, 0, 0)},       {"yellow", Color32(255, 255, 0)},
        {"cyan", Color32(0, 255, 255)},     {"aqua", Color32(0, 255, 255)},    {"magenta", Color32(255, 0, 255)},
        {"fuchsia", Color32(255, 0, 255)},  {"orange", Color32(255, 165, 0)},  {"grey", Color32(128, 128, 128)},
        {"gray", Color32(128, 128, 128)},   {"purple", Color32(128, 0, 128)},  {"brown", Color32(165, 42, 42)},
        {"lime", Color32(0, 255, 0)},       {"navy", Color32(0, 0, 128)},      {"teal", Color32(0, 128, 128)},
        {"olive", Color32(128, 128, 0)},    {"maroon", Color32(128, 0, 0)},    {"silver", Color32(192, 192, 192)},
        {"clear", Color32(0, 0, 0, 0)},
    };
    // The whole text must match, so stray spaces or an empty string end in nullopt.
    for (const Named& n : names)
        if (text == n.name) return n.c;
    return std::nullopt;
}

} // namespace engine
