/*
 * Turns touch phases into press, release and click calls on interface objects. Process casts each
 * starting or ending touch through RaycastTop, drops hits that Allowed refuses, and looks up the
 * parent chain for handlers with FindHandler. A PointerState per finger id carries the pressed
 * objects from Began to the release, which is how a click is matched to its press. The state is
 * static and shared, so switching input off can cancel presses that Process began.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/Input.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace ui_detail {
// Defined by the interface pass: every hit-test target in drawing order.
void CollectTargets(std::vector<EventSystem::Target>& out);
} // namespace ui_detail

std::vector<GameObject*> EventSystem::RaycastAll(Vec2 screen) {
    std::vector<Target> targets;
    ui_detail::CollectTargets(targets);
    std::vector<GameObject*> out;
    // Targets come in drawing order, so walking backwards yields the topmost first. The object
    // reference is tested before the raw graphic pointer is used, because the object may have gone
    // since the list was filled.
    for (size_t i = targets.size(); i-- > 0;) {
        GameObject* go = targets[i].object.Get();
        if (!go) continue;
        const Vec2 local(targets[i].inverse * Vec4(screen, 0, 1));
        if (targets[i].graphic->HitTest(local)) out.push_back(go);
    }
    return out;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) {
    auto all = RaycastAll(screen);
    return all.empty() ? nullptr : all.front();
}

bool EventSystem::Allowed(GameObject* hit) {
    if (!hit) return false;
    if (inputEnabled) return true;
    GameObject* root = owner.Get();
    // With input off and no owner set, nothing is allowed.
    return root && (hit == root || hit->transform().IsChildOf(&root->transform()));
}

bool EventSystem::IsPointerOverGameObject() {
    if (!Input::mousePresent()) return false;
    return Allowed(RaycastTop(Input::mousePosition()));
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId == fingerId) return Allowed(RaycastTop(t.position));
    }
    return false;
}

void EventSystem::SetPointerInputEnabled(bool on) {
    // Set before the loop, because Allowed reads it to decide which presses survive. A cancelled
    // press is inactive, so its later release is ignored.
    inputEnabled = on;
    if (!on)
        for (PointerState& s : pointers)
            if (s.active && !Allowed(s.pressObject.Get())) Cancel(s, s.pressPosition);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected.Get();
    if (old == go) return;
    // Stored before the callbacks, so a handler that asks for the current selection already sees
    // the new one.
    selected = Ref<GameObject>(go);
    if (old)
        if (auto* h = FindHandler<ISelectHandler>(old)) h->OnDeselect();
    if (go)
        if (auto* h = FindHandler<ISelectHandler>(go)) h->OnSelect();
}

EventSystem::PointerState* EventSystem::State(int id) {
    for (PointerState& s : pointers)
        if (s.id == id) return &s;
    PointerState s;
    s.id = id;
    // Growing the vector can move its elements, so a returned pointer holds only until another new
    // id is added.
    pointers.push_back(s);
    return &pointers.back();
}

void EventSystem::Cancel(PointerState& s, Vec2 pos) {
    if (!s.active) return;
    // Cleared before the handler runs, so a nested Cancel for this pointer returns at once. The
    // pressed object gets its OnPointerUp but no click.
    s.active = false;
    if (GameObject* p = s.pressObject.Get()) {
        PointerEventData e{s.id, pos, s.pressPosition, p, nullptr};
        if (auto* h = FindHandler<IPointerUpHandler>(p)) h->OnPointerUp(e);
    }
    s.pressObject.Reset();
    s.clickObject.Reset();
}

void EventSystem::Process() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        // Only a press and a release look at what lies under the pointer: a
        // held pointer (a drag that aims the hand) costs no hit test.
        if (t.phase != TouchPhase::Began && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) continue;
        GameObject* hit = RaycastTop(t.position);
        if (!Allowed(hit)) hit = nullptr;
        PointerState& s = *State(t.fingerId);
        // Filled from the stored press, which is right for a release; Began overwrites the press
        // fields further down.
        PointerEventData e{t.fingerId, t.position, s.pressPosition, s.pressObject.Get(), hit};
        switch (t.phase) {
        case TouchPhase::Began: {
            // A second Began without a release first ends the old press, so its object still gets
            // OnPointerUp.
            if (s.active) Cancel(s, t.position);
            s.active = true;
            s.pressPosition = t.position;
            GameObject* downObj = nullptr;
            GameObject* clickObj = nullptr;
            IPointerDownHandler* down = FindHandler<IPointerDownHandler>(hit, &downObj);
            FindHandler<IPointerClickHandler>(hit, &clickObj);
            // Pressing anywhere else takes the keyboard focus away.
            GameObject* sel = selected.Get();
            if (sel && clickObj != sel) SetSelectedGameObject(nullptr);
            // The two handlers may sit on different objects. Without a down handler the click
            // object is stored, so the release still has somewhere to send OnPointerUp.
            s.pressObject = Ref<GameObject>(downObj ? downObj : clickObj);
            s.clickObject = Ref<GameObject>(clickObj);
            e.pressPosition = t.position;
            e.pointerPress = s.pressObject.Get();
            if (down) down->OnPointerDown(e);
            break;
        }
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            if (!s.active) break;
            s.active = false;
            GameObject* press = s.pressObject.Get();
            if (press)
                if (auto* up = FindHandler<IPointerUpHandler>(press)) up->OnPointerUp(e);
            if (t.phase == TouchPhase::Ended) {
                GameObject* clickNow = nullptr;
                IPointerClickHandler* click = FindHandler<IPointerClickHandler>(hit, &clickNow);
                // Compares the handling objects, not the graphics hit: pressing a button's label
                // and releasing on its icon still clicks. A cancelled touch never gets here.
                if (click && clickNow == s.clickObject.Get()) click->OnPointerClick(e);
            }
            s.pressObject.Reset();
            s.clickObject.Reset();
            break;
        }
        default: break;
        }
    }
}

void EventSystem::ResetForTests() {
    // Clears everything without sending OnPointerUp or OnDeselect.
    inputEnabled = true;
    owner.Reset();
    selected.Reset();
    pointers.clear();
}

} // namespace engine
