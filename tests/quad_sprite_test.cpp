// Pixel-sized quads and the one-unit-per-pixel camera.
#include <gtest/gtest.h>

#include "engine/assets.h"
#include "fresh_run.h"
#include "presentation/sample_sprite.h"
#include "test_world.h"

namespace {

// The camera size and the pixel height sit in static fields that outlive any one world. Both are
// zeroed before and after a test, so the sizes one test measures can't leak into the next.
struct Quads : ::testing::Test {
    FreshRun run;
    engine::World world;
    engine::Texture texture{"test:64x32", 64, 32};

    void SetUp() override {
        engine::Log::SetEcho(false);
        Ortho2dCamera::orthographicSizeBuf = 0;
        SampleSprite::pixelHeight = 0;
        world.SetScreenSize(1280, 720);
    }
    void TearDown() override {
        Ortho2dCamera::orthographicSizeBuf = 0;
        SampleSprite::pixelHeight = 0;
    }
    // Ortho2dCamera sets the size while it is being added, so callers can read orthographicSize
    // from the returned pointer without a world step.
    engine::Camera* MakeCamera() {
        engine::GameObject* o = world.CreateObject("camera");
        o->localPosition = {0, 0, -100};
        auto* cam = o->AddComponent<engine::Camera>();
        o->AddComponent<Ortho2dCamera>();
        return cam;
    }
    // The filter and the textured material go on before SampleSprite, so the quad finds them in
    // place. A null tex gives a quad whose material has no texture.
    SampleSprite* MakeQuad(const engine::Texture* tex) {
        engine::GameObject* o = world.CreateObject("quad");
        o->AddComponent<engine::MeshFilter>();
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("m", tex));
        return o->AddComponent<SampleSprite>();
    }
};

TEST_F(Quads, TheCameraGetsHalfTheScreenHeightOnceAndKeepsIt) {
    struct Case {
        int height;
        float size;
    };
    // The halving is done in whole pixels: 720 gives 360, and 721 gives 360 too, not 360.5.
    // Zeroing the buffer on each pass lets the new camera measure afresh.
    for (Case c : {Case{720, 360}, Case{721, 360}}) {
        Ortho2dCamera::orthographicSizeBuf = 0;
        world.SetScreenSize(1280, c.height);
        EXPECT_EQ(MakeCamera()->orthographicSize, c.size) << c.height;
    }
    // The buffer is left at 360 here on purpose. A non-zero value means the size was already
    // taken, so this camera keeps the engine's default instead of getting 500.
    world.SetScreenSize(1280, 1000);
    EXPECT_EQ(MakeCamera()->orthographicSize, engine::Camera{}.orthographicSize)
        << "a later scene's camera is not rescaled";
    EXPECT_EQ(Ortho2dCamera::orthographicSizeBuf, 360) << "the quads keep reading the first size";
}

TEST_F(Quads, AQuadMeasuresItsTextureInPixelsCentredOnTheObject) {
    MakeCamera();
    SampleSprite* q = MakeQuad(&texture);
    world.Step(1.0f / 60);
    EXPECT_EQ(q->Size(), (engine::Vec2{64, 32}));
    const auto& mesh = *q->gameObject().GetComponent<engine::MeshFilter>()->mesh;
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // A 64x32 texture reaches 32 and 16 units either side of the origin. Corners run lower left,
    // upper left, upper right, lower right, and the two triangles share the diagonal from 0 to 2.
    EXPECT_EQ(mesh.vertices[0], (engine::Vec3{-32, -16, 0}));
    EXPECT_EQ(mesh.vertices[1], (engine::Vec3{-32, 16, 0}));
    EXPECT_EQ(mesh.vertices[2], (engine::Vec3{32, 16, 0}));
    EXPECT_EQ(mesh.vertices[3], (engine::Vec3{32, -16, 0}));
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(mesh.uv[0], (engine::Vec2{0, 0}));
    EXPECT_EQ(mesh.uv[2], (engine::Vec2{1, 1}));
}

TEST_F(Quads, WithoutCameraOrTextureTheQuadKeepsItsFallbackSize) {
    SampleSprite* noCamera = MakeQuad(&texture);
    world.Step(1.0f / 60);
    EXPECT_EQ(noCamera->Size(), (engine::Vec2{1, 1}));

    MakeCamera();
    SampleSprite* noTexture = MakeQuad(nullptr);
    world.Step(1.0f / 60);
    EXPECT_EQ(noTexture->Size(), (engine::Vec2{1, 1})) << "factor 1 times the unscaled rectangle";
}

TEST_F(Quads, ThePixelHeightIsReadOnce) {
    MakeCamera();
    MakeQuad(&texture);
    world.Step(1.0f / 60);
    world.SetScreenSize(1280, 360);  // the camera's size stays 360: quads would halve if re-read
    SampleSprite* later = MakeQuad(&texture);
    world.Step(1.0f / 60);
    EXPECT_EQ(later->Size(), (engine::Vec2{64, 32}));
}

TEST_F(Quads, CreateMeshMovesByThePivotAndFlipsTheRectangle) {
    // The pivot {0, 1} puts the object at the top left corner, so x runs from 0 to 10 and y from
    // -20 to 0. The rectangle's v is counted from the top: 1 - 0.5 - 0.25 = 0.25 at the bottom
    // edge and 1 - 0.5 = 0.5 at the top.
    auto mesh = SampleSprite::CreateMesh({10, 20}, {0, 1}, {0.25f, 0.5f, 0.5f, 0.25f});
    EXPECT_EQ(mesh->vertices[0], (engine::Vec3{0, -20, 0}));
    EXPECT_EQ(mesh->vertices[2], (engine::Vec3{10, 0, 0}));
    EXPECT_EQ(mesh->uv[0], (engine::Vec2{0.25f, 0.25f}));
    EXPECT_EQ(mesh->uv[1], (engine::Vec2{0.25f, 0.5f}));
    EXPECT_EQ(mesh->uv[3], (engine::Vec2{0.75f, 0.25f}));
}

}  // namespace
