// The one list of every sprite and sound the build generates into the
// resource folders "Sprites" and "Sounds". The generators draw/synthesise
// exactly these names, and the resource tests check exactly these files, so a
// name added here without a drawing fails the build, and a drawing that goes
// missing fails the tests. What each name depicts and who looks it up is in
// tools/resource_names.md.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace flick::resources {

// What a sprite is, which decides how its pixels are checked.
enum class SpriteKind {
  Shape,       // an opaque shape on a transparent background
  Panel,       // a 9-slice panel, button or bar: rounded corners, transparent outside
  Soft,        // a soft particle or glow: partly transparent throughout, no hard edge
  Tint,        // a flat white shape that the game colours by tinting
  Skin,        // a hand skin's shop picture
  Silhouette,  // "<skin>_Siluet": the skin's shape in flat dark colour
  White,       // "<skin>_White": the skin's shape in flat white
};

// Pixel borders of a 9-slice sprite: the corners keep their size, the edges
// stretch along one axis and the centre in both. All zero = not sliced.
struct NineSlice {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Sliced() const { return left || top || right || bottom; }
};

struct SpriteName {
  std::string name;
  int width = 0, height = 0;
  SpriteKind kind = SpriteKind::Shape;
  NineSlice slice;
  std::string base;  // for skin variants: the main picture they are cut from
};

// Hand skins of the shop, by their catalogue sprite name, in catalogue order.
inline constexpr std::array<std::string_view, 18> kSkinSprites = {
    "DefaultHand",  "StickmanHand",   "WomanHand",      "BoxingHand",   "NewsmanHand", "IcecreamHand",
    "MoneyHand",    "FlowersHand",    "MickyWhiteHand", "NewsmanHandBlack", "MickyBlackHand", "VampireHand",
    "BomjHand",     "NakedHand",      "RobotHand",      "GoalkeeperHand", "FreddyHand",  "ThanosHand",
};
inline constexpr std::string_view kSilhouetteSuffix = "_Siluet";
inline constexpr std::string_view kWhiteSuffix = "_White";
inline constexpr int kSkinSize = 256;

struct PlainSprite {
  std::string_view name;
  int width, height;
  SpriteKind kind;
  NineSlice slice;
};

// Every sprite that is not a hand skin.
inline constexpr PlainSprite kPlainSprites[] = {
    // Route: the elevator's call button.
    {"Elevator_bttn", 256, 256, SpriteKind::Shape, {}},
    {"Elevator_bttn_on", 256, 256, SpriteKind::Shape, {}},
    // Skill icons, named after the skill types.
    {"SuperFlick", 256, 256, SpriteKind::Shape, {}},
    {"TransChick", 256, 256, SpriteKind::Shape, {}},
    {"TransSheep", 256, 256, SpriteKind::Shape, {}},
    // Reward pictures.
    {"Money", 256, 256, SpriteKind::Shape, {}},
    {"ExtraMoney", 256, 256, SpriteKind::Shape, {}},
    {"Mystery", 256, 256, SpriteKind::Shape, {}},
    // Start screen: map images and level-type icons.
    {"MapLightGreen", 256, 256, SpriteKind::Shape, {}},
    {"MapBlue", 256, 256, SpriteKind::Shape, {}},
    {"MapYellow", 256, 256, SpriteKind::Shape, {}},
    {"MapViolet", 256, 256, SpriteKind::Shape, {}},
    {"MapAqua", 256, 256, SpriteKind::Shape, {}},
    {"MapBeach", 256, 256, SpriteKind::Shape, {}},
    {"MapBeach1", 256, 256, SpriteKind::Shape, {}},
    {"ChickTrick", 128, 128, SpriteKind::Shape, {}},
    {"BossFight", 128, 128, SpriteKind::Shape, {}},
    {"Event", 128, 128, SpriteKind::Shape, {}},
    // Currency.
    {"Coin", 128, 128, SpriteKind::Shape, {}},
    {"Gem", 128, 128, SpriteKind::Shape, {}},
    // Buttons: a pill with a top-lit gradient and a drop shadow (shadow inside the bottom border).
    {"ButtonGreen", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonBlue", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonYellow", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonRed", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonGrey", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonPurple", 320, 128, SpriteKind::Panel, {48, 48, 48, 56}},
    {"ButtonRoundBlue", 160, 160, SpriteKind::Shape, {}},
    {"ButtonRoundGreen", 160, 160, SpriteKind::Shape, {}},
    {"ButtonRoundRed", 160, 160, SpriteKind::Shape, {}},
    // Panels and cards.
    {"Panel", 512, 512, SpriteKind::Panel, {72, 72, 72, 80}},
    {"PanelDark", 512, 512, SpriteKind::Panel, {72, 72, 72, 80}},
    {"PanelHeader", 512, 128, SpriteKind::Panel, {64, 48, 64, 56}},
    {"Ribbon", 512, 160, SpriteKind::Panel, {120, 56, 120, 64}},
    {"Card", 256, 320, SpriteKind::Panel, {48, 48, 48, 56}},
    {"CardTitle", 256, 72, SpriteKind::Panel, {32, 30, 32, 32}},
    {"CardBack", 256, 320, SpriteKind::Shape, {}},
    {"Slot", 192, 192, SpriteKind::Panel, {40, 40, 40, 48}},
    {"SlotBorder", 192, 192, SpriteKind::Panel, {40, 40, 40, 40}},
    {"Tab", 256, 96, SpriteKind::Panel, {40, 32, 40, 40}},
    {"PriceTag", 160, 64, SpriteKind::Panel, {32, 24, 32, 28}},
    {"RoundedWhite", 64, 64, SpriteKind::Tint, {20, 20, 20, 20}},
    // Progress bars.
    {"ProgressBarFrame", 512, 64, SpriteKind::Panel, {32, 24, 32, 28}},
    {"ProgressBarFill", 512, 64, SpriteKind::Panel, {28, 24, 28, 30}},
    {"ProgressBarFillOrange", 512, 64, SpriteKind::Panel, {28, 24, 28, 30}},
    {"SkillButton", 256, 256, SpriteKind::Shape, {}},
    {"SkillBar", 256, 256, SpriteKind::Shape, {}},
    // Icons.
    {"IconPlay", 128, 128, SpriteKind::Shape, {}},
    {"IconClose", 128, 128, SpriteKind::Shape, {}},
    {"IconSettings", 128, 128, SpriteKind::Shape, {}},
    {"IconSoundOn", 128, 128, SpriteKind::Shape, {}},
    {"IconSoundOff", 128, 128, SpriteKind::Shape, {}},
    {"IconMusicOn", 128, 128, SpriteKind::Shape, {}},
    {"IconMusicOff", 128, 128, SpriteKind::Shape, {}},
    {"IconVibrationOn", 128, 128, SpriteKind::Shape, {}},
    {"IconVibrationOff", 128, 128, SpriteKind::Shape, {}},
    {"IconAd", 128, 128, SpriteKind::Shape, {}},
    {"IconNoAds", 256, 128, SpriteKind::Shape, {}},
    {"IconX3", 128, 128, SpriteKind::Shape, {}},
    {"IconLock", 128, 128, SpriteKind::Shape, {}},
    {"IconTick", 128, 128, SpriteKind::Shape, {}},
    {"Star", 128, 128, SpriteKind::Shape, {}},
    {"StarEmpty", 128, 128, SpriteKind::Shape, {}},
    {"IconGift", 128, 128, SpriteKind::Shape, {}},
    {"IconKey", 128, 128, SpriteKind::Shape, {}},
    {"IconSkull", 128, 128, SpriteKind::Shape, {}},
    {"IconHeart", 128, 128, SpriteKind::Shape, {}},
    {"IconFist", 128, 128, SpriteKind::Shape, {}},
    {"IconShop", 128, 128, SpriteKind::Shape, {}},
    {"IconRestart", 128, 128, SpriteKind::Shape, {}},
    {"IconHuman", 128, 128, SpriteKind::Shape, {}},
    {"IconStickman", 128, 128, SpriteKind::Shape, {}},
    {"IconChicken", 128, 128, SpriteKind::Shape, {}},
    {"IconSheep", 128, 128, SpriteKind::Shape, {}},
    {"IconFlickPower", 128, 128, SpriteKind::Shape, {}},
    {"IconSkillCharge", 128, 128, SpriteKind::Shape, {}},
    {"IconSuperFlickPower", 128, 128, SpriteKind::Shape, {}},
    {"Crosshair", 128, 128, SpriteKind::Shape, {}},
    {"IndicatorArrow", 128, 128, SpriteKind::Shape, {}},
    {"Notification", 64, 64, SpriteKind::Shape, {}},
    {"LevelPoint", 64, 64, SpriteKind::Shape, {}},
    {"WhiteCircle", 64, 64, SpriteKind::Tint, {}},
    // Effects.
    {"Glow", 256, 256, SpriteKind::Soft, {}},
    {"Sparkle", 64, 64, SpriteKind::Soft, {}},
    {"Puff", 128, 128, SpriteKind::Soft, {}},
};

// Every sprite, skins first (main picture, "_Siluet", "_White"), then the rest.
inline constexpr std::string_view kAppIconName = "AppIcon";
inline constexpr int kAppIconSizes[] = {32, 48, 64, 128, 256, 512};

inline std::vector<SpriteName> AllSprites() {
  std::vector<SpriteName> out;
  for (std::string_view skin : kSkinSprites) {
    std::string base(skin);
    out.push_back({base, kSkinSize, kSkinSize, SpriteKind::Skin, {}, ""});
    out.push_back({base + std::string(kSilhouetteSuffix), kSkinSize, kSkinSize, SpriteKind::Silhouette, {}, base});
    out.push_back({base + std::string(kWhiteSuffix), kSkinSize, kSkinSize, SpriteKind::White, {}, base});
  }
  for (const PlainSprite& p : kPlainSprites)
    out.push_back({std::string(p.name), p.width, p.height, p.kind, p.slice, ""});
  // The application's icon at the sizes desktops ask for (installed, not loaded by the game).
  for (int size : kAppIconSizes)
    out.push_back({std::string(kAppIconName) + std::to_string(size), size, size, SpriteKind::Shape, {}, ""});
  return out;
}

struct SoundName {
  std::string_view name;
  float seconds;  // length of the file
  int channels;   // 1 = mono, 2 = stereo
  bool loop;      // the end flows seamlessly into the start
};

inline constexpr SoundName kSounds[] = {
    // Named by the game's code.
    {"ButtonClick", 0.12f, 1, false},
    {"ProgressBar", 1.0f, 1, false},
    {"PressButton", 0.15f, 1, false},
    {"Hit2", 0.3f, 1, false},
    {"MissHit", 0.35f, 1, false},
    {"Kus", 0.4f, 1, false},
    {"Hit", 0.3f, 1, false},
    {"ElectricShock2", 0.8f, 1, false},
    {"PowerDown", 1.0f, 1, false},
    {"Fan", 2.0f, 1, true},
    {"Explosion3", 1.4f, 1, false},
    {"GlassBroke", 0.8f, 1, false},
    {"MinusDoor2", 0.6f, 1, false},
    {"Elevator", 1.3f, 1, false},
    {"ThrowHit", 0.3f, 1, false},
    {"HexPoof", 0.45f, 1, false},
    {"StaffCast", 0.9f, 1, false},
    {"SuperFlick2", 1.2f, 1, false},
    {"Boss1Attack", 0.9f, 1, false},
    {"ThrowLaugh", 0.9f, 1, false},
    // Named by the level data (enemies, props, buttons).
    {"EnemyFall", 1.2f, 1, false},
    {"EnemyDamage", 0.3f, 1, false},
    {"ExtraKillIgnore", 0.3f, 1, false},
    {"ChickenDeath", 0.45f, 1, false},
    {"SheepDeath", 0.6f, 1, false},
    {"LevelButton", 0.25f, 1, false},
    {"PickUp", 0.35f, 1, false},
    // Interface extras and music.
    {"Coin", 0.3f, 1, false},
    {"Reward", 0.9f, 1, false},
    {"Unlock", 0.8f, 1, false},
    {"LevelComplete", 1.5f, 1, false},
    {"LevelFailed", 1.2f, 1, false},
    {"Music", 16.0f, 2, true},
};

}  // namespace flick::resources
