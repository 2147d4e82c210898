// Where everything stands on the counter of the gameplay scene. The view is
// designed 960 units wide and 540 high with (0, 0) at its centre; the camera
// puts the design's bottom edge on the bottom of the screen and zooms so that
// the design width fills the screen, so a taller screen shows more sky; on a
// screen wider than 16:9 the design's height fills it instead, and the
// scenery and the counter go on at the sides.
// Depth: smaller z is nearer the player.
#pragma once
#include "engine/math.h"

namespace layout {

using engine::Vec3;

inline constexpr float kDesignWidth = 960;
inline constexpr float kDesignHeight = 540;
inline constexpr float kBottom = -kDesignHeight / 2;
inline constexpr float kCameraZ = -100;
// An item held by the player sits at the camera's depth with its parts up to
// about 50 nearer still; they are drawn too.
inline constexpr float kCameraNearClip = -60;

// Depth bands.
inline constexpr float kBackdropZ = 80;
inline constexpr float kCounterZ = 40;
inline constexpr float kEquipmentZ = 30;  // trays, grill, pans, fryer, trash
inline constexpr float kSlotZ = 20;       // what lies on the trays and the grill
inline constexpr float kBottleZ = 10;
inline constexpr float kBoardZ = -15;     // the takings board (kept there by its own behaviour)

inline constexpr Vec3 kBackdrop{0, 60, kBackdropZ};
inline constexpr float kBackdropScale = 1.3f;
// Above the backdrop (screens squarer than about 1.4:1) the sky goes on in the
// top colour of each location's picture.
inline constexpr engine::Color kSkyDesert{0x5f / 255.0f, 0xb8 / 255.0f, 0xea / 255.0f, 1};
inline constexpr engine::Color kSkyWinter{0x7f / 255.0f, 0xc0 / 255.0f, 0xea / 255.0f, 1};
inline constexpr engine::Color kSkySwamp{0x9f / 255.0f, 0xd6 / 255.0f, 0xc0 / 255.0f, 1};
inline constexpr engine::Color kSkyMars{0xe7 / 255.0f, 0x83 / 255.0f, 0x6a / 255.0f, 1};
inline constexpr engine::Color kSkyHell{0x4a / 255.0f, 0x1f / 255.0f, 0x45 / 255.0f, 1};
inline constexpr Vec3 kCounter{0, -140, kCounterZ};
// Wide screens: the location picture goes on mirrored at both sides (the
// mirror image meets the picture without a seam), and so does the counter, as
// plain wings whose inner ends lie under the counter's rounded ends.
// In the picture's own units: beside it, a little under its edge (whose
// smoothed pixels would show the sky through a seam), and behind it.
inline constexpr float kBackdropWingX = kDesignWidth - 3;
inline constexpr float kBackdropWingDZ = 1;
inline constexpr float kCounterWingWidth = 600;
inline constexpr float kCounterWingOverlap = 16;
inline constexpr Vec3 kCounterWing{kDesignWidth / 2 - kCounterWingOverlap + kCounterWingWidth / 2, kCounter.y,
                                   kCounterZ + 1};
inline constexpr Vec3 kBoard{0, kDesignHeight / 2, kBoardZ};
inline constexpr float kBoardDrop = -39;  // the picture's centre below the top edge
// The board's two numbers: the day's takings on the left, the goal on the right.
inline constexpr float kAccountLabelX = -70;  // centres of the board's two dark panels
inline constexpr float kGoalLabelX = 80;
inline constexpr float kBoardLabelY = 0;
inline constexpr int kBoardGlyphHeight = 30;
inline constexpr engine::Color kBoardTextColor{1.0f, 0.97f, 0.88f, 1};

// Back row: the trays the player taps.
inline constexpr float kTrayRowY = -40;
inline constexpr float kTrayScale = 0.75f;
inline constexpr Vec3 kRollsTray{-405, kTrayRowY, kEquipmentZ};
inline constexpr Vec3 kBunsTray{-290, kTrayRowY, kEquipmentZ};    // buns and plates never share a level
inline constexpr Vec3 kPlatesTray{-290, kTrayRowY, kEquipmentZ};
inline constexpr Vec3 kSausagesTray{-175, kTrayRowY, kEquipmentZ};
inline constexpr Vec3 kMeatTray{-60, kTrayRowY, kEquipmentZ};     // patties, fish, steak or mushrooms
inline constexpr Vec3 kSaladTray{55, kTrayRowY, kEquipmentZ};
// Salad leaves wait on their own tray, left and right of its middle.
inline constexpr float kSaladSlotDX = 22;
inline constexpr float kSaladSlotRise = 4;
inline constexpr Vec3 kOnionsTray{170, kTrayRowY, kEquipmentZ};
// Two drink places: the levels' drink pairs are {tea, candy} and {tea, cola};
// banana and carrot come alone.
inline constexpr Vec3 kDrinkPlaceA{295, kTrayRowY, kEquipmentZ};  // tea, banana, carrot
inline constexpr Vec3 kDrinkPlaceB{410, kTrayRowY, kEquipmentZ};  // cola, candy

// A drink stands on its tray, a little raised (its home, the tray object, is
// this far above the tray picture), nearer than everything on the counter but
// the money customers leave, which lies in front so a tap always finds it.
inline constexpr float kDrinkRise = 12;
inline constexpr float kDrinkScale = 0.8f;
inline constexpr float kDrinkZ = -21;

// Middle row: cooking.
inline constexpr Vec3 kGrill{-150, -125, kEquipmentZ};
// Everything on the grill lies on its hot plate (x -285..-15, y -147..-79;
// the knob panel is below it): three places 90 apart for the 90-unit-long
// sausages and steaks, sausages in the upper row, the meat below.
inline constexpr float kGrillSlotsX[] = {-240, -150, -60};
inline constexpr float kGrillSausageY = -92;
inline constexpr float kGrillMeatY = -126;
// The pans at their full size, so an onion ring (70 across) lies inside the
// rim; an onion lies in the middle of the pan's bowl, left of the picture's
// middle (the handle is on the right).
inline constexpr Vec3 kPanLeft{48, -125, kEquipmentZ};
inline constexpr Vec3 kPanRight{155, -125, kEquipmentZ};
inline constexpr float kPanScale = 1.0f;
inline constexpr Vec3 kPanBowl{-13, -2, 0};
inline constexpr Vec3 kFryer{290, -122, kEquipmentZ};
inline constexpr Vec3 kTrash{425, -118, kEquipmentZ};
inline constexpr float kTrashScale = 0.75f;
inline constexpr int kChargeGlyphHeight = 34;
// The charge text rises left of the can's middle: the can stands near the right
// edge, and the text doubles its width as it rises.
inline constexpr float kChargeTextDX = -35;
inline constexpr engine::Color kChargeTextColor{0.92f, 0.2f, 0.16f, 1};

// Front row: where food is put together and fries wait.
inline constexpr float kFrontRowY = -208;
// The middle stays free for the sound button, which stands on the bottom edge.
inline constexpr float kRollSlotsX[] = {-375, -280, -185};
inline constexpr float kBunSlotsX[] = {-88, 90, 200};
inline constexpr float kPlateSlotsX[] = {-95, 97, 217};
inline constexpr float kFriesSlotsX[] = {305, 365};
// Sauce bottles: their holders are moved to the bottom screen corners; the
// bottle sits this far inside the corner.
inline constexpr float kBottleY = -200;
inline constexpr float kBottleInset = 38;

inline constexpr float kSoundButtonSide = 64;
inline constexpr float kMusicSeconds = 12.8f;

// Camera reference points: the design's left and right edge and its bottom line.
inline constexpr Vec3 kX1{-kDesignWidth / 2, kBottom, 0};
inline constexpr Vec3 kX2{kDesignWidth / 2, kBottom, 0};
inline constexpr Vec3 kPointYPref{0, kBottom, 0};
// The view's top: above the design, room for the pause button and the clock
// (96 units high, see day_layout.h) over the customers' heads (up to 185) and
// bubbles (up to 194). A screen wider than 960 x 560 fits this height.
inline constexpr float kViewHeight = 564;
inline constexpr Vec3 kPointYTop{0, kBottom + kViewHeight, 0};

// What must stay on the screen beside the design: things that come from
// beyond the sides (customers walking in, clouds) start this far outside the
// visible edge, and never nearer than the design's own creation points.
inline constexpr float kOffScreenMargin = 95;

}  // namespace layout
