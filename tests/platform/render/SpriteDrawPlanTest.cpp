// The interface's draw plan: which pieces share a call, in which order, and
// what keeps them apart. Each case is a row of pieces in painting order (a
// texture letter, a blend, a rectangle) and the calls expected, written as
// the pieces of each call.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/render/SpriteDrawPlan.h"
#include "platform/render/Texture.h"

namespace engine::test {

namespace {

struct P {
    char texture;  // pieces with the same letter share a texture
    float x0, y0, x1, y1;
    bool additive = false;
};

struct PlanCase {
    const char* name;
    std::vector<P> pieces;
    size_t maxDraws;
    size_t maxTextures;
    std::vector<std::vector<uint32_t>> calls;
    float smallArea = 0;
};

// One real texture per letter, so the plan compares real addresses.
const Texture* TextureFor(char c) {
    static std::map<char, std::shared_ptr<Texture>> made;
    auto& t = made[c];
    if (!t) t = std::make_shared<Texture>(1, 1);
    return t.get();
}

std::vector<SpritePiece> Pieces(const std::vector<P>& ps) {
    std::vector<SpritePiece> out;
    for (const P& p : ps) out.push_back({TextureFor(p.texture), p.additive, Vec2(p.x0, p.y0), Vec2(p.x1, p.y1)});
    return out;
}

std::string Describe(const std::vector<std::vector<uint32_t>>& calls) {
    std::string s;
    for (const auto& c : calls) {
        s += "[";
        for (size_t i = 0; i < c.size(); ++i) s += (i ? " " : "") + std::to_string(c[i]);
        s += "]";
    }
    return s;
}

} // namespace

TEST(SpriteDrawPlan, CallsFollowOverlaps) {
    const std::vector<PlanCase> cases = {
        {"nothing to draw", {}, 12, 8, {}},
        {"one piece", {{'a', 0, 0, 10, 10}}, 12, 8, {{0}}},
        {"one texture, overlapping, keeps its order", {{'a', 0, 0, 10, 10}, {'a', 5, 5, 15, 15}}, 12, 8, {{0, 1}}},
        // Cards of a panel, an icon on it and a label on it: the panels and
        // icons of all cards go first, the labels together after them.
        {"card grid: one call per kind",
         {{'p', 0, 0, 10, 10}, {'i', 2, 2, 8, 8}, {'t', 1, 1, 9, 3},
          {'p', 20, 0, 30, 10}, {'i', 22, 2, 28, 8}, {'t', 21, 1, 29, 3}},
         12, 8, {{0, 3}, {1, 4}, {2, 5}}},
        {"edges that only touch do not overlap", {{'a', 0, 0, 10, 10}, {'b', 10, 0, 20, 10}, {'a', 20, 0, 30, 10}}, 12, 8,
         {{0, 2}, {1}}},
        // A over B over A on one spot: no reordering may put the last A under B.
        {"sandwich keeps three calls", {{'a', 0, 0, 10, 10}, {'b', 0, 0, 10, 10}, {'a', 0, 0, 10, 10}}, 12, 8, {{0}, {1}, {2}}},
        // The second A covers only the first A, not B: it joins the first call.
        {"same texture lifted past a piece it misses",
         {{'a', 0, 0, 10, 10}, {'b', 20, 0, 30, 10}, {'a', 5, 0, 15, 10}}, 12, 8, {{0, 2}, {1}}},
        {"additive and blended of one texture are two kinds",
         {{'a', 0, 0, 10, 10}, {'a', 20, 0, 30, 10, true}, {'a', 40, 0, 50, 10}}, 12, 8, {{0, 2}, {1}}},
        // Over the budget the two smallest neighbours share a call.
        {"over budget: the smallest pair merges",
         {{'a', 0, 0, 100, 100}, {'b', 0, 0, 2, 2}, {'c', 0, 0, 3, 3}, {'d', 0, 0, 100, 100}}, 3, 8, {{0}, {1, 2}, {3}}},
        {"over budget: merging stops at the texture limit",
         {{'a', 0, 0, 1, 1}, {'b', 0, 0, 1, 1}, {'c', 0, 0, 1, 1}}, 1, 2, {{0, 1}, {2}}},
        {"over budget: an additive call never merges with a blended one",
         {{'a', 0, 0, 1, 1}, {'b', 0, 0, 1, 1, true}, {'c', 0, 0, 1, 1}}, 1, 8, {{0}, {1}, {2}}},
        // Merging may join a call that already holds the texture: no new unit.
        {"over budget: a texture already in the call costs no unit",
         {{'a', 0, 0, 1, 1}, {'b', 0, 0, 1, 1}, {'a', 0, 0, 1, 1}}, 1, 2, {{0, 1, 2}}},
        // Within the budget, small neighbours still share a call; big ones do not.
        {"small neighbours share a call under the budget",
         {{'a', 0, 0, 4, 4}, {'b', 0, 0, 4, 4}, {'c', 0, 0, 100, 100}, {'d', 0, 0, 100, 100}}, 12, 8, {{0, 1}, {2}, {3}}, 40},
        {"the small area counts both neighbours",
         {{'a', 0, 0, 5, 5}, {'b', 0, 0, 5, 5}}, 12, 8, {{0}, {1}}, 40},
        {"small neighbours of two blends stay apart",
         {{'a', 0, 0, 2, 2}, {'b', 0, 0, 2, 2, true}}, 12, 8, {{0}, {1}}, 40},
    };
    for (const PlanCase& c : cases) {
        const auto draws = PlanSpriteDraws(Pieces(c.pieces), c.maxDraws, c.maxTextures, c.smallArea);
        std::vector<std::vector<uint32_t>> got;
        for (const SpriteDraw& d : draws) got.push_back(d.pieces);
        EXPECT_EQ(Describe(got), Describe(c.calls)) << c.name;
    }
}

// Whatever the plan, every piece is drawn once, each call holds only its
// own textures and one blend, and two overlapping pieces come in their
// painting order: the picture is the same as drawing them one by one.
TEST(SpriteDrawPlan, ReorderingNeverChangesWhatCoversWhat) {
    std::vector<P> ps;
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < 300; ++i) {
        const float x = float(next() % 500), y = float(next() % 900), w = float(5 + next() % 120), h = float(5 + next() % 120);
        ps.push_back({char('a' + next() % 6), x, y, x + w, y + h, next() % 9 == 0});
    }
    const auto pieces = Pieces(ps);
    for (size_t budget : {size_t(1), size_t(4), size_t(12), size_t(1000)}) {
        const auto draws = PlanSpriteDraws(pieces, budget, 3, 2000);
        std::vector<int> position(pieces.size(), -1);
        int at = 0;
        for (const SpriteDraw& d : draws) {
            EXPECT_LE(d.textures.size(), 3u);
            for (uint32_t p : d.pieces) {
                ASSERT_LT(p, pieces.size());
                EXPECT_EQ(position[p], -1) << "piece drawn twice";
                position[p] = at++;
                EXPECT_EQ(pieces[p].additive, d.additive);
                EXPECT_NE(std::find(d.textures.begin(), d.textures.end(), pieces[p].texture), d.textures.end());
            }
        }
        ASSERT_EQ(at, int(pieces.size()));
        for (size_t i = 0; i < pieces.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (PiecesOverlap(pieces[i], pieces[j]))
                    ASSERT_LT(position[j], position[i]) << "budget " << budget << ": " << j << " must stay under " << i;
    }
}

} // namespace engine::test
