#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "kitchen/collections.h"
#include "kitchen/point_info.h"
#include "platform/null/null_platform.h"
#include "test_world.h"

using engine::GameObject;

namespace {

class TrayTest : public ::testing::Test {
protected:
    TestWorld t;
    engine::NullMixer mixer;
    engine::TemplateRef roll = engine::MakeTemplate("roll", [](GameObject& root) { root.tag = "Roll"; });
    std::vector<std::string> handedOut;

    void SetUp() override { engine::Mixer::SetCurrent(&mixer); }
    void TearDown() override { engine::Mixer::SetCurrent(nullptr); }

    // A tray at (0, 0) with `slots` slots 120 units apart starting at x 200.
    Collections* Tray(int slots) {
        GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = t.world.CreateObject("slot" + std::to_string(i), tray);
            slot->localPosition = {200.0f + 120.0f * static_cast<float>(i), -100, 0};
            slot->AddComponent<PointInfo>()->componentPref = roll;
        }
        auto* c = tray->AddComponent<Collections>();
        c->FindTagName = "PointRoll";
        c->Clip = engine::MakeClip("tray_tap", "sounds/tray_tap.wav");
        c->OnMouseDownFromCollection.Add([this](const std::string& name) { handedOut.push_back(name); });
        t.Frame();
        return c;
    }

    void Tap() {
        t.Down(0, 0);
        t.Frame();
        t.Up(0, 0);
        t.Frame();
    }

    static std::size_t Held(const PointInfo* slot) { return slot->gameObject().children().size(); }
};

}  // namespace

TEST_F(TrayTest, ATapFillsTheFirstFreeSlotOnly) {
    Collections* tray = Tray(3);
    ASSERT_EQ(tray->Points.size(), 3u);
    PointInfo* first = tray->Points[0].get();
    PointInfo* second = tray->Points[1].get();
    PointInfo* third = tray->Points[2].get();
    first->AddComponent(&first->gameObject());

    Tap();

    EXPECT_TRUE(second->Busy());
    EXPECT_FALSE(third->Busy());
    ASSERT_EQ(Held(second), 1u);
    GameObject* made = second->gameObject().children()[0];
    EXPECT_EQ(made->tag, "Roll");
    EXPECT_EQ(made->position(), second->gameObject().position());
    EXPECT_EQ(Held(third), 0u);
    EXPECT_EQ(handedOut, (std::vector<std::string>{"PointRoll"}));
    EXPECT_EQ(mixer.played, (std::vector<std::string>{"tray_tap"}));
}

TEST_F(TrayTest, AFullTrayHandsOutNothingUntilASlotIsFreed) {
    Collections* tray = Tray(2);
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(handedOut.size(), 2u);
    EXPECT_EQ(mixer.played.size(), 2u);
    EXPECT_EQ(Held(tray->Points[0].get()) + Held(tray->Points[1].get()), 2u);

    // The first roll is served: its slot is freed and the next tap refills it.
    PointInfo* first = tray->Points[0].get();
    t.world.Destroy(first->gameObject().children()[0]);
    first->RemoveComponent();
    t.Frame();
    Tap();
    EXPECT_EQ(handedOut.size(), 3u);
    EXPECT_TRUE(first->Busy());
    EXPECT_EQ(Held(first), 1u);
}

TEST_F(TrayTest, ATapDuringThePauseHandsOutNothing) {
    Collections* tray = Tray(2);
    t.world.Broadcast("OnPauseGame");
    Tap();
    EXPECT_TRUE(handedOut.empty());
    EXPECT_TRUE(mixer.played.empty());
    EXPECT_FALSE(tray->Points[0]->Busy());

    t.world.Broadcast("OnResumeGame");
    Tap();
    EXPECT_EQ(handedOut.size(), 1u);
    EXPECT_TRUE(tray->Points[0]->Busy());
}

TEST_F(TrayTest, ABusySlotMakesNoSecondObject) {
    Collections* tray = Tray(1);
    PointInfo* slot = tray->Points[0].get();
    EXPECT_NE(slot->AddComponent(&slot->gameObject()), nullptr);
    EXPECT_EQ(slot->AddComponent(&slot->gameObject()), nullptr);
    EXPECT_EQ(Held(slot), 1u);
}

TEST_F(TrayTest, OnlyTheTraysOwnSlotsPresentAtStartCount) {
    GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
    GameObject* decoration = t.world.CreateObject("label", tray);
    GameObject* slot = t.world.CreateObject("slot", tray);
    slot->AddComponent<PointInfo>()->componentPref = roll;
    GameObject* nested = t.world.CreateObject("nested", decoration);
    nested->AddComponent<PointInfo>()->componentPref = roll;
    auto* c = tray->AddComponent<Collections>();
    c->FindTagName = "";
    t.Frame();
    GameObject* late = t.world.CreateObject("late", tray);
    late->AddComponent<PointInfo>()->componentPref = roll;

    ASSERT_EQ(c->Points.size(), 1u);
    EXPECT_EQ(c->Points[0].get(), slot->GetComponent<PointInfo>());
    EXPECT_EQ(c->FindTagName, "PointMeat");
    Tap();
    Tap();  // the one slot is full; the nested and the late ones are not seen
    EXPECT_FALSE(nested->GetComponent<PointInfo>()->Busy());
    EXPECT_FALSE(late->GetComponent<PointInfo>()->Busy());
}

TEST_F(TrayTest, ASlotWithoutATemplateStaysFreeAndSaysSo) {
    GameObject* tray = t.Box("tray", {0, 0, 5}, {150, 70});
    GameObject* slot = t.world.CreateObject("slot", tray);
    auto* point = slot->AddComponent<PointInfo>();
    auto* c = tray->AddComponent<Collections>();
    c->OnMouseDownFromCollection.Add([this](const std::string& name) { handedOut.push_back(name); });
    t.Frame();
    Tap();
    EXPECT_FALSE(point->Busy());
    EXPECT_TRUE(handedOut.empty());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "has no template"));
}
