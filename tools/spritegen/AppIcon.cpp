// The application's icon: the game's pointing hand on a bright rounded tile
// with a burst behind it, drawn once per installed size (the canvas scales the
// same design to each, so small sizes stay crisp rather than downsampled).
#include <string>

#include "ResourceNames.h"
#include "spritegen/Art.h"

namespace flick::sprites {

using namespace kit;

void RegisterAppIcons(Registry& r) {
  const Drawing hand = r.at("DefaultHand");
  Drawing icon{256, [hand](Canvas& c, const Art& art) {
                 const Shape tile = RoundRectBox({10, 10, 236, 236}, 52);
                 c.Fill(tile, Vertical(10, Hex(0x5FC2FF), 246, Hex(0x2F6BFF)));
                 c.Fill(Circle({128, 116}, 92), Radial({128, 116}, 92, Hex(0xFFFFFF, 0.55f), Hex(0xFFFFFF, 0.0f)));
                 c.Stroke(tile, 8, palette::kOutline);
                 // The hand, a little smaller than its own sprite, on the tile.
                 const int w = c.Target().Width(), h = c.Target().Height();
                 Canvas inner(w, h, 256 * 1.25f);
                 inner.SetOffset({30, 26});
                 hand.draw(inner, art);
                 c.Target().Composite(inner.Target(), 0, 0, w, h);
               }};
  for (int size : resources::kAppIconSizes) r[std::string(resources::kAppIconName) + std::to_string(size)] = icon;
}

}  // namespace flick::sprites
