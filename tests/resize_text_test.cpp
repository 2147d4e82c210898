/*
 * Plays floating text through its whole life and checks each stage. A text object gets its
 * behaviour, the test world is stepped in frames of a chosen length, and position, scale, material
 * alpha and removal are read in between. The objects delete themselves, so the tests keep an
 * ObjRef, which turns false on removal, and read through it only while it holds. The later tests
 * build the complete label from its template and set its string through SetFloatingText.
 */
#include <gtest/gtest.h>

#include "presentation/font_my.h"
#include "presentation/resize_text.h"
#include "presentation/text_hooks.h"
#include "test_world.h"

using engine::GameObject;

namespace {

TEST(ResizeText, RisesGrowsToItsEndScaleAndRemovesItselfAfterItsLife) {
    TestWorld t;
    GameObject* text = t.world.CreateObject("text");
    text->localPosition = {10, 20, -10};
    text->localScale = {1.5f, 1.5f, 1.5f};
    text->AddComponent<ResizeText>();
    const engine::ObjRef ref = text->ref();

    t.Frame();  // first frame: starts and takes its first step
    const float perFrame = (1.0f / 60) / 0.015f;
    EXPECT_NEAR(text->position().y, 20 + perFrame, 1e-4);
    EXPECT_NEAR(perFrame, 1.11f, 0.01f);
    EXPECT_EQ(text->position().x, 10);

    int frames = 1;
    engine::Vec3 lastScale = text->localScale;
    float lastY = text->position().y;
    // The cap of 400 frames ends the loop if the text is not removed.
    while (ref && frames < 400) {
        lastScale = ref->localScale;
        lastY = ref->position().y;
        t.Frame();
        ++frames;
    }
    EXPECT_FALSE(ref);
    EXPECT_GE(frames, 180);
    EXPECT_LE(frames, 181);
    EXPECT_NEAR(lastScale.x, 3.0f, 0.03f);
    EXPECT_EQ(lastScale.x, lastScale.z);
    // The last height was read before the removing frame, so it holds one step fewer than frames
    // counts.
    EXPECT_NEAR(lastY, 20 + perFrame * static_cast<float>(frames - 1), 0.05f);
}

// Notes the object's scale after the floating text's step of the same frame.
struct ScaleProbe : engine::Behaviour {
    float* seen;
    explicit ScaleProbe(float* s) : seen(s) {}
    void OnUpdate() override { *seen = gameObject().localScale.x; }
};

TEST(ResizeText, ScaleStopsAtTheEndScaleOnALongLastFrame) {
    TestWorld t;
    GameObject* text = t.world.CreateObject("text");
    text->AddComponent<ResizeText>();
    float seen = 0;
    // Added after ResizeText so that it sees the new scale, which cannot be read from outside once
    // the frame has removed the object.
    text->AddComponent<ScaleProbe>(&seen);
    const engine::ObjRef ref = text->ref();
    t.Frame(0);
    EXPECT_FLOAT_EQ(seen, 1);
    t.Frame(5);  // far past the life in one step: still scaled this frame, then removed
    EXPECT_FLOAT_EQ(seen, 2);
    EXPECT_FALSE(ref);
}

TEST(FloatingText, ShowsItsTextCentredFadesAndLeavesNothingBehind) {
    TestWorld t;
    FloatingTextDef def;
    def.style.pixelHeight = 24;
    GameObject* root = t.world.Instantiate(FloatingTextTemplate(def), {40, 0, -10});
    ASSERT_TRUE(SetFloatingText(*root, "-4$"));
    // A label that shares the glyph materials and must stay opaque.
    FontMyLabelDef plain;
    plain.style = def.style;
    plain.text = "4";
    FontMy* other = CreateFontMyLabel(t.world, plain);
    t.Frame(0);

    FontMy* label = FindFontMy(*root);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->RegList.size(), 3u);
    std::vector<std::string> names;
    float meanX = 0;
    for (const engine::ObjRef& slot : label->RegList) {
        names.push_back(slot->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name);
        meanX += slot->position().x / 3;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"MatMinus", "Mat4", "MatDollar"}));
    EXPECT_NEAR(meanX, 40, 1e-3);

    // Index 1 is the middle glyph, the 4. The material is fetched on each call, so one swapped in
    // by the fade is seen too.
    auto alpha = [&] { return label->RegList[1]->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color.a; };
    t.Frames(45, 1.0f / 30);  // 1.5 s: half the life, still opaque
    EXPECT_FLOAT_EQ(alpha(), 1);
    t.Frames(23, 1.0f / 30);  // about 2.27 s
    // 68 frames make 2.27 s. Fading evenly from 1.5 s to 3 s leaves (3 - 2.27) / 1.5, about 0.49.
    EXPECT_NEAR(alpha(), 0.49f, 0.03f);
    const engine::MeshRenderer* otherGlyph = other->RegList[3]->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(otherGlyph->sharedMaterial()->name, "Mat4");
    EXPECT_FLOAT_EQ(otherGlyph->sharedMaterial()->color.a, 1);

    std::vector<engine::ObjRef> tree{root->ref()};
    for (const engine::ObjRef& slot : label->RegList) tree.push_back(slot);
    // 98 frames in all make 3.27 s, past the three seconds of life.
    t.Frames(30, 1.0f / 30);
    for (const engine::ObjRef& o : tree) EXPECT_FALSE(o);
}

TEST(FloatingText, SettingTextOnATreeWithoutBitmapTextIsReported) {
    TestWorld t;
    GameObject* plain = t.world.CreateObject("plain");
    EXPECT_FALSE(SetFloatingText(*plain, "-1$"));
    EXPECT_TRUE(engine::Log::Contains("has no bitmap text"));
}

}  // namespace
