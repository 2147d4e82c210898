// The shop over a working day, through the pointer: opened from the level's
// shop button and from the won-day screen, its list, prices and locks, the
// purchase with its windows, and the way back to the day.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/ui_label.h"
#include "kitchen/point_info.h"
#include "levelflow/game_menu.h"
#include "levelflow/watch.h"
#include "menus/buy_btn.h"
#include "menus/items.h"
#include "menus/main_menu_controller.h"
#include "menus/shop.h"
#include "progress/account_controller.h"
#include "progress/parser.h"
#include "scene_driver.h"

using engine::GameObject;
using Action = GameMenu::Action;

namespace {

// A working day ready for shopping: customers stopped, start card gone. The helpers read the open
// windows, the list, the labels and the trays from the live world on each call, because opening
// and closing the shop creates and removes those objects.
struct ShopDay : SceneDriver {
    explicit ShopDay(int level, int width = 1280, int height = 720) : SceneDriver(level, width, height) {
        // Levels without a spawner are accepted. Where there is one it is stopped before the wait,
        // so no customers arrive during those seconds.
        if (GameObject* o = world.FindWithTag("GeneratePeople"))
            if (auto* spawner = o->GetComponent<GeneratePeople>()) spawner->OnStop();
        Seconds(3.2f);  // past the start card
    }

    GameMenu* Menu() const { return GameMenu::Instance.get(); }
    MainMenuController* Stack() const { return MainMenuController::Instance.get(); }
    // Returns a copy, so a result kept by a test does not change as windows open. Without a
    // controller the stack is empty, which matches neither kRoot nor kShop and so fails the
    // comparison.
    std::vector<MainMenuState> StackNow() const { return Stack() ? Stack()->StackCall : std::vector<MainMenuState>{}; }

    // Opens the shop with the level's shop button and waits until the list has settled.
    void OpenShop() {
        // The assertion ends this helper alone, so a test goes on even if the button was not
        // there.
        ASSERT_TRUE(PressButton(Action::Shop));
        Frames(8);
    }
    GameObject* Named(const char* name) const { return world.FindByName(name); }
    Items* List() const { return world.FindObjectOfType<Items>(); }
    std::string Text(const char* labelObject) const {
        GameObject* o = Named(labelObject);
        auto* l = o ? o->GetComponent<engine::UILabel>() : nullptr;
        // The placeholder keeps a missing label apart from one with empty text, and shows up
        // plainly in a failed comparison.
        return l ? l->text() : "<no label>";
    }
    // Gives the kinds in list order, so tests can check the order as well as the content.
    // References whose object has gone are skipped.
    std::vector<ItemsType> Listed() const {
        std::vector<ItemsType> out;
        if (Items* list = List())
            for (const engine::ObjRef& r : list->items)
                if (GameObject* o = r.get()) out.push_back(o->GetComponent<BtnItem>()->type);
        return out;
    }
    // Finds the list entry for a kind, or null when the shop is closed or the level does not offer
    // it.
    BtnItem* Entry(ItemsType t) const {
        if (Items* list = List())
            for (const engine::ObjRef& r : list->items)
                if (GameObject* o = r.get())
                    if (auto* e = o->GetComponent<BtnItem>(); e && e->type == t) return e;
        return nullptr;
    }
    GameObject* BuyButton() const {
        Items* list = List();
        return list ? list->BuyBtn.get() : nullptr;
    }
    void Buy() {
        // The button has to exist before it is tapped. It may exist and yet be hidden, which is
        // why tests of a hidden button call OnClick on it directly.
        GameObject* b = BuyButton();
        ASSERT_NE(b, nullptr);
        Tap(*b);
    }
    static std::size_t Slots(const GameObject* tray) {
        std::size_t n = 0;
        if (tray)
            for (const GameObject* c : tray->children())
                if (c->GetComponent<PointInfo>()) ++n;
        return n;
    }
    // Reads the saved record, not the list entry, so it tells whether the purchase really reached
    // the player's data.
    static bool Bought(ItemsType t) { return Parser::ShopInfo.at(static_cast<std::size_t>(t)); }
};

// Window stacks are written from the bottom up, with the window on top last. Start is what remains
// when no shop is open.
const std::vector<MainMenuState> kRoot{MainMenuState::Start};
const std::vector<MainMenuState> kShop{MainMenuState::Start, MainMenuState::ShopWin};

}  // namespace

TEST(ShopWindow, TheShopButtonOpensTheListForTheLevelAndBackBringsTheStandBack) {
    ShopDay day(3);
    // Less than the 30 that the first entry costs: the buy button is still expected, because
    // having too few likes is answered by a window and not by hiding the button.
    Parser::Lieks = 25;
    GameObject* counter = day.world.FindByName("Counter");
    ASSERT_NE(counter, nullptr);
    // Taken before the shop opens, for comparison while it is open and again once it has closed.
    const float counterY = counter->position().y;
    const engine::Vec3 boardAt = day.world.FindWithTag("Tablo")->position();

    day.OpenShop();
    EXPECT_EQ(day.StackNow(), kShop);
    EXPECT_TRUE(day.Menu()->isShowShop());
    EXPECT_FALSE(day.world.FindWithTag("Tablo")) << "the takings board makes room for the currency board";
    EXPECT_EQ(day.Text("Lieks"), "#25\u00e6");
    EXPECT_EQ(day.Text("Stars"), "@0");
    EXPECT_FLOAT_EQ(counter->position().y, counterY - 170) << "the counter slides down";
    EXPECT_EQ(day.Listed(), (std::vector<ItemsType>{ItemsType::SausagesButtom, ItemsType::Sausages}))
        << "level 3 serves hot dogs: rolls and sausages";
    EXPECT_EQ(day.List()->currentSelectedType, ItemsType::SausagesButtom) << "the first entry is selected";
    EXPECT_EQ(day.Text("Price"), "30#");
    EXPECT_EQ(day.Text("FromLevel"), "2");
    EXPECT_FALSE(day.Text("Desc").empty());
    EXPECT_TRUE(day.BuyButton()->activeInHierarchy()) << "open and not bought: the buy button shows";
    // PressButton gives false when the button is not on offer, so this checks that the pause
    // button has gone without tapping anything.
    EXPECT_FALSE(day.PressButton(Action::Pause)) << "no in-play button over the shop";

    day.Tap(*day.Named("Back"));
    EXPECT_EQ(day.StackNow(), kRoot);
    EXPECT_FALSE(day.Menu()->isShowShop());
    EXPECT_FLOAT_EQ(counter->position().y, counterY);
    ASSERT_NE(day.world.FindWithTag("Tablo"), nullptr);
    EXPECT_EQ(day.world.FindWithTag("Tablo")->position(), boardAt);
    EXPECT_EQ(day.world.FindByName("MenuTablo"), nullptr) << "the currency board is gone";
    EXPECT_FALSE(day.Menu()->isShowLevelMenu) << "no menu opens on the way back";
    auto* clock = day.world.FindWithTag("Watch")->GetComponent<Watch>();
    // Two readings a second apart show a running clock; one reading could not tell it from a
    // stopped one.
    const float before = clock->currentTime;
    day.Seconds(1);
    EXPECT_GT(clock->currentTime, before) << "the day's clock runs again";
    EXPECT_TRUE(day.PressButton(Action::Pause)) << "the day goes on";
}

TEST(ShopWindow, BuyingWithExactlyEnoughLikesInstallsTheTrayAtOnce) {
    ShopDay day(3);
    // The exact price, to test the boundary: 30 likes against a price of 30 must pass and leave 0.
    Parser::Lieks = 30;
    day.OpenShop();
    ASSERT_EQ(day.List()->currentSelectedType, ItemsType::SausagesButtom);
    day.Buy();
    EXPECT_EQ(Parser::Lieks, 0);
    EXPECT_TRUE(day.Bought(ItemsType::SausagesButtom));
    EXPECT_TRUE(day.Entry(ItemsType::SausagesButtom)->isReady());
    EXPECT_FALSE(day.BuyButton()->activeInHierarchy()) << "a bought entry has no buy button";
    EXPECT_EQ(day.Text("Lieks"), "#0\u00e6") << "the currency board follows";
    // Read with no level restart in between, so the purchase itself must have swapped the tray.
    EXPECT_EQ(day.Slots(day.world.FindWithTag("RollsCollection")), 4u) << "the enlarged tray is in place at once";
    EXPECT_EQ(day.StackNow(), kShop);

    // A second click finds the item bought and spends nothing.
    Parser::Lieks = 100;
    BuyBtn* buy = day.BuyButton()->GetComponent<BuyBtn>();
    // Called directly because the button is now hidden and the pointer can't reach it. With 100
    // likes there is enough for another purchase, so the bought flag is what has to stop it.
    buy->OnClick();
    EXPECT_EQ(Parser::Lieks, 100);
    EXPECT_EQ(day.StackNow(), kShop);

    // The list of a later opening shows it bought.
    day.Tap(*day.Named("Back"));
    // Opening the shop again builds its list anew, so the entry's state must now come from the
    // saved record.
    day.OpenShop();
    EXPECT_TRUE(day.Entry(ItemsType::SausagesButtom)->isReady());
    EXPECT_FALSE(day.BuyButton()->activeInHierarchy());
}

TEST(ShopWindow, OneLikeShortOpensTheNotEnoughWindowAndSpendsNothing) {
    ShopDay day(3);
    // One below the sausages' price of 40, the closest case that must be refused. It would be
    // enough for the rolls at 30, so the right entry has to be selected first.
    Parser::Lieks = 39;
    day.OpenShop();
    GameObject* sausages = &day.Entry(ItemsType::Sausages)->gameObject();
    day.Tap(*sausages);
    ASSERT_EQ(day.List()->currentSelectedType, ItemsType::Sausages);
    EXPECT_EQ(day.Text("Price"), "40#");
    day.Buy();
    EXPECT_EQ(day.StackNow(), (std::vector<MainMenuState>{MainMenuState::Start, MainMenuState::ShopWin,
                                                          MainMenuState::WinNotEnough}));
    // The sign at the end names the currency that is short: # for likes, and % for rubies in a
    // later test.
    EXPECT_EQ(day.Text("Message"), "to buy not have enough #");
    EXPECT_EQ(Parser::Lieks, 39);
    EXPECT_FALSE(day.Bought(ItemsType::Sausages));
    EXPECT_EQ(day.Slots(day.world.FindWithTag("SausagesCollection")), 3u);
    EXPECT_FALSE(day.BuyButton()->activeInHierarchy()) << "hidden under the window";
    // The entry is still held from before the window opened. The tap goes to its place on screen,
    // and the stack must stay at three windows.
    day.Tap(*sausages);
    EXPECT_EQ(day.StackNow().size(), 3u) << "the list is locked under the window";

    day.Tap(*day.Named("Ok"));
    EXPECT_EQ(day.StackNow(), kShop);
    EXPECT_TRUE(day.BuyButton()->activeInHierarchy()) << "back when the window closes";

    // The refusal did not lock buying: with enough likes the same button buys.
    Parser::Lieks = 40;
    // Neither the selection nor the shop is touched between the refusal and this second try; only
    // the balance has changed, from 39 to exactly 40.
    day.Buy();
    EXPECT_EQ(Parser::Lieks, 0);
    EXPECT_TRUE(day.Bought(ItemsType::Sausages));
    EXPECT_EQ(day.Slots(day.world.FindWithTag("SausagesCollection")), 4u);
}

TEST(ShopWindow, AnItemNotSoldYetShowsItsLockAndNoBuyButton) {
    ShopDay day(7);  // patties are sold from level 8
    // Far more than enough, so the lock alone can be what prevents the purchase.
    Parser::Lieks = 500;
    day.OpenShop();
    EXPECT_EQ(day.Listed(), (std::vector<ItemsType>{ItemsType::SausagesButtom, ItemsType::Sausages,
                                                    ItemsType::MeatsButtom, ItemsType::Meats}));
    BtnItem* patties = day.Entry(ItemsType::Meats);
    ASSERT_NE(patties, nullptr);
    EXPECT_TRUE(patties->isLock());
    EXPECT_TRUE(patties->LockObj->activeSelf());
    EXPECT_FALSE(day.Entry(ItemsType::MeatsButtom)->isLock()) << "buns are sold from level 7";
    // A locked entry can still be selected, and the details then tell from which level it is sold.
    day.Tap(patties->gameObject());
    EXPECT_EQ(day.Text("FromLevel"), "8");
    EXPECT_FALSE(day.BuyButton()->activeInHierarchy());
    // Even a click that reaches the buy button buys nothing.
    day.BuyButton()->GetComponent<BuyBtn>()->OnClick();
    EXPECT_EQ(Parser::Lieks, 500);
    EXPECT_FALSE(day.Bought(ItemsType::Meats));
}

TEST(ShopWindow, BothPricesAskForTheCurrencyAndRubiesWithoutRubiesSayNotEnough) {
    ShopDay day(21);  // hot dogs and mushroom dishes
    // Exactly the price in likes. The price in rubies is 6, so the two ways to pay end
    // differently.
    Parser::Lieks = 60;
    day.OpenShop();
    BtnItem* mushrooms = day.Entry(ItemsType::Mushroom);
    ASSERT_NE(mushrooms, nullptr);
    day.Tap(mushrooms->gameObject());
    EXPECT_EQ(day.Text("Price"), "60# 6%");
    day.Buy();
    // With two prices, Buy spends nothing yet; it first opens the window where the player picks a
    // currency.
    ASSERT_EQ(day.StackNow().back(), MainMenuState::WinChooseCurrency);
    GameObject* likes = day.Named("Likes");
    GameObject* rubies = day.Named("Rubies");
    ASSERT_TRUE(likes && rubies);
    EXPECT_EQ(likes->FindChild("Text")->GetComponent<engine::UILabel>()->text(), "60#");
    EXPECT_EQ(rubies->FindChild("Text")->GetComponent<engine::UILabel>()->text(), "6%");

    day.Tap(*rubies);
    EXPECT_EQ(day.StackNow().back(), MainMenuState::WinNotEnough) << "no rubies";
    EXPECT_EQ(day.Text("Message"), "to buy not have enough %");
    day.Tap(*day.Named("Ok"));
    // Ok leads straight back to the shop, not to the choice of currency, so the refusal took that
    // window's place on the stack.
    EXPECT_EQ(day.StackNow(), kShop);

    day.Buy();
    // Looked up again by name, since the earlier choice window has closed and its pointers may not
    // be used any more.
    day.Tap(*day.Named("Likes"));
    EXPECT_EQ(day.StackNow(), kShop);
    EXPECT_EQ(Parser::Lieks, 0);
    EXPECT_TRUE(day.Bought(ItemsType::Mushroom));
    EXPECT_EQ(day.Slots(day.world.FindWithTag("MushroomsCollection")), 4u);
}

TEST(ShopWindow, EscStepsBackWindowByWindowAndNeverOpensThePauseMenu) {
    ShopDay day(21);
    // No likes are needed here: the mushrooms have two prices, so the currency window opens before
    // the balance matters.
    Parser::Lieks = 0;
    day.OpenShop();
    day.Tap(day.Entry(ItemsType::Mushroom)->gameObject());
    day.Buy();
    ASSERT_EQ(day.StackNow().size(), 3u);
    // Esc reaches the game as an OnBack broadcast to the whole world. That is why one press must
    // be used up by a single window: first the purchase window, then the shop.
    day.world.Broadcast("OnBack");
    EXPECT_EQ(day.StackNow(), kShop);
    day.world.Broadcast("OnBack");
    EXPECT_EQ(day.StackNow(), kRoot);
    EXPECT_FALSE(day.Menu()->isShowShop());
    EXPECT_FALSE(day.Menu()->isShowLevelMenu) << "the Esc that closed the shop did not pause the day";
}

// Esc closes the window on top of the shop even when that window hid the
// shop's back arrow (the not-enough window always does, the currency window
// from its second showing on), and a second Esc leaves the shop.
TEST(ShopWindow, EscClosesAPurchaseWindowThatHidTheBackArrowThenLeavesTheShop) {
    // One way to get a purchase window on top of the shop. The close button differs by window:
    // "Ok" for a refusal, "Close" for the choice of currency.
    struct Case {
        const char* what;
        int level;
        int likes;
        ItemsType entry;
        int buys;  // each but the last closed again by the window's own button
        MainMenuState window;
        const char* closeButton;
    };
    const Case cases[] = {
        {"not enough likes for the rolls", 2, 10, ItemsType::SausagesButtom, 1, MainMenuState::WinNotEnough, "Ok"},
        {"not enough, shown a second time", 2, 10, ItemsType::SausagesButtom, 2, MainMenuState::WinNotEnough, "Ok"},
        {"the currency window, shown a second time", 21, 100, ItemsType::Mushroom, 2,
         MainMenuState::WinChooseCurrency, "Close"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShopDay day(c.level);
        Parser::Lieks = c.likes;
        day.OpenShop();
        BtnItem* entry = day.Entry(c.entry);
        ASSERT_NE(entry, nullptr);
        day.Tap(entry->gameObject());
        // Leaves the window open at the end. With buys at 2, the first pass buys, and the second
        // closes that window with its button and buys again, so Esc meets the second showing.
        for (int i = 0; i < c.buys; ++i) {
            if (i > 0) day.Tap(*day.Named(c.closeButton));
            day.Buy();
            ASSERT_EQ(day.StackNow(), (std::vector<MainMenuState>{MainMenuState::Start, MainMenuState::ShopWin, c.window}));
        }
        day.world.Broadcast("OnBack");
        // The frame lets the closing finish before the arrow and the buy button are checked.
        day.Frames(1);
        EXPECT_EQ(day.StackNow(), kShop) << "Esc closes the window";
        // Checked in the hierarchy, so the arrow counts as back only if its parents are active
        // too.
        EXPECT_TRUE(day.Named("Back")->activeInHierarchy()) << "the back arrow is back";
        EXPECT_TRUE(day.BuyButton()->activeInHierarchy());
        day.world.Broadcast("OnBack");
        day.Frames(1);
        EXPECT_EQ(day.StackNow(), kRoot) << "a second Esc leaves the shop";
        EXPECT_FALSE(day.Menu()->isShowShop());
        EXPECT_FALSE(day.Menu()->isShowLevelMenu) << "and does not pause the day";
    }
}

// The not-enough window covers the shop's list: every piece of the list is
// drawn behind the window's board (draw order goes by depth), and a tap on the
// window over a list entry lands on the window, not on the entry.
TEST(ShopWindow, ThePurchaseWindowCoversTheListInDrawingAndForClicks) {
    ShopDay day(2);
    // Below the price of 30, so Buy brings up the refusal window over the list.
    Parser::Lieks = 10;
    day.OpenShop();
    BtnItem* rolls = day.Entry(ItemsType::SausagesButtom);
    ASSERT_NE(rolls, nullptr);
    day.Tap(rolls->gameObject());
    day.Buy();
    ASSERT_EQ(day.StackNow().back(), MainMenuState::WinNotEnough);
    GameObject* win = day.Named("WinNotEnough");
    GameObject* list = day.Named("List");
    ASSERT_TRUE(win && list);
    // The board is the window's backing, so its depth is the limit that the list's pieces must
    // stay behind. A larger z is farther back.
    const float boardZ = win->FindChild("Board")->position().z;
    int listPieces = 0;
    for (const GameObject* o : day.world.Drawables()) {
        // Hidden objects and those outside the list are left out, as they say nothing about what
        // shows through the window.
        if (!o->activeInHierarchy() || !o->IsChildOf(list)) continue;
        ++listPieces;
        EXPECT_GT(o->position().z, boardZ) << o->name << " is drawn over the window";
    }
    // Without this count the loop could pass by finding nothing to compare.
    EXPECT_GT(listPieces, 0);
    // Over the middle of the list's row, where the window stands.
    const engine::Vec3 overList{win->position().x, rolls->gameObject().position().y, win->position().z};
    GameObject* under = day.world.HitTest(day.ScreenOf(overList));
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under->IsChildOf(win)) << under->name << " takes the tap through the window";
}

TEST(ShopWindow, DoubleClicksOpenOneShopAndCloseItOnce) {
    ShopDay day(3);
    // Two calls with no frame between them, as fast as a double click can be. The second must not
    // put another ShopWin on the stack.
    day.Menu()->ShowShop();
    day.Menu()->ShowShop();
    day.Frames(8);
    EXPECT_EQ(day.StackNow(), kShop);
    GameObject* back = day.Named("Back");
    day.Tap(*back);
    // The second click arrives when the tap has already closed the shop. It must not take Start
    // off the stack as well.
    back->GetComponent<ShopBack>()->OnClick();
    EXPECT_EQ(day.StackNow(), kRoot);
    EXPECT_FALSE(day.Menu()->isShowShop());
}

TEST(ShopWindow, AClickBeforeTheListHasSettledBuysNothing) {
    ShopDay day(3);
    Parser::Lieks = 100;
    // Opened by hand and not through OpenShop, because that helper waits out the very frames this
    // test is about.
    ASSERT_TRUE(day.PressButton(Action::Shop));
    day.Frames(1);
    ASSERT_NE(day.BuyButton(), nullptr);
    day.BuyButton()->GetComponent<BuyBtn>()->OnClick();  // nothing is selected yet
    EXPECT_EQ(Parser::Lieks, 100);
    day.Frames(8);
    // The early click must not upset the list either: after the usual eight frames the first entry
    // is selected as normal.
    EXPECT_EQ(day.List()->currentSelectedType, ItemsType::SausagesButtom);
}

TEST(ShopWindow, TheWonDayScreensShopButtonOpensTheShopAndComesBackToIt) {
    ShopDay day(2);
    Parser::Lieks = 10;
    // Takings equal to the sales goal, so the day counts as won once the clock runs out.
    GameSattings::AccountController()->AddMony(GameSattings::LevelData().LevelSalesGoal());
    GameObject* clockObj = day.world.FindWithTag("Watch");
    auto* clock = clockObj->GetComponent<Watch>();
    // The clock is put at its end so that the day need not be played through. The wait that
    // follows covers the closing of the day until the menu shows.
    clock->currentTime = static_cast<float>(clock->timeOut_sec);
    day.Seconds(4.5f);
    ASSERT_TRUE(day.Menu()->isShowLevelMenu);
    ASSERT_EQ(day.Menu()->menuTyte, MenuType::NextLevelMenu);
    GameObject* stars = day.Menu()->StarsObj.get();
    ASSERT_NE(stars, nullptr);
    // This button belongs to the won-day screen and is an object in the scene, so it is tapped
    // directly and not through PressButton.
    GameObject* shopButton = stars->FindChild("ShopButton");
    ASSERT_NE(shopButton, nullptr);

    day.Frames(1);
    day.Tap(*shopButton);
    day.Frames(8);
    EXPECT_EQ(day.StackNow(), kShop);
    EXPECT_FALSE(stars->activeSelf()) << "the won-day screen makes way";
    // The menu flag and the screen object are separate, and both have to be off: the in-level
    // buttons follow the one, the stars the other.
    EXPECT_FALSE(day.Menu()->isShowLevelMenu) << "its buttons are not drawn while shopping";
    EXPECT_FALSE(day.PressButton(Action::Next));

    day.Tap(*day.Named("Back"));
    EXPECT_EQ(day.StackNow(), kRoot);
    EXPECT_TRUE(stars->activeSelf());
    EXPECT_TRUE(day.Menu()->isShowLevelMenu);
    EXPECT_TRUE(day.Menu()->isShowFon);
    // The stand stays still under the won-day screen.
    GameObject* rolls = day.world.FindWithTag("RollsCollection");
    // A tap on the tray would put a roll on Point1 during the day. Coming back from the shop must
    // not wake the stand, because this day is over.
    day.Tap(*rolls);
    EXPECT_EQ(ItemIn(rolls->FindChild("Point1")), nullptr);
    EXPECT_TRUE(day.PressButton(Action::Next)) << "and its buttons work";
}

TEST(ShopWindow, PriceTextsFromLikesAndRubies) {
    struct Case {
        int liks, ruby;
        const char* want;
    };
    // A price of 0 means that the currency is not offered. Likes come before rubies with a space
    // between, as in "120# 5%", and the third argument is used only when both are 0.
    for (const Case& c : {Case{120, 0, "120#"}, Case{120, 5, "120# 5%"}, Case{0, 5, "5%"}, Case{0, 0, "0.99$"}})
        EXPECT_EQ(BtnItem::PriceText(c.liks, c.ruby, "0.99$"), c.want) << c.liks << " " << c.ruby;
}

TEST(ShopWindow, SelectingTheSelectedEntryAgainRebuildsNothing) {
    ShopDay day(3);
    day.OpenShop();
    Items* list = day.List();
    ASSERT_EQ(list->Slts.size(), 1u);
    GameObject* slot = &list->Slts[0]->gameObject();
    ASSERT_EQ(slot->children().size(), 1u);
    // The reference turns false once the preview is destroyed, so the same variable can show first
    // that it was kept and then that it was replaced.
    const engine::ObjRef preview = slot->children()[0]->ref();
    day.Tap(day.Entry(ItemsType::SausagesButtom)->gameObject());
    // An object's removal may take until the next frame, so a rebuild would be missed without this
    // step.
    day.Frames(1);
    EXPECT_TRUE(preview) << "the preview is kept";
    day.Tap(day.Entry(ItemsType::Sausages)->gameObject());
    day.Frames(1);
    EXPECT_FALSE(preview) << "another entry shows its own";
    EXPECT_EQ(day.Text("Price"), "40#");
}

TEST(ShopWindow, TheSelfContainedShopHoldsTheCustomersAndSwapsTheBoardsWhileItLives) {
    ShopDay day(3);
    // The object is held by pointer, because it is about to be switched off and its state has to
    // be read afterwards.
    GameObject* spawner = day.world.FindObjectOfType<GeneratePeople>() ? &day.world.FindObjectOfType<GeneratePeople>()->gameObject() : nullptr;
    ASSERT_NE(spawner, nullptr);
    GameObject* shopObj = day.world.CreateObject("Shop");
    auto* shop = shopObj->AddComponent<Shop>();
    // The shop is added by hand, so it needs its own template for the currency board. An empty one
    // will do, as the test looks for nothing but its name.
    shop->MenuTabloPref = engine::MakeTemplate("MenuTablo", {});
    int closed = 0;
    // Counts the notices sent when the shop goes away. The counter is captured by reference, so it
    // has to live at least as long as the shop does.
    shop->OnDest.Add([&closed] { ++closed; });
    // The shop takes hold of the stand in its first frame, so the checks come after it.
    day.Frames(1);
    EXPECT_FALSE(spawner->activeSelf());
    EXPECT_EQ(day.world.FindWithTag("Tablo"), nullptr);
    EXPECT_NE(day.world.FindByName("MenuTablo"), nullptr);
    // Destroying the object is the whole way out: no back button is used, yet the customers and
    // the takings board must return, and the notice must come exactly once.
    day.world.Destroy(shopObj);
    day.Frames(1);
    EXPECT_TRUE(spawner->activeSelf());
    EXPECT_NE(day.world.FindWithTag("Tablo"), nullptr);
    EXPECT_EQ(day.world.FindByName("MenuTablo"), nullptr);
    EXPECT_EQ(closed, 1);
}
