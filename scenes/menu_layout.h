// Every number of the menu scene (the start menu and the level map) in one
// place. World units are those of the stand: the design screen is 960 x 540,
// and both menu cameras fit it into the window whatever its shape (wider
// windows see more of the map, taller ones more sea above and below).
#pragma once
#include <array>

#include "engine/math.h"

namespace menu_layout {

using engine::Color;
using engine::Vec3;

inline constexpr float kDesignWidth = 960;
inline constexpr float kDesignHeight = 540;
inline constexpr float kCameraZ = -100;
// The layer of the widgets (windows, grid, start menu), drawn by the UI camera
// over the map; the stand's menus use layer 8, so this one stays apart.
inline constexpr int kUILayer = 9;

// The map: one wide picture of sea, the islands on it left to right. The
// camera slides along it; wider than any landscape window's view of it.
inline constexpr float kMapWidth = 2200;
inline constexpr float kMapZ = 40;
inline constexpr Color kSea{0x3f / 255.0f, 0xa7 / 255.0f, 0xd6 / 255.0f, 1};
inline constexpr float kIslandZ = 30;

// An island: its first level, the stars that open it, its location's picture,
// its name and where it lies on the map.
struct Island {
    int startLevel;
    int minStars;
    const char* picture;
    const char* name;
    Vec3 position;
};
// Each island after the first opens for about two stars a level on the
// islands before it (ten levels each, three stars at most).
inline constexpr std::array<Island, 5> kIslands{{
    {1, 0, "menus/island_desert.svg", "Sunny Desert", {-840, -10, kIslandZ}},
    {11, 20, "menus/island_winter.svg", "Snowy Peaks", {-420, 30, kIslandZ}},
    {21, 40, "menus/island_swamp.svg", "Misty Swamp", {0, -20, kIslandZ}},
    {31, 60, "menus/island_mars.svg", "Red Planet", {420, 35, kIslandZ}},
    {41, 80, "menus/island_hell.svg", "Fire Mountain", {840, -5, kIslandZ}},
}};
inline constexpr Vec3 kIslandName{0, -118, -2};   // under the island
inline constexpr Vec3 kIslandLock{0, 10, -3};     // the padlock on a locked island
inline constexpr Vec3 kIslandNeed{0, -40, -4};    // "20@" under the padlock
inline constexpr Vec3 kFlag{70, 60, -1};          // the completion flag on the island's hill
inline constexpr int kIslandNameHeight = 22;

// The UI camera's widgets, in UI units (the same design units).
inline constexpr float kTitleFromTop = 44;        // the map's title plate, below the top edge
inline constexpr int kTitleHeight = 30;
inline constexpr float kArrowInset = 52;          // the map's arrows from the side edges
inline constexpr float kArrowSide = 76;
inline constexpr float kArrowStep = 420;          // one island per press (in screen pixels at 720 high)
inline constexpr engine::Vec2 kEnergyInset{92, 44};  // the energy badge from the top-right corner
inline constexpr float kWindowZ = -30;            // windows in front of the grid (-17)
inline constexpr float kDimZ = -25;
// The text inside the panels, dark brown on cream.
inline constexpr Color kInk{0.29f, 0.16f, 0.09f, 1};
inline constexpr Color kCream{1.0f, 0.97f, 0.88f, 1};
// The title plate's wood behind the cream title.
inline constexpr Color kPlateWood{0x5a / 255.0f, 0x33 / 255.0f, 0x1d / 255.0f, 1};

// The start menu.
inline constexpr float kLogoFromTop = 92;
inline constexpr int kButtonTextHeight = 30;

// The level grid's button templates are built 100 units wide and scaled to the grid's side.
inline constexpr float kTileSide = 100;
inline constexpr int kTileNumberHeight = 34;

}  // namespace menu_layout
