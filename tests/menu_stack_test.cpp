// The window stack: opening and stepping back through windows, what their
// informers see, the windows that hide items and lock the shop's entries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_label.h"
#include "menus/btn_events.h"
#include "menus/main_menu.h"
#include "menus/main_menu_controller.h"
#include "menus/win_base.h"
#include "test_world.h"

using engine::GameObject;
using S = MainMenuState;

namespace {

// An informer that counts its Show() and Hide() calls.
struct CountingInformer : BaseControlInformer {
    // The totals run from the creation of the fixture, so a count in a test includes the opening
    // of Start during SetUp.
    int shows = 0, hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};

// Registers three windows, each with a counting informer, at one controller. The objects belong to
// the world in t; the pointers here just refer to them and are of no use once their object is
// destroyed.
struct Stack : ::testing::Test {
    TestWorld t;
    MainMenuController* stack = nullptr;
    CountingInformer* start = nullptr;
    CountingInformer* shop = nullptr;
    CountingInformer* notEnough = nullptr;
    GameObject* shopWin = nullptr;
    GameObject* notEnoughWin = nullptr;

    // Makes a window and registers it for the state. The window comes back through the reference
    // parameter and the informer as the result, so a test can check the object's visibility and
    // the calls made for it separately.
    CountingInformer* AddState(S state, GameObject*& window, const char* name) {
        window = t.world.CreateObject(name);
        // Closed from the start, so an active window in a test was opened by the controller.
        window->SetActive(false);
        auto* informer = window->AddComponent<CountingInformer>();
        stack->states.push_back({window->ref(), state, informer});
        return informer;
    }
    // The states have to be registered before the first frame, because that frame already looks
    // for the window of Start.
    void SetUp() override {
        GameObject* root = t.world.CreateObject("Menus");
        stack = t.world.CreateObject("Stack", root)->AddComponent<MainMenuController>();
        GameObject* startWin = nullptr;
        start = AddState(S::Start, startWin, "StartWin");
        shop = AddState(S::ShopWin, shopWin, "ShopWin");
        notEnough = AddState(S::WinNotEnough, notEnoughWin, "NotEnoughWin");
        t.Frame();  // the first frame opens Start
    }
};

TEST_F(Stack, ShopOpenedAndClosedLeavesTheRootShownTwice) {
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
    stack->ChangeState(S::ShopWin, true, false);
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start, S::ShopWin}));
    EXPECT_TRUE(shopWin->activeSelf());
    EXPECT_EQ(stack->OldState(), S::Start);
    // Back() takes the shop off the stack, deactivates its window and shows the window below
    // again.
    stack->Back();
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
    EXPECT_FALSE(shopWin->activeSelf());
    EXPECT_EQ(shop->hides, 1);
    // One Show() came from the first frame and the second from Back() returning to the root.
    EXPECT_EQ(start->shows, 2);
}

TEST_F(Stack, HidingNeverChangesTheStackAndHideOldHidesTheWindowBelow) {
    // The second argument chooses between opening and hiding. Hiding a window that is not on the
    // stack leaves the stack as it was.
    stack->ChangeState(S::ShopWin, false, true);
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
    stack->ChangeState(S::ShopWin, true, false);
    stack->ChangeState(S::WinNotEnough, true, true);  // hides the shop, keeps it on the stack
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start, S::ShopWin, S::WinNotEnough}));
    // The third argument deactivated the shop's window, though its state still lies between Start
    // and WinNotEnough. Visibility and stack position are separate things.
    EXPECT_FALSE(shopWin->activeSelf());
    stack->Back();
    // Going back has to activate the window below again, since opening with the third argument set
    // had switched it off.
    EXPECT_TRUE(shopWin->activeSelf());
    EXPECT_FALSE(notEnoughWin->activeSelf());
}

TEST_F(Stack, BackToRootAndBackOnTheRoot) {
    stack->ChangeState(S::ShopWin, true, false);
    stack->ChangeState(S::WinNotEnough, true, false);
    // Two windows lie above the root. Each must get its own Hide(), exactly once, and not just
    // vanish from the list.
    stack->BackToRoot();
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
    EXPECT_EQ(shop->hides, 1);
    EXPECT_EQ(notEnough->hides, 1);
    // Back with only the root open is refused; the root stays shown.
    stack->Back();
    // Unlike Back(), HideCurrent() takes the root off as well, which leaves the stack empty.
    stack->HideCurrent();
    stack->HideCurrent();  // on the empty stack: refused too
    stack->Back();
    EXPECT_TRUE(stack->StackCall.empty());
    // On an empty stack the current state still reads Start, so this value alone does not tell
    // that a window is open.
    EXPECT_EQ(stack->CurrentState(), S::Start);
    // Start must go onto the empty stack although CurrentState() already answers Start; a plain
    // comparison with the current state would refuse it.
    stack->ChangeState(S::Start, true, false);
    stack->Back();
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
}

TEST_F(Stack, ButtonsOpenWindowsAndABackButtonOnTheRootDoesNothing) {
    // The two buttons stand 300 apart and are 100 wide, so the x passed to click() picks exactly
    // one of them.
    GameObject* open = t.Box("OpenShop", {0, 0, 0}, {100, 100});
    auto* opener = open->AddComponent<MainMenuBtnInformer>();
    opener->IsNext = true;
    opener->NewState = S::ShopWin;
    GameObject* back = t.Box("Back", {300, 0, 0}, {100, 100});
    back->AddComponent<MainMenuBtnInformer>();  // IsNext false, NewState Start
    t.Frame();
    // Press and release get a frame each, so that they are handled one after the other as in a
    // real click.
    auto click = [&](float x) {
        t.Down(x, 0);
        t.Frame();
        t.Up(x, 0);
        t.Frame();
    };
    click(300);
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
    click(0);
    click(0);  // a second click on an open window's button: already the current state
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start, S::ShopWin}));
    click(300);
    EXPECT_EQ(stack->StackCall, (std::vector<S>{S::Start}));
}

// The second controller sits two levels below its root. That tells removing the whole tree from
// removing just the controller's object or its direct parent.
TEST_F(Stack, ASecondControllerRemovesItsWholeTreeAndTheFirstStays) {
    GameObject* root = t.world.CreateObject("OtherMenus");
    GameObject* mid = t.world.CreateObject("Mid", root);
    t.world.CreateObject("Stack2", mid)->AddComponent<MainMenuController>();
    t.Frame();
    EXPECT_EQ(MainMenuController::Instance.get(), stack);
    EXPECT_EQ(t.world.FindByName("OtherMenus"), nullptr);
    // Once the first is gone, a new one becomes the instance.
    t.world.Destroy(&stack->gameObject());
    // The destruction is complete after this frame; from here on the stack pointer must not be
    // followed.
    t.Frame();
    EXPECT_FALSE(MainMenuController::Instance);
    auto* third = t.world.CreateObject("Stack3")->AddComponent<MainMenuController>();
    t.Frame();
    EXPECT_EQ(MainMenuController::Instance.get(), third);
}

// Init() without a label must log and return instead of touching the null pointer. With a label,
// the first argument, 30, goes into the text and the second, 40, does not appear in it.
TEST(UnlockIslandMessage, FillsTheMissingStarsOrLogsWithoutALabel) {
    TestWorld t;
    GameObject* o = t.world.CreateObject("UnlockWin");
    auto* informer = o->AddComponent<UnlockIslandsWinControlInformer>();
    informer->Init(30, 40);
    EXPECT_TRUE(engine::Log::Contains("MessageFont == null"));
    informer->MessageFont = t.world.CreateObject("Text", o)->AddComponent<engine::UILabel>();
    informer->Init(30, 40);
    EXPECT_EQ(informer->MessageFont->text(), "You are missing only 30@ to open the island");
}

// A shop list with two entries, two hidden-while-open items and the stack's
// not-enough window.
struct Windows : ::testing::Test {
    TestWorld t;
    MainMenuController* stack = nullptr;
    GameObject* list = nullptr;
    GameObject* tablo = nullptr;
    GameObject* star = nullptr;
    GameObject* notEnoughWin = nullptr;
    // One collider per shop entry; its enabled flag is what shows whether the entry is locked.
    std::vector<engine::Collider*> entries;

    void SetUp() override {
        stack = t.world.CreateObject("Stack")->AddComponent<MainMenuController>();
        list = t.world.CreateObject("Items");
        for (int i = 0; i < 2; ++i) {
            GameObject* e = t.Box("Entry" + std::to_string(i), {static_cast<float>(i) * 100, 0, 0});
            e->SetParent(list);
            e->AddComponent<BtnEvents>();
            entries.push_back(e->GetComponent<engine::Collider>());
        }
        tablo = t.world.CreateObject("Tablo");
        tablo->AddComponent<HideItem>();
        star = t.world.CreateObject("StarBtn");
        star->AddComponent<HideItem>();
        notEnoughWin = t.world.CreateObject("NotEnough");
        // Deactivated before the WinNotEnough component is added, so the window begins closed and
        // the stack opens it for the first time.
        notEnoughWin->SetActive(false);
        notEnoughWin->AddComponent<WinNotEnough>();
        auto* informer = notEnoughWin->AddComponent<WinNotEnoughControlInformer>();
        informer->msg = t.world.CreateObject("Msg", notEnoughWin)->AddComponent<engine::UILabel>();
        stack->states.push_back({notEnoughWin->ref(), S::WinNotEnough, informer});
        t.Frame();
    }
};

TEST_F(Windows, NotEnoughHidesAndLocksWhileShownAndGivesAllBackWhenClosed) {
    // The cast holds because SetUp registered this very informer type for the state.
    auto* informer = static_cast<WinNotEnoughControlInformer*>(stack->GetInformer(S::WinNotEnough));
    informer->SetPrefixTest("#");
    // In spite of the method's name the text lands at the end of the message.
    EXPECT_EQ(informer->msg->text(), "to buy not have enough #");
    for (int round = 0; round < 2; ++round) {  // the second time the window is shown again, not made
        stack->ChangeState(S::WinNotEnough, true, false);
        // The frame after each change gives the components time to react before their effects are
        // checked.
        t.Frame();
        EXPECT_FALSE(tablo->activeSelf()) << round;
        EXPECT_FALSE(star->activeSelf()) << round;
        for (engine::Collider* c : entries) EXPECT_FALSE(c->enabled) << round;
        stack->Back();
        t.Frame();
        EXPECT_TRUE(tablo->activeSelf()) << round;
        EXPECT_TRUE(star->activeSelf()) << round;
        // Closing must undo both effects, the hidden items and the locked colliders, or the second
        // round would start from a wrong state.
        for (engine::Collider* c : entries) EXPECT_TRUE(c->enabled) << round;
    }
}

TEST_F(Windows, AMessageWindowClosedByItsButtonRestoresAndUnblocksTheIslands) {
    GameObject* island = t.world.CreateObject("Island");
    auto* btn = island->AddComponent<LevelMenuBtn>();
    // Blocked by hand, so the false at the end can come from nothing but the closing of the
    // window.
    btn->isBlock = true;
    GameObject* win = t.world.CreateObject("Message");
    // This window is never registered with the stack. Its being active is enough to hide the
    // items, and its close button works without Back().
    auto* window = win->AddComponent<Window>();
    int closed = 0;
    window->OnClose = [&closed] { ++closed; };
    GameObject* close = t.Box("Close", {0, 300, 0});
    close->SetParent(win);
    close->AddComponent<BtnClose>();
    t.Frame();
    EXPECT_FALSE(tablo->activeSelf());
    t.Down(0, 300);
    t.Frame();
    t.Up(0, 300);
    t.Frame();
    // Closing by the button destroys the window object, whereas the stack's windows are
    // deactivated and kept for the next opening.
    EXPECT_EQ(t.world.FindByName("Message"), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(tablo->activeSelf());
    EXPECT_FALSE(btn->isBlock);
}

TEST(ShopInformer, SwapsTheTakingsBoardForTheCurrencyBoardOnce) {
    TestWorld t;
    GameObject* board = t.world.CreateObject("Tablo");
    board->tag = "Tablo";
    GameObject* o = t.world.CreateObject("ShopWin");
    auto* informer = o->AddComponent<ShopWinControlInformer>();
    // An empty template is enough here, as the test looks for the new object by its name.
    informer->MenuTabloPref = engine::MakeTemplate("MenuTablo", [](GameObject&) {});
    informer->Show();
    EXPECT_FALSE(board->activeSelf());
    EXPECT_NE(t.world.FindByName("MenuTablo"), nullptr);
    informer->Show();  // shown again (a window above closed): no second board
    t.Frame();
    int boards = 0;
    // Each comparison adds 0 or 1. Objects already marked for destruction can still be in the list
    // and must not count as boards.
    for (GameObject* g : t.world.Objects()) boards += g->name == "MenuTablo" && !g->isDestroying();
    EXPECT_EQ(boards, 1);
    // Hide() reverses Show(): the board made from the template goes away and the one that was
    // hidden returns.
    informer->Hide();
    t.Frame();
    EXPECT_TRUE(board->activeSelf());
    EXPECT_EQ(t.world.FindByName("MenuTablo"), nullptr);
}

}  // namespace
