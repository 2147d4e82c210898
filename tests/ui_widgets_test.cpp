// The menus' widgets: labels with currency pictures, the grid, the scroll
// view's clipping and drag, the map's drag handler and the UI camera's layer test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_camera.h"
#include "engine/ui_drag_camera.h"
#include "engine/ui_grid.h"
#include "engine/ui_label.h"
#include "engine/ui_scroll_view.h"
#include "test_world.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const engine::Texture kLike{"ui/like.svg", 64, 32};  // twice as wide as high

int ActiveChildren(const GameObject& o) {
    int n = 0;
    for (const GameObject* c : o.children()) n += c->activeSelf() ? 1 : 0;
    return n;
}

TEST(UILabel, CurrencySignsArePicturesAtTheTextHeightAndTheRestGlyphs) {
    TestWorld t;
    engine::UILabel::BindSymbol('#', &kLike);
    engine::UILabel::BindSymbol(U'æ', &kLike);
    GameObject* o = t.world.CreateObject("Price");
    auto* label = o->AddComponent<engine::UILabel>();
    label->pixelHeight = 20;
    label->SetText("12#");
    t.Frame();
    EXPECT_EQ(label->characters(), (std::vector<char32_t>{'1', '2', '#'}));
    // The picture keeps its shape at the text's height: 40 x 20.
    const GameObject* like = o->children()[2];
    const auto& mesh = like->GetComponent<engine::MeshFilter>()->mesh;
    EXPECT_FLOAT_EQ(mesh->vertices[1].x - mesh->vertices[0].x, 40);
    EXPECT_FLOAT_EQ(mesh->vertices[2].y - mesh->vertices[1].y, 20);
    EXPECT_EQ(like->GetComponent<engine::MeshRenderer>()->sharedMaterial()->texture, &kLike);

    // A two-byte character is one piece; a shorter text hides the spare quads.
    label->SetText("\xc3\xa6");
    EXPECT_EQ(label->characters(), (std::vector<char32_t>{U'æ'}));
    EXPECT_EQ(ActiveChildren(*o), 1);
    // Broken UTF-8 is drawn as replacement characters, never read past the end.
    label->SetText("a\xc3");
    EXPECT_EQ(label->characters(), (std::vector<char32_t>{'a', 0xfffd}));
}

TEST(UILabel, WrapsAtSpacesWithinTheWidthAndCentresTheBlock) {
    TestWorld t;
    GameObject* o = t.world.CreateObject("Message");
    auto* label = o->AddComponent<engine::UILabel>();
    label->pixelHeight = 10;  // glyphs measure 6 wide without a font measurer
    label->maxWidth = 60;
    label->SetText("You are missing only 30@ to open the island");
    EXPECT_GT(label->lineCount(), 1);
    EXPECT_LE(label->size().x, 60.0f);
    // Every glyph lies inside the block, which is centred on the label.
    for (const GameObject* c : o->children()) {
        if (!c->activeSelf()) continue;
        EXPECT_LE(std::abs(c->localPosition.x), label->size().x / 2 + 0.01f);
        EXPECT_LE(std::abs(c->localPosition.y), label->size().y / 2 + 0.01f);
    }
    label->SetText("one\ntwo");
    EXPECT_EQ(label->lineCount(), 2);
}

TEST(UIGrid, LaysOutActiveChildrenInRowsCentredOnTheGrid) {
    TestWorld t;
    GameObject* g = t.world.CreateObject("Grid");
    auto* grid = g->AddComponent<engine::UIGrid>();
    grid->cellWidth = 100;
    grid->cellHeight = 80;
    grid->columns = 5;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 11; ++i) kids.push_back(t.world.CreateObject("c" + std::to_string(i), g));
    kids[3]->SetActive(false);  // hidden children take no cell
    grid->Reposition();
    EXPECT_EQ(grid->count(), 10);
    EXPECT_EQ(kids[0]->localPosition, (Vec3{-200, 40, 0}));
    EXPECT_EQ(kids[4]->localPosition, (Vec3{100, 40, 0}));    // the fourth cell
    EXPECT_EQ(kids[10]->localPosition, (Vec3{200, -40, 0}));  // the last cell
    grid->anchorTopLeft = true;
    grid->Reposition();
    EXPECT_EQ(kids[0]->localPosition, (Vec3{50, -40, 0}));
}

// A list of ten 100-unit rows in a 300-unit panel, each row a button.
struct ScrollList : ::testing::Test {
    TestWorld t;
    engine::UIScrollView* view = nullptr;
    std::vector<GameObject*> rows;
    std::vector<int> clicks = std::vector<int>(10, 0);

    void SetUp() override {
        GameObject* panel = t.world.CreateObject("Panel");
        panel->localPosition = {0, 0, 0};
        view = panel->AddComponent<engine::UIScrollView>();
        view->SetPanel({400, 300});
        panel->AddComponent<engine::Collider>()->size = {400, 300};
        for (int i = 0; i < 10; ++i) {
            GameObject* row = t.world.CreateObject("Row" + std::to_string(i), view->content());
            row->localPosition = {0, -50.0f - 100.0f * static_cast<float>(i), -1};
            row->AddComponent<engine::MeshFilter>()->mesh = engine::QuadMesh({380, 90});
            row->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("row", nullptr));
            row->AddComponent<engine::Collider>()->size = {380, 90};
            row->AddComponent<engine::UIButton>()->onClick.Add([this, i] { ++clicks[static_cast<std::size_t>(i)]; });
            rows.push_back(row);
        }
        view->SetContentSize({400, 1000});
        t.Frame();
    }
    void Tap(float x, float y) {
        t.Down(x, y);
        t.Frame();
        t.Up(x, y);
        t.Frame();
    }
    const engine::DrawCommand* Drawn(const std::string& name) {
        engine::BuildDrawList(t.world, list);
        for (const engine::DrawCommand& c : list.commands)
            if (c.objectName == name) return &c;
        return nullptr;
    }
    engine::DrawList list;
};

TEST_F(ScrollList, AnEntryOutsideThePanelIsNeitherDrawnNorClickable) {
    // Row i lies at y 100 - 100 i; row 4 (-345..-255) is below the panel (-150..150).
    const engine::DrawCommand* row4 = Drawn("Row4");
    ASSERT_NE(row4, nullptr);
    ASSERT_TRUE(row4->clipped);
    const engine::Rect clip = row4->clip;  // screen pixels: the panel's bottom is at 360 - 150
    EXPECT_NEAR(clip.y, 210, 0.1f);
    EXPECT_GT(clip.y, 360.0f - 255.0f);  // the whole row lies below the clip
    Tap(0, -300);
    Tap(0, -140);  // near the panel's bottom edge, on row 2 (-145..-55)
    EXPECT_EQ(clicks[4], 0);
    EXPECT_EQ(clicks[2], 1);
}

TEST_F(ScrollList, ADragScrollsWithinTheContentAndIsNoClick) {
    t.Down(0, 100);
    t.Frame();
    for (int i = 1; i <= 10; ++i) {
        t.Move(0, 100.0f + 20.0f * static_cast<float>(i));
        t.Frame();
    }
    t.Up(0, 300);
    t.Frame();
    EXPECT_EQ(clicks[0], 0) << "the press that scrolled is no click";
    const float afterDrag = view->offset();
    EXPECT_GE(afterDrag, 199.0f);
    t.Frames(30);  // the list glides on after the release, then stops at the end at most
    EXPECT_GT(view->offset(), afterDrag);
    EXPECT_LE(view->offset(), view->maxOffset());
    // Drags far past the end stop at it.
    view->DragBy({0, 5000});
    EXPECT_FLOAT_EQ(view->offset(), 700);
    view->DragBy({0, -9000});
    EXPECT_FLOAT_EQ(view->offset(), 0);
    // Scrolled, a row that was outside is now a button.
    view->ScrollTo(400);
    t.Frame();
    Tap(0, 0);  // row 5 (100 - 500 + 400 = 0) now lies at the panel's centre
    EXPECT_EQ(clicks[5], 1);
}

TEST(UIDragCamera, MovesTheCameraAgainstTheDragWithinItsBounds) {
    TestWorld t;
    GameObject* map = t.Box("Map", {0, 0, 0}, {2000, 2000});
    auto* drag = map->AddComponent<engine::UIDragCamera>();
    drag->camera = t.cameraObject->ref();
    drag->minX = -300;
    drag->maxX = 300;
    t.Frame();
    drag->Drag({-100, 40});  // one unit per pixel; only x moves
    EXPECT_EQ(t.cameraObject->localPosition, (Vec3{100, 0, -100}));
    drag->Drag({-1000, 0});
    EXPECT_FLOAT_EQ(t.cameraObject->localPosition.x, 300);
    // A finger drag does the same.
    t.Down(0, 0);
    t.Frame();
    t.Move(200, 0);
    t.Frame();
    t.Move(400, 0);
    t.Frame();
    t.Up(400, 0);
    t.Frame();
    EXPECT_FLOAT_EQ(t.cameraObject->localPosition.x, -100);
}

TEST(UICameraLayer, TheWorldBelowGetsATouchOnlyWhereNoWindowLies) {
    TestWorld t;
    t.world.SetLayerName(5, "UI");
    EXPECT_FALSE(engine::IsValidTouchLayer(t.world, TestWorld::Screen(0, 0))) << "no UI camera: no touch";
    GameObject* ui = t.world.CreateObject("UI Camera");
    ui->localPosition = {0, 0, -100};
    auto* cam = ui->AddComponent<engine::Camera>();
    cam->orthographicSize = 360;
    cam->isMain = false;
    cam->depth = 1;
    cam->cullingMask = cam->eventMask = engine::World::LayerBit(5);
    ui->AddComponent<engine::UICamera>();
    t.camera->cullingMask = t.camera->eventMask = ~engine::World::LayerBit(5);
    GameObject* window = t.Box("Window", {0, 0, 0}, {200, 200});
    window->layer = 5;
    GameObject* island = t.Box("Island", {0, 0, 10}, {1000, 1000});
    t.Frame();
    EXPECT_FALSE(engine::IsValidTouchLayer(t.world, TestWorld::Screen(0, 0)));
    EXPECT_TRUE(engine::IsValidTouchLayer(t.world, TestWorld::Screen(300, 0)));
    // And the hit test gives the window, drawn by the camera on top, first.
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(0, 0)), window);
    EXPECT_EQ(t.world.HitTest(TestWorld::Screen(300, 0)), island);
}

}  // namespace
