#pragma once
// How an interface pass's pieces (one widget, one particle system, one debug
// line each) become as few draw calls as their overlaps allow, worked out
// without any GL call so tests can read it.
//
// The pieces arrive in painting order. Two pieces that do not overlap on the
// screen can be drawn in either order, so a piece is lifted as early as the
// pieces it covers permit: it goes into the first layer after every earlier,
// overlapping piece of another kind, and joins earlier pieces of its own kind
// (texture and blend) in that layer. Each layer's pieces of one kind then
// make one run, and overlapping pieces of a kind keep their order within it.
//
// A run is one texture, and a call of one texture gets the cheapest program
// (a texel times a colour, no choice per pixel). A call of several textures
// pays a texture read per texture on every pixel it covers, so neighbouring
// runs of the same blend share a call only where that is cheap: while the
// pair covers no more than a small area (the HUD's icons and numbers), or
// while there are more calls than the budget, the smallest areas first.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture;

struct SpritePiece {
    const Texture* texture = nullptr;
    bool additive = false;
    // Screen-space bounds of its triangles.
    Vec2 min{0}, max{0};
};

struct SpriteDraw {
    // Indices into the pieces, in drawing order.
    std::vector<uint32_t> pieces;
    // The distinct textures of the call, in the order their pieces come.
    std::vector<const Texture*> textures;
    bool additive = false;
};

// Whether two pieces cover a common pixel (edges that only touch do not).
bool PiecesOverlap(const SpritePiece& a, const SpritePiece& b);

// The calls for pieces in painting order: at most maxDraws when merging can
// get there (never more than maxTextures textures in one call, never two
// blends), fewer when the layers allow; neighbours whose bounds cover at
// most smallArea pixels together share a call in any case.
std::vector<SpriteDraw> PlanSpriteDraws(const std::vector<SpritePiece>& pieces, size_t maxDraws, size_t maxTextures,
                                        float smallArea = 0);

} // namespace engine
