// The tutorial's hints and arrows as the player sees them, drawn by the SDL
// backend on the screen shapes the game runs on: each arrow in its warm
// orange where it points, each hint a cream sign with dark text, and no hint
// over what its step points at. Set SNACK_KEEP_SHOTS to a folder to keep the
// pictures for a look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "customers/generate_people.h"
#include "customers/money_generator.h"
#include "customers/people_logic.h"
#include "engine/render.h"
#include "kitchen/change_color_obj.h"
#include "levelflow/watch.h"
#include "platform/sdl/sdl_platform.h"
#include "presentation/sample_sprite.h"
#include "scene_driver.h"
#include "scenes/customers_prefabs.h"
#include "sdl_headless.h"
#include "tutorial/training.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vec3;

// Channels are plain ints so that differences can go negative and -1 can mark a point off the
// screen.
struct Rgb {
    int r, g, b;
};
// Each channel is compared on its own. Against the arrow's 255, 169, 46 with a tolerance of 40, a
// green of 130 passes (39 off) and one of 128 fails (41 off).
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}
constexpr Rgb kArrowFill{0xff, 0xa9, 0x2e};
constexpr Rgb kPaper{0xff, 0xf6, 0xe0};

// Plays a tutorial level and looks at its pixels. `rgb`, `w` and `h` hold the last frame read
// back, so Draw() must run before At() and the drawing checks that use it; moving the game on
// leaves them showing the old frame.
struct Shots {
    SceneDriver game;
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    // Borrowed from the world, not owned, and null when the level has no Training; the first test
    // asserts it before use.
    Training* training = nullptr;
    engine::DrawList list;
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    std::string shape;

    Shots(int width, int height, int level = 1) : game(level, width, height), shape(std::to_string(width) + "x" + std::to_string(height)) {
        std::string why;
        platform = HeadlessSdl(width, height, why);
        EXPECT_TRUE(platform) << why;
        training = game.world.FindObjectOfType<Training>();
    }
    // False means the frame could not be read back, so the callers assert on it before they look
    // at any colour.
    bool Draw(const std::string& name) {
        // Two frames: a picture new to the backend may be drawn from the next frame on.
        for (int i = 0; i < 2; ++i) {
            game.Frames(1);
            engine::BuildDrawList(game.world, list);
            platform->Present(list);
        }
        if (!platform->ReadFrame(rgb, w, h)) return false;
        if (const char* keep = std::getenv("SNACK_KEEP_SHOTS"))
            platform->SaveScreenshot((std::filesystem::path(keep) / ("tutorial_" + name + "_" + shape + ".png")).string());
        return true;
    }
    engine::Vec2 Screen(Vec3 world) const {
        const Vec3 s = game.world.mainCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // World y goes up while the rows of `rgb` go down from the top, hence the flip: on a 720 high
    // frame, screen y 10.4 is row 709. Each pixel takes three bytes.
    Rgb At(Vec3 world) const {
        const engine::Vec2 p = Screen(world);
        const int x = static_cast<int>(p.x), y = h - 1 - static_cast<int>(p.y);
        // Off the screen there is no pixel to read. -1 is far from both expected colours, so such
        // a point fails a colour check instead of reading out of bounds.
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    // Counts game time at 60 frames a second, so 4 seconds is at most 240 frames. The condition is
    // tested before each frame, which costs nothing if it already holds, and once more after the
    // last.
    template <class F>
    bool Until(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            game.Frames(1);
        }
        return done();
    }

    // The hint's sign, in world units: between the outer edges of its two ends.
    Rect HintRect() const {
        GameObject* hint = training->_currentText.get();
        GameObject* left = hint ? hint->FindChild("Left") : nullptr;
        GameObject* right = hint ? hint->FindChild("Right") : nullptr;
        // No sign gives an empty rectangle, which overlaps nothing. ExpectClear would then pass,
        // so the tests call ExpectHintDrawn first.
        if (!left || !right) return {};
        // The positions are the centres of the end pieces, so 12 is added outwards on each side.
        // Ends at -100 and 100 with the hint at y 50 give x -112 to 112 and y 24 to 76.
        const float x0 = left->position().x - 12, x1 = right->position().x + 12, y = hint->position().y;
        return {x0, y - 26, x1 - x0, 52};
    }
    // The arrow is drawn in its orange fill in the middle of its picture (on its shaft).
    void ExpectArrowDrawn() const { ExpectArrowDrawn(training->_currentArrow.get()); }
    void ExpectArrowDrawn(GameObject* arrow) const {
        ASSERT_NE(arrow, nullptr);
        GameObject* picture = arrow->FindChild("Picture");
        ASSERT_NE(picture, nullptr);
        auto* sprite = picture->GetComponent<SampleSprite>();
        ASSERT_NE(sprite, nullptr);
        const engine::Vec2 size = sprite->Size();
        // `zero` is the picture's origin as a fraction of its size, so this offset leads from the
        // origin to the middle: none at 0.5, and 10 units for a 40 wide picture at 0.25.
        // TransformPoint then carries it into the world with the arrow's own placement.
        const Rgb seen = At(picture->TransformPoint({size.x * (0.5f - sprite->zero.x), size.y * (0.5f - sprite->zero.y), 0}));
        EXPECT_TRUE(Near(seen, kArrowFill, 40)) << "(" << seen.r << "," << seen.g << "," << seen.b << ")";
    }
    // The hint is a cream sign above and below its text, with dark letters on it.
    void ExpectHintDrawn() const {
        GameObject* hint = training->_currentText.get();
        ASSERT_NE(hint, nullptr);
        // 12.5 units up is above the line of letters but still well inside the sign, which reaches
        // 26 units from its centre.
        const Rgb paper = At(hint->TransformPoint({0, 12.5f, 0}));
        EXPECT_TRUE(Near(paper, kPaper, 12)) << "(" << paper.r << "," << paper.g << "," << paper.b << ")";
        const Rect r = HintRect();
        int ink = 0;
        // Walks one row just under the centre, a unit at a time, staying 20 units away from the
        // sign's ends.
        for (float x = r.x + 20; x < r.xMax() - 20; x += 1)
            if (const Rgb c = At({x, hint->position().y - 1, 0}); c.r >= 0 && c.r + c.g + c.b < 300) ++ink;
        EXPECT_GT(ink, 20) << "letters across the sign";
    }
    void ExpectClear(const Rect& target, const char* what) const {
        const Rect overlap = Rect::Intersect(HintRect(), target);
        // Rectangles that only share an edge have an overlap of no width or no height and count as
        // clear.
        EXPECT_TRUE(overlap.width == 0 || overlap.height == 0) << "the hint covers " << what;
    }
    static Rect ColliderRect(const GameObject& o) {
        auto* c = o.GetComponent<engine::Collider>();
        return c ? c->WorldRect() : Rect{};
    }
};

struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1280, 720}, {1280, 634}, {1280, 548}, {2340, 1080}, {1080, 2340}};

// The steps run in one game and in this order, since each action (tap, tap, drag) is what brings
// on the next hint.
TEST(TutorialScreens, EachStepShowsItsArrowAndASignThatCoversNothingItPointsAt) {
    for (const Shape& s : kShapes) {
        Shots shots(s.width, s.height);
        SCOPED_TRACE(shots.shape);
        ASSERT_NE(shots.training, nullptr);
        engine::World& w = shots.game.world;
        GameObject* rolls = w.FindWithTag("RollsCollection");
        GameObject* sausages = w.FindWithTag("SausagesCollection");
        auto* watch = w.FindWithTag("Watch")->GetComponent<Watch>();
        ASSERT_TRUE(shots.Until([&] { return watch->LockOnStartGame; }, 4));

        ASSERT_TRUE(shots.Draw("rolls"));
        shots.ExpectArrowDrawn();
        shots.ExpectHintDrawn();
        shots.ExpectClear(Shots::ColliderRect(*rolls), "the rolls tray");

        shots.game.Tap(*rolls);
        // This roll is kept for the whole test: it is what the sausage is dropped on later.
        GameObject* roll = ItemIn(rolls->FindChild("Point1"));
        ASSERT_NE(roll, nullptr);
        ASSERT_TRUE(shots.Draw("sausages"));
        shots.ExpectArrowDrawn();
        shots.ExpectHintDrawn();
        shots.ExpectClear(Shots::ColliderRect(*sausages), "the sausages tray");

        shots.game.Tap(*sausages);
        GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
        ASSERT_NE(sausage, nullptr);
        auto* cook = sausage->GetComponent<ChangeColorObj>();
        // The sausage is dragged only once it reaches state 2, which may take up to 480 frames.
        ASSERT_TRUE(shots.Until([&] { return cook->currentState == 2; }, 8));
        ASSERT_TRUE(shots.Draw("drag"));
        shots.ExpectArrowDrawn();
        shots.ExpectHintDrawn();
        shots.ExpectClear(Shots::ColliderRect(*sausage), "the sausage");
        shots.ExpectClear(Shots::ColliderRect(*roll), "the roll");

        shots.game.Drag(*sausage, *roll);
        // The arrow for this step may come well after the drop, so the wait is long, up to 20
        // seconds of game time.
        ASSERT_TRUE(shots.Until([&] { return shots.training->_currentArrow.get() != nullptr; }, 20));
        ASSERT_TRUE(shots.Draw("customer"));
        shots.ExpectArrowDrawn();
        shots.ExpectHintDrawn();
        // Read only after the arrow has appeared, as this is the customer the step points at.
        PeopleLogic* customer = shots.training->currentPeople.get();
        ASSERT_NE(customer, nullptr);
        shots.ExpectClear(Shots::ColliderRect(customer->gameObject()), "the customer");
        // The same roll object, now with the sausage in it; it outlives the drop, so the pointer
        // still holds.
        shots.ExpectClear(Shots::ColliderRect(*roll), "the hot dog");
    }
}

// On a busy level, money left lying gets its arrow, and the sign stands clear of it.
TEST(TutorialScreens, MoneyLeftLyingOnABusyCounterShowsItsArrowAndTheReminder) {
    for (const Shape& s : kShapes) {
        Shots shots(s.width, s.height, 41);
        SCOPED_TRACE(shots.shape);
        engine::World& w = shots.game.world;
        w.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
        // Where paying customers leave it: at the first and the last stop point.
        const std::vector<GameObject*> stops = w.FindObjectsWithTag("PointStop");
        // With fewer than two stops, front() and back() would be the same place and both coins
        // would lie on one spot.
        ASSERT_GE(stops.size(), 2u);
        std::vector<GameObject*> money;
        for (GameObject* stop : {stops.front(), stops.back()}) {
            const GameObject* spot = stop->FindChild("MoneyPoint");
            const Vec3 at = (spot ? spot : stop)->position();
            money.push_back(w.Instantiate(scenes::MoneyTemplate(), {at.x, at.y, 9.9f}));
            money.back()->GetComponent<MoneyGenerator>()->SetTextInfo(12);
        }
        // The arrow is added as a child of the money, so a first child means that the reminder has
        // come up. Only the first coin is waited for; the loop below checks both.
        ASSERT_TRUE(shots.Until([&] { return !money[0]->children().empty(); }, 21));
        ASSERT_TRUE(shots.Draw("money"));
        shots.ExpectHintDrawn();
        for (GameObject* m : money) {
            ASSERT_EQ(m->children().size(), 1u);
            // Two arrows show at once here, so each is passed in by hand instead of taking the
            // tutorial's current one.
            shots.ExpectArrowDrawn(m->children()[0]);
            shots.ExpectClear(Shots::ColliderRect(*m), "the money");
        }
    }
}

}  // namespace
