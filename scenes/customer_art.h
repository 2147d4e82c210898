// The pictures of the stand's customers and of their order bubble.
//
// Every customer is a body picture (seen from the front, the upper body above
// the counter; its lower edge disappears behind the counter top) with a face
// drawn on top of the head. The face comes from a face set: for each patience
// stage 0 (content) .. 3 (angry) there is "customers/faces/<set>_<stage>.svg"
// and its blinking twin "customers/faces/<set>_<stage>_blink.svg". All face
// pictures share one design size, kFaceWidth x kFaceHeight.
//
// Sizes and offsets are game units with y up; every picture's pivot is its
// centre. Paths are relative to the assets folder.
#pragma once

#include <array>
#include <cstddef>

namespace scenes {

struct CustomerArt {
    const char* body;     // e.g. "customers/oldwoman.svg"
    const char* faceSet;  // e.g. "human"
    float faceX, faceY;   // the face's centre, from the body's centre
    float width, height;  // the body's design size
};

inline constexpr int kCustomerKinds = 20;
inline constexpr int kFaceStages = 4;
inline constexpr float kFaceWidth = 80;
inline constexpr float kFaceHeight = 64;

// Indexed like the customer kinds: alien, oldwoman, oldman, hiphop_man, worker,
// generic_woman, generic_man, business_man, business_woman, boy, girl, tourist,
// tourist_girl, mafia_man, driver, policeman, bum, sportsman, sportswoman,
// mascot.
inline constexpr std::array<CustomerArt, kCustomerKinds> kCustomerArt{{
    {"customers/alien.svg", "alien", 0, 50, 160, 200},
    {"customers/oldwoman.svg", "old", 0, 50, 160, 200},
    {"customers/oldman.svg", "old", 0, 50, 160, 200},
    {"customers/hiphop_man.svg", "shades", 0, 52, 160, 200},
    {"customers/worker.svg", "human", 0, 50, 160, 200},
    {"customers/generic_woman.svg", "human", 0, 52, 160, 200},
    {"customers/generic_man.svg", "human", 0, 52, 160, 200},
    {"customers/business_man.svg", "human", 0, 52, 160, 200},
    {"customers/business_woman.svg", "human", 0, 52, 160, 200},
    {"customers/boy.svg", "human", 0, 44, 150, 180},
    {"customers/girl.svg", "human", 0, 44, 150, 180},
    {"customers/tourist.svg", "human", 0, 50, 160, 200},
    {"customers/tourist_girl.svg", "human", 0, 50, 160, 200},
    {"customers/mafia_man.svg", "shades", 0, 50, 160, 200},
    {"customers/driver.svg", "human", 0, 50, 160, 200},
    {"customers/policeman.svg", "human", 0, 50, 160, 200},
    {"customers/bum.svg", "human", 0, 50, 160, 200},
    {"customers/sportsman.svg", "human", 0, 50, 160, 200},
    {"customers/sportswoman.svg", "human", 0, 50, 160, 200},
    {"customers/mascot.svg", "mascot", 0, 48, 170, 200},
}};

// The art of a customer kind; a value outside the kinds gets the old woman's.
inline const CustomerArt& CustomerArtFor(int kind) {
    if (kind < 0 || kind >= kCustomerKinds) return kCustomerArt[1];
    return kCustomerArt[static_cast<std::size_t>(kind)];
}

// Every face set named above.
inline constexpr std::array<const char*, 5> kFaceSets{"human", "old", "shades", "alien", "mascot"};

// The order bubble ("bubble/bubble.svg") and where its three icons sit, from
// the bubble's centre: the food big on the left, the drink and the fries
// smaller on the right, one above the other. The tail points down to the left.
struct BubbleAnchor {
    float x, y;
};
inline constexpr float kBubbleWidth = 240;
inline constexpr float kBubbleHeight = 170;
inline constexpr BubbleAnchor kBubbleFoodAnchor{-40, 18};
inline constexpr BubbleAnchor kBubbleDrinkAnchor{62, 36};
inline constexpr BubbleAnchor kBubbleFriesAnchor{62, -20};

}  // namespace scenes
