#include "platform/render/Screen.h"

#include <algorithm>

namespace engine {

void Screen::SetSize(int width, int height) {
    w = std::max(1, width);
    h = std::max(1, height);
}

void Screen::ResetForTests() {
    hasSafeArea = false;
    full = false;
}

} // namespace engine
