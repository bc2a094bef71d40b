#pragma once
// Small builders shared by the in-play overlays (combo texts, aim hint,
// enemy arrows): each overlay is its own canvas that survives level loads
// and never catches the pointer, so presses meant for the flick pass through.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace overlay {

// A root canvas over the screen with a safe-area child; returns the child.
// The root is `*root` when given.
engine::Transform* MakeCanvas(const std::string& name, int sortingOrder, engine::GameObject** root = nullptr);
// A rectangle anchored at `anchor` of its parent, its pivot at `pos` from there.
engine::GameObject* MakeRect(const std::string& name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                             engine::Vec2 size);
// A centred, outlined label that never catches the pointer; best fit up to `size`.
engine::Text* MakeLabel(const std::string& name, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 pos,
                        engine::Vec2 box, int size, engine::Color outline);
// An image of a named sprite that never catches the pointer. Sprites are only
// decoded where there is a window to show them; headless runs get a plain quad.
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, const std::string& sprite,
                         engine::Vec2 pos, engine::Vec2 size, engine::Color color);

} // namespace overlay
