/*
 * Keeps the run's shared state in static members: the save folder, the two asset folders, and the
 * quit flag with its failure message. LocateData tries candidate places in order and takes the
 * first that has the expected subfolders. Fail records the reason and raises the same flag that
 * Quit does, so both end the run through QuitRequested.
 */
#include "platform/app/App.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/app/Version.h"

namespace engine {

std::string App::Version() { return FLICK_VERSION; }

std::filesystem::path App::DefaultDataDir() {
    // A variable that is set but empty counts as unset; otherwise the folder would become the
    // relative path "flick".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "flick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "flick";
    return std::filesystem::current_path() / "flick-data";
}

const std::filesystem::path& App::DataDir() {
    // The first call without an earlier SetDataDir settles on the default folder and creates it;
    // later calls return the same path.
    if (dataDir.empty()) SetDataDir(DefaultDataDir());
    return dataDir;
}

void App::SetDataDir(const std::filesystem::path& dir) {
    dataDir = dir;
    std::error_code ec;
    // The error_code form does not throw, so dataDir keeps the path even when the folder could not
    // be made.
    std::filesystem::create_directories(dataDir, ec);
}

const std::filesystem::path& App::ResourceDir() { return resourceDir; }
void App::SetResourceDir(const std::filesystem::path& dir) { resourceDir = dir; }
const std::filesystem::path& App::AssetDir() { return assetDir; }
void App::SetAssetDir(const std::filesystem::path& dir) { assetDir = dir; }

void App::Fail(const std::string& message) {
    quitRequested = true;
    if (Failed()) return;
    // Failed() tests for a non-empty message, so an empty one is replaced or the failure would not
    // count.
    failure = message.empty() ? "the game cannot go on" : message;
    std::fprintf(stderr, "flick: %s\n", failure.c_str());
}

namespace {
bool HoldsData(const std::filesystem::path& resources, const std::filesystem::path& assets) {
    std::error_code ec;
    return std::filesystem::is_directory(resources / "Sprites", ec) &&
           std::filesystem::is_directory(resources / "Sounds", ec) && std::filesystem::is_directory(assets / "levels", ec);
}
} // namespace

// Both folders come from one place or neither is changed, so resources and assets cannot be mixed
// from two places.
bool App::LocateData(const std::filesystem::path& buildResources, const std::filesystem::path& buildAssets,
                     std::string* error) {
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> places;
    if (const char* env = std::getenv("FLICK_DATA_DIR"); env && *env) {
        // Set on purpose: only that folder counts.
        places.emplace_back(std::filesystem::path(env) / "resources", std::filesystem::path(env) / "assets");
    } else {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec) {
            // Two steps up from the binary: /usr/bin/flick gives /usr, hence /usr/share/flick.
            const std::filesystem::path share = exe.parent_path().parent_path() / "share" / "flick";
            places.emplace_back(share / "resources", share / "assets");
        }
        places.emplace_back(buildResources, buildAssets);
    }
    std::string looked;
    for (const auto& [resources, assets] : places) {
        if (HoldsData(resources, assets)) {
            SetResourceDir(resources);
            SetAssetDir(assets);
            return true;
        }
        looked += (looked.empty() ? "" : ", ") + resources.parent_path().string();
    }
    if (error) *error = "cannot find the game's assets (looked in " + looked + ")";
    return false;
}

// Clears the flags, message and event listeners, but leaves the three folders and the headless
// setting as they are.
void App::ResetForTests() {
    quitRequested = false;
    failure.clear();
    OnApplicationPause.Clear();
    OnApplicationQuit.Clear();
}

} // namespace engine
