// Where the shop's enlarged trays put their slots. An enlarged tray stands
// where the standard one stood (same tray picture size, same tap area) and
// holds four portions (six for the fryer) in the stretch of the counter or
// grill its three (two) used, so its portions are made a little smaller.
// Positions are the stand's design units (see stand_layout.h).
#pragma once
#include "scenes/stand_layout.h"

namespace layout {

// Rolls: four at 0.8 between the ketchup bottle (its right edge near x -420)
// and the first bun or plate slot (its left edge near x -133).
inline constexpr float kRollSlots4X[] = {-384, -314, -244, -174};
inline constexpr float kRollScale4 = 0.8f;
// Buns: one left of the sound button, three right of it, the last one ending
// where the fries portions begin (near x 275).
inline constexpr float kBunSlots4X[] = {-92, 78, 158, 238};
inline constexpr float kBunScale4 = 0.8f;
// Plates are wider: 0.72, the same split around the sound button.
inline constexpr float kPlateSlots4X[] = {-96, 76, 156, 236};
inline constexpr float kPlateScale4 = 0.72f;
// The grill's rows: four columns 72 apart centred on the grill (x -150),
// each portion 0.8 of its size, so four fill the plate's 290 units.
inline constexpr float kGrillSlots4X[] = {-258, -186, -114, -42};
inline constexpr float kGrillScale4 = 0.8f;
// Fries: two rows of three portions at 0.75 on a wider stand in front of the
// fryer, the front row on the counter's front row, the back row a little
// higher and deeper.
inline constexpr float kFriesSlots6X[] = {290, 335, 380};
inline constexpr float kFriesFrontY6 = -212;
inline constexpr float kFriesBackY6 = -182;
inline constexpr float kFriesScale6 = 0.75f;
// The wider stand's centre sits this far below the front row.
inline constexpr float kFriesStandDrop6 = 13;

}  // namespace layout
