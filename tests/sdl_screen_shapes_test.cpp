// The stand on every screen shape a player brings: 16:9, a maximised window on
// a 16:9 desktop, 21:9, a wide phone held sideways, and upright windows and
// phones. At each: every customer's head and bubble whole on the screen and
// clear of the board, the clock and the buttons; every tray answers a tap at
// its centre while money and like tokens lie at every place they can land.
// Drawn by the SDL backend; set SNACK_KEEP_SHOTS to a folder to keep the
// pictures for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "customers/generate_people.h"
#include "customers/loot.h"
#include "customers/people_logic.h"
#include "engine/log.h"
#include "engine/render.h"
#include "levelflow/game_menu.h"
#include "platform/sdl/sdl_platform.h"
#include "scene_driver.h"
#include "scenes/customers_prefabs.h"
#include "sdl_headless.h"

namespace {

struct Shape {
    int width, height;
};
// Width over height runs from 2.34 at 1280x548 down to 0.46 at 1080x2340, so the sides are tight
// on some shapes and the top and bottom on others.
constexpr Shape kShapes[] = {{1280, 720}, {1280, 634}, {1280, 548}, {2340, 1080}, {720, 1280}, {1080, 2340}};

// Gives "1280x720" for the first shape; it labels both the failure traces and the kept pictures.
std::string Name(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

// Screen rectangles, pixels from the bottom-left corner.
struct Box {
    float x0, y0, x1, y1;
    // Boxes that only touch, or overlap by up to one pixel, do not meet, so shared edges and
    // rounding raise no failure. With one box ending at x 100, a neighbour starting at 99 is clear
    // and one starting at 98.5 meets it, if they also overlap in height.
    bool Meets(const Box& o) const { return x0 < o.x1 - 1 && o.x0 < x1 - 1 && y0 < o.y1 - 1 && o.y0 < y1 - 1; }
    // Half a pixel over each edge is allowed, because projected corners are floats and may land
    // just outside a whole number.
    bool Inside(float w, float h) const { return x0 >= -0.5f && y0 >= -0.5f && x1 <= w + 0.5f && y1 <= h + 0.5f; }
};

// A running level plus a snapshot of its draw list. Build() must come after the time has been
// played and before Keep() or Boxes(), since both read `list` and not the live world.
struct Stand : SceneDriver {
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    engine::DrawList list;
    Shape shape;

    // A failed backend is reported but does not stop the constructor. Keep() then does nothing,
    // while the box and tap checks go on, as they need only the world and the draw list.
    Stand(Shape s, int level) : SceneDriver(level, s.width, s.height), shape(s) {
        std::string why;
        platform = HeadlessSdl(s.width, s.height, why);
        EXPECT_TRUE(platform) << why;
        Seconds(3.2f);  // past the start card
    }
    void Build() { engine::BuildDrawList(world, list); }
    // The frame is presented even when no folder is set, so the backend draws it on each run; only
    // the saving depends on the variable.
    void Keep(const std::string& name) {
        if (!platform) return;
        platform->Present(list);
        if (const char* keep = std::getenv("SNACK_KEEP_SHOTS"))
            platform->SaveScreenshot((std::filesystem::path(keep) / (name + ".png")).string());
    }
    Box ScreenBox(const engine::DrawCommand& c) const {
        const engine::Camera* cam = world.mainCamera();
        // Starts inside out, so the first vertex sets all four edges. A command without vertices
        // keeps this box, which meets nothing.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
            const engine::Vec2 p = list.vertices[c.firstVertex + i].position;
            const engine::Vec3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
            b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
        }
        return b;
    }
    // Returns one box per draw command, not per object: an object drawn in two commands gives two
    // boxes. The sizes the tests check are therefore command counts.
    std::vector<Box> Boxes(std::initializer_list<std::string_view> names) const {
        std::vector<Box> out;
        for (const engine::DrawCommand& c : list.commands)
            for (std::string_view n : names)
                if (c.objectName == n) out.push_back(ScreenBox(c));
        return out;
    }
};

TEST(ScreenShapes, EveryCustomerAndBubbleIsWholeAndClearOfTheBoardTheClockAndTheButtons) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(Name(shape));
        Stand stand(shape, 41);
        // A full counter: four customers, each with its order.
        GeneratePeople::allCastumers = true;
        // The short interval gets the counter filled within the 12 seconds played next; the assert
        // below demands exactly four customers with an order.
        stand.world.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->TimeNewCreate = 0.5f;
        stand.Seconds(12);
        int waiting = 0;
        // A customer without an order yet is not counted, since it would have no bubble to check.
        for (engine::GameObject* o : stand.world.FindObjectsWithTag("People"))
            if (auto* p = o->GetComponent<PeopleLogic>(); p && p->CurrentDream) ++waiting;
        ASSERT_EQ(waiting, 4);
        stand.Build();
        stand.Keep("customers_" + Name(shape));

        const auto w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
        std::vector<Box> fixed = stand.Boxes({"Board", "Watch", "LikeBadge", "menuLike", "SoundSwitch"});
        ASSERT_GE(fixed.size(), 5u);
        // Button rectangles are measured from the top with y going down, while Box has y going up.
        // On a 720 high screen a button at y 20, 50 high, becomes 650 to 700.
        for (const GameMenu::Button& b : GameMenu::Instance->ButtonsFor(shape.width, shape.height))
            fixed.push_back({b.rect.x, h - b.rect.y - b.rect.height, b.rect.x + b.rect.width, h - b.rect.y});
        const std::vector<Box> bubbles = stand.Boxes({"Dream"});
        const std::vector<Box> bodies = stand.Boxes({"Body", "Face"});
        // Exactly one bubble per waiting customer; without this an empty list would pass the loop
        // below unnoticed.
        ASSERT_EQ(bubbles.size(), 4u);
        for (const Box& b : bubbles) {
            EXPECT_TRUE(b.Inside(w, h)) << "a bubble at " << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1;
            for (const Box& f : fixed)
                EXPECT_FALSE(b.Meets(f)) << "a bubble at " << b.x0 << ", " << b.y0 << " covers a piece at " << f.x0
                                         << ", " << f.y0;
        }
        // Heads and bodies are held against the fixed pieces only, not against the bubbles, so a
        // bubble may overlap a customer.
        for (const Box& b : bodies) {
            EXPECT_TRUE(b.Inside(w, h)) << "a customer at " << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1;
            for (const Box& f : fixed)
                EXPECT_FALSE(b.Meets(f)) << "a customer at " << b.x0 << ", " << b.y0 << " runs into a piece at "
                                         << f.x0 << ", " << f.y0;
        }
        // The flag is static and outlives this shape's world, so it is cleared before the next
        // shape builds its own.
        GeneratePeople::allCastumers = false;
    }
}

// The trays a tap takes from, by their tags.
constexpr const char* kTrays[] = {"RollsCollection", "ButtonsCollection",  "DisheCollection",  "SausagesCollection",
                                  "MeatsCollection", "FishCollection",     "SteakCollection",  "MushroomsCollection",
                                  "Salads",          "OnionsCollection",   "Coffees",          "Banans",
                                  "Carrots",         "CocaCollas",         "Candys"};

// Slots are the tray's direct children and each counts at most once, so this is the number of
// filled slots.
int ItemsOn(const engine::GameObject& tray) {
    int n = 0;
    for (const engine::GameObject* slot : tray.children()) n += ItemIn(slot) ? 1 : 0;
    return n;
}

// A hit may land on the tray itself or on a slot or item inside it, so the climb goes through the
// parents. A null hit, where nothing was under the tap, gives false.
bool Within(const engine::GameObject* o, const engine::GameObject& tray) {
    for (; o; o = o->parent())
        if (o == &tray) return true;
    return false;
}

TEST(ScreenShapes, EveryTrayTakesATapAtItsCentreWithMoneyAndLikesLyingEverywhere) {
    for (const Shape& shape : kShapes) {
        // Level 2 has level 1's kitchen without its lessons, which lock the trays.
        for (int level : {2, 21, 41, 51}) {
            SCOPED_TRACE(Name(shape) + ", level " + std::to_string(level));
            Stand stand(shape, level);
            // No customers are wanted here: only the money and the tokens should be able to get in
            // the way of a tap.
            stand.world.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
            for (engine::GameObject* stop : stand.world.FindObjectsWithTag("PointStop")) {
                engine::GameObject* spot = stop->FindChild("MoneyPoint");
                // A stop without its own MoneyPoint gets the money at the stop itself.
                const engine::Vec3 p = (spot ? spot : stop)->position();
                stand.world.Instantiate(scenes::MoneyTemplate(), {p.x, p.y, -25});
            }
            // A token on every spot one can land on (the last is never chosen).
            auto* loot = stand.world.FindObjectOfType<LootController>();
            const std::vector<engine::GameObject*> spots = stand.world.FindObjectsWithTag("LootPoint");
            const engine::Vec3 from = stand.world.FindObjectsWithTag("PointStop").front()->position();
            // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an
            // empty list.
            for (std::size_t i = 0; i + 1 < spots.size(); ++i) {
                engine::GameObject* token = stand.world.Instantiate(scenes::LikeTokenTemplate(), {from.x, from.y, -19.5f});
                auto* like = token->GetComponent<LootInformer>();
                // With a single target the token has no other spot to choose, so each of these
                // spots is sure to be covered.
                like->tarrgets = {spots[i]->ref()};
                // The token borrows the controller's generator by address, so the controller has
                // to live as long as the token; here both belong to the same world.
                like->rundom = &loot->rundom;
            }
            // The tokens all start at the first stop and need this time to reach their spots
            // before the taps begin.
            stand.Seconds(3);
            stand.Build();
            if (level == 41) stand.Keep("paid_" + Name(shape));

            int trays = 0;
            for (const char* tag : kTrays) {
                engine::GameObject* tray = stand.world.FindWithTag(tag);
                // Levels differ in the trays they have, so a missing one is skipped; the count
                // after the loop keeps the test from passing with hardly any found.
                if (!tray) continue;
                ++trays;
                const engine::Rect r = tray->GetComponent<engine::Collider>()->WorldRect();
                const engine::Vec2 centre = stand.ScreenOf(engine::Vec3{r.x + r.width / 2, r.y + r.height / 2, 0});
                // Money or a token lying on top would be hit instead, and neither is a child of
                // the tray.
                EXPECT_TRUE(Within(stand.world.HitTest(centre), *tray)) << tag << ": the tap goes elsewhere";
                if (tray->FindChild("Drink")) continue;  // a drink place: its drink is picked up, not taken
                // The tray may already hold items, so the tap is judged by the difference and not
                // by the total.
                const int before = ItemsOn(*tray);
                // The pointer is moved over the tray before it presses, and a frame runs between
                // press and release so that the game sees them as two separate events.
                stand.Pointer(engine::PointerEvent::Kind::Move, centre);
                stand.Pointer(engine::PointerEvent::Kind::Down, centre);
                stand.Frames(1);
                stand.Pointer(engine::PointerEvent::Kind::Up, centre);
                stand.Frames(1);
                EXPECT_EQ(ItemsOn(*tray), before + 1) << tag << ": a tap at its centre takes from it";
            }
            EXPECT_GE(trays, 2);
        }
    }
}

}  // namespace
