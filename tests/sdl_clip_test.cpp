// The SDL backend draws clipped commands only inside their clip, and the
// button pass over the world in screen pixels.
#include <gtest/gtest.h>

#include "engine/gui.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_headless.h"

namespace {

// Small scenes are drawn through the SDL backend and judged by reading single pixels back. The
// fixture sets up a camera with one world unit to a pixel, Quad adds flat coloured rectangles, and
// Draw steps the world, builds the draw list, presents it and reads the frame into rgb. Red and
// Green look into that buffer, so Draw has to come before them.
constexpr int kW = 320, kH = 180;

struct ClipDrawing : ::testing::Test {
    std::unique_ptr<sdl_backend::SdlPlatform> platform;
    engine::World world;
    engine::DrawList list;
    std::vector<std::uint8_t> rgb;

    void SetUp() override {
        engine::Log::SetEcho(false);
        std::string why;
        platform = HeadlessSdl(kW, kH, why);
        ASSERT_TRUE(platform) << why;
        PixelCamera(world, kW, kH);  // screen (160, 90) is world (0, 0)
    }
    // The corners lie around the object's origin, so pos is the centre: a width of 300 at x 0
    // covers screen x 10 to 310.
    engine::GameObject* Quad(const char* name, engine::Vec3 pos, float w, float h, engine::Color color,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world.CreateObject(name, parent);
        o->SetPosition(pos);
        auto mesh = std::make_shared<engine::Mesh>();
        mesh->vertices = {{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, h / 2, 0}, {w / 2, -h / 2, 0}};
        mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};
        o->AddComponent<engine::MeshFilter>()->mesh = mesh;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial(name, nullptr, color));
        return o;
    }
    void Draw() {
        world.Step(1.0f / 60);
        engine::BuildDrawList(world, list);
        platform->Present(list);
        int fw = 0, fh = 0;
        ASSERT_TRUE(platform->ReadFrame(rgb, fw, fh));
    }
    // The buffer starts with the top row while callers count y from the bottom, hence the flip.
    // Red(160, 90) reads row 89, at byte (89 * 320 + 160) * 3 = 85920. Coordinates must lie inside
    // the frame.
    int Red(int x, int yUp) const { return rgb[(static_cast<std::size_t>(kH - 1 - yUp) * kW + x) * 3]; }
    int Green(int x, int yUp) const { return rgb[(static_cast<std::size_t>(kH - 1 - yUp) * kW + x) * 3 + 1]; }
};

struct Overlay : engine::Behaviour {
    void OnCreate() override { world().gui().Join(*this); }
    void OnGui(engine::Gui& gui) override {
        gui.DrawTexture(gui.TopLeft(0, 0, 40, 40), nullptr, {0, 1, 0, 1}, "corner");
        gui.BeginClip({200, 0, 20, 180});
        // The strip spans x 150 to 250, but the clip lets only 200 to 220 through.
        gui.DrawTexture({150, 10, 100, 20}, nullptr, {0, 1, 0, 1}, "clipped strip");
        gui.EndClip();
    }
};

}  // namespace

TEST_F(ClipDrawing, AScrollViewsContentsShowOnlyInsideItsWindow) {
    engine::GameObject* window = world.CreateObject("scroll window");
    auto* clip = window->AddComponent<engine::ClipArea>();
    clip->size = {100, 60};  // world -50..50, -30..30: screen 110..210, 60..120
    Quad("long list", {0, 0, 0}, 300, 40, {1, 0, 0, 1}, window);
    // Not a child of the window, so its clip must not apply here. At world y 70 it is centred on
    // screen y 160.
    Quad("outside the window", {0, 70, 0}, 300, 20, {1, 0, 0, 1});
    Draw();
    EXPECT_GT(Red(160, 90), 200);
    EXPECT_GT(Red(115, 90), 200);
    EXPECT_EQ(Red(100, 90), 0);  // the list goes on past the window, unseen
    EXPECT_EQ(Red(220, 90), 0);
    EXPECT_GT(Red(20, 160), 200);  // not under the window: not clipped
}

TEST_F(ClipDrawing, TheButtonPassIsDrawnOverTheWorldInScreenPixels) {
    // Larger than the 320 x 180 screen, so there is red under each pixel tested and green can come
    // only from the overlay.
    Quad("backdrop", {0, 0, 0}, 400, 300, {1, 0, 0, 1});
    world.CreateObject("menu")->AddComponent<Overlay>();
    Draw();
    EXPECT_GT(Green(5, kH - 5), 200);  // the top-left corner
    // 45 pixels below the top edge, just past the 40 pixel square.
    EXPECT_EQ(Green(5, kH - 45), 0);
    EXPECT_GT(Green(210, 20), 200);    // the strip inside its clip
    // This point and the one at x 240 lie within the strip but on either side of the clip.
    EXPECT_EQ(Green(160, 20), 0);
    EXPECT_EQ(Green(240, 20), 0);
    EXPECT_GT(Red(160, 20), 200);  // the world beneath
}
