// The painted face atlas and the patches that carry it onto the heads: the
// atlas's size, every face in both inks painted and unlike the others, the
// features where the patch puts the eyes and the mouth, clean cell borders,
// and each patch's texture coordinates on its own cell over the skull's front.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/FaceArt.h"

namespace {

using namespace content::faces;
using engine::Texture;

struct Cell {
    const Texture& t;
    int x0, y0;
    const uint8_t* At(int x, int y) const { return &t.pixels()[(size_t(y0 + y) * size_t(t.width()) + size_t(x0 + x)) * 4]; }
    int Alpha(int x, int y) const { return At(x, y)[3]; }
    // Covered texels within a box of the cell given in degrees on the skull.
    int CoveredIn(float yaw0, float yaw1, float pitch0, float pitch1) const {
        int n = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float yaw = -kYawHalf + (x + 0.5f) * 2 * kYawHalf / kCell;
                const float pitch = kPitchHigh - (y + 0.5f) * (kPitchHigh - kPitchLow) / kCell;
                if (yaw >= yaw0 && yaw <= yaw1 && pitch >= pitch0 && pitch <= pitch1 && Alpha(x, y) > 128) ++n;
            }
        return n;
    }
};

Cell CellFor(const Texture& t, Face f, Ink ink) {
    const int c = CellOf(f, ink);
    return {t, (c % kColumns) * kCell, (c / kColumns) * kCell};
}

TEST(FaceArtTest, TheAtlasIsOneRgbaTextureWithACellForEveryFaceInBothInks) {
    const auto atlas = PaintAtlas();
    EXPECT_EQ(atlas->width(), kAtlasWidth);
    EXPECT_EQ(atlas->height(), kAtlasHeight);
    EXPECT_EQ(atlas->format(), Texture::Format::RGBA8);
    ASSERT_EQ(atlas->pixels().size(), size_t(kAtlasWidth) * kAtlasHeight * 4);
    EXPECT_LE(2 * kFaces, kColumns * kRows);
    std::set<int> cells;
    for (Ink ink : {Ink::Dark, Ink::Light})
        for (int f = 0; f < kFaces; ++f) cells.insert(CellOf(Face(f), ink));
    EXPECT_EQ(cells.size(), size_t(2 * kFaces));
    // The shared one is painted once.
    EXPECT_EQ(Atlas().get(), Atlas().get());
    EXPECT_EQ(Atlas()->pixels(), atlas->pixels());
}

// The cells are painted on several threads at once: however the work is shared
// out (one thread, fewer threads than cells, more than cells, an odd count
// that leaves some threads one cell short) every texel comes out as one
// thread alone paints it.
TEST(FaceArtTest, TheAtlasIsTheSameHoweverManyThreadsPaintIt) {
    const auto alone = PaintAtlas(1);
    for (int threads : {2, 5, 6, 7, 2 * kFaces + 3}) {
        const auto shared = PaintAtlas(threads);
        ASSERT_EQ(shared->width(), alone->width());
        ASSERT_EQ(shared->height(), alone->height());
        size_t differing = 0;
        for (size_t i = 0; i < alone->pixels().size(); ++i) differing += shared->pixels()[i] != alone->pixels()[i];
        EXPECT_EQ(differing, 0u) << threads << " threads";
    }
    // The default share-out is one of them.
    EXPECT_EQ(PaintAtlas()->pixels(), alone->pixels());
}

TEST(FaceArtTest, EveryFaceHasTwoEyesAndAMouthWhereThePatchPutsThemAndClearBorders) {
    const auto atlas = PaintAtlas();
    for (Ink ink : {Ink::Dark, Ink::Light})
        for (int f = 0; f < kFaces; ++f) {
            SCOPED_TRACE(std::string(Name(Face(f))) + (ink == Ink::Dark ? " dark" : " light"));
            const Cell c = CellFor(*atlas, Face(f), ink);
            // Eyes either side of the middle, above the skull's centre line; the mouth low in the middle.
            EXPECT_GT(c.CoveredIn(-34, -8, -2, 24), 12);
            EXPECT_GT(c.CoveredIn(8, 34, -2, 24), 12);
            EXPECT_GT(c.CoveredIn(-18, 18, -40, -12), 12);
            // Nothing on the cheeks' far edges or the chin's bottom corners...
            EXPECT_EQ(c.CoveredIn(-kYawHalf, -44, kPitchLow, kPitchHigh), 0);
            EXPECT_EQ(c.CoveredIn(44, kYawHalf, kPitchLow, kPitchHigh), 0);
            // ... and the outer ring of texels clear, so neighbours never bleed in.
            for (int i = 0; i < kCell; ++i) {
                EXPECT_EQ(c.Alpha(i, 0), 0);
                EXPECT_EQ(c.Alpha(i, kCell - 1), 0);
                EXPECT_EQ(c.Alpha(0, i), 0);
                EXPECT_EQ(c.Alpha(kCell - 1, i), 0);
            }
        }
}

double Difference(const Cell& a, const Cell& b) {
    double d = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            for (int k = 0; k < 4; ++k) d += std::abs(int(a.At(x, y)[k]) - int(b.At(x, y)[k]));
    return d / (kCell * kCell);
}

TEST(FaceArtTest, NoTwoFacesLookAlikeAndTheInksDiffer) {
    const auto atlas = PaintAtlas();
    for (Ink ink : {Ink::Dark, Ink::Light})
        for (int f = 0; f < kFaces; ++f)
            for (int g = f + 1; g < kFaces; ++g)
                EXPECT_GT(Difference(CellFor(*atlas, Face(f), ink), CellFor(*atlas, Face(g), ink)), 4.0)
                    << Name(Face(f)) << " vs " << Name(Face(g));
    for (int f = 0; f < kFaces; ++f) {
        // The lines of one ink are dark, of the other light; the eyes' whites are white in both.
        auto inkLevel = [&](Ink ink) {
            const Cell c = CellFor(*atlas, Face(f), ink);
            double sum = 0;
            int n = 0;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x)
                    if (c.Alpha(x, y) > 200) sum += c.At(x, y)[0] + c.At(x, y)[1] + c.At(x, y)[2], ++n;
            return n ? sum / n : 0.0;
        };
        EXPECT_GT(inkLevel(Ink::Light), inkLevel(Ink::Dark) + 60) << Name(Face(f));
    }
}

TEST(FaceArtTest, APatchLiesOnTheFrontOfTheUnitSphereWithItsCoordinatesInItsOwnCell) {
    for (Ink ink : {Ink::Dark, Ink::Light})
        for (int f = 0; f < kFaces; ++f) {
            const auto mesh = Patch(Face(f), ink);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh.get(), Patch(Face(f), ink).get()) << "one shared mesh per face";
            ASSERT_FALSE(mesh->indices.empty());
            const int cell = CellOf(Face(f), ink);
            const float u0 = float(cell % kColumns) / kColumns, v0 = float(cell / kColumns) / kRows;
            for (const auto& v : mesh->vertices) {
                EXPECT_NEAR(glm::length(v.position), 1.0f, 1e-4f);
                EXPECT_GT(v.position.z, 0.4f);  // the front of the skull only
                EXPECT_NEAR(glm::dot(v.normal, v.position), 1.0f, 1e-4f);
                EXPECT_GE(v.uv.x, u0 - 1e-5f);
                EXPECT_LE(v.uv.x, u0 + 1.0f / kColumns + 1e-5f);
                EXPECT_GE(v.uv.y, v0 - 1e-5f);
                EXPECT_LE(v.uv.y, v0 + 1.0f / kRows + 1e-5f);
            }
            // The top of the picture is up on the head, its left on the wearer's right (+X).
            const auto& first = mesh->vertices.front();  // the picture's top-left corner
            const auto& last = mesh->vertices.back();    // its bottom-right
            EXPECT_GT(first.position.y, last.position.y);
            EXPECT_GT(first.position.x, last.position.x);
        }
    EXPECT_NE(Patch(Face::Smile, Ink::Dark).get(), Patch(Face::Smile, Ink::Light).get());
    EXPECT_EQ(FaceMaterial()->mainTexture.get(), Atlas().get());
    EXPECT_EQ(FaceMaterial()->blend(), engine::BlendMode::Alpha);
}

// The renderer draws every patch as the first cell's mesh with its texture
// coordinates shifted: that stands in only if the source has the very same
// triangles and each patch's coordinates are the source's moved onto its cell.
TEST(FaceArtTest, EveryPatchIsTheFirstCellsPatchShiftedOntoItsOwnCell) {
    const auto source = Patch(Face(0), Ink::Dark);
    EXPECT_EQ(source->uvSource, nullptr) << "the source is drawn as itself";
    for (Ink ink : {Ink::Dark, Ink::Light})
        for (int f = 0; f < kFaces; ++f) {
            const auto mesh = Patch(Face(f), ink);
            const int cell = CellOf(Face(f), ink);
            if (cell == 0) continue;
            ASSERT_EQ(mesh->uvSource, source) << Name(Face(f));
            EXPECT_NEAR(mesh->uvShift.x, float(cell % kColumns) / kColumns, 1e-6f);
            EXPECT_NEAR(mesh->uvShift.y, float(cell / kColumns) / kRows, 1e-6f);
            ASSERT_EQ(mesh->indices, source->indices);
            ASSERT_EQ(mesh->vertices.size(), source->vertices.size());
            for (size_t i = 0; i < mesh->vertices.size(); ++i) {
                const auto &a = mesh->vertices[i], &b = source->vertices[i];
                EXPECT_NEAR(glm::length(a.position - b.position), 0.0f, 1e-6f);
                EXPECT_NEAR(glm::length(a.normal - b.normal), 0.0f, 1e-6f);
                EXPECT_NEAR(glm::length(a.uv - (b.uv + mesh->uvShift)), 0.0f, 1e-5f) << Name(Face(f)) << " vertex " << i;
            }
        }
}

} // namespace
