// flick_spritegen: draws every sprite of tools/ResourceNames.h into a folder
// as <Name>.png. Run by the build; also makes a contact sheet for review.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <set>
#include <thread>

#include "ResourceNames.h"
#include "spritegen/Art.h"

namespace fs = std::filesystem;
using namespace flick;
using namespace flick::kit;

namespace {

// Flat recolouring of a picture that keeps its alpha exactly.
Image Recolour(const Image& src, Color c) {
  Image out(src.Width(), src.Height());
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) {
      float a = src.At(x, y)[3];
      float* d = out.At(x, y);
      // Colour is stored multiplied by alpha, so the new one must be scaled as well: white at
      // alpha 0.5 becomes 0.5 in all four channels, and a clear pixel stays all zero.
      d[0] = c.r * a, d[1] = c.g * a, d[2] = c.b * a, d[3] = a;
    }
  return out;
}

const Color kSilhouetteColour = Hex(0x2F3247);
const Color kWhiteColour = Hex(0xFFFFFF);

struct Rendered {
  // Becomes the file name without its extension; for variants it already includes the suffix.
  std::string name;
  Image image;
};

// Renders one sprite, or a skin with its two variants.
std::vector<Rendered> RenderJob(const resources::SpriteName& s, const sprites::Drawing& d, const sprites::Art& art) {
  // Drawings work in their own design units, and the canvas maps the design width onto the
  // sprite's pixel width: a 256 unit picture in a 128 pixel sprite is drawn at half scale.
  Canvas canvas(s.width, s.height, d.designWidth);
  canvas.SetOffset(d.offset);
  d.draw(canvas, art);
  std::vector<Rendered> out;
  out.push_back({s.name, canvas.Target()});
  // Variants are made from the finished pixels rather than drawn again, so their edges match the
  // skin exactly. This is why the list's silhouette and white entries need no drawing of their
  // own.
  if (s.kind == resources::SpriteKind::Skin) {
    out.push_back({s.name + std::string(resources::kSilhouetteSuffix), Recolour(canvas.Target(), kSilhouetteColour)});
    out.push_back({s.name + std::string(resources::kWhiteSuffix), Recolour(canvas.Target(), kWhiteColour)});
  }
  return out;
}

Image ContactSheet(const std::vector<Rendered>& all, const Font& font) {
  constexpr int kCell = 150, kLabel = 18, kGap = 8, kColumns = 12;
  // Rounds up so that a partly filled row gets its space: 24 sprites take 2 rows, 25 take 3.
  int rows = static_cast<int>((all.size() + kColumns - 1) / kColumns);
  int w = kColumns * (kCell + kGap) + kGap, h = rows * (kCell + kLabel + kGap) + kGap;
  Canvas sheet(w, h, static_cast<float>(w));
  sheet.Fill(RoundRectBox({0, 0, static_cast<float>(w), static_cast<float>(h)}, 0), Hex(0x808488));
  for (size_t i = 0; i < all.size(); ++i) {
    int col = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
    int x = kGap + col * (kCell + kGap), y = kGap + row * (kCell + kLabel + kGap);
    const Image& img = all[i].image;
    // The cap of 1 keeps small sprites at their real size. A 600 by 300 image gets 0.25 and
    // becomes 150 by 75, centred in its cell; the lower limit of 1 below stops very thin images
    // from rounding to nothing.
    float fit = std::min(1.0f, std::min(static_cast<float>(kCell) / img.Width(), static_cast<float>(kCell) / img.Height()));
    int dw = std::max(1, static_cast<int>(img.Width() * fit)), dh = std::max(1, static_cast<int>(img.Height() * fit));
    sheet.Target().Composite(img, x + (kCell - dw) / 2, y + (kCell - dh) / 2, dw, dh);
    float size = all[i].name.size() > 18 ? 7.0f : 8.5f;
    sheet.Fill(font.Text(all[i].name, {x + kCell / 2.0f, y + kCell + kLabel / 2.0f}, size, 0.95f), Hex(0xFFFFFF));
  }
  return sheet.Target();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the game's sprites as PNG files."};
  std::string outDir, sheetPath, slicesPath, fontPath = FLICK_FONT_PATH;
  std::vector<std::string> only;
  app.add_option("--out", outDir, "folder that receives <Name>.png")->required();
  app.add_option("--font", fontPath, "TrueType font for word-bearing sprites");
  app.add_option("--contact-sheet", sheetPath, "also write every sprite tiled on grey to this PNG");
  app.add_option("--slices", slicesPath, "also write the 9-slice borders (name left top right bottom) to this file");
  app.add_option("--only", only, "draw only these sprites");
  // Returns from main by itself on a bad option or after printing the help.
  CLI11_PARSE(app, argc, argv);

  auto start = std::chrono::steady_clock::now();
  // Held by pointer so the font can be built inside the try block and still be there after it.
  std::unique_ptr<Font> font;
  try {
    font = std::make_unique<Font>(fontPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "flick_spritegen: %s\n", e.what());
    return 1;
  }
  sprites::Art art{*font};

  sprites::Registry registry;
  sprites::RegisterHands(registry);
  sprites::RegisterIcons(registry);
  sprites::RegisterInterface(registry);
  sprites::RegisterPictures(registry);
  sprites::RegisterAppIcons(registry);

  // The name list and the drawings must agree exactly.
  std::vector<resources::SpriteName> list = resources::AllSprites();
  std::set<std::string> listed;
  // Problems are counted instead of ending the run at the first, so one run reports them all, and
  // nothing has been written to disk by then.
  int problems = 0;
  for (const auto& s : list) {
    if (!listed.insert(s.name).second) {
      std::fprintf(stderr, "flick_spritegen: sprite %s is listed twice\n", s.name.c_str());
      ++problems;
    }
    bool variant = s.kind == resources::SpriteKind::Silhouette || s.kind == resources::SpriteKind::White;
    // With --only, missing or unlisted drawings outside the chosen names are ignored, so one
    // sprite can be worked on while others are incomplete.
    bool wanted = only.empty() || std::find(only.begin(), only.end(), s.name) != only.end();
    if (!variant && wanted && !registry.count(s.name)) {
      std::fprintf(stderr, "flick_spritegen: no drawing for sprite %s\n", s.name.c_str());
      ++problems;
    }
  }
  for (const auto& [name, d] : registry)
    if (!listed.count(name) && (only.empty() || std::find(only.begin(), only.end(), name) != only.end())) {
      std::fprintf(stderr, "flick_spritegen: drawing %s is not in the sprite list\n", name.c_str());
      ++problems;
    }
  if (problems) return 1;

  std::error_code ec;
  // A folder that already exists is not an error, and the error code overload reports failure
  // without throwing.
  fs::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "flick_spritegen: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
    return 1;
  }

  std::vector<const resources::SpriteName*> jobs;
  for (const auto& s : list) {
    bool variant = s.kind == resources::SpriteKind::Silhouette || s.kind == resources::SpriteKind::White;
    if (variant) continue;
    if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
    // Points into the list, which must not be changed or resized while the jobs are in use.
    jobs.push_back(&s);
  }

  // Sprites are independent: draw them on a few threads.
  std::vector<Rendered> rendered;
  // The hardware count may be 0 when unknown, which becomes 1; a 16 thread machine uses 6.
  unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  // Sized before the threads start. Each worker writes only the slots whose index it drew from the
  // counter, so no lock is needed, and results keep the list's order whichever job ends first.
  std::vector<std::vector<Rendered>> perJob(jobs.size());
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (size_t i = next++; i < jobs.size(); i = next++) {
        // The checks above ensure the name is present. Lookup by at never inserts, whereas []
        // could alter the registry while other threads read it.
        perJob[i] = RenderJob(*jobs[i], registry.at(jobs[i]->name), art);
        for (const auto& r : perJob[i]) {
          std::string path = (fs::path(outDir) / (r.name + ".png")).string();
          if (!SavePng(r.image, path)) {
            std::fprintf(stderr, "flick_spritegen: cannot write %s\n", path.c_str());
            // The remaining sprites are still drawn, so every failed write gets its message before
            // the run ends with an error.
            failed = true;
          }
        }
      }
    });
  // Results may be read only after all workers have finished.
  for (auto& t : pool) t.join();
  for (auto& v : perJob)
    for (auto& r : v) rendered.push_back(std::move(r));

  if (failed) return 1;

  if (!slicesPath.empty()) {
    std::ofstream slices(slicesPath);
    slices << "# 9-slice borders in pixels: name left top right bottom\n";
    // Walks the whole list, so --only does not shorten this file.
    for (const auto& s : list)
      if (s.slice.Sliced())
        slices << s.name << ' ' << s.slice.left << ' ' << s.slice.top << ' ' << s.slice.right << ' ' << s.slice.bottom
               << '\n';
    // A failed open leaves the stream in an error state in which writes do nothing, so this one
    // test covers opening too.
    if (!slices) {
      std::fprintf(stderr, "flick_spritegen: cannot write %s\n", slicesPath.c_str());
      return 1;
    }
  }

  // The sheet is composed only when a path was given, and it shows just the sprites of this run.
  if (!sheetPath.empty() && !SavePng(ContactSheet(rendered, *font), sheetPath)) {
    std::fprintf(stderr, "flick_spritegen: cannot write %s\n", sheetPath.c_str());
    return 1;
  }

  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Counts images rather than jobs, so a skin adds three.
  std::printf("flick_spritegen: %zu sprites in %s (%.2f s)\n", rendered.size(), outDir.c_str(), secs);
  return 0;
}
