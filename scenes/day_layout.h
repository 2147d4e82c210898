// Where the pieces of the working day stand: the clock, the start card, the
// day-end screens and the clouds. Units are the counter design's (960 x 540,
// origin at its centre); the start card and the screens are placed by the
// in-level menu and their parts are given relative to that place.
#pragma once
#include "engine/math.h"

namespace day_layout {

using engine::Vec3;

// The clock hangs from the top-right corner of the screen. Its height with the
// margin is the side of the pause button (the clock measures it), and the shop
// button sits right below it.
inline constexpr float kClockSide = 84;
inline constexpr float kClockMargin = 6;
inline constexpr float kClockScale = kClockSide / 100;  // the face picture is 100 units
inline constexpr float kHourPivot = 9;     // the hand picture's centre above its pivot
inline constexpr float kMinutePivot = 14;

// The backdrop picture (16 units) stretched far past any screen.
inline constexpr float kBackdropStretch = 400;

// Start card: the level number above the middle, the goal below, right of the coin.
inline constexpr Vec3 kCardLevel{0, 35, -1};
inline constexpr Vec3 kCardGold{15, -35, -1};
inline constexpr int kCardGlyphHeight = 38;

// Day-end screens: the board's centre sits above the screen's middle, where the
// menu buttons begin; title in the ribbon, stars in the rings of the picture.
inline constexpr Vec3 kBoard{0, 20, 0};
inline constexpr Vec3 kTitle{0, 155, -1};
inline constexpr int kTitleGlyphHeight = 34;
inline constexpr Vec3 kStars[] = {{-140, 80, -1}, {0, 94, -1}, {140, 80, -1}};
inline constexpr float kStarScales[] = {0.9f, 1.1f, 0.9f};
// Under the stars, side by side: the day's takings on a piece of the takings
// board, and the likes counted up.
inline constexpr Vec3 kLikes{95, 22, -2};  // the counter's place in the star collection
inline constexpr int kLikesGlyphHeight = 30;
inline constexpr Vec3 kWonTakings{-95, 22, -1};
inline constexpr float kWonTakingsScale = 0.8f;
inline constexpr float kWonTakingsLabelDX = 18;  // the plate's dark panel, right of its centre
// The lost day's board: right of the sad bag, the takings board in small with
// the takings against the goal, and under it how far short the day stayed.
inline constexpr Vec3 kLostTablo{92, 86, -1};
inline constexpr float kLostTabloScale = 0.6f;
inline constexpr float kTabloTakingsDX = -70;  // the panels of the takings board's picture
inline constexpr float kTabloGoalDX = 80;
inline constexpr int kMoneyGlyphHeight = 24;
inline constexpr int kSmallTabloGlyphHeight = 20;
inline constexpr Vec3 kLostShort{92, 44, -1};
inline constexpr int kShortGlyphHeight = 26;
inline constexpr engine::Color kShortColor{0.78f, 0.18f, 0.12f, 1};  // red ink: the amount missing

// The loading label waits out of sight (past the camera's far plane) until a
// scene change brings it to the middle of the screen.
inline constexpr Vec3 kLoadingAway{0, 0, 5000};
inline constexpr int kLoadingGlyphHeight = 40;

// Clouds drift right across the sky, in front of the location picture.
struct CloudPlace {
    float x, y, scale;
    int speed;
};
inline constexpr CloudPlace kClouds[] = {{-330, 225, 1.0f, 3}, {90, 190, 0.75f, 2}, {380, 245, 0.9f, 3}};
inline constexpr float kCloudZ = 79;
// The clouds' tint on each island (location 1 to 5): white over the desert and
// the snow, misty over the swamp, dusty over Mars, smoke over the volcanoes.
inline constexpr engine::Color kCloudTints[] = {
    {1, 1, 1, 1}, {1, 1, 1, 1}, {0.86f, 0.95f, 0.88f, 0.9f}, {1.0f, 0.85f, 0.8f, 0.9f}, {0.62f, 0.5f, 0.6f, 0.85f}};
inline constexpr float kCloudEnterX = -600;  // off the left edge of the design
inline constexpr float kCloudLeaveX = 600;   // off the right edge

}  // namespace day_layout
