#include "platform/render/SpriteDrawPlan.h"

#include <algorithm>
#include <limits>

namespace engine {

bool PiecesOverlap(const SpritePiece& a, const SpritePiece& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

namespace {

bool SameKind(const SpritePiece& a, const SpritePiece& b) { return a.texture == b.texture && a.additive == b.additive; }

float Area(const SpritePiece& p) { return std::max(0.0f, p.max.x - p.min.x) * std::max(0.0f, p.max.y - p.min.y); }

struct PlannedDraw {
    SpriteDraw draw;
    float area = 0;  // the pixels its pieces' bounds cover, overlaps counted twice
};

size_t UnionSize(const std::vector<const Texture*>& a, const std::vector<const Texture*>& b) {
    size_t n = a.size();
    for (const Texture* t : b)
        if (std::find(a.begin(), a.end(), t) == a.end()) ++n;
    return n;
}

} // namespace

std::vector<SpriteDraw> PlanSpriteDraws(const std::vector<SpritePiece>& pieces, size_t maxDraws, size_t maxTextures,
                                        float smallArea) {
    const size_t n = pieces.size();
    if (n == 0) return {};
    maxTextures = std::max<size_t>(1, maxTextures);
    // Kinds numbered in order of first appearance: within a layer they are
    // drawn in that order.
    std::vector<uint32_t> kind(n), layer(n, 0);
    std::vector<size_t> firstOfKind;
    for (size_t i = 0; i < n; ++i) {
        size_t k = 0;
        while (k < firstOfKind.size() && !SameKind(pieces[firstOfKind[k]], pieces[i])) ++k;
        if (k == firstOfKind.size()) firstOfKind.push_back(i);
        kind[i] = uint32_t(k);
        // After every earlier piece it covers: in the same layer as one of
        // its own kind (drawn after it within the run), past one of another.
        for (size_t j = 0; j < i; ++j)
            if (PiecesOverlap(pieces[i], pieces[j]))
                layer[i] = std::max(layer[i], layer[j] + (kind[j] == kind[i] ? 0u : 1u));
    }
    std::vector<uint32_t> order(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return layer[a] != layer[b] ? layer[a] < layer[b] : kind[a] < kind[b];
    });

    std::vector<PlannedDraw> draws;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = order[i];
        if (i == 0 || layer[p] != layer[order[i - 1]] || kind[p] != kind[order[i - 1]]) {
            draws.emplace_back();
            draws.back().draw.textures.push_back(pieces[p].texture);
            draws.back().draw.additive = pieces[p].additive;
        }
        draws.back().draw.pieces.push_back(p);
        draws.back().area += Area(pieces[p]);
    }
    // Neighbours share a call, the pair covering the least first: small
    // ones always, any while over the budget.
    for (;;) {
        size_t best = draws.size();
        float bestArea = std::numeric_limits<float>::max();
        for (size_t i = 0; i + 1 < draws.size(); ++i) {
            const SpriteDraw &a = draws[i].draw, &b = draws[i + 1].draw;
            if (a.additive != b.additive || UnionSize(a.textures, b.textures) > maxTextures) continue;
            const float area = draws[i].area + draws[i + 1].area;
            if (area < bestArea) bestArea = area, best = i;
        }
        if (best == draws.size() || (draws.size() <= maxDraws && bestArea > smallArea)) break;
        PlannedDraw& into = draws[best];
        PlannedDraw& from = draws[best + 1];
        into.draw.pieces.insert(into.draw.pieces.end(), from.draw.pieces.begin(), from.draw.pieces.end());
        for (const Texture* t : from.draw.textures)
            if (std::find(into.draw.textures.begin(), into.draw.textures.end(), t) == into.draw.textures.end())
                into.draw.textures.push_back(t);
        into.area += from.area;
        draws.erase(draws.begin() + std::ptrdiff_t(best) + 1);
    }
    std::vector<SpriteDraw> out;
    out.reserve(draws.size());
    for (PlannedDraw& d : draws) out.push_back(std::move(d.draw));
    return out;
}

} // namespace engine
