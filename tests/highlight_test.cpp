// The selection highlight of food items and customers.
#include <gtest/gtest.h>

#include "kitchen/selected_item.h"
#include "test_world.h"

namespace {

// The tree is a roll with two direct children, bread (tagged) and napkin (untagged), plus a tagged
// crumb below the bread. One Select can thus show which objects are tinted and which are left
// alone.
struct Highlight : ::testing::Test {
    TestWorld t;
    engine::GameObject* item = nullptr;
    engine::GameObject* bread = nullptr;
    engine::GameObject* plain = nullptr;
    SelectedItem* selected = nullptr;

    // Each call makes a material of its own, so a tint seen on one part cannot have come from
    // another through sharing.
    engine::GameObject* Part(const char* name, const char* tag, engine::Color c, engine::GameObject* parent) {
        engine::GameObject* o = t.world.CreateObject(name, parent);
        o->tag = tag;
        o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial(name, nullptr, c));
        return o;
    }
    void SetUp() override {
        item = Part("roll", "Selected", {0.9f, 0.7f, 0.4f, 1}, nullptr);
        bread = Part("bread", "Selected", {0.8f, 0.6f, 0.3f, 1}, item);
        plain = Part("napkin", "Untagged", {1, 1, 1, 1}, item);
        Part("crumb", "Selected", {0.1f, 0.1f, 0.1f, 1}, bread);  // grandchildren are not parts
        selected = item->AddComponent<SelectedItem>();
        selected->selectColor = {1, 1, 0, 1};
        // Tree, tags and colours are complete before this first frame, and the tests read
        // Targettings and the start colours only after it.
        t.Frame();
    }
    // Returns a copy of the colour held now. A test that needs the earlier colour must take it
    // before Select.
    static engine::Color ColorOf(engine::GameObject* o) {
        return o->GetComponent<engine::MeshRenderer>()->sharedMaterial()->color;
    }
};

TEST_F(Highlight, SelectTintsTheTaggedPartsAndDeselectRestoresTheStartColours) {
    EXPECT_EQ(selected->FindTagNames, std::vector<std::string>{"Selected"});
    ASSERT_EQ(selected->Targettings.size(), 2u) << "the object itself and its tagged direct child";
    const engine::Color itemBefore = ColorOf(item), breadBefore = ColorOf(bread);

    selected->Select();
    // The second Select comes while the parts are already yellow. If it saved the current colour
    // as the start colour, DeSelect would bring back {1, 1, 0} instead of the roll's {0.9, 0.7,
    // 0.4}.
    selected->Select();
    EXPECT_EQ(ColorOf(item), selected->selectColor);
    EXPECT_EQ(ColorOf(bread), selected->selectColor);
    EXPECT_EQ(ColorOf(plain), (engine::Color{1, 1, 1, 1}));
    // The crumb carries the right tag but is a child of the bread, so it must keep its 0.1 grey.
    EXPECT_EQ(ColorOf(bread->children()[0]), (engine::Color{0.1f, 0.1f, 0.1f, 1}));

    // The game recolours a part while it is lit: deselect still brings back the start colour.
    bread->GetComponent<engine::MeshRenderer>()->material()->color = {0, 0, 1, 1};
    selected->DeSelect();
    EXPECT_EQ(ColorOf(item), itemBefore);
    EXPECT_EQ(ColorOf(bread), breadBefore);
    EXPECT_FALSE(selected->isSelect);
}

TEST_F(Highlight, DeselectWithoutSelectAndAnObjectWithoutPartsChangeNothing) {
    const engine::Color before = ColorOf(item);
    selected->DeSelect();
    EXPECT_EQ(ColorOf(item), before);

    engine::GameObject* bare = t.world.CreateObject("bare");
    auto* none = bare->AddComponent<SelectedItem>();
    // No object carries this tag, so the list of targets stays empty and both calls must get
    // through without a part to work on.
    none->FindTagNames = {"Nothing"};
    t.Frame();
    none->Select();
    EXPECT_TRUE(none->Targettings.empty());
    none->DeSelect();
    EXPECT_FALSE(none->isSelect);
}

TEST_F(Highlight, TheTintIsTheObjectsOwnCopy) {
    auto shared = engine::MakeMaterial("shared", nullptr, {0.5f, 0.5f, 0.5f, 1});
    engine::GameObject* a = t.world.CreateObject("a");
    a->tag = "Selected";
    a->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    engine::GameObject* b = t.world.CreateObject("b");
    b->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    auto* s = a->AddComponent<SelectedItem>();
    t.Frame();
    s->Select();
    // Both renderers were given the same material. A tint written into that material itself would
    // show up here on b, which has no SelectedItem.
    EXPECT_EQ(ColorOf(b), (engine::Color{0.5f, 0.5f, 0.5f, 1})) << "another object with the same material stays";
}

}  // namespace
