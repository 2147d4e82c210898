// Where the tutorial shows its hints and arrows on the counter, in the counter
// view's units (see stand_layout.h), y up, smaller z nearer.
#pragma once
#include "engine/math.h"

namespace tutorial_layout {

using engine::Vec3;

// Hints stand on the right half of the worktop, between the grill and the
// trash can: on level 1 nothing else is there, and on every level it is clear
// of the trays the tutorial points at, the grill, the rolls, the customers and
// the money at their stop points. In front of what lies on the counter, behind
// what the player holds.
inline constexpr Vec3 kTextPoint{190, -112, -30};
// The sign: its two ends and the middle stretched to the text; the text in
// dark brown on the cream face, sized so the longest hint fits between the
// grill and the trash can.
inline constexpr float kHintCapWidth = 24;
inline constexpr float kHintMiddleWidth = 8;
inline constexpr float kHintPadding = 6;  // between the text and each end's paper edge
inline constexpr int kHintGlyphHeight = 20;
inline constexpr float kHintTextY = -1;  // the paper's middle, a little above the sign's
inline constexpr engine::Color kHintInk{0.29f, 0.16f, 0.09f, 1};

// Arrows: the picture's tip is the arrow's origin; it is drawn this far in
// front of the arrow, which lies at z -10, so a customer at the counter never
// hides it.
inline constexpr float kArrowPictureZ = -45;
// The tray arrows point down at the top of their tray.
inline constexpr float kTrayArrowRise = 24;
// The drag arrow points left at the sausage on the grill's first place, from
// beside its right end.
inline constexpr Vec3 kSausageArrow{-200, -103, 0};

}  // namespace tutorial_layout
