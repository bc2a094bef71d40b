#pragma once
// App services the game reaches through the engine: version, data folder,
// resource folders, quit/pause notifications, screen, store page.
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Event.h"

namespace engine {

class App {
public:
    // The app's version string, from the build's project version ("0.1.0").
    static std::string Version();

    // Folder holding the player's progress (prefs.sqlite3, analytics.jsonl).
    // Set once at start-up from --data-dir, else $XDG_DATA_HOME/flick, else
    // ~/.local/share/flick. Created when missing.
    static const std::filesystem::path& DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    // The default folder for this user, following the XDG rules above.
    static std::filesystem::path DefaultDataDir();

    // Folder of generated resources (Sprites/, Sounds/) and of shipped assets (levels/).
    static const std::filesystem::path& ResourceDir();
    static void SetResourceDir(const std::filesystem::path& dir);
    static const std::filesystem::path& AssetDir();
    static void SetAssetDir(const std::filesystem::path& dir);
    // Finds both folders and sets them: under $FLICK_DATA_DIR if set, else
    // next to the installed binary (<prefix>/share/flick, from <prefix>/bin),
    // else in the build tree the binary was built in. Each place holds
    // resources/ (Sprites, Sounds) and assets/ (levels). False, with the
    // places looked at in `error`, when none holds them.
    static bool LocateData(const std::filesystem::path& buildResources, const std::filesystem::path& buildAssets,
                           std::string* error);

    // True when the game runs without a window (--headless).
    static bool Headless() { return headless; }
    static void SetHeadless(bool on) { headless = on; }

    // Raised when the app goes to the background (true) or returns (false):
    // window minimised or focus lost, and on quit before exit.
    static inline Event<bool> OnApplicationPause;
    // Raised once just before the process exits normally.
    static inline Event<> OnApplicationQuit;

    // Asks the main loop to finish after the current frame.
    static void Quit() { quitRequested = true; }
    static bool QuitRequested() { return quitRequested; }

    // Ends the run because the game cannot go on (a level file is missing or
    // broken): the message goes to standard error at once, log or not, and the
    // main loop finishes after this frame with exit status 1; a window shows
    // the message in a dialog first. Progress is saved as it stands, as on any
    // quit. The first failure of a run is the one reported.
    static void Fail(const std::string& message);
    static bool Failed() { return !failure.empty(); }
    static const std::string& FailureMessage() { return failure; }

    // Resets the per-run state; used by the test fixture.
    static void ResetForTests();

private:
    static inline bool headless = true;
    static inline bool quitRequested = false;
    static inline std::string failure;
    static inline std::filesystem::path dataDir;
    static inline std::filesystem::path resourceDir;
    static inline std::filesystem::path assetDir;
};

} // namespace engine
