// The counters of other menus, played through the pointer: a burger with
// mustard, fries from the fryer, and a burnt sausage into the trash.
#include <gtest/gtest.h>

#include "core/game_sattings.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/container.h"
#include "kitchen/point_info.h"
#include "presentation/font_my.h"
#include "presentation/glyph_materials.h"
#include "presentation/resize_text.h"
#include "presentation/text_hooks.h"
#include "scenes/stand_layout.h"
#include "progress/account_controller.h"
#include "scene_driver.h"

namespace {

TEST(KitchenScene, ABurgerWithMustardOnLevel31) {
    SceneDriver game(31);
    engine::GameObject* buns = game.world.FindWithTag("ButtonsCollection");
    engine::GameObject* patties = game.world.FindWithTag("MeatsCollection");
    engine::GameObject* mustard = game.world.FindWithTag("Gorchica");
    ASSERT_TRUE(buns && patties && mustard);

    game.Tap(*buns);
    engine::GameObject* bun = ItemIn(buns->FindChild("Point1"));
    ASSERT_NE(bun, nullptr);
    EXPECT_EQ(bun->tag, "Button");
    game.Tap(*patties);
    engine::GameObject* patty = ItemIn(patties->FindChild("Point1"));
    ASSERT_NE(patty, nullptr);
    game.Seconds(8);
    game.Drag(*patty, *bun);
    game.Drag(*mustard, *bun);

    auto* burger = bun->GetComponent<Container>();
    EXPECT_EQ(burger->GatStateMeat(), 3);
    EXPECT_EQ(burger->GatStateGorchica(), 1);
    EXPECT_EQ(burger->GatStateKetchup(), -1);
    // The top bun sits where the burger layout puts it for a patty with mustard.
    EXPECT_FLOAT_EQ(bun->FindChild("TopBread")->localPosition.y, 15);
}

TEST(KitchenScene, TheFryerFillsTheFriesSlotsOnLevel25) {
    SceneDriver game(25);
    engine::GameObject* fryer = game.world.FindWithTag("PotatoesCollection");
    ASSERT_NE(fryer, nullptr);
    const std::vector<engine::GameObject*> slots = game.world.FindObjectsWithTag("PointFrenchFries");
    ASSERT_EQ(slots.size(), 2u);
    game.Tap(*fryer);
    EXPECT_EQ(ItemIn(slots[0]), nullptr) << "frying takes a while";
    game.Seconds(4);
    for (engine::GameObject* slot : slots) {
        engine::GameObject* fries = ItemIn(slot);
        ASSERT_NE(fries, nullptr);
        EXPECT_EQ(fries->tag, "FrenchFries");
    }

    // A portion dragged away and let go over nothing goes back to its place.
    engine::GameObject* fries = ItemIn(slots[0]);
    game.Drag(*fries, engine::Vec3{0, 100, 0});
    EXPECT_EQ(fries->position(), slots[0]->position());
}

// Level 2: on level 1 the tutorial keeps the sausages tray locked until the first roll.
TEST(KitchenScene, ABurntSausageGoesIntoTheTrashForACharge) {
    SceneDriver game(2);
    GameSattings::AccountController()->AddMony(10);
    engine::GameObject* sausages = game.world.FindWithTag("SausagesCollection");
    engine::GameObject* trash = game.world.FindWithTag("Trash");
    ASSERT_TRUE(sausages && trash);
    game.Tap(*sausages);
    engine::GameObject* slot = sausages->FindChild("Point1");
    engine::GameObject* sausage = ItemIn(slot);
    ASSERT_NE(sausage, nullptr);
    game.Seconds(20);
    EXPECT_EQ(sausage->GetComponent<ChangeColorObj>()->currentState, 4) << "burnt";

    game.Drag(*sausage, *trash);
    game.Frames(1);
    EXPECT_FALSE(slot->GetComponent<PointInfo>()->Busy());
    EXPECT_TRUE(slot->children().empty());
    EXPECT_EQ(GameSattings::AccountController()->Mony(), 9) << "a lone sausage costs 1";
}

// The trash can stands near the right edge; its charge texts double in size as
// they rise. Thrown one after another, none of them leaves the screen.
TEST(KitchenScene, ChargeTextsOfItemsThrownInARowStayOnScreen) {
    SceneDriver game(41);
    engine::GameObject* rolls = game.world.FindWithTag("RollsCollection");
    engine::GameObject* trash = game.world.FindWithTag("Trash");
    ASSERT_TRUE(rolls && trash);
    const float halfGlyph = GlyphAdvance(layout::kChargeGlyphHeight) / 2;
    float widest = 0;
    for (int i = 0; i < 3; ++i) {
        game.Tap(*rolls);
        engine::GameObject* roll = ItemIn(rolls->FindChild("Point1"));
        ASSERT_NE(roll, nullptr);
        game.Drag(*roll, *trash, 4);
    }
    auto charges = [&] {
        std::vector<FontMy*> labels;
        for (engine::GameObject* o : game.world.Objects())
            if (!o->isDestroying() && o->GetComponent<ResizeText>())
                if (FontMy* label = FindFontMy(*o)) labels.push_back(label);
        return labels;
    };
    ASSERT_EQ(charges().size(), 3u) << "one charge text per item";
    // Through the whole life of the last text, every glyph of every text is inside the screen.
    for (int frame = 0; frame < 200; ++frame) {
        for (FontMy* label : charges()) {
            for (const engine::ObjRef& slot : label->RegList) {
                const engine::Vec3 p = slot->position();
                const float half = halfGlyph * slot->lossyScale().x;
                widest = std::max(widest, half);
                EXPECT_GE(game.ScreenOf(p - engine::Vec3{half, 0, 0}).x, 0) << "frame " << frame;
                EXPECT_LE(game.ScreenOf(p + engine::Vec3{half, 0, 0}).x, game.world.screenWidth()) << "frame " << frame;
                EXPECT_LE(game.ScreenOf(p).y, game.world.screenHeight());
            }
        }
        if (HasFailure()) break;
        game.Frames(1);
    }
    EXPECT_GT(widest, halfGlyph * 1.9f) << "the texts grew to about twice their size";
}

}  // namespace

namespace {

TEST(KitchenScene, AHeldThingHasAShadowJustBehindItAndNothingElseDoes) {
    SceneDriver game(2);
    engine::GameObject* shadow = game.world.FindByName("DragShadow");
    ASSERT_NE(shadow, nullptr);
    auto* look = shadow->GetComponent<engine::MeshRenderer>();
    EXPECT_FALSE(look->visible) << "nothing is held";

    engine::GameObject* sausages = game.world.FindWithTag("SausagesCollection");
    game.Tap(*sausages);
    EXPECT_FALSE(look->visible) << "a tap holds nothing";
    engine::GameObject* sausage = ItemIn(sausages->FindChild("Point1"));
    ASSERT_NE(sausage, nullptr);

    const engine::Vec2 from = game.ScreenOf(*sausage);
    game.Pointer(engine::PointerEvent::Kind::Move, from);
    game.Pointer(engine::PointerEvent::Kind::Down, from);
    game.Frames(1);
    game.Pointer(engine::PointerEvent::Kind::Move, {from.x - 60, from.y + 40});
    game.Frames(1);
    ASSERT_TRUE(look->visible);
    const engine::Rect held = sausage->GetComponent<engine::Collider>()->WorldRect();
    EXPECT_NEAR(shadow->position().x, held.x + held.width / 2, 0.01);
    EXPECT_LT(shadow->position().y, held.y + held.height / 2) << "below the sausage";
    EXPECT_GT(shadow->position().z, sausage->position().z) << "behind the sausage";
    EXPECT_LT(shadow->position().z, game.world.FindByName("Grill")->position().z) << "in front of the counter";

    game.Pointer(engine::PointerEvent::Kind::Up, {from.x - 60, from.y + 40});
    game.Frames(1);
    EXPECT_FALSE(look->visible);
}

// A drink goes home to its tray after every drag: the place it stood at before
// the first one. Level 41 sells tea and cola.
TEST(KitchenScene, ADrinkComesBackToWhereItStood) {
    SceneDriver game(41);
    for (const char* tray : {"Coffees", "CocaCollas"}) {
        engine::GameObject* place = game.world.FindWithTag(tray);
        ASSERT_NE(place, nullptr) << tray;
        engine::GameObject* drink = place->FindChild("Drink");
        ASSERT_NE(drink, nullptr) << tray;
        const engine::Vec3 before = drink->position();
        EXPECT_NEAR(before.x, place->position().x, 1e-3f) << tray;
        EXPECT_NEAR(before.y, place->position().y, 1e-3f) << tray;
        game.Drag(*drink, engine::Vec3{0, 100, 0});
        const engine::Vec3 after = drink->position();
        EXPECT_NEAR(after.x, before.x, 1e-3f) << tray;
        EXPECT_NEAR(after.y, before.y, 1e-3f) << tray;
        EXPECT_NEAR(after.z, before.z, 1e-3f) << tray;
    }
}

}  // namespace

namespace {

// The colours of the parts a food item lights up while it would take a drop.
std::vector<engine::Color> HighlightColours(const engine::GameObject& item) {
    std::vector<engine::Color> colours;
    for (const engine::GameObject* part : item.children())
        if (part->tag == "Selected")
            if (auto* r = part->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial())
                colours.push_back(r->sharedMaterial()->color);
    return colours;
}

// A plate takes no sauce from the bottles. Letting a bottle go over it must
// leave the plate as it was, and so must the pointer moving off it afterwards.
TEST(KitchenScene, APlateIsNotLeftLitAfterASauceBottleIsLetGoOverIt) {
    struct Case {
        int level;
        const char* bottle;
    };
    for (const Case c : {Case{11, "Ketchup"}, Case{41, "Ketchup"}, Case{41, "Gorchica"}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.bottle);
        SceneDriver game(c.level);
        engine::GameObject* plates = game.world.FindWithTag("DisheCollection");
        engine::GameObject* sauce = game.world.FindWithTag(c.bottle);
        ASSERT_TRUE(plates && sauce);
        game.Tap(*plates);
        engine::GameObject* plate = ItemIn(plates->FindChild("Point1"));
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->tag, "Plate");
        const std::vector<engine::Color> unlit = HighlightColours(*plate);
        ASSERT_FALSE(unlit.empty());

        for (int drag = 0; drag < 2; ++drag) {
            game.Drag(*sauce, *plate);
            EXPECT_EQ(HighlightColours(*plate), unlit) << "let go over the plate, drag " << drag;
            EXPECT_FALSE(plate->GetComponent<Container>()->MouseEnter);
        }
        auto* dish = plate->GetComponent<Container>();
        EXPECT_EQ(dish->GatStateKetchup(), -1);
        EXPECT_EQ(dish->GatStateGorchica(), -1);
        game.Pointer(engine::PointerEvent::Kind::Move, {640, 100});
        game.Frames(2);
        EXPECT_EQ(HighlightColours(*plate), unlit) << "pointer gone";
    }
}

}  // namespace

namespace {

// The drawn rectangle of every picture near `o`'s place (its own picture and
// those of its parts), in world units.
engine::Rect DrawnAround(const engine::World& w, const engine::GameObject& o) {
    engine::DrawList list;
    engine::BuildDrawList(const_cast<engine::World&>(w), list);
    const engine::Vec3 at = o.position();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const engine::DrawCommand& c : list.commands) {
        float a = 1e9f, b = 1e9f, e = -1e9f, f = -1e9f;
        for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
            const engine::Vec2 p = list.vertices[c.firstVertex + i].position;
            a = std::min(a, p.x), b = std::min(b, p.y), e = std::max(e, p.x), f = std::max(f, p.y);
        }
        if (std::abs((a + e) / 2 - at.x) > 2 || std::abs((b + f) / 2 - at.y) > 2 || c.z < at.z - 5 || c.z > at.z + 1)
            continue;
        x0 = std::min(x0, a), y0 = std::min(y0, b), x1 = std::max(x1, e), y1 = std::max(y1, f);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Whatever cooks lies on the grill's hot plate (not on its knob panel, not past
// its edges), and an onion ring lies inside its pan's rim, on every level.
TEST(KitchenScene, GrilledThingsLieOnTheHotPlateAndOnionsInsideThePans) {
    const char* trays[] = {"SausagesCollection", "MeatsCollection", "FishCollection", "SteakCollection",
                           "MushroomsCollection", "OnionsCollection"};
    int checked = 0;
    for (int level = 1; level <= 51; ++level) {
        SceneDriver game(level);
        for (const char* tag : trays) {
            engine::GameObject* tray = game.world.FindWithTag(tag);
            if (!tray) continue;
            for (int i = 0; i < 3; ++i) game.Tap(*tray);
        }
        game.Frames(2);
        const engine::Vec3 grill = game.world.FindByName("Grill")->position();
        // The hot plate of the grill's picture, 300 x 120 units round its centre.
        const engine::Rect plate{grill.x - 135, grill.y - 22, 270, 68};
        for (engine::GameObject* o : game.world.FindObjectsWithTag("SausagesAndMeat")) {
            SCOPED_TRACE("level " + std::to_string(level) + ", " + o->name);
            const engine::Rect r = DrawnAround(game.world, *o);
            ASSERT_LT(r.x, 1e8f) << "drawn";
            const bool onion = o->name.find("nion") != std::string::npos;
            engine::Rect inside = plate;
            if (onion) {
                // The pan's rim: 76 x 48 round the bowl's middle.
                const engine::Vec3 bowl = o->position();
                inside = {bowl.x - 38 * layout::kPanScale, bowl.y - 24 * layout::kPanScale, 76 * layout::kPanScale,
                          48 * layout::kPanScale};
            }
            EXPECT_GE(r.x, inside.x - 0.5f) << "past the left edge";
            EXPECT_LE(r.xMax(), inside.xMax() + 0.5f) << "past the right edge";
            EXPECT_GE(r.y, inside.y - 2) << "over the knob panel / the rim";
            EXPECT_LE(r.yMax(), inside.yMax() + 0.5f) << "past the top";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}
