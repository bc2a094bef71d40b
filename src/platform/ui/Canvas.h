#pragma once
// Canvas: the root of an interface layer drawn over the cameras. It scales
// its content with the screen from a reference resolution (portrait
// 1080x1920), matching the width, the height or a blend (logarithmic, so
// 0.5 treats a wider and a taller screen alike). Canvases draw in
// sortingOrder; inside one, objects draw in hierarchy order (children over
// their parent, later siblings over earlier ones).
//
// CanvasGroup: fades and locks a whole subtree. Alpha multiplies through
// nested groups; interactable and blocksRaycasts are and-ed with the
// parents' unless ignoreParentGroups.
//
// SafeArea: fits its rectangle's anchors to Screen::safeArea().
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class Canvas : public Component {
public:
    ~Canvas() override;
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 = width, 1 = height
    float constantScaleFactor = 1.0f;
    int sortingOrder = 0;
    // Camera the interface is attached to and its distance; kept for code
    // that wires them. Every root canvas draws over all cameras here, so
    // they do not change where or when it draws.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    bool isRootCanvas() const { return transform().parent() == nullptr; }
    // Places a root canvas over the screen (called by the layout pass).
    void UpdateRootTransform();

    // Root canvases in drawing order.
    static std::vector<Canvas*> RootCanvases();
    // Runs the layout pass over every canvas now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

class CanvasGroup : public Component {
public:
    float alpha() const { return groupAlpha; }
    void setAlpha(float a) { groupAlpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool interactable() const { return groupInteractable; }
    void setInteractable(bool on) { groupInteractable = on; }
    bool blocksRaycasts() const { return groupBlocks; }
    void setBlocksRaycasts(bool on) { groupBlocks = on; }
    bool ignoreParentGroups = false;

    // The combined state of every group from an object up to its canvas.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Effective(const GameObject& go);

private:
    float groupAlpha = 1;
    bool groupInteractable = true;
    bool groupBlocks = true;
};

class SafeArea : public Behaviour {
public:
    void Apply();
    void Awake() override { Apply(); }
    void Update() override;

private:
    Rect applied{-1, -1, -1, -1};
};

} // namespace engine
