// Objects destroyed in one frame go at its end in whatever order they were
// destroyed in: children before parents, parents before children, whole trees
// and parts of them, and before a scene load. Run under AddressSanitizer these
// catch any write into an object already freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "test_world.h"

using engine::GameObject;
using engine::ObjRef;

namespace {

// root -> mid -> leaf, root -> sibling; names index kNames.
constexpr std::array<const char*, 4> kNames = {"root", "mid", "leaf", "sibling"};

struct Tree {
    std::array<GameObject*, 4> objects{};
    std::array<ObjRef, 4> refs{};
    explicit Tree(engine::World& w) {
        objects[0] = w.CreateObject("root");
        objects[1] = w.CreateObject("mid", objects[0]);
        objects[2] = w.CreateObject("leaf", objects[1]);
        objects[3] = w.CreateObject("sibling", objects[0]);
        for (std::size_t i = 0; i < 4; ++i) refs[i] = objects[i]->ref();
    }
    static int ParentOf(int i) { return i == 0 ? -1 : i == 2 ? 1 : 0; }
    // Whether destroying the objects in `destroyed` takes object i with them.
    static bool Gone(int i, const std::vector<int>& destroyed) {
        for (int at = i; at >= 0; at = ParentOf(at))
            if (std::find(destroyed.begin(), destroyed.end(), at) != destroyed.end()) return true;
        return false;
    }
};

std::string Describe(const std::vector<int>& order) {
    std::string s;
    for (int i : order) s += std::string(s.empty() ? "" : ", ") + kNames[i];
    return s;
}

// Checks that the survivors of `destroyed` are whole: each one's parent and
// children are exactly the surviving ones of the tree.
void ExpectSurvivorsWhole(const Tree& t, const std::vector<int>& destroyed) {
    for (int i = 0; i < 4; ++i) {
        const bool gone = Tree::Gone(i, destroyed);
        EXPECT_EQ(static_cast<bool>(t.refs[i]), !gone) << kNames[i];
        if (gone) continue;
        GameObject* o = t.refs[i].get();
        const int p = Tree::ParentOf(i);
        EXPECT_EQ(o->parent(), p < 0 ? nullptr : t.refs[p].get()) << kNames[i];
        std::vector<GameObject*> expected;
        for (int c = 0; c < 4; ++c)
            if (Tree::ParentOf(c) == i && !Tree::Gone(c, destroyed)) expected.push_back(t.refs[c].get());
        EXPECT_EQ(o->children(), expected) << kNames[i];
    }
}

}  // namespace

TEST(EngineDestroyOrder, EveryOrderOfDestructionInAFrameLeavesTheSurvivorsWhole) {
    std::vector<int> all = {0, 1, 2, 3};
    do {
        for (std::size_t k = 1; k <= all.size(); ++k) {
            const std::vector<int> destroyed(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
            SCOPED_TRACE("destroyed in the order " + Describe(destroyed));
            TestWorld w;
            Tree t(w.world);
            w.Frame();
            // Half the cases from inside a frame step, half between frames.
            struct Destroyer : engine::Behaviour {
                std::vector<GameObject*> targets;
                void OnUpdate() override {
                    for (GameObject* o : targets) world().Destroy(o);
                    targets.clear();
                }
            };
            std::vector<GameObject*> targets;
            for (int i : destroyed) targets.push_back(t.objects[i]);
            if (k % 2 == 0) {
                w.world.CreateObject("destroyer")->AddComponent<Destroyer>()->targets = targets;
                w.Frame();  // starts
            } else {
                for (GameObject* o : targets) w.world.Destroy(o);
            }
            w.Frame();
            ExpectSurvivorsWhole(t, destroyed);
            w.Frame();
        }
    } while (std::next_permutation(all.begin(), all.end()));
}

TEST(EngineDestroyOrder, AChildDestroyedInTheFrameOfASceneLoadGoesWithItsScene) {
    // The child is destroyed first, then the load destroys its parent: the
    // pattern of an item thrown away in the frame a Retry button is clicked.
    for (bool reparentedLater : {false, true}) {
        SCOPED_TRACE(reparentedLater ? "child made before its parent" : "child made after its parent");
        TestWorld w;
        w.world.RegisterScene("next", [](engine::World& world) { world.CreateObject("fresh"); });
        GameObject* parent = nullptr;
        GameObject* child = nullptr;
        if (reparentedLater) {
            child = w.world.CreateObject("child");
            parent = w.world.CreateObject("parent");
            child->SetParent(parent, false);
        } else {
            parent = w.world.CreateObject("parent");
            child = w.world.CreateObject("child", parent);
        }
        GameObject* grandchild = w.world.CreateObject("grandchild", child);
        const ObjRef rp = parent->ref(), rc = child->ref(), rg = grandchild->ref();
        w.Frame();
        w.world.Destroy(grandchild);
        w.world.Destroy(child);
        w.world.LoadScene("next");
        w.Frame();
        EXPECT_FALSE(rp);
        EXPECT_FALSE(rc);
        EXPECT_FALSE(rg);
        EXPECT_NE(w.world.FindByName("fresh"), nullptr);
        w.Frame();
    }
}
