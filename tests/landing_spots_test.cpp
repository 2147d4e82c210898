// Money and like tokens lie where nothing of the kitchen is under them, on
// every level's kitchen: a tap meant for a tray, a drink or the grill is never
// taken by a payment lying on top of it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "customers/generate_people.h"
#include "customers/loot.h"
#include "engine/render.h"
#include "scene_driver.h"
#include "scenes/customers_prefabs.h"

namespace {

// The scenery behind the stand, not part of the kitchen.
bool Scenery(std::string_view name) {
    for (std::string_view s : {"Location", "LocationLeft", "LocationRight", "Counter", "CounterLeft", "CounterRight",
                               "Cloud"})
        if (name == s) return true;
    return false;
}

engine::Rect Bounds(const engine::DrawList& list, const engine::DrawCommand& c) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
        const engine::Vec2 p = list.vertices[c.firstVertex + i].position;
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// A day with money at every stop point and a like token at every landing spot.
struct Paid : SceneDriver {
    std::vector<engine::GameObject*> lying;
    explicit Paid(int level, int width = 1280, int height = 720) : SceneDriver(level, width, height) {
        world.FindWithTag("GeneratePeople")->GetComponent<GeneratePeople>()->OnStop();
        Seconds(3.2f);
        for (engine::GameObject* stop : world.FindObjectsWithTag("PointStop")) {
            engine::GameObject* spot = stop->FindChild("MoneyPoint");
            const engine::Vec3 p = (spot ? spot : stop)->position();
            lying.push_back(world.Instantiate(scenes::MoneyTemplate(), {p.x, p.y, -25}));
        }
        auto* loot = world.FindObjectOfType<LootController>();
        const engine::Vec3 from = world.FindObjectsWithTag("PointStop").front()->position();
        for (engine::GameObject* spot : world.FindObjectsWithTag("LootPoint")) {
            engine::GameObject* token = world.Instantiate(scenes::LikeTokenTemplate(), {from.x, from.y, -19.5f});
            auto* like = token->GetComponent<LootInformer>();
            like->tarrgets = {spot->ref()};
            like->rundom = &loot->rundom;
            lying.push_back(token);
        }
        Seconds(3);  // thrown, landed, bounced
    }
};

TEST(LandingSpots, MoneyAndLikesLieOnNothingOfAnyLevelsKitchen) {
    for (int level = 1; level <= 51; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        Paid day(level);
        engine::DrawList list;
        engine::BuildDrawList(day.world, list);
        std::vector<engine::Rect> payments;
        for (const engine::DrawCommand& c : list.commands)
            if (c.objectName == "Money" || c.objectName == "LikeLoot") payments.push_back(Bounds(list, c));
        ASSERT_EQ(payments.size(), day.lying.size());
        for (const engine::DrawCommand& c : list.commands) {
            // Customers at the counter, their bubbles and the menus stand in front of everything.
            if (c.z <= -40 || Scenery(c.objectName) || c.objectName == "Money" || c.objectName == "LikeLoot") continue;
            const engine::Rect r = Bounds(list, c);
            for (const engine::Rect& p : payments) {
                const engine::Rect o = engine::Rect::Intersect(r, p);
                EXPECT_TRUE(o.width < 1 || o.height < 1)
                    << c.objectName << " at " << r.x << ", " << r.y << " (" << r.width << " x " << r.height
                    << ") lies under a payment at " << p.x << ", " << p.y;
            }
        }
    }
}

}  // namespace
