#include "platform/app/App.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/app/Version.h"

namespace engine {

std::string App::Version() { return FLICK_VERSION; }

std::filesystem::path App::DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "flick";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "flick";
    return std::filesystem::current_path() / "flick-data";
}

const std::filesystem::path& App::DataDir() {
    if (dataDir.empty()) SetDataDir(DefaultDataDir());
    return dataDir;
}

void App::SetDataDir(const std::filesystem::path& dir) {
    dataDir = dir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
}

const std::filesystem::path& App::ResourceDir() { return resourceDir; }
void App::SetResourceDir(const std::filesystem::path& dir) { resourceDir = dir; }
const std::filesystem::path& App::AssetDir() { return assetDir; }
void App::SetAssetDir(const std::filesystem::path& dir) { assetDir = dir; }

void App::Fail(const std::string& message) {
    quitRequested = true;
    if (Failed()) return;
    failure = message.empty() ? "the game cannot go on" : message;
    std::fprintf(stderr, "flick: %s\n", failure.c_str());
}

void App::ResetForTests() {
    quitRequested = false;
    failure.clear();
    OnApplicationPause.Clear();
    OnApplicationQuit.Clear();
}

} // namespace engine
