#pragma once
// The primary pointer as the hand reads it: the mouse's left button, or the
// first finger on a real touch screen.
#include "platform/input/Input.h"

namespace combat {
struct PrimaryPointer {
    static bool FirstTouch(engine::Touch& t) {
        if (!engine::Input::touchesAreReal() || engine::Input::touchCount() == 0) return false;
        t = engine::Input::GetTouch(0);
        return true;
    }
    static bool Down() {
        engine::Touch t;
        return engine::Input::GetMouseButtonDown(0) || (FirstTouch(t) && t.phase == engine::TouchPhase::Began);
    }
    static bool Up() {
        engine::Touch t;
        return engine::Input::GetMouseButtonUp(0) ||
               (FirstTouch(t) && (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled));
    }
    static bool Held() {
        engine::Touch t;
        return engine::Input::GetMouseButton(0) || (FirstTouch(t) && t.phase != engine::TouchPhase::Ended &&
                                                    t.phase != engine::TouchPhase::Canceled);
    }
    static engine::Vec2 Position() {
        engine::Touch t;
        return FirstTouch(t) ? t.position : engine::Input::mousePosition();
    }
};
} // namespace combat
