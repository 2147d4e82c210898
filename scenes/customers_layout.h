// Where the customers of the gameplay scene stand and walk, and how their
// bubble, money and likes are placed; in the counter view's units (see
// stand_layout.h), y up, smaller z nearer.
//
// Depth. A customer's object is at z 11..22 while it is placed, 100 further
// back while it walks and at 11 at the counter. Its pictures are children a
// fixed distance in front of it, so that a walking customer (object at 111 to
// 122) is drawn behind the counter and in front of the backdrop, and one at
// the counter (object at 11) in front of everything on the counter but what
// the player holds. The bubble and its icons are nearer still than any
// customer, so a bubble is never covered by the next customer.
#pragma once
#include "engine/math.h"

namespace customers_layout {

using engine::Vec3;

// The counter top's far edge, where a customer's body picture ends.
inline constexpr float kCustomerY = -15;
// Offsets of a customer's pictures from its object.
inline constexpr float kBodyZ = -60;
inline constexpr float kFaceZ = -61;
inline constexpr float kDreamPointZ = -64;

// Stop points at the counter, left to right, with the side their customers come from.
inline constexpr float kStopX[] = {-390, -165, 60, 280};
inline constexpr int kStopCount = 4;
// Money lies at the stop point, on the far edge of the worktop right under
// the customer, above the trays: nothing of the kitchen is under it, so it
// never takes a tap meant for a tray (the trays' tops are at -13.75).
inline constexpr float kStopY = 14;
// Where the money lies beside its stop point: the right-hand place's would
// cover the top of the first drink place's cup.
inline constexpr float kMoneyDX[] = {0, 0, 0, -44};
inline constexpr float kStopZ = 0;
// Creation points, just off the design's left and right edge; on a screen
// wider than the design they keep just outside the visible edge
// (KeepBesideView, stand_layout.h's kOffScreenMargin).
inline constexpr float kCreateX = 600;

// The bubble: up and to the right of the head, its tail towards the face.
inline constexpr float kBubbleScale = 0.55f;
inline constexpr float kBubbleDX = 112;
inline constexpr float kBubbleDY = 12;  // above the face's centre
// Icons are placed at their world size, so they get the bubble's scale themselves.
inline constexpr float kIconScale = kBubbleScale;

// Like tokens: where they land (x only counts; they land at the height they
// were thrown from, the far edge of the worktop), and the throw. The spots lie
// between the customers' places, clear of the money and the drinks; the last
// one is never chosen.
inline constexpr float kLootX[] = {-277.5f, -52.5f, 170, -440};
inline constexpr float kLootY = kStopY;
inline constexpr float kLobTime = 1.4f;
inline constexpr float kLobHeight = 80;
inline constexpr float kJumpHeight = 12;

// The like counter hangs beside the takings board, left of it: the number
// (its first digit 57 left of the label's place, room for three) and the heart
// after it, on a plate behind both, a little further back than they are.
inline constexpr float kLikeCounterDX = -245;
inline constexpr float kLikeTextDX = -20;
inline constexpr float kLikeIconDX = -13.5f;
inline constexpr int kLikeGlyphHeight = 30;
inline constexpr float kLikeBadgeDX = -46;
inline constexpr float kLikeBadgeDZ = 0.5f;
inline constexpr engine::Color kLikeTextColor{0x4a / 255.0f, 0x2a / 255.0f, 0x18 / 255.0f, 1};  // the art's outline brown

// The floating amount over collected money.
inline constexpr int kMoneyGlyphHeight = 34;
inline constexpr engine::Color kMoneyTextColor{0.16f, 0.62f, 0.22f, 1};

// Blinking: every customer closes its eyes for a moment every few seconds,
// each kind on its own beat.
inline constexpr float kBlinkPeriod = 3.2f;
inline constexpr float kBlinkPeriodStep = 0.17f;  // per kind
inline constexpr float kBlinkLength = 0.16f;

}  // namespace customers_layout
