#pragma once
// Pointer events for the interface. Every frame, in the input phase, each
// pointer (real touches, or the mouse as touch 0) is cast against the
// interface from the top down: the first graphic that catches the pointer
// (raycastTarget on, its canvas groups blocking) is hit. A press sends
// OnPointerDown to the nearest object upwards that handles it; the release
// sends OnPointerUp to the same object and OnPointerClick when the pointer
// is released over the object it was pressed on.
//
// Pointer input for the interface can be switched off (while an
// advertisement is on screen); an owner subtree can be given that still
// receives it (the advertisement's own close button).
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;  // finger id (the mouse is 0)
    Vec2 position{0};
    Vec2 pressPosition{0};
    GameObject* pointerPress = nullptr;  // object that received the press
    GameObject* hit = nullptr;           // object under the pointer now
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
// Objects that can hold the keyboard focus (text fields).
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    // Whether the mouse pointer is over an interface object that catches it.
    static bool IsPointerOverGameObject();
    // Whether touch fingerId (0..9; the mouse counts as touch 0) is over one.
    static bool IsPointerOverGameObject(int fingerId);

    // The top interface object catching the pointer at a screen point, or nullptr.
    static GameObject* RaycastTop(Vec2 screen);
    // Every catching object under the point, top first.
    static std::vector<GameObject*> RaycastAll(Vec2 screen);

    static void SetPointerInputEnabled(bool on);
    static bool pointerInputEnabled() { return inputEnabled; }
    // While input is off, this subtree still gets it (nullptr: none).
    static void SetInputOwner(GameObject* root) { owner = Ref<GameObject>(root); }

    // Keyboard focus.
    static GameObject* currentSelectedGameObject() { return selected.Get(); }
    static void SetSelectedGameObject(GameObject* go);

    // One frame of pointer handling (the interface system calls it).
    static void Process();
    static void ResetForTests();

    // Hit-test list of the last layout: filled by the interface pass.
    struct Target {
        Ref<GameObject> object;
        Mat4 inverse;  // screen to the graphic's local space
        class Graphic* graphic;
    };

private:
    struct PointerState {
        int id = 0;
        bool active = false;
        Vec2 pressPosition{0};
        Ref<GameObject> pressObject;  // got OnPointerDown / OnPointerUp
        Ref<GameObject> clickObject;  // would get OnPointerClick
    };
    static PointerState* State(int id);
    static bool Allowed(GameObject* hit);
    static void Cancel(PointerState& s, Vec2 pos);

    static inline bool inputEnabled = true;
    static inline Ref<GameObject> owner;
    static inline Ref<GameObject> selected;
    static inline std::vector<PointerState> pointers;
};

// The nearest object upwards from go (itself included) with an enabled
// component implementing Handler, and that component.
template <typename Handler>
Handler* FindHandler(GameObject* go, GameObject** where = nullptr) {
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->gameObject().Components()) {
            if (auto* h = dynamic_cast<Handler*>(c.get()); h && c->isActiveAndEnabled()) {
                if (where) *where = &t->gameObject();
                return h;
            }
        }
    }
    if (where) *where = nullptr;
    return nullptr;
}

} // namespace engine
