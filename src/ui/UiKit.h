#pragma once
// Building blocks the screens are made of, in the game's one look: bold white
// titles with a navy outline and a drop shadow, glossy pill buttons with an
// icon and a label, icons that keep their aspect. Every screen builds its
// widgets in code with these, so the screens read alike and a change of style
// is made once. Positions and sizes are canvas units of the 1080x1920
// reference layout.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace ui {

// The palette of the sprites.
inline constexpr engine::Color kNavy = engine::Color32(38, 40, 63);
inline constexpr engine::Color kGreen = engine::Color32(67, 209, 79);
inline constexpr engine::Color kBlue = engine::Color32(58, 155, 255);
inline constexpr engine::Color kYellow = engine::Color32(255, 201, 40);
inline constexpr engine::Color kRed = engine::Color32(255, 74, 74);
inline constexpr engine::Color kOrange = engine::Color32(255, 154, 46);
inline constexpr engine::Color kOutline = engine::Color(0.12f, 0.14f, 0.3f, 0.95f);

// A persistent root canvas with a canvas group, drawn in sortingOrder.
engine::GameObject* MakeCanvas(const char* name, int sortingOrder);
// A rectangle under parent: anchored at anchor (both corners), centred on pos.
engine::GameObject* Rect(const char* name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                         engine::Vec2 size);
// A rectangle that covers its parent.
engine::GameObject* Fill(const char* name, engine::Transform* parent);
// A sprite; 9-sliced when the sprite has borders, else kept in aspect. Does
// not catch the pointer.
engine::Image* Picture(const char* name, engine::Transform* parent, const char* sprite, engine::Vec2 pos,
                       engine::Vec2 size, engine::Color tint = engine::Colors::white,
                       engine::Vec2 anchor = engine::Vec2(0.5f));
// A centred one-line label, best fit from size down to minSize, with no
// outline or shadow; the styled labels are built on it. Does not catch the
// pointer.
engine::Text* FittedLabel(const char* name, engine::Transform* parent, const std::string& text, int size, int minSize,
                          engine::Vec2 pos, engine::Vec2 box, engine::Color color = engine::Colors::white,
                          engine::Vec2 anchor = engine::Vec2(0.5f));
// Gives a label a drop shadow of this colour, offset in local units; returns it.
engine::Text* WithShadow(engine::Text* label, engine::Color color, engine::Vec2 offset);
// A bold label in the game's style (outline, shadow, best fit down to half
// the size). Does not catch the pointer.
engine::Text* Label(const char* name, engine::Transform* parent, const std::string& text, int size,
                    engine::Vec2 pos, engine::Vec2 box, engine::Color color = engine::Colors::white,
                    engine::Vec2 anchor = engine::Vec2(0.5f));
// How a plain picture fits its sprite into its rectangle (Sliced: 9-sliced
// by the sprite's borders).
enum class Fit { Stretch, KeepAspect, Sliced };
// Puts a sprite on a picture where there is a window to show it; headless
// runs skip decoding it.
void SetPicture(engine::Image* image, const std::string& sprite);
// A sprite drawn whole unless fit is Sliced, as the cards and menu plates are.
// Headless runs skip decoding it (a plain quad); an empty name is a plain
// quad too. Does not catch the pointer.
engine::Image* PlainPicture(const char* name, engine::Transform* parent, const std::string& sprite, engine::Vec2 pos,
                            engine::Vec2 size, Fit fit = Fit::Stretch, engine::Color tint = engine::Colors::white);
// The darker outline of the cards' and menus' labels.
inline constexpr engine::Color kOutlineDeep = engine::Color(0.1f, 0.1f, 0.25f, 0.95f);
// A label with an outline and no drop shadow (text on cards and plates),
// best fit down to half the size. Does not catch the pointer.
engine::Text* OutlinedLabel(const char* name, engine::Transform* parent, const std::string& text, int size,
                            engine::Vec2 pos, engine::Vec2 box, float outlineWidth, engine::Color outline,
                            engine::Color color = engine::Colors::white);
// A pill button from one of the Button* sprites with a label and, when icon is
// given, an icon at its left. The button's image catches the pointer.
struct PillButton {
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
    engine::Image* icon = nullptr;
};
PillButton MakePillButton(const char* name, engine::Transform* parent, const char* sprite, const std::string& text,
                          const char* icon, engine::Vec2 pos, engine::Vec2 size,
                          engine::Vec2 anchor = engine::Vec2(0.5f));
// A round button from one of the ButtonRound* sprites with an icon on it.
// The button's image catches the pointer.
engine::Button* MakeIconButton(const char* name, engine::Transform* parent, const char* back, const char* icon,
                               engine::Vec2 pos, float side, engine::Vec2 anchor = engine::Vec2(0.5f));
// The canvas of an in-play overlay (combo texts, aim hint, enemy arrows): a
// persistent canvas in sortingOrder whose group never catches the pointer, so
// presses meant for the flick pass through. Returns its safe-area child; the
// root is `*root` when given.
engine::Transform* MakeOverlayCanvas(const char* name, int sortingOrder, engine::GameObject** root = nullptr);
// The overlays' label: an outline of 6 units in outline and a deep drop
// shadow, best fit down to half the size. Does not catch the pointer.
engine::Text* OverlayLabel(const char* name, engine::Transform* parent, const std::string& text, int size,
                           engine::Vec2 pos, engine::Vec2 box, engine::Color outline);
// A window over the screens: a persistent canvas in sortingOrder whose
// canvas group starts closed (alpha 0, no pointer, asleep; open and close it
// with Fade(..., sleep = true)), a dimmed backdrop that takes every press
// outside the window's panel, and a safe-area child for the panel.
struct Window {
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* backdrop = nullptr;
    engine::Transform* safe = nullptr;
};
Window MakeWindow(const char* name, int sortingOrder, float dim = 0.78f);
// The same window with a backdrop of this colour.
Window MakeWindow(const char* name, int sortingOrder, engine::Color dimColor);
// A full screen's scaffold: a persistent canvas in sortingOrder whose canvas
// group starts closed (alpha 0, no pointer, not interactable), a dim over the
// whole screen in dimColor (taking every press when dimCatches, so the game
// behind gets none), and the canvas's safe area for the content.
struct ScreenScaffold {
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* dim = nullptr;
    engine::GameObject* safe = nullptr;
};
ScreenScaffold MakeScreenScaffold(const char* name, int sortingOrder, engine::Color dimColor, bool dimCatches);
// An invisible button over the whole parent (tap areas).
engine::Button* MakeTapArea(const char* name, engine::Transform* parent);
// A horizontal bar: the trough and a filled image over it (fill 0..1 from the left).
struct Bar {
    engine::Image* frame = nullptr;
    engine::Image* fill = nullptr;
};
Bar MakeBar(const char* name, engine::Transform* parent, const char* fillSprite, engine::Vec2 pos, engine::Vec2 size,
            engine::Vec2 anchor = engine::Vec2(0.5f));

// The centre of a widget on the screen, in pixels (bottom-left origin).
engine::Vec2 ScreenCentre(engine::Component* widget);
// Whether a button would take a tap now: active, its own flag and its canvas
// groups interactable, and the groups blocking the pointer.
bool Tappable(engine::Button* button);

// Fades a canvas group to alpha over seconds and sets whether it takes the
// pointer (at once). Kills the group's earlier fades first. With sleep, the
// group's object is made inactive once it has faded out (its widgets then
// cost nothing while hidden) and active again when a fade-in starts.
void Fade(engine::CanvasGroup* group, float alpha, float seconds, bool blocks, bool unscaled, bool sleep = false);

} // namespace ui
