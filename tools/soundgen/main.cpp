// flick_soundgen: synthesises every sound of tools/ResourceNames.h into a
// folder as <Name>.wav (44.1 kHz, 16-bit PCM). Run by the build.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "ResourceNames.h"
#include "soundgen/Sounds.h"

namespace fs = std::filesystem;
using namespace flick;

namespace {
// Peak level of every file: loud enough, with headroom for the mixer.
constexpr float kPeakDb = -3.0f;
}  // namespace

// Runs in stages: match the sound list against the recipes, create the folder, then render on
// several threads. A failure in one of them ends with exit code 1.
int main(int argc, char** argv) {
  CLI::App app{"Synthesises the game's sounds as WAV files."};
  std::string outDir;
  app.add_option("--out", outDir, "folder that receives <Name>.wav")->required();
  CLI11_PARSE(app, argc, argv);
  auto start = std::chrono::steady_clock::now();

  sounds::Recipes recipes = sounds::AllRecipes();
  int problems = 0;
  // Names are checked both ways, list to recipes and back. This guarantees that recipes.at() below
  // finds each entry and that no two workers get the same name.
  std::set<std::string> listed;
  for (const auto& s : resources::kSounds) {
    if (!listed.insert(std::string(s.name)).second) {
      std::fprintf(stderr, "flick_soundgen: sound %s is listed twice\n", std::string(s.name).c_str());
      ++problems;
    }
    if (!recipes.count(std::string(s.name))) {
      std::fprintf(stderr, "flick_soundgen: no recipe for sound %s\n", std::string(s.name).c_str());
      ++problems;
    }
  }
  for (const auto& [name, r] : recipes)
    if (!listed.count(name)) {
      std::fprintf(stderr, "flick_soundgen: recipe %s is not in the sound list\n", name.c_str());
      ++problems;
    }
  // Mismatches are counted rather than returned at once, so one run reports them all before
  // anything is written.
  if (problems) return 1;

  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "flick_soundgen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
    return 1;
  }

  const size_t count = std::size(resources::kSounds);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  auto work = [&] {
    // The atomic counter hands each index to exactly one worker, so no lock is needed. Recipes run
    // concurrently and must not share mutable state.
    for (size_t i = next++; i < count; i = next++) {
      const resources::SoundName& entry = resources::kSounds[i];
      std::string name(entry.name);
      kit::Sound sound = recipes.at(name)(entry.seconds);
      // Rounds instead of truncating, so a product that falls just under a whole frame still
      // counts it. At 44100 Hz, 0.25 s gives 11025 frames.
      size_t expected = static_cast<size_t>(std::lround(entry.seconds * kit::kSampleRate));
      if (sound.Frames() != expected || sound.channels != entry.channels) {
        std::fprintf(stderr, "flick_soundgen: %s came out as %zu frames x %d channels, expected %zu x %d\n",
                     name.c_str(), sound.Frames(), sound.channels, expected, entry.channels);
        failed = true;
        continue;
      }
      // Loops keep their ends untouched so they join without a gap; a constant
      // offset (pulse waves have one) is taken out so it wastes no headroom.
      if (entry.loop) {
        kit::SubtractMean(sound);
      } else {
        kit::DcBlock(sound);
        kit::Declick(sound);
      }
      // Levelling comes last because the steps above can move the peak.
      kit::Normalize(sound, kPeakDb);
      std::string path = (fs::path(outDir) / (name + ".wav")).string();
      if (!kit::WriteWav(sound, path)) {
        std::fprintf(stderr, "flick_soundgen: cannot write %s\n", path.c_str());
        failed = true;
      }
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency() may return 0 when the count is unknown; the clamp turns that into 1
  // worker, and 16 into 6.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
  // The workers hold references to locals of main, so they must finish before it reads the result
  // or returns.
  for (auto& t : pool) t.join();
  if (failed) return 1;

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("flick_soundgen: %zu sounds in %s (%.2f s)\n", count, outDir.c_str(), secs);
  return 0;
}
