// Textures opened from a file: the size at once, the pixels only when asked
// for, and handed back to the file (and read again) without changing what a
// reader sees. A file that goes bad after opening gives blank pixels, not a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "platform/render/Texture.h"
#include "support/TempDir.h"

using engine::Texture;

namespace {

// A 3 x 2 image of distinct colours, row 0 at the top.
const std::vector<uint8_t> kPixels = {255, 0, 0, 255,   0, 255, 0, 255,   0, 0, 255, 255,
                                      10, 20, 30, 40,   50, 60, 70, 80,   90, 100, 110, 0};

// Writes px as an RGBA PNG and returns its full path. The last argument is the row stride, so rows
// must be packed with no padding and px must hold w * h * 4 bytes. An existing file of that name
// is replaced, which the spoiling test below relies on. A failed write is reported with EXPECT, as
// ASSERT can't be used in a function that returns a value.
std::filesystem::path WritePng(const testutil::TempDir& dir, const char* name, int w, int h,
                               const std::vector<uint8_t>& px) {
    const auto path = dir.path() / name;
    EXPECT_TRUE(stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4));
    return path;
}

TEST(TextureFile, OpenReadsTheSizeNowAndThePixelsWhenFirstAskedFor) {
    testutil::TempDir dir;
    const auto path = WritePng(dir, "Tile.png", 3, 2, kPixels);
    auto t = Texture::Open(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->name, "Tile");
    EXPECT_EQ(t->sourceFile(), path);
    // Must come before the first pixels() call, since that call does the decoding and turns this
    // false.
    EXPECT_TRUE(t->PixelsInFileOnly()) << "nothing decoded before a reader asks";
    EXPECT_EQ(t->pixels(), kPixels);
    EXPECT_FALSE(t->PixelsInFileOnly());
    EXPECT_EQ(Texture::Load(path)->pixels(), kPixels) << "opening and loading read the same image";
}

TEST(TextureFile, ReleasedPixelsComeBackFromTheFileAsTheyWere) {
    testutil::TempDir dir;
    auto t = Texture::Load(WritePng(dir, "Tile.png", 3, 2, kPixels));
    ASSERT_NE(t, nullptr);
    // The second round releases pixels that were themselves read back, so the way to the file must
    // survive a reload.
    for (int round = 0; round < 2; ++round) {
        t->ReleasePixels();
        EXPECT_TRUE(t->PixelsInFileOnly());
        EXPECT_EQ(t->width(), 3) << "the size stays while the pixels are in the file";
        // The const reference picks the const overload of pixels(), so a reader that can't modify
        // the texture must still be able to bring the pixels back.
        const Texture& reader = *t;
        EXPECT_EQ(reader.pixels(), kPixels) << "round " << round << ", read through the const accessor";
    }
}

TEST(TextureFile, ATextureMadeInCodeKeepsItsPixels) {
    Texture t(2, 1);
    t.pixels() = {1, 2, 3, 4, 5, 6, 7, 8};
    // Both ways of giving pixels up are tried, the flag and the direct call; neither may drop data
    // that exists nowhere else.
    t.releasePixelsAfterUpload = true;
    t.ReleasePixels();
    EXPECT_FALSE(t.PixelsInFileOnly()) << "there is no file to read them back from";
    EXPECT_EQ(t.pixels(), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TextureFile, MissingOrNonImageFilesAreRefusedWithTheirName) {
    testutil::TempDir dir;
    testutil::WriteFile(dir.path() / "Text.png", "not a png at all");
    testutil::WriteFile(dir.path() / "Empty.png", "");
    for (const char* name : {"Missing.png", "Text.png", "Empty.png"}) {
        // Fresh for each file, so a name left from the round before can't satisfy the search.
        std::string error;
        EXPECT_EQ(Texture::Open(dir.path() / name, &error), nullptr) << name;
        EXPECT_NE(error.find(name), std::string::npos) << "names the file: " << error;
    }
}

TEST(TextureFile, AFileThatChangedAfterOpeningGivesBlankPixelsOfTheKnownSize) {
    testutil::TempDir dir;
    // The lambdas capture nothing, which lets them convert to plain function pointers; the
    // directory and path come in as arguments instead.
    struct Case {
        const char* what;
        void (*spoil)(const testutil::TempDir&, const std::filesystem::path&);
    } cases[] = {
        {"replaced by text", [](const testutil::TempDir&, const std::filesystem::path& p) { testutil::WriteFile(p, "gone"); }},
        {"removed", [](const testutil::TempDir&, const std::filesystem::path& p) { std::filesystem::remove(p); }},
        {"another size", [](const testutil::TempDir& d, const std::filesystem::path&) {
             WritePng(d, "Tile.png", 1, 1, {1, 2, 3, 4});
         }},
    };
    for (const Case& c : cases) {
        // Written anew for each case, because the case before has overwritten or removed the file.
        const auto path = WritePng(dir, "Tile.png", 3, 2, kPixels);
        auto t = Texture::Open(path);
        ASSERT_NE(t, nullptr) << c.what;
        c.spoil(dir, path);
        // 3 x 2 pixels of 4 bytes make 24 zeros: the size learned at opening wins, even when the
        // file now holds a valid 1 x 1 image.
        EXPECT_EQ(t->pixels(), std::vector<uint8_t>(3 * 2 * 4, 0)) << c.what;
        EXPECT_FALSE(t->PixelsInFileOnly()) << c.what << ": read once, not again every frame";
    }
}

} // namespace
