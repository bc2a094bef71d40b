// Graphics: canvas-group nesting, image fill and slice geometry, rich text,
// best fit.
#include "UiFixture.h"

#include "platform/render/Font.h"

namespace engine::test {

using Graphics = UiFixture;

// Checks how the groups above an object combine: alphas multiply, and each flag holds only if
// every group that counts has it set. For three levels, 0.5 * 0.5 * 0.4 gives 0.1, the middle
// group turns off blocking and the innermost turns off interaction.
TEST_F(Graphics, CanvasGroupsMultiplyAlphaAndAndTheirFlags) {
    struct Level {
        float alpha;
        // A level with ignoreParents cuts off everything outside it: the inner 0.9 stays 0.9 and
        // is not multiplied by the outer 0.2, and the outer flags are dropped too.
        bool interactable, blocks, ignoreParents;
    };
    struct Case {
        const char* what;
        std::vector<Level> levels;  // outermost first
        CanvasGroup::State expected;
    } cases[] = {
        {"single", {{0.5f, true, true, false}}, {0.5f, true, true}},
        {"nested alphas multiply", {{0.5f, true, true, false}, {0.5f, true, true, false}}, {0.25f, true, true}},
        {"outer not interactable", {{1, false, true, false}, {1, true, true, false}}, {1, false, true}},
        {"inner does not block", {{1, true, true, false}, {0.8f, true, false, false}}, {0.8f, true, false}},
        {"inner ignores the outer", {{0.2f, false, false, false}, {0.9f, true, true, true}}, {0.9f, true, true}},
        {"three levels", {{0.5f, true, true, false}, {0.5f, true, false, false}, {0.4f, false, true, false}},
         {0.1f, false, false}},
    };
    for (const Case& c : cases) {
        Transform* parent = &canvasGo->transform();
        GameObject* outer = nullptr;
        // Each group becomes the parent of the next, so the list order is the nesting order. The
        // outermost is remembered as the root to destroy at the end of the row.
        for (const Level& l : c.levels) {
            GameObject* go = GameObject::Create("Group", parent);
            if (!outer) outer = go;
            auto* g = go->AddComponent<CanvasGroup>();
            g->setAlpha(l.alpha);
            g->setInteractable(l.interactable);
            g->setBlocksRaycasts(l.blocks);
            g->ignoreParentGroups = l.ignoreParents;
            parent = &go->transform();
        }
        // The leaf has no group of its own, so its state comes entirely from its ancestors.
        GameObject* leaf = GameObject::Create("Leaf", parent);
        const CanvasGroup::State s = CanvasGroup::Effective(*leaf);
        EXPECT_NEAR(s.alpha, c.expected.alpha, 1e-5f) << c.what;
        EXPECT_EQ(s.interactable, c.expected.interactable) << c.what;
        EXPECT_EQ(s.blocksRaycasts, c.expected.blocksRaycasts) << c.what;
        GameObject::DestroyImmediate(outer);
    }
}

// Fraction of a 100x100 image's rectangle covered by its fill, and whether
// sample points (fractions of the rect) are covered.
struct FillCase {
    const char* what;
    Image::FillMethod method;
    // The meaning depends on the method: for horizontal 0 is left and 1 is right, for vertical 1
    // is top, and for radial 0 is bottom, 1 is right and 2 is top.
    int origin;
    bool clockwise;
    float amount;
    float coveredFraction;
    std::vector<Vec2> inside, outside;
};

// Tells whether any triangle of the mesh contains p, by checking on which side of each edge it
// lies. Mixed signs mean outside, so either winding works and a point on an edge counts as
// covered. For (0,0), (100,0), (0,100), the point (10,10) gives 1000, 8000 and 1000 and is inside;
// (90,90) gives 9000, -8000 and 9000 and is outside.
static bool Covered(const UIMesh& m, Vec2 p) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec2 a(m.vertices[m.indices[i]].position), b(m.vertices[m.indices[i + 1]].position),
            c(m.vertices[m.indices[i + 2]].position);
        auto side = [](Vec2 p0, Vec2 p1, Vec2 q) { return (p1.x - p0.x) * (q.y - p0.y) - (p1.y - p0.y) * (q.x - p0.x); };
        const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_F(Graphics, FillAmountCoversTheExpectedPartOfTheRect) {
    using M = Image::FillMethod;
    // The radial amounts are multiples of 1/8, where the swept angle and the covered area of a
    // square are the same fraction; other angles would need a separately worked out area. At 0.125
    // from the top the wedge ends at the top right corner, so (0.6, 0.95) is in and (0.95, 0.6) is
    // out.
    const FillCase cases[] = {
        {"horizontal from left 0.3", M::Horizontal, 0, true, 0.3f, 0.3f, {{0.1f, 0.5f}}, {{0.5f, 0.5f}}},
        {"horizontal from right 0.3", M::Horizontal, 1, true, 0.3f, 0.3f, {{0.9f, 0.5f}}, {{0.5f, 0.5f}}},
        {"vertical from top 0.5", M::Vertical, 1, true, 0.5f, 0.5f, {{0.5f, 0.9f}}, {{0.5f, 0.1f}}},
        {"radial from top clockwise 0.25", M::Radial360, 2, true, 0.25f, 0.25f, {{0.75f, 0.75f}},
         {{0.25f, 0.75f}, {0.75f, 0.25f}}},
        {"radial from top anticlockwise 0.25", M::Radial360, 2, false, 0.25f, 0.25f, {{0.25f, 0.75f}},
         {{0.75f, 0.75f}}},
        {"radial from bottom clockwise 0.5", M::Radial360, 0, true, 0.5f, 0.5f, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
        {"radial 0.125 from top clockwise", M::Radial360, 2, true, 0.125f, 0.125f, {{0.6f, 0.95f}}, {{0.95f, 0.6f}}},
        {"radial 0.75 from right clockwise", M::Radial360, 1, true, 0.75f, 0.75f, {{0.25f, 0.25f}}, {{0.75f, 0.75f}}},
        {"radial full", M::Radial360, 2, true, 1.0f, 1.0f, {{0.1f, 0.1f}, {0.9f, 0.9f}}, {}},
        {"radial empty", M::Radial360, 2, true, 0.0f, 0.0f, {}, {{0.5f, 0.9f}}},
    };
    for (const FillCase& c : cases) {
        // The zero pivot puts the rect's lower left corner at the local origin. Mesh positions
        // then run from 0 to 100, and a sample fraction only has to be multiplied by 100.
        RectTransform* rt = Rect(c.what, Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100), nullptr, Vec2(0));
        Image* img = rt->gameObject().AddComponent<Image>();
        img->type = Image::Type::Filled;
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->setFillAmount(c.amount);
        UIMesh mesh;
        img->Populate(mesh, 1.0f);
        // Area alone would accept the right amount in the wrong place, so the sample points below
        // check the side and direction of the fill as well.
        EXPECT_NEAR(mesh.Area() / 10000.0f, c.coveredFraction, 1e-3f) << c.what;
        for (Vec2 p : c.inside) EXPECT_TRUE(Covered(mesh, p * 100.0f)) << c.what << " at " << p.x << "," << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(Covered(mesh, p * 100.0f)) << c.what << " at " << p.x << "," << p.y;
    }
}

// The setter itself clamps, so the stored amount reads back within 0 to 1 and not only the drawn
// mesh is limited.
TEST_F(Graphics, FillAmountIsClampedToZeroOne) {
    Image* img = Rect("Img", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(10))->gameObject().AddComponent<Image>();
    img->setFillAmount(1.7f);
    EXPECT_EQ(img->fillAmount(), 1.0f);
    img->setFillAmount(-0.2f);
    EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(Graphics, SlicedImageKeepsCornerSizeAndShrinksWhenTooSmall) {
    auto tex = std::make_shared<Texture>(64, 64);
    auto sprite = std::make_shared<Sprite>(tex, "Panel");
    // A border of 16 on a 64-texel texture puts the inner edge of the corner at 16 / 64 = 0.25 in
    // texture coordinates, which is checked below.
    sprite->border = Vec4(16);
    RectTransform* rt = Rect("Panel", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(300, 100), nullptr, Vec2(0));
    Image* img = rt->gameObject().AddComponent<Image>();
    img->setSprite(sprite);
    img->type = Image::Type::Sliced;
    UIMesh mesh;
    img->Populate(mesh, 1.0f);
    // Nine patches with four vertices each and none shared, so vertices 0 to 3 belong to the first
    // patch. The checks below rely on this order, with vertex 2 as that patch's upper right
    // corner.
    ASSERT_EQ(mesh.vertices.size(), 9u * 4u);
    // The bottom-left patch is the 16x16 corner with the texture's corner texels.
    EXPECT_EQ(Vec2(mesh.vertices[2].position), Vec2(16, 16));
    EXPECT_NEAR(mesh.vertices[2].uv.x, 0.25f, 1e-5f);
    // The total area equals the rect's, so the patches neither overlap nor leave gaps.
    EXPECT_NEAR(mesh.Area(), 300.0f * 100.0f, 0.01f);
    // Narrower than both borders: corners share the width.
    rt->setSizeDelta(Vec2(20, 100));
    // Starting from an empty mesh keeps the first layout out of the area and vertex checks.
    mesh = UIMesh{};
    img->Populate(mesh, 1.0f);
    EXPECT_NEAR(mesh.Area(), 20.0f * 100.0f, 0.01f);
    // The two borders want 32 units but only 20 are there, so each is scaled by 20 / 32 and 16
    // becomes 10.
    EXPECT_EQ(mesh.vertices[2].position.x, 10.0f);
}

// A 200x100 sprite in a 100x100 rect is halved to 100x50. With the pivot in the middle, the
// picture's lower edge is at -25.
TEST_F(Graphics, PreserveAspectFitsTheSpriteInsideTheRect) {
    auto sprite = std::make_shared<Sprite>(std::make_shared<Texture>(200, 100));
    RectTransform* rt = Rect("Pic", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100), nullptr, Vec2(0.5f));
    Image* img = rt->gameObject().AddComponent<Image>();
    img->setSprite(sprite);
    img->preserveAspect = true;
    UIMesh mesh;
    img->Populate(mesh, 1.0f);
    EXPECT_NEAR(mesh.Area(), 100.0f * 50.0f, 0.01f);
    EXPECT_NEAR(mesh.vertices[0].position.y, -25.0f, 1e-4f);
}

// Indices count visible characters after the tags are removed, not bytes of the input. In the
// unclosed case, index 9 is the t of "tail", right after the nine characters of "unclosed ".
struct RichCase {
    const char* input;
    std::string visible;
    std::vector<std::pair<size_t, Color>> tinted;  // index in the visible text -> colour
    std::vector<size_t> plain;
};

// Closing an inner tag brings back the outer colour, and an unclosed one lasts to the end of the
// text. An opening tag with an unknown colour stays as visible text, though its closing tag is
// still removed. In eight-digit colours the last pair is alpha.
TEST(RichText, ColourTagsAreParsedAndStripped) {
    const RichCase cases[] = {
        {"plain", "plain", {}, {0, 4}},
        {"a<color=red>b</color>c", "abc", {{1, Color32(255, 0, 0)}}, {0, 2}},
        {"<color=#00FF00>go</color>", "go", {{0, Color32(0, 255, 0)}, {1, Color32(0, 255, 0)}}, {}},
        {"<color=#11223344>x</color>", "x", {{0, Color32(0x11, 0x22, 0x33, 0x44)}}, {}},
        {"<color=red>r<color=blue>b</color>r</color>", "rbr",
         {{0, Color32(255, 0, 0)}, {1, Color32(0, 0, 255)}, {2, Color32(255, 0, 0)}}, {}},
        {"<b>bold</b> <size=40>big</size>", "bold big", {}, {0, 5}},
        {"<color=nonsense>x</color>", "<color=nonsense>x", {}, {0}},
        {"a < b > c", "a < b > c", {}, {0}},
        {"unclosed <color=red>tail", "unclosed tail", {{9, Color32(255, 0, 0)}}, {0}},
        {"caf\xC3\xA9", "caf\xC3\xA9", {}, {3}},
    };
    for (const RichCase& c : cases) {
        EXPECT_EQ(StripRichText(c.input), c.visible) << c.input;
        const auto chars = ParseRichText(c.input);
        for (auto [i, col] : c.tinted) {
            // This has to stop the test and not just record a failure, because the next lines
            // index with i.
            ASSERT_LT(i, chars.size()) << c.input;
            EXPECT_TRUE(chars[i].tinted) << c.input << " @" << i;
            EXPECT_NEAR(glm::distance(chars[i].color, col), 0.0f, 1e-4f) << c.input << " @" << i;
        }
        for (size_t i : c.plain) {
            ASSERT_LT(i, chars.size()) << c.input;
            EXPECT_FALSE(chars[i].tinted) << c.input << " @" << i;
        }
    }
    // Without rich text the tags are just characters.
    EXPECT_EQ(ParseRichText("<color=red>x</color>", false).size(), 20u);
}

// Checks that the chosen size fits and also that it is the largest that does, by laying out the
// same text one size up.
TEST_F(Graphics, BestFitShrinksLongTextToFitTheRect) {
    ASSERT_TRUE(Font::Default().loaded()) << "the font file " << Font::defaultPath << " is missing";
    RectTransform* rt = Rect("Label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(400, 120));
    Text* text = rt->gameObject().AddComponent<Text>();
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 80;
    struct Case {
        const char* text;
    };
    // Starts above the maximum size so that the first text passes the comparison with the previous
    // one.
    int previous = 1000;
    // The texts must stay ordered from shortest to longest, since each one's size is compared with
    // that of the text before it.
    for (const char* s : {"Hi", "Level 12", "Completed with a combo", "A much longer sentence that has to wrap over lines"}) {
        text->setText(s);
        const int size = text->resolvedFontSize();
        const TextBlock& b = text->Layout();
        EXPECT_LE(size, 80) << s;
        EXPECT_GE(size, 10) << s;
        // Half a unit of slack allows for rounding in the measured size. The check of the next
        // larger size uses the same limits.
        EXPECT_LE(b.height, 120.5f) << s;
        EXPECT_LE(b.width, 400.5f) << s;
        EXPECT_LE(size, previous) << s;  // longer text never gets a larger size
        // One size more would not fit.
        if (size < 80) {
            TextBlock bigger = LayoutText(Font::Default(), ParseRichText(s), float(size + 1), 400);
            bool fits = bigger.height <= 120.5f && bigger.width <= 400.5f;
            for (size_t i = 1; i < bigger.lines.size() && fits; ++i) {
                // A line that starts after anything but a space or a newline means a word was
                // split. Such a layout does not count as fitting, even if its height and width are
                // within the limits.
                const size_t st = bigger.lines[i].begin;
                if (bigger.chars[st - 1].codepoint != ' ' && bigger.chars[st - 1].codepoint != '\n') fits = false;
            }
            EXPECT_FALSE(fits) << s << " could be " << size + 1;
        }
        previous = size;
    }
    // Going back to the short text must give the maximum again, which shows that the size is
    // worked out anew and can grow as well as shrink.
    text->setText("Hi");
    EXPECT_EQ(text->resolvedFontSize(), 80);
    // Without best fit the set size stays.
    text->resizeTextForBestFit = false;
    // The set size is returned as it is, with no regard to whether the long text fits at 33.
    text->fontSize = 33;
    text->setText("A much longer sentence that has to wrap over lines");
    EXPECT_EQ(text->resolvedFontSize(), 33);
}

TEST(TextLayoutTest, WrapsAtSpacesAndHonoursNewlines) {
    Font& f = Font::Default();
    ASSERT_TRUE(f.loaded());
    // Room for five and a half letters: one "aaa" fits, but the six letters of "aaa aaa" do not,
    // so the first break falls at the space and the second at the newline.
    const float w = f.Advance('a', 40) * 5.5f;
    TextBlock b = LayoutText(f, ParseRichText("aaa aaa\naa"), 40, w);
    ASSERT_EQ(b.lines.size(), 3u);
    // The ranges count 3, 3 and 2 letters, so neither the space at the wrap nor the newline
    // belongs to a line.
    EXPECT_EQ(b.lines[0].end - b.lines[0].begin, 3u);
    EXPECT_EQ(b.lines[1].end - b.lines[1].begin, 3u);
    EXPECT_EQ(b.lines[2].end - b.lines[2].begin, 2u);
    EXPECT_NEAR(b.height, 3 * f.lineHeight(40), 1e-3f);
    // The block is as wide as its widest line, "aaa": three advances and the kerning of the two
    // pairs between them.
    EXPECT_NEAR(b.width, f.Advance('a', 40) * 3 + f.Kerning('a', 'a', 40) * 2, 0.5f);
}

} // namespace engine::test

namespace engine::test {

// Follows colours and shader switches into the vertex data: params.y carries the grey-scale flag,
// params.x marks distance-field text, and the colour already includes the material's tint.
TEST_F(Graphics, MaterialTintGreyScaleAndTagColoursReachTheVertices) {
    RectTransform* rt = Rect("Icon", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(100, 100));
    Image* img = rt->gameObject().AddComponent<Image>();
    img->setColor(Color(1, 0.5f, 1, 0.8f));
    UIMesh mesh;
    img->Populate(mesh, 1.0f);
    EXPECT_EQ(mesh.vertices[0].params.y, 0.0f);
    EXPECT_NEAR(mesh.vertices[0].color.g, 0.5f, 1e-6f);
    // A grey-scale material (as the locked shop cards use) with a tint.
    auto grey = Material::Create(ShaderKind::Unlit, Color(0.5f, 1, 1, 1), "UI Grey");
    grey->SetInt("_grayScale", 1);
    img->material = grey;
    mesh = UIMesh{};
    img->Populate(mesh, 1.0f);
    EXPECT_EQ(mesh.vertices[0].params.y, 1.0f);
    // The material's tint multiplies the image's colour: red is 1 * 0.5, while alpha stays 0.8
    // because the tint's alpha is 1.
    EXPECT_NEAR(mesh.vertices[0].color.r, 0.5f, 1e-6f);
    EXPECT_NEAR(mesh.vertices[0].color.a, 0.8f, 1e-6f);

    RectTransform* lt = Rect("Label", Vec2(0.5f), Vec2(0.5f), Vec2(0), Vec2(600, 100));
    Text* text = lt->gameObject().AddComponent<Text>();
    text->setText("a<color=#FF0000>b</color>");
    text->setColor(Color(0, 0, 1, 0.5f));
    mesh = UIMesh{};
    text->Populate(mesh, 1.0f);
    ASSERT_EQ(mesh.vertices.size(), 8u);  // two glyph quads
    EXPECT_EQ(Vec3(mesh.vertices[0].color), Vec3(0, 0, 1));
    // The tag's colour replaces the label's and is not multiplied with it; blue times red would
    // give black. Vertex 4 is the first of the second glyph, the tagged b.
    EXPECT_EQ(Vec3(mesh.vertices[4].color), Vec3(1, 0, 0));
    EXPECT_NEAR(mesh.vertices[4].color.a, 0.5f, 1e-6f);  // the label's alpha fades tagged text too
    EXPECT_EQ(mesh.vertices[0].params.x, 1.0f);            // distance-field text
    // An outline adds a wider copy under the glyphs.
    text->outline = true;
    mesh = UIMesh{};
    text->Populate(mesh, 1.0f);
    // The eight outline vertices come first, so they are drawn below the glyphs, which now start
    // at vertex 8. The two copies are told apart by params.z, which is lower for the outline.
    ASSERT_EQ(mesh.vertices.size(), 16u);
    EXPECT_LT(mesh.vertices[0].params.z, mesh.vertices[8].params.z);
}

} // namespace engine::test
