// Flick: parses the command line, sets up the engine and runs the main loop
// until the player quits, the requested frames have run or a signal arrives.
// Quitting always raises the save event first, so no progress is lost.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "content/LevelBuilder.h"
#include "combat/Hand.h"
#include "diag/AutoPlayer.h"
#include "diag/DebugControls.h"
#include "diag/Replay.h"
#include "diag/PlayStats.h"
#include "diag/RunReport.h"
#include "flow/GameManager.h"
#include "flow/LevelResult.h"
#include "flow/LevelsManager.h"
#include "save/SaveLoadDataManager.h"
#include "flow/PauseManager.h"
#include "ui/PauseOverlay.h"
#include "ui/StartLevelPanel.h"
#include "platform/app/ProcessStats.h"
#include "platform/audio/AudioClip.h"
#include "platform/app/StartupTrace.h"
#include "platform/app/App.h"
#include "platform/app/StorePage.h"
#include "platform/time/WallDate.h"
#include "platform/kit/AdOverlayView.h"
#include "platform/kit/LocalAdKit.h"
#include "platform/render/Display.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/UISystem.h"
#include "platform/kit/VessikIntegration.h"
#include "platform/app/InstanceLock.h"
#include "platform/app/Log.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/time/FrameClock.h"
#include "platform/time/Time.h"
#include "rewards/RewardRandom.h"

using namespace engine;

namespace {

volatile std::sig_atomic_t signalled = 0;
extern "C" void OnSignal(int) { signalled = 1; }

struct Options {
    bool headless = false;
    long frames = 0;
    int fps = 120;
    std::string seed = "1";
    std::string dataDir;
    bool log = false;
    int levels = 0;
    std::string report;
    std::string ads = "local";
    std::string window;
    std::string screenshot;
    bool autoplay = false;
    bool human = false;
    bool debug = false;
    std::string record;
    std::string replay;
    std::string today;
    std::string storeUrl;
    bool watch = false;
    std::string startLevel;
    std::string shotOn;
    std::string skin;
};

// The options that change what happens in play: a recording keeps those given,
// and a replay gives them again. (Options added later that change play belong here.)
const char* const kPlayOptions[] = {"--seed", "--ads", "--autoplay", "--levels", "--fps", "--today", "--human", "--debug",
                                    "--skin"};

std::vector<std::string> PlayArguments(const CLI::App& cli, const Options& opt) {
    std::vector<std::string> out;
    for (const char* name : kPlayOptions) {
        const CLI::Option* o = cli.get_option_no_throw(name);
        if (!o || o->count() == 0) continue;
        out.push_back(name);
        if (o->get_expected_min() != 0)  // a flag has no value to repeat
            for (const std::string& v : o->results()) out.push_back(v);
    }
    // The day always (the daily gift goes by it), so a replay on another day plays the same.
    if (!cli.get_option_no_throw("--today") || cli.get_option_no_throw("--today")->count() == 0) {
        out.push_back("--today");
        out.push_back(WallDate::Format(WallDate::Today()));
    }
    // The seed always, so a later change of its default cannot change the replay.
    if (!cli.get_option_no_throw("--seed") || cli.get_option_no_throw("--seed")->count() == 0) {
        out.push_back("--seed");
        out.push_back(opt.seed);
    }
    return out;
}

// The value of --replay on the command line, before it is parsed: the
// recording's options have to join the command line first.
std::string ReplayPathArgument(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--replay" && i + 1 < args.size()) return args[i + 1];
        if (args[i].rfind("--replay=", 0) == 0) return args[i].substr(9);
    }
    return {};
}

// The recorded run's frames drive the game: their input through the input
// system, their window pauses as the window raised them.
void FeedReplayFrame(const ReplayFrame& frame) {
    for (const ReplayEntry& entry : frame.entries) {
        if (const auto* e = std::get_if<Input::FedEvent>(&entry)) {
            Input::Feed(*e);
        } else if (const auto* p = std::get_if<ReplayPause>(&entry)) {
            App::OnApplicationPause.Invoke(p->paused);
            World::Get().BroadcastApplicationPause(p->paused);
        }
    }
}

// "540x960" → 540, 960; false for anything else.
bool ParseWindowSize(const std::string& text, int& w, int& h) {
    char x = 0, extra = 0;
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) == 3 && (x == 'x' || x == 'X') && w >= 64 &&
           h >= 64 && w <= 16384 && h <= 16384;
}

// The seed: decimal digits only, within 0..2^64-1. CLI11 alone would wrap -5
// and saturate every value past the top to one seed.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    if (text.empty() || text.size() > 20) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    seed = v;
    return true;
}

// "12" → level 12; "12b" → the bonus run after level 12. Levels count from 1
// as the player sees them.
bool ParseStartLevel(const std::string& text, int& level, bool& bonus) {
    bonus = !text.empty() && (text.back() == 'b' || text.back() == 'B');
    const std::string digits = bonus ? text.substr(0, text.size() - 1) : text;
    if (digits.empty() || digits.size() > 6) return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    level = std::stoi(digits);
    return level >= 1 && level - 1 <= LevelsManager::maxCurrentLevel;
}

// Puts the level counter (and for a bonus run the finished level before it)
// into the store before boot, so the run begins there: a designer's way to
// look at one scene. False, said on standard error, when level N has no bonus
// run after it.
bool StartAtLevel(const std::string& text) {
    int level = 0;
    bool bonus = false;
    ParseStartLevel(text, level, bonus);
    const int index = level - 1;
    if (!bonus) {
        Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, index);
        Save::SaveLoadDataManager::Save(LevelResult::SaveKey, std::optional<LevelResult>());
        return true;
    }
    if (!LevelsManager::bonusLevels().count(index)) {
        std::fprintf(stderr, "flick: --start-level: level %d has no bonus run after it\n", level);
        return false;
    }
    LevelResult done;
    done.Version = App::Version();
    done.Level = index;
    done.IsComplete = true;
    done.NextLevelBonus = true;
    Save::SaveLoadDataManager::Save(LevelsManager::SaveKey, index + 1);
    Save::SaveLoadDataManager::Save(LevelResult::SaveKey, std::optional<LevelResult>(done));
    return true;
}

// "flicks:3+12" → the counter's name, the count to wait for (default 1) and
// the frames to wait after it is reached (default 10).
bool ParseShotOn(const std::string& text, std::string& name, int& count, int& delay) {
    auto number = [](const std::string& digits, int& out) {
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits)
            if (c < '0' || c > '9') return false;
        out = std::stoi(digits);
        return true;
    };
    const size_t plus = text.find('+'), colon = text.find(':');
    name = text.substr(0, std::min(plus, colon));
    count = 1;
    delay = 10;
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    if (colon != std::string::npos && (plus == std::string::npos || colon < plus) &&
        !number(text.substr(colon + 1, plus == std::string::npos ? std::string::npos : plus - colon - 1), count))
        return false;
    if (plus != std::string::npos && (colon == std::string::npos || plus > colon || colon == std::string::npos) &&
        !number(text.substr(plus + 1), delay))
        return false;
    if (colon != std::string::npos && plus != std::string::npos && colon > plus) return false;
    return count >= 1;
}

// The level's count of a play counter: a kill cause or a feature's counter.
int PlayCounter(const std::string& name) {
    const LevelStats& s = PlayStats::Current();
    const std::pair<const char*, int> fields[] = {{"enemies", s.enemies},     {"flicks", s.flicks},
                                                  {"misses", s.misses},       {"knockOvers", s.knockOvers},
                                                  {"hitsTaken", s.hitsTaken}, {"maxCombo", s.maxCombo}};
    for (const auto& [field, value] : fields)
        if (name == field) return value;
    if (auto it = s.counts.find(name); it != s.counts.end()) return it->second;
    if (auto it = s.kills.find(name); it != s.kills.end()) return it->second;
    return 0;
}

// Whether a file can be written at path, checked before the run so that a
// long run never ends with nowhere to put its result. A file that did not
// exist is removed again.
bool CanWrite(const std::string& path, std::string& why) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    if (std::filesystem::is_directory(path, ec)) {
        why = "it is a folder";
        return false;
    }
    {
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) {
            why = std::strerror(errno);
            return false;
        }
    }
    if (!existed) std::filesystem::remove(path, ec);
    return true;
}

// The app goes away: tell every behaviour and service, as a phone does when
// the app is sent to the background, then that it quits.
void RaiseSaveEventAndQuit() {
    App::Quit();  // so nothing takes this pause for the window going to the background
    App::OnApplicationPause.Invoke(true);
    World::Get().BroadcastApplicationPause(true);
    App::OnApplicationQuit.Invoke();
}

} // namespace

int main(int argc, char** argv) {
    StartupTrace::Mark("main entered");  // the program and its libraries are loaded
    // A closed pipe on standard error or a file grown past the size limit is
    // an error for the writer to report, not a reason to end the game.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    Options opt;
    CLI::App cli{"Flick: flick ragdoll enemies along the route, level after level."};
    cli.set_version_flag("--version", App::Version());
    cli.add_flag("--headless", opt.headless, "Run without window or audio device on a fixed virtual clock");
    cli.add_option("--frames", opt.frames, "Run this many frames, then quit normally")->check(CLI::Range(0L, 1L << 40));
    cli.add_option("--fps", opt.fps, "Frames per second of the headless virtual clock")->check(CLI::Range(1, 10000));
    cli.add_option("--seed", opt.seed, "Seed of the game's random source (0 to 18446744073709551615)")
        ->check([](const std::string& v) {
            uint64_t seed;
            return ParseSeed(v, seed) ? std::string() : std::string("expected a whole number from 0 to 18446744073709551615");
        });
    cli.add_option("--data-dir", opt.dataDir, "Folder for saved progress (default: $XDG_DATA_HOME/flick)")
        ->check([](const std::string& v) { return v.empty() ? std::string("must not be empty") : std::string(); });
    cli.add_flag("--log", opt.log, "Write the game's log to standard error");
    cli.add_option("--levels", opt.levels, "Play until this many levels have finished, then quit")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--report", opt.report, "Write a JSON report of the levels played and the frame times");
    cli.add_option("--window", opt.window, "Window size, e.g. 540x960 (portrait by default)")
        ->check([](const std::string& v) {
            int w, h;
            return ParseWindowSize(v, w, h) ? std::string() : std::string("expected WIDTHxHEIGHT, e.g. 540x960");
        });
    cli.add_option("--screenshot", opt.screenshot, "With --frames: write the last frame as a PNG, then quit");
    cli.add_option("--start-level", opt.startLevel,
                   "Begin at level N (the number the player sees), or with Nb at the bonus run after level N")
        ->check([](const std::string& v) {
            int n;
            bool bonus;
            return ParseStartLevel(v, n, bonus) ? std::string() : std::string("expected a level number such as 12, or 12b for the bonus run after it");
        });
    cli.add_option("--shot-on", opt.shotOn,
                   "With --screenshot: take it FRAMES frames (default 10) after a play counter of the level reaches COUNT (default 1): COUNTER[:COUNT][+FRAMES], e.g. fansStarted+20 or flicks:3+8")
        ->check([](const std::string& v) {
            std::string name;
            int count, delay;
            return ParseShotOn(v, name, count, delay) ? std::string() : std::string("expected COUNTER[:COUNT][+FRAMES]");
        });
    CLI::Option* autoplayFlag = cli.add_flag("--autoplay", opt.autoplay, "Let the built-in player play (also in the window)");
    cli.add_flag("--human", opt.human, "With --autoplay: the built-in player reacts late and aims off as a person does "
                                       "(drawn from its own random stream, seeded by --seed)")
        ->needs(autoplayFlag);
    cli.add_flag("--debug", opt.debug, "Developer controls: the debug keys, the performance test, next-level button");
    cli.add_option("--ads", opt.ads, "Advertisements: local (placeholders), none (never ready), instant")
        ->check(CLI::IsMember({"local", "none", "instant"}));
    cli.add_option("--skin", opt.skin, "Start every level with this hand skin shown (e.g. ChickenWizard); the save is untouched")
        ->check([](const std::string& name) {
            HandView v;
            return ParseHandView(name, v) ? std::string() : "unknown hand skin \"" + name + "\" (the names: Default, Boxer, ChickenWizard, SheepWizard, NakedHand, ...)";
        });
    cli.add_option("--record", opt.record, "Record the run (options, starting store, frame times, input) to FILE");
    cli.add_option("--replay", opt.replay, "Play a recording back (headless unless --watch)");
    cli.add_flag("--watch", opt.watch, "With --replay: show the replay in a window");
    cli.add_option("--today", opt.today, "Play as if today were this date, YYYY-MM-DD (the daily gift goes by the day)")
        ->check(CLI::Validator(
            [](std::string& v) {
                return WallDate::Parse(v) ? std::string() : "not a calendar date in the form YYYY-MM-DD: " + v;
            },
            "YYYY-MM-DD"));
    cli.add_option("--store-url", opt.storeUrl, "The game's store page (https://...), asked for by a high rating");
    // A replay's recorded options join the command line, as if given first.
    std::vector<std::string> args(argv + 1, argv + argc);
    ReplayReader replay;
    if (const std::string path = ReplayPathArgument(args); !path.empty()) {
        std::string error;
        if (!replay.Open(path, App::Version(), &error)) {
            std::fprintf(stderr, "flick: cannot replay %s\n", error.c_str());
            return 1;
        }
        args.insert(args.begin(), replay.Header().args.begin(), replay.Header().args.end());
    }
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());  // the order CLI11 reads
        cli.parse(reversed);
        StartupTrace::Mark("options read");
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }

    uint64_t seed = 1;
    ParseSeed(opt.seed, seed);
    const bool replaying = !opt.replay.empty();
    if (replaying) {
        if (!opt.record.empty()) {
            std::fprintf(stderr, "flick: --record and --replay do not go together\n");
            return 2;
        }
        opt.headless = !opt.watch;
        const ReplayHeader& h = replay.Header();
        Display::SetWindowSize(h.screenWidth, h.screenHeight);
        Screen::SetSize(h.screenWidth, h.screenHeight);
    } else if (opt.watch) {
        std::fprintf(stderr, "flick: --watch goes with --replay FILE\n");
        return 2;
    }
    // A replay starts from its recorded store, never from a player's progress.
    std::string replayDataDir;
    if (replaying) {
        if (opt.dataDir.empty()) {
            char pattern[] = "/tmp/flick-replay-XXXXXX";
            if (!mkdtemp(pattern)) {
                std::fprintf(stderr, "flick: cannot make a folder for the replay\n");
                return 1;
            }
            opt.dataDir = pattern;
        } else if (std::filesystem::exists(std::filesystem::path(opt.dataDir) / SqlitePrefsStore::fileName)) {
            std::fprintf(stderr, "flick: --replay starts from the recorded store; %s already holds saved progress\n",
                         opt.dataDir.c_str());
            return 1;
        }
    }

    Log::SetEnabled(opt.log);
    if (!opt.today.empty()) WallDate::Pin(WallDate::Parse(opt.today));
    if (!opt.storeUrl.empty() && !StorePage::SetAddress(opt.storeUrl)) {
        std::fprintf(stderr, "flick: --store-url must be an https:// address\n");
        return 2;
    }
    DebugControls::SetEnabled(opt.debug);
    App::SetHeadless(opt.headless);
    App::SetDataDir(opt.dataDir.empty() ? App::DefaultDataDir() : std::filesystem::path(opt.dataDir));
    if (std::string error; !App::LocateData(FLICK_RESOURCE_DIR, FLICK_ASSET_DIR, &error)) {
        std::fprintf(stderr, "flick: %s\n", error.c_str());
        return 1;
    }
    // FLICK_ASSETS points the game at another copy of its level files (a
    // test's folder of broken levels, a designer's work in progress).
    if (const char* assets = std::getenv("FLICK_ASSETS"); assets && *assets) App::SetAssetDir(assets);
    Random::InitState(seed);
    RewardRandom::InitState(seed);  // the reward screens draw from their own stream
    if (HandView skin; !opt.skin.empty() && ParseHandView(opt.skin, skin)) Hand::ForceSkin(skin);
    kit::AdMode adMode = kit::AdMode::Local;
    kit::ParseAdMode(opt.ads, adMode);
    kit::VessikIntegration::SetAdMode(adMode);

    if (!opt.window.empty()) {
        int w = 0, h = 0;
        ParseWindowSize(opt.window, w, h);
        Display::SetWindowSize(w, h);
    }
    if (!opt.shotOn.empty() && opt.screenshot.empty()) {
        std::fprintf(stderr, "flick: --shot-on needs --screenshot FILE\n");
        return 2;
    }
    if (!opt.screenshot.empty() && (opt.headless || opt.frames == 0)) {
        std::fprintf(stderr, "flick: --screenshot needs a window and --frames N\n");
        return 2;
    }
    for (const auto& [option, path] : {std::pair{"--report", &opt.report}, std::pair{"--screenshot", &opt.screenshot}}) {
        std::string why;
        if (!path->empty() && !CanWrite(*path, why)) {
            std::fprintf(stderr, "flick: %s: cannot write %s: %s\n", option, path->c_str(), why.c_str());
            return 2;
        }
    }

    // One running game per data folder: a second copy would write its older
    // progress over the first one's when it quits.
    std::string lockWhy;
    switch (InstanceLock::Acquire(App::DataDir(), &lockWhy)) {
        case InstanceLock::Result::Held: break;
        case InstanceLock::Result::InUse: std::fprintf(stderr, "flick: %s\n", lockWhy.c_str()); return 1;
        case InstanceLock::Result::Unavailable: FLICK_LOG("no instance lock: " << lockWhy); break;
    }
    if (!opt.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            std::fprintf(stderr, "flick: no display available (DISPLAY is not set); run with --headless\n");
            return 1;
        }
        // The interface's glyphs and the sounds are worked out and read on
        // other cores while the window and its GL context come up; the first
        // frame only packs the glyphs and finds the sounds read.
        Font::Default().StartBaking();
        AudioClips::Preload("Sounds");
        std::string error;
        if (!Display::Open(0, 0, &error)) {
            std::fprintf(stderr, "flick: cannot open the window: %s\n", error.c_str());
            return 1;
        }
        Display::SetTitle("Flick");
        StartupTrace::Mark("window open");
    }

    // The player's progress: the durable store in the data folder. A damaged
    // file is moved aside by the store itself and the game starts afresh; a
    // store out of reach is left alone and the run keeps progress in memory
    // (both said on standard error).
    Prefs::Set(OpenPrefsStore(App::DataDir()));
    if (replaying)
        for (const auto& [key, value] : replay.Header().store) Prefs::Instance().Set(key, value);
    if (!opt.startLevel.empty() && !replaying && !StartAtLevel(opt.startLevel)) return 2;
    StartupTrace::Mark("store open");

    // What decides the run, recorded as it happens (or fed back from a recording).
    const bool windowedRun = replaying ? replay.Header().windowed : !opt.headless;
    PauseOverlay::openOnFocusLoss = windowedRun;
    GameManager::SetLevelTimeOnWallClock(windowedRun);
    ReplayRecorder recorder;
    double frameWall = UnixTime::TimeSeconds();
    if (!opt.record.empty()) {
        ReplayHeader h;
        h.version = App::Version();
        h.args = PlayArguments(cli, opt);
        h.screenWidth = Screen::width();
        h.screenHeight = Screen::height();
        h.windowed = windowedRun;
        h.store = Prefs::Instance().Entries();
        std::string error;
        if (!recorder.Start(opt.record, h, &error)) {
            std::fprintf(stderr, "flick: %s\n", error.c_str());
            return 1;
        }
        Input::SetFeedObserver([&recorder](const Input::FedEvent& e) { recorder.Add(e); });
        Display::SetPauseObserver([&recorder](bool paused) { recorder.Add(ReplayPause{paused}); });
        GameManager::OnLevelResultReady.Add(&recorder, [&recorder](const LevelResult&) { recorder.Flush(); });
    }
    // Within a recorded or replayed frame the wall clock reads the frame's
    // second, so whatever the game times from it comes out the same.
    if (recorder.Active() || replaying) UnixTime::SetClockForTests([&frameWall] { return frameWall; });
    ReplayFrame replayFrame;
    if (replaying) {
        Display::SetWindowPausesApp(false);
        InputSystem::SetReplaySource([&replayFrame] { FeedReplayFrame(replayFrame); });
    }

    Engine::AddSystem(&InputSystem::Instance());
    // The interface runs headless too (layout and presses, undrawn): its
    // buttons take the built-in player's taps as they take a person's.
    Engine::AddSystem(&UISystem::Instance());
    if (!opt.headless) Engine::AddSystem(&Renderer::Instance());
    // A frame held off the window is drawn only when it may be read back.
    Renderer::SetDrawHeldFrames(!opt.screenshot.empty());
    // The built-in player never presses close: its placeholders close themselves.
    if (windowedRun) kit::InstallAdOverlayView(opt.autoplay);
    content::RegisterGameScenes();
    RunReport::Begin();
    if (opt.autoplay) {
        AutoPlayer* player = AutoPlayer::Install();
        if (opt.human) player->PlayLikeAPerson(seed);
        // The built-in player does not watch advertisements unless asked to.
        if (opt.ads == "local" && !cli.count("--ads")) kit::VessikIntegration::SetAdMode(kit::AdMode::None);
    } else if (opt.levels > 0) {
        ScriptedClear::Begin(0.5f, 180.0f);
    }
    SceneManager::LoadSceneAsync("Boot");
    StartupTrace::Mark("engine set up");

    // Being told to go (Ctrl+C, a kill, the terminal closing) saves like quitting.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    FLICK_LOG("flick " << App::Version() << " seed " << opt.seed << (opt.headless ? " headless" : ""));
    std::unique_ptr<FrameClock> clock = std::make_unique<VirtualClock>(1.0 / opt.fps);

    long frame = 0;
    bool screenshotFailed = false;
    // --shot-on: the frame the counter went up, and the frame to take then.
    std::string shotCounter;
    int shotDelay = 0, shotCount = 1;
    long shotFrame = -1;
    bool shotTaken = false;
    if (!opt.shotOn.empty()) ParseShotOn(opt.shotOn, shotCounter, shotCount, shotDelay);
    long framesAfterLast = 0;
    bool startupTold = false;
    using Clock = std::chrono::steady_clock;
    double cpuMark = -1;  // the thread's processor seconds at the end of the last frame
    while (!App::QuitRequested() && !signalled && (opt.frames == 0 || frame < opt.frames)) {
        double dt = opt.headless ? clock->Tick() : Display::PaceFrame();
        if (replaying) {
            if (!replay.Next(replayFrame)) break;
            dt = replayFrame.dt;
            frameWall = replayFrame.wall;
        } else if (recorder.Active()) {
            UnixTime::SetClockForTests(nullptr);
            frameWall = UnixTime::TimeSeconds();
            UnixTime::SetClockForTests([&frameWall] { return frameWall; });
            recorder.BeginFrame(dt, frameWall);
        }
        const auto begin = Clock::now();
        // Headless, one frame's end reading is the next one's start: the thread's
        // processor clock is a system call, and between two frames there is only
        // the virtual clock's tick. A window paces its frames in between, so it
        // reads the clock again.
        const double cpuBegin =
            opt.report.empty() ? 0 : (opt.headless && cpuMark >= 0 ? cpuMark : ProcessStats::ThreadCpuSeconds());
        Engine::Frame(dt);
        ++frame;
        if (!StartupTrace::Finished()) StartupTrace::Mark("frame " + std::to_string(frame) + " run");
        // Escape opens the pause overlay (its Quit ends the run); without one it quits.
        if ((!opt.headless || windowedRun) && Input::GetKeyDown(KeyCode::Escape) && !PauseOverlay::Instance())
            App::Quit();
        if (!opt.headless) {
            if (!shotCounter.empty() && shotFrame < 0 && PlayCounter(shotCounter) >= shotCount) shotFrame = frame + shotDelay;
            const bool shotNow = shotCounter.empty() ? frame == opt.frames : frame == shotFrame;
            if (!opt.screenshot.empty() && shotNow) {
                const Renderer::Stats& drawn = Renderer::LastFrameStats();
                FLICK_LOG("screenshot frame " << frame << ": " << drawn.drawCalls << " draw calls, " << drawn.triangles
                                              << " triangles, " << drawn.meshInstances << " mesh renderers");
                std::string error;
                if (!Renderer::Screenshot(opt.screenshot, &error)) {
                    std::fprintf(stderr, "flick: no screenshot: %s\n", error.c_str());
                    screenshotFailed = true;
                }
            }
            Display::Present();
            if (!StartupTrace::Finished()) StartupTrace::Mark("frame " + std::to_string(frame) + " presented");
            if (!startupTold && !Renderer::PresentHeld() && StartLevelPanel::Instance() &&
                StartLevelPanel::Instance()->IsShown()) {
                // The start screen has reached the window: the game is up.
                startupTold = true;
                RunReport::SetStartupSeconds(ProcessStats::SecondsSinceStart());
                FLICK_LOG("start screen shown " << ProcessStats::SecondsSinceStart() << " s after the process started");
                StartupTrace::Finish();
                double before = 0;
                for (const StartupTrace::Stage& s : StartupTrace::Stages()) {
                    FLICK_LOG("start-up: " << s.name << " at " << s.atSeconds << " s (+" << s.atSeconds - before << ")");
                    before = s.atSeconds;
                }
            }
            if (shotNow && !shotCounter.empty()) {
                shotTaken = true;
                break;
            }
        }
        // Frame times are kept only for the report: a run without one grows no
        // list. The whole frame counts: its work and, in a window, the present.
        if (!opt.report.empty()) {
            cpuMark = ProcessStats::ThreadCpuSeconds();
            RunReport::AddFrame(std::chrono::duration<double, std::milli>(Clock::now() - begin).count(),
                                (cpuMark - cpuBegin) * 1000.0);
            if (!opt.headless)
                RunReport::AddRenderFrame(Renderer::LastFrameStats().drawCalls, Renderer::LastFrameStats().triangles);
        }
        // Quit once the last level's end screen has been left (its money is
        // then credited), or a while after its result if the screen stays up.
        if (opt.levels > 0 && RunReport::LevelsFinished() >= opt.levels) {
            if (RunReport::LevelsSettled() >= opt.levels || ++framesAfterLast > 60 * opt.fps) break;
        }
    }
    FLICK_LOG("quit after " << frame << " frames, game time " << Time::time() << " s");
    if (!shotCounter.empty() && !shotTaken && !opt.headless) {
        std::fprintf(stderr, "flick: no screenshot: %s did not reach %d in %ld frames\n", shotCounter.c_str(), shotCount, frame);
        screenshotFailed = true;
    }
    if (replaying && !replay.Problem().empty())
        std::fprintf(stderr, "flick: %s; replayed up to there\n", replay.Problem().c_str());
    if (recorder.Active()) {
        Input::SetFeedObserver(nullptr);
        Display::SetPauseObserver(nullptr);
        GameManager::OnLevelResultReady.RemoveAll(&recorder);
        recorder.Finish();
    }
    RaiseSaveEventAndQuit();
    // A run that cannot go on (a level file missing or broken) has already said
    // why on standard error; a window also shows it before it closes.
    if (App::Failed() && !opt.headless) Display::ShowErrorDialog("Flick", App::FailureMessage());
    Engine::Shutdown();
    if (!opt.headless) Display::Close();
    if (!opt.report.empty() && !RunReport::Write(opt.report)) return 1;
    return App::Failed() || screenshotFailed ? 1 : 0;
}
