// Where the shop's pieces stand. The shop window is laid out in its own units
// (its board is 780 x 400, origin at its centre) and scaled as a whole to fit
// the part of the screen above the slid-down counter and below the currency
// board; the small purchase windows stand over it, in the same units.
#pragma once
#include "engine/math.h"

namespace shop_layout {

using engine::Vec2;
using engine::Vec3;

// The counter slides down this far while the shop is open: its back row of
// trays stays in view at the bottom of the screen, so a bought tray is seen
// arriving.
inline constexpr float kCounterSlide = 170;
// The top of the trays' row (their pictures stand 26 above their row line).
inline constexpr float kTrayTopAboveRow = 26;
inline constexpr float kMarginAboveTrays = 6;
// Room kept at the top of the screen for the currency board.
inline constexpr float kCurrencyBoardRoom = 82;
// On a tall screen the window stands this far above the trays at most,
// rather than in the middle of the sky.
inline constexpr float kMostAboveTrays = 60;

// Depths in front of the menus' camera: the window, and the purchase windows
// nearer. The shop window's pieces stand up to 3 in front of its board (the
// list's entries and their marks), so the purchase windows, whose own pieces
// stand up to 2 in front of theirs, are more than 3 nearer: the list never
// shows through them or takes their clicks.
inline constexpr float kWindowFromCamera = 8;
inline constexpr float kSmallWindowFromCamera = 2.5f;

inline constexpr Vec2 kBoardSize{780, 410};  // with the ribbon above the frame
inline constexpr Vec3 kTitle{0, 165, -1};
inline constexpr int kTitleHeight = 30;
inline constexpr Vec3 kBack{-350, 150, -2};

// The list: a horizontal scroll view on the board's shelf.
inline constexpr Vec3 kList{0, 51, -1};
inline constexpr Vec2 kListPanel{592, 136};
inline constexpr float kCell = 118;  // five entries fill the shelf
inline constexpr float kEntryTrayScale = 0.6f;
inline constexpr Vec3 kEntryTray{0, 14, -1};
inline constexpr Vec3 kEntryName{0, -27, -1};
inline constexpr int kEntryNameHeight = 16;
inline constexpr Vec3 kEntryMark{34, 34, -2};

// Below the dotted line: preview, description, first level, price, buy.
inline constexpr Vec3 kPreview{-245, -102, -1};
inline constexpr float kPreviewScale = 0.95f;
inline constexpr Vec3 kDesc{35, -78, -1};
inline constexpr float kDescWidth = 270;
inline constexpr int kDescHeight = 22;
inline constexpr Vec3 kFromLevelCaption{15, -142, -1};
inline constexpr Vec3 kFromLevel{95, -142, -1};
inline constexpr int kFromLevelHeight = 20;
inline constexpr Vec3 kPrice{262, -78, -1};
inline constexpr int kPriceHeight = 30;
inline constexpr Vec3 kBuy{262, -138, -2};
inline constexpr int kButtonTextHeight = 24;

// The purchase windows (their board is 460 x 250).
inline constexpr Vec3 kSmallTitle{0, 62, -1};
inline constexpr int kSmallTitleHeight = 26;
inline constexpr Vec3 kPayLikes{-105, -40, -2};
inline constexpr Vec3 kPayRubies{105, -40, -2};
inline constexpr Vec3 kSmallClose{200, 96, -2};
inline constexpr float kSmallCloseScale = 0.7f;
inline constexpr Vec3 kNotEnoughText{0, 34, -1};
inline constexpr float kNotEnoughWidth = 380;
inline constexpr Vec3 kNotEnoughOk{0, -52, -2};

// The currency board hangs from the top edge of the screen.
inline constexpr float kCurrencyBoardDrop = -40;
inline constexpr float kCurrencyPanelsX[] = {-221, -73, 75, 223};
inline constexpr float kCurrencyTextY = -41;
inline constexpr int kCurrencyTextHeight = 24;

// The won-day screen's shop button: as large as the day-end buttons, this many
// screen pixels right of the board's frame (or below the board on a narrow
// screen), just in front of the board.
inline constexpr Vec3 kWonDayShop{0, 0, -1};
inline constexpr float kWonDayShopGap = 24;

}  // namespace shop_layout
