#pragma once
// The one table of physics layers and the collision matrix between them.
//
// A game object's layer (GameObject::layer()) decides which other layers it
// collides with, what a ray cast with a layer mask sees and what the main
// camera draws. The numbers are fixed here once for the whole game:
//
//   0 "Default"         level geometry, props, anything unnamed
//   1 "TransparentFX"
//   2 "Ignore Raycast"  skipped by ray casts that use the default mask
//   3 -                 (free; the main camera does not draw it)
//   4 "Water"
//   5 "UI"              interface objects
//   6, 7 -              (free, drawn)
//   8 -                 (free; not drawn by the main camera)
//   9 "Enemy"           enemy bodies: every collider carries its EnemyHealth
//  10 "Animal"          animals (chickens, sheep)
//  11 "Player"          the player rig
//  12 "EnemyDetector"   trigger volumes that notice enemies (invisible)
//  13 "DestroyBall"     wrecking balls that break glass and launch enemies
//  14, 17, 18, 19 -     (free, drawn)
//  15, 16 -             (free; not drawn by the main camera)
//
// The main camera's culling mask 950007 has bits 0, 1, 2, 4, 5, 6, 7, 9, 10,
// 11, 12, 13, 14, 17, 18 and 19 set: it draws every named layer above (so
// enemies, animals, the rig's hand and the balls are visible) and leaves out
// 3, 8, 15 and 16, which stay free for things only other cameras show (for
// example the interface's preview models).
//
// By default every layer collides with every layer; Physics::IgnoreLayerCollision
// changes a pair of the matrix at run time.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int Enemy = 9;
inline constexpr int Animal = 10;
inline constexpr int Player = 11;
inline constexpr int EnemyDetector = 12;
inline constexpr int DestroyBall = 13;
inline constexpr int Count = 32;
} // namespace Layers

// A set of layers as a bit mask (bit n = layer n).
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < Layers::Count && (value >> layer) & 1u;
    }
    constexpr operator uint32_t() const { return value; }

    // Layer number of a named layer, -1 when there is no layer of that name.
    static int NameToLayer(std::string_view name);
    // Name of a layer number, "" for an unnamed or invalid one.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are ignored (and logged).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    template <typename... Names>
    static uint32_t GetMask(std::string_view first, Names... rest) {
        return GetMask({first, std::string_view(rest)...});
    }

    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    // What ray casts see when no mask is given: all but "Ignore Raycast".
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << Layers::IgnoreRaycast);
};

} // namespace engine
