// The customers' pictures: every body, face and order icon named by the art
// table is on disk, is drawn by the game's SVG loader at its table size, and
// fits where the game puts it; their sounds load as short clips.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "scenes/customer_art.h"

namespace {

// A decoded picture with four bytes per pixel, rows from top to bottom and no padding between
// them, so a pixel's alpha is the fourth byte of its group.
struct Raster {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // Alpha at a point given in game units from the picture's centre, y up.
    int AlphaAt(float x, float y) const {
        // Moves the origin from the centre to the top left corner and turns y over. In a picture
        // of 100 by 60, the point (10, 20) becomes column 60, row 10, whose alpha is byte (10 *
        // 100 + 60) * 4 + 3 = 4243.
        int px = static_cast<int>(static_cast<float>(w) / 2 + x);
        int py = static_cast<int>(static_cast<float>(h) / 2 - y);
        // A point outside the picture counts as transparent, so a wrong position fails the alpha
        // checks below instead of reading past the buffer.
        if (px < 0 || py < 0 || px >= w || py >= h) return 0;
        return rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) + static_cast<std::size_t>(px)) * 4 + 3];
    }
    int OpaquePixels() const {
        int n = 0;
        // Starts at the first alpha byte and jumps from pixel to pixel. Only those more than half
        // opaque count, which leaves out the faint edges of smoothed shapes.
        for (std::size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 128;
        return n;
    }
};

// Returns an empty string when the file cannot be read, and LoadSvg treats that as a failed load.
// Binary mode keeps the bytes exactly as they are on disk.
std::string ReadAsset(const std::string& relative) {
    std::ifstream in(engine::Assets::Path(relative), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return in ? ss.str() : std::string();
}

// Reads the file's design size and rasterises it at that size, the way the
// game's SDL backend does.
bool LoadSvg(const std::string& relative, int& width, int& height, Raster& out) {
    std::string text = ReadAsset(relative);
    if (text.empty() || !engine::Assets::ParseSvgSize(text, width, height)) return false;
    // SDL reads straight from this memory without copying it, so text has to stay alive and
    // unchanged until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!s) return false;
    // RGBA32 means red, green, blue, alpha in byte order on every machine, which is what lets
    // Raster find alpha at a fixed offset. The first surface is freed before the result is
    // checked, so a failed conversion leaks nothing.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.w = rgba->w;
    out.h = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < out.h; ++y) {
        // A surface row may be longer than its pixels, so the source advances by pitch while the
        // destination advances by exactly four bytes per pixel. A single copy of the whole block
        // would skew pictures with padded rows.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + out.w * 4, out.rgba.begin() + static_cast<std::ptrdiff_t>(y) * out.w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// The position in this list is the customer's kind number, so the order matters: kind 0 is the
// alien and kind 1 the old woman, who also stands in for unknown kinds.
const std::array<const char*, scenes::kCustomerKinds> kKindNames{
    "alien", "oldwoman",     "oldman",    "hiphop_man", "worker",   "generic_woman", "generic_man",
    "business_man", "business_woman", "boy", "girl", "tourist", "tourist_girl", "mafia_man",
    "driver", "policeman",   "bum",       "sportsman",  "sportswoman", "mascot"};

TEST(CustomerArt, EveryKindHasTheBodyNamedAfterItAndAKnownFaceSet) {
    for (int kind = 0; kind < scenes::kCustomerKinds; ++kind) {
        const scenes::CustomerArt& art = scenes::CustomerArtFor(kind);
        EXPECT_EQ(std::string(art.body), std::string("customers/") + kKindNames[static_cast<std::size_t>(kind)] + ".svg");
        bool known = false;
        // Compares the text and not the pointers, because equal names in two tables need not share
        // an address.
        for (const char* set : scenes::kFaceSets) known = known || std::string(set) == art.faceSet;
        EXPECT_TRUE(known) << art.body << " uses the face set " << art.faceSet;
    }
    // Anything else is drawn as the old woman, never read out of the table.
    for (int kind : {-1, 20, 1000}) EXPECT_EQ(&scenes::CustomerArtFor(kind), &scenes::CustomerArtFor(1));
}

TEST(CustomerArt, BodiesLoadAtTheirTableSizeWithTheHeadUnderTheFace) {
    for (int kind = 0; kind < scenes::kCustomerKinds; ++kind) {
        const scenes::CustomerArt& art = scenes::CustomerArtFor(kind);
        int w = 0, h = 0;
        Raster r;
        // Fatal, because without pixels every alpha check that follows would fail too and bury the
        // real cause.
        ASSERT_TRUE(LoadSvg(art.body, w, h, r)) << art.body;
        EXPECT_EQ(static_cast<float>(w), art.width) << art.body;
        EXPECT_EQ(static_cast<float>(h), art.height) << art.body;
        // The face's middle, its eyes and its mouth all land on the head.
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {-11.0f, 2.0f}, {11.0f, 2.0f}, {0.0f, -12.0f}})
            EXPECT_GT(r.AlphaAt(art.faceX + dx, art.faceY + dy), 200) << art.body << " at " << dx << "," << dy;
        // The whole face picture stays inside the body picture.
        EXPECT_LE(std::abs(art.faceX) + scenes::kFaceWidth / 2, art.width / 2) << art.body;
        // Both measures are taken from the body's centre, so the face's offset plus half its
        // height must not exceed half the body's height. The absolute value covers faces above and
        // below the middle.
        EXPECT_LE(std::abs(art.faceY) + scenes::kFaceHeight / 2, art.height / 2) << art.body;
        // Near its lower edge (which goes behind the counter) the body is solid
        // across the middle, so no sky shows between the customer and the counter.
        for (float x : {-30.0f, 0.0f, 30.0f}) EXPECT_GT(r.AlphaAt(x, -art.height / 2 + 8), 200) << art.body << " at " << x;
    }
}

TEST(CustomerArt, EveryFaceStageAndItsBlinkLoadAtTheSharedSizeAndDiffer) {
    for (const char* set : scenes::kFaceSets) {
        // Holds the open-eyed faces of the stages already seen in this set. It starts empty for
        // each set, so two different sets are not compared with each other.
        std::vector<Raster> open;
        for (int stage = 0; stage < scenes::kFaceStages; ++stage) {
            Raster faces[2];
            for (int blink = 0; blink < 2; ++blink) {
                // The name is built from set, stage and an optional suffix, so stage 0 of a set
                // loads "_0.svg" first and "_0_blink.svg" second.
                std::string file = std::string("customers/faces/") + set + "_" + std::to_string(stage) +
                                   (blink ? "_blink" : "") + ".svg";
                int w = 0, h = 0;
                ASSERT_TRUE(LoadSvg(file, w, h, faces[blink])) << file;
                // One size for all, so changing the face never moves it.
                EXPECT_EQ(static_cast<float>(w), scenes::kFaceWidth) << file;
                EXPECT_EQ(static_cast<float>(h), scenes::kFaceHeight) << file;
                // The lower bound catches a file that loads but draws next to nothing.
                EXPECT_GT(faces[blink].OpaquePixels(), 100) << file;
                // Only the features are drawn; the head shows through.
                EXPECT_LT(faces[blink].OpaquePixels(), w * h / 2) << file;
            }
            // Both pictures have passed the size checks by now, so a difference in the bytes is a
            // difference in what is drawn.
            EXPECT_NE(faces[0].rgba, faces[1].rgba) << set << " stage " << stage << " does not blink";
            for (const Raster& earlier : open)
                EXPECT_NE(earlier.rgba, faces[0].rgba) << set << " stage " << stage << " looks like an earlier one";
            open.push_back(faces[0]);
        }
    }
}

// Pictures that share one place in the bubble. Files in the same group may overlap, since they sit
// on the same anchor; files of different groups may not.
struct IconGroup {
    std::vector<std::string> files;
    scenes::BubbleAnchor anchor;
};

std::vector<IconGroup> BubbleIcons() {
    IconGroup food{{}, scenes::kBubbleFoodAnchor};
    // Twelve numbered pictures for each of the two foods, together with two for each of the three
    // dishes below, make 30 files on the food anchor.
    for (int i = 1; i <= 12; ++i) {
        food.files.push_back("bubble/roll_dream_" + std::to_string(i) + ".svg");
        food.files.push_back("bubble/button_dream_" + std::to_string(i) + ".svg");
    }
    for (const char* dish : {"fish", "steak", "mushroom"})
        for (int i = 1; i <= 2; ++i) food.files.push_back(std::string("bubble/dish_") + dish + "_" + std::to_string(i) + ".svg");
    IconGroup drinks{{}, scenes::kBubbleDrinkAnchor};
    for (const char* drink : {"tea", "cola", "banana", "candy", "carrot"})
        drinks.files.push_back(std::string("bubble/drink_") + drink + ".svg");
    IconGroup fries{{"bubble/fries_1.svg", "bubble/fries_2.svg", "bubble/fries_3.svg"}, scenes::kBubbleFriesAnchor};
    return {food, drinks, fries};
}

TEST(CustomerArt, OrderIconsLoadAndSitInsideTheBubbleWithoutOverlapping) {
    int bw = 0, bh = 0;
    Raster bubble;
    ASSERT_TRUE(LoadSvg("bubble/bubble.svg", bw, bh, bubble));
    EXPECT_EQ(static_cast<float>(bw), scenes::kBubbleWidth);
    EXPECT_EQ(static_cast<float>(bh), scenes::kBubbleHeight);

    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> groupBoxes;
    for (const IconGroup& group : BubbleIcons()) {
        // Starts inside out, so the first icon's edges replace all four values without a special
        // case.
        Box all{1e9f, 1e9f, -1e9f, -1e9f};
        for (const std::string& file : group.files) {
            int w = 0, h = 0;
            Raster icon;
            ASSERT_TRUE(LoadSvg(file, w, h, icon)) << file;
            // At least a fifth of the icon's area must be solid, which catches a picture that is
            // blank or far too small for its frame.
            EXPECT_GT(icon.OpaquePixels(), w * h / 5) << file;
            // Half sizes, because icons are centred on their anchor. The corner checks go in by
            // one more pixel, so they test the icon's last pixel and not the one just past it.
            float hw = static_cast<float>(w) / 2, hh = static_cast<float>(h) / 2;
            // Every corner of the icon lies on the bubble's white, not past its edge.
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    EXPECT_GT(bubble.AlphaAt(group.anchor.x + sx * (hw - 1), group.anchor.y + sy * (hh - 1)), 200)
                        << file << " sticks out of the bubble";
            // Widens the group's box to take in this icon. With an anchor at x 40, icons 30 and 40
            // wide reach from 25 to 55 and from 20 to 60, so the group covers 20 to 60.
            all = {std::min(all.x0, group.anchor.x - hw), std::min(all.y0, group.anchor.y - hh),
                   std::max(all.x1, group.anchor.x + hw), std::max(all.y1, group.anchor.y + hh)};
        }
        groupBoxes.push_back(all);
    }
    for (std::size_t a = 0; a < groupBoxes.size(); ++a)
        for (std::size_t b = a + 1; b < groupBoxes.size(); ++b) {
            const Box &p = groupBoxes[a], &q = groupBoxes[b];
            // Two boxes are apart if one ends before the other begins in x or in y. Touching edges
            // count as apart. Using whole group boxes covers every mix of food, drink and fries at
            // once.
            bool apart = p.x1 <= q.x0 || q.x1 <= p.x0 || p.y1 <= q.y0 || q.y1 <= p.y0;
            EXPECT_TRUE(apart) << "icons at anchors " << a << " and " << b << " overlap";
        }
}

// A family is a set of pictures that differ only by toppings or portions, so two that look alike
// would leave the player unable to tell the orders apart.
TEST(CustomerArt, EachToppingCombinationAndPortionCountHasItsOwnPicture) {
    std::vector<std::vector<std::string>> families;
    for (const char* food : {"roll_dream_", "button_dream_"}) {
        std::vector<std::string> f;
        for (int i = 1; i <= 12; ++i) f.push_back(std::string("bubble/") + food + std::to_string(i) + ".svg");
        families.push_back(f);
    }
    for (const char* dish : {"fish", "steak", "mushroom"})
        families.push_back({std::string("bubble/dish_") + dish + "_1.svg", std::string("bubble/dish_") + dish + "_2.svg"});
    families.push_back({"bubble/fries_1.svg", "bubble/fries_2.svg", "bubble/fries_3.svg"});
    for (const auto& family : families) {
        std::vector<Raster> seen;
        int firstW = 0, firstH = 0;
        for (const std::string& file : family) {
            int w = 0, h = 0;
            Raster r;
            ASSERT_TRUE(LoadSvg(file, w, h, r)) << file;
            // The first picture sets the size for its family; seen is still empty only on that
            // first pass.
            if (seen.empty()) firstW = w, firstH = h;
            // One size per family: the fries icon changes picture in place.
            EXPECT_EQ(w, firstW) << file;
            EXPECT_EQ(h, firstH) << file;
            // Each picture is compared with all earlier ones and not just its neighbour, so for
            // the families of twelve every pair is covered.
            for (const Raster& other : seen) EXPECT_NE(other.rgba, r.rgba) << file << " looks like another of its family";
            seen.push_back(r);
        }
    }
}

}  // namespace

namespace {

TEST(CustomerSounds, EachLoadsAsAShortMonoClip) {
    for (const char* name : {"customer_angry", "customer_away", "sale", "money", "like"}) {
        std::string path = engine::Assets::Path(std::string("sounds/") + name + ".wav");
        SDL_AudioSpec wav{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        // SDL_LoadWAV returns null on failure, and data and bytes are only usable after it
        // succeeds, so this check has to be fatal.
        ASSERT_NE(SDL_LoadWAV(path.c_str(), &wav, &data, &bytes), nullptr) << path << ": " << SDL_GetError();
        EXPECT_EQ(wav.channels, 1) << path;
        EXPECT_EQ(wav.format, AUDIO_S16LSB) << path;
        // Two bytes per sample and one channel, as the two checks above require, so 44100 bytes at
        // 22050 samples a second last one second. With stereo or another sample size this figure
        // would be wrong.
        const double seconds = bytes / 2.0 / wav.freq;
        EXPECT_GT(seconds, 0.2) << path;
        EXPECT_LT(seconds, 2.0) << path;  // a reaction, not a loop
        // The samples were allocated by SDL and have to be given back through its own function,
        // once for every clip loaded.
        SDL_FreeWAV(data);
    }
}

}  // namespace
