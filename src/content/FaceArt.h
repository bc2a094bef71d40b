#pragma once
// The enemies' faces: eyes, brows and mouth painted into one small atlas
// texture, and a patch of sphere for each face that lies over the front of
// the skull with its texture coordinates on that face's cell. Every enemy's
// face draws from the same texture; the patches of one face are one mesh,
// so all the enemies wearing it are drawn together.
//
// Two inks: dark lines for the skin-coloured heads of men and women, light
// lines for the stickmen's dark heads (the eyes' whites read on both).
#include <array>
#include <memory>
#include <string>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace content::faces {

enum class Face { Smile, Grin, Angry, Surprised, Sad, Laugh, Wink, Smirk, KnockedOut };
// The faces a living enemy may wear (every face but the knocked-out one).
constexpr int kLivingFaces = 8;
constexpr int kFaces = kLivingFaces + 1;
const char* Name(Face f);

enum class Ink { Dark, Light };

// The atlas: a grid of kColumns x kRows cells of kCell pixels, one row of
// faces per ink (the first nine cells dark ink, the next nine light).
constexpr int kCell = 64;
constexpr int kColumns = 6;
constexpr int kRows = 3;
constexpr int kAtlasWidth = kColumns * kCell;
constexpr int kAtlasHeight = kRows * kCell;
int CellOf(Face f, Ink ink);

// Where the patch lies on the skull, in degrees about the skull's centre
// (yaw to the right, pitch up). A cell spans exactly this window.
constexpr float kYawHalf = 52.0f;
constexpr float kPitchLow = -48.0f, kPitchHigh = 36.0f;

// The painted atlas, made once and shared.
const std::shared_ptr<engine::Texture>& Atlas();
// Paints the atlas afresh (what Atlas() holds), its cells shared out over
// `threads` threads (0: a few, as the machine has cores); the picture is the
// same however many paint it.
std::shared_ptr<engine::Texture> PaintAtlas(int threads = 0);
// The face's patch on a sphere of radius 1 about the origin, facing +Z; one
// shared mesh per face and ink.
std::shared_ptr<engine::Mesh> Patch(Face f, Ink ink);
// The one material every face patch is drawn with (lit, blended, the atlas).
const std::shared_ptr<engine::Material>& FaceMaterial();

} // namespace content::faces
