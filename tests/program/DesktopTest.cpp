// The game as a desktop program: quiet on a machine without a sound device,
// and it finds its assets or says where it looked.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "support/Window.h"

namespace {

using testing_support::RunCommand;

std::string TempDir(const char* tag) {
    auto d = std::filesystem::temp_directory_path() / (std::string("flick-desktop-") + tag + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

// Xvfb has no sound card: the game falls back to a silent device without a
// word of the audio libraries' noise.
TEST(DesktopTest, AWindowedRunWithoutASoundDeviceWritesNothingToStandardError) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string d = TempDir("quiet");
    // The redirection sits inside a group: RunCommand joins standard error to
    // its output after the command, which would otherwise win over it.
    auto r = RunCommand("{ env -u SDL_AUDIODRIVER " + testing_support::InXvfb("600x1000x24") + FLICK_BINARY +
                        " --frames 240 --ads none --data-dir " + d + " 2>" + d + "/stderr.txt; }");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::filesystem::file_size(d + "/stderr.txt"), 0u) << RunCommand("cat " + d + "/stderr.txt").output;
    std::filesystem::remove_all(d);
}

// The same with the built-in player at work, so sounds play (hits, coins,
// music), in a landscape window (the letterboxed view): still not a line on
// standard error.
TEST(DesktopTest, PlayingWithoutASoundDeviceInALandscapeWindowWritesNothingToStandardError) {
    if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string d = TempDir("quiet-play");
    auto r = RunCommand("{ env -u SDL_AUDIODRIVER " + testing_support::InXvfb("1400x1400x24") + FLICK_BINARY +
                        " --frames 900 --autoplay --ads none --window 1280x720 --data-dir " + d + " 2>" + d +
                        "/stderr.txt; }");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(std::filesystem::file_size(d + "/stderr.txt"), 0u) << RunCommand("cat " + d + "/stderr.txt").output;
    std::filesystem::remove_all(d);
}

TEST(DesktopTest, AFolderWithoutTheAssetsIsNamedInOneLine) {
    const std::string d = TempDir("assets");
    auto r = RunCommand("FLICK_DATA_DIR=" + d + " " + FLICK_BINARY + " --headless --frames 5 --data-dir " + d + "/data");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output, "flick: cannot find the game's assets (looked in " + d + ")\n");
    EXPECT_FALSE(std::filesystem::exists(d + "/data/prefs.sqlite3")) << "nothing stored before the check";
    std::filesystem::remove_all(d);
}

} // namespace
