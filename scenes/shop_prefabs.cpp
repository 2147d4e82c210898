/*
 * Builds the shop's objects in the gameplay scene and connects them to the menu stack. InstallShop
 * supplies the callback that, on the first opening, runs BuildShopWindows: it groups the counter
 * so that it can slide, then makes three hidden windows under one "ShopMenu" parent and registers
 * each as a state. The windows share that parent's position and scale, which ShopPlacement
 * recomputes while the shop window is active. The tray table from ShopEntries feeds the list
 * templates, the previews and the slot's accepted types. Separately, EquipMenuForShop wraps the
 * day-end board's template so that a shop button is added and kept beside the board.
 */
#include "scenes/shop_prefabs.h"

#include <algorithm>
#include <string>

#include "core/services.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_grid.h"
#include "engine/ui_label.h"
#include "engine/ui_scroll_view.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"
#include "levelflow/menu_layer.h"
#include "menus/btn_events.h"
#include "menus/buy_btn.h"
#include "menus/items.h"
#include "menus/main_menu_controller.h"
#include "menus/shop.h"
#include "menus/tablo_loader.h"
#include "menus/win_base.h"
#include "presentation/pictures.h"
#include "presentation/screen_layout.h"
#include "scenes/enlarged_trays.h"
#include "scenes/shop_layout.h"
#include "scenes/stand_layout.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::World;
namespace L = shop_layout;

namespace {

// The label colours also act as a switch: Label() compares against kLightText to decide whether a
// text gets a shadow.
constexpr engine::Color kInk{0.29f, 0.16f, 0.09f, 1};          // dark brown on the cream paper
constexpr engine::Color kLightText{1.0f, 0.97f, 0.88f, 1};     // on ribbons, buttons, dark panels
constexpr engine::Color kTextShadow{0.29f, 0.16f, 0.09f, 0.6f};

// Makes a child object carrying one text and returns its label, so callers can keep it and change
// the text later. Callers that pass an empty text only reserve the place and style.
engine::UILabel* Label(GameObject& parent, const char* name, Vec3 at, const std::string& text, int height,
                       engine::Color color, float maxWidth = 0,
                       engine::UILabel::Align align = engine::UILabel::Align::Center) {
    GameObject* o = parent.world().CreateObject(name, &parent);
    o->localPosition = at;
    auto* label = o->AddComponent<engine::UILabel>();
    label->pixelHeight = height;
    label->color = color;
    label->maxWidth = maxWidth;
    label->alignment = align;
    // The shadow depends on an exact match with kLightText. A slightly different light colour
    // would come out without one.
    if (color == kLightText) label->shadow = kTextShadow;
    label->SetText(text);
    return label;
}

// A picture with a tap area and a click.
GameObject* Button(GameObject& parent, const char* name, const char* art, Vec3 at, float scale = 1) {
    // The art serves twice, as the picture and as the source of the tap area, so both follow when
    // the art changes.
    GameObject* b = Picture(parent.world(), &parent, name, art, at, scale);
    TapArea(*b, art);
    b->AddComponent<engine::UIButton>();
    return b;
}

// Everything of an object on the menus' layer (made later under it: the same).
void OnMenus(GameObject& o) { levelflow::PutOnLayer(o, levelflow::kMenuLayer); }

// Binds the currency pictures to the characters every label draws them for.
void BindCurrencyGlyphs() {
    // These characters are taken from ordinary text: once bound, a '#' or '%' in a label stands
    // for a picture, so they can't be used as plain signs there.
    const std::pair<char32_t, const char*> glyphs[] = {{U'#', "ui/glyph_like.svg"},   {U'%', "ui/glyph_ruby.svg"},
                                                       {U'$', "ui/glyph_money.svg"},  {U'@', "ui/glyph_star.svg"},
                                                       {U'\u00e6', "shop/glyph_end.svg"}};
    // Symbols belong to the label class, not to a scene. Those already bound are skipped, so
    // building the shop again in a later scene does not load and bind them twice.
    for (const auto& [c, art] : glyphs)
        if (!engine::UILabel::Symbol(c)) engine::UILabel::BindSymbol(c, engine::Assets::SvgTexture(art));
}

// Keeps the shop's windows in view: above the slid-down counter, below the
// currency board, centred on the camera and scaled to fit. Sits on the shop
// window and places the windows' common parent; it runs only while the
// shop is open.
class ShopPlacement : public engine::Behaviour {
public:
    // Nothing is cached between calls, so a moving camera or a resized screen is followed in the
    // same frame's late update.
    void OnStart() override { Place(); }
    void OnLateUpdate() override { Place(); }

private:
    void Place() {
        World& w = world();
        engine::Camera* cam = w.mainCamera();
        // The parent is moved, not the shop window itself, so the two purchase windows get the
        // same centre and scale.
        GameObject* anchor = gameObject().parent();
        if (!cam || !anchor) return;
        const Vec3 bottomLeft = cam->ScreenPointToRayOrigin({0, 0});
        const Vec3 topRight = cam->ScreenPointToRayOrigin(
            {static_cast<float>(w.screenWidth()), static_cast<float>(w.screenHeight())});
        const float camZ = cam->gameObject().position().z;
        // With the present constants this is -40 + 26 - 170 + 6 = -178: just above the tray tops
        // once the counter is down.
        const float low = layout::kTrayRowY + L::kTrayTopAboveRow - L::kCounterSlide + L::kMarginAboveTrays;
        // If the screen's bottom edge is higher than the trays, the edge is the limit instead, so
        // the window is not placed below the visible area.
        const float lo = std::max(bottomLeft.y, low);
        const float hi = topRight.y - L::kCurrencyBoardRoom;
        const float width = topRight.x - bottomLeft.x;
        // Height and width each give a largest scale and the smaller wins. With a view 960 wide
        // whose top is at 270, lo is -178 and hi is 188: 366 / 410 = 0.89 against 0.98 * 960 / 780
        // = 1.21, so 0.89. The clamp never enlarges the window past its design size, and its lower
        // end keeps the scale positive even when hi falls below lo.
        const float scale = std::clamp(std::min((hi - lo) / L::kBoardSize.y, 0.98f * width / L::kBoardSize.x), 0.3f, 1.0f);
        // Normally the middle of the free space, but capped on tall screens. With the top at 500,
        // hi is 418 and the scale is 1: the middle would be 120, the cap is -178 + 205 + 60 = 87,
        // so the window stands at 87.
        const float y = std::min((lo + hi) / 2, lo + L::kBoardSize.y * scale / 2 + L::kMostAboveTrays);
        anchor->SetPosition({(bottomLeft.x + topRight.x) / 2, y, camZ + L::kWindowFromCamera});
        // Depth keeps a scale of 1. Shrinking it as well would narrow the gaps that hold the
        // purchase windows in front of the list.
        anchor->localScale = {scale, scale, 1};
    }
};

// The stand's pieces that slide down with the counter while the shop is open.
constexpr const char* kTablePieces[] = {
    "RollsCollection", "ButtonsCollection", "DisheCollection", "SausagesCollection", "MeatsCollection",
    "FishCollection",  "SteakCollection",   "MushroomsCollection", "Salads",         "OnionsCollection",
    "EggCollection",   "Pans",              "Coffees",           "Banans",             "Carrots",
    "CocaCollas",      "Candys",            "PotatoesCollection", "Trash"};
// These pieces are looked up by object name instead of tag, so renaming one of them in the scene
// leaves it behind when the counter slides.
constexpr const char* kTableNamed[] = {"Counter", "CounterLeft", "CounterRight", "Grill"};

// Gathers the counter and what stands on it under one "Table" the screen
// layout slides, and gives the camera's layout the slide.
void BuildTable(World& w) {
    engine::Camera* cam = w.mainCamera();
    auto* fit = cam ? cam->gameObject().GetComponent<CameraSetPosition>() : nullptr;
    // Without a camera layout and its lower reference point there is nothing to slide, so the
    // stand is left ungrouped. BuildShopWindows goes on and makes the windows all the same.
    if (!fit || !fit->PointYPref) return;
    GameObject* table = w.CreateObject("Table");
    // Only objects without a parent are moved under the table. A piece that already hangs under
    // another object keeps its place in that hierarchy.
    for (const char* tag : kTablePieces)
        for (GameObject* o : w.FindObjectsWithTag(tag))
            if (!o->parent()) o->SetParent(table, true);
    // Matches are collected first and reparented afterwards, so the hierarchy is not changed while
    // the world's object list is being walked.
    std::vector<GameObject*> named;
    for (GameObject* o : w.Objects())
        if (!o->parent() && !o->isDestroying())
            for (const char* n : kTableNamed)
                if (o->name == n) named.push_back(o);
    for (GameObject* o : named) o->SetParent(table, true);
    GameObject* box = w.CreateObject("PointYMaxBox");
    // The upper reference point is the lower one raised by the slide: from y = -270 it would stand
    // at -100. The same distance goes into delta below, so both must keep using kCounterSlide.
    box->localPosition = fit->PointYPref->position() + Vec3{0, L::kCounterSlide, 0};
    fit->PointYMax = box->ref();
    fit->PointYMaxBox = box->ref();
    fit->Table = table->ref();
    fit->delta = L::kCounterSlide;
}

// The board is only described here. The lambda makes the objects when the template is built, and
// the shop window's informer holds that template.
engine::TemplateRef CurrencyBoardTemplate() {
    return engine::MakeTemplate("MenuTablo", [](GameObject& root) {
        OnMenus(root);
        root.AddComponent<SetPositionAccaunt>();
        Picture(root.world(), &root, "Board", "shop/currency_board.svg", {0, L::kCurrencyBoardDrop, 0});
        auto* board = root.AddComponent<TabloLoader>();
        // labels, names and kCurrencyPanelsX are matched by index: entry 1 is Money, at x = -73.
        // Reordering one of them without the others would put an amount on the wrong panel.
        engine::Ref<engine::UILabel>* labels[] = {&board->Lieks, &board->Money, &board->Stars, &board->Rubins};
        const char* names[] = {"Lieks", "Money", "Stars", "Rubins"};
        for (int i = 0; i < 4; ++i)
            *labels[i] = Label(root, names[i], {L::kCurrencyPanelsX[i], L::kCurrencyTextY, -1}, "",
                               L::kCurrencyTextHeight, kLightText);
    });
}

// The lambda keeps the bare pointer, not a copy of the text, so art must outlive the template. The
// string literals in ShopEntries do.
engine::TemplateRef PreviewTemplate(const char* art) {
    return engine::MakeTemplate("Preview", [art](GameObject& root) {
        Picture(root.world(), &root, "Tray", art, {0, 0, -1}, L::kPreviewScale);
    });
}

// The list's template field of a tray (by their names: ItemHotDogBtnPref the
// rolls, ItemButtomBtnPref the burger buns, DishesPref the plates...).
engine::TemplateRef& EntryField(Items& items, ItemsType type) {
    // Maps a tray type to the field that holds its list template. A new type in ShopEntries needs
    // a case here, otherwise its template goes into the shared fallback below and not into the
    // list's fields.
    switch (type) {
        case ItemsType::Sausages: return items.ItemSusagesBtnPref;
        case ItemsType::Meats: return items.ItemMeatBtnPref;
        case ItemsType::SausagesButtom: return items.ItemHotDogBtnPref;
        case ItemsType::MeatsButtom: return items.ItemButtomBtnPref;
        case ItemsType::Fish: return items.ItemFishsBtnPref;
        case ItemsType::Dishe: return items.DishesPref;
        case ItemsType::FrenchFries: return items.PotatoesBtnPref;
        case ItemsType::Mushroom: return items.ItemMushroomBtnPref;
        case ItemsType::Steak: return items.ItemSteakBtnPref;
        case ItemsType::none: break;
    }
    // A reference has to be returned even for a type without a field, so such types share this one
    // object. None of the nine entries reaches it.
    static engine::TemplateRef unused;
    return unused;
}

// The shop window: board, title, back button, list, preview, texts and the buy button.
GameObject* BuildShopWindow(World& w, GameObject& anchor, ShopWinControlInformer*& informer) {
    // Besides returning the window, this hands its informer back through the reference parameter,
    // because BuildShopWindows needs both to register the state.
    GameObject* win = w.CreateObject("ShopWindow", &anchor);
    win->localPosition = {0, 0, 0};
    Picture(w, win, "Board", "shop/shop_board.svg", {0, 0, 0});
    // The window takes every press over it, so nothing of the stand under it answers.
    TapArea(*win, L::kBoardSize);
    Label(*win, "Title", L::kTitle, "Shop", L::kTitleHeight, kLightText);
    GameObject* back = Button(*win, "Back", "shop/button_back.svg", L::kBack);
    back->AddComponent<ShopBack>();
    back->AddComponent<HideItem>();

    GameObject* list = w.CreateObject("List", win);
    list->localPosition = L::kList;
    auto* view = list->AddComponent<engine::UIScrollView>();
    view->horizontal = true;
    view->vertical = false;
    // The panel is 592 wide while nine entries of 118 take 1062, so the row has to scroll sideways
    // to show them all.
    view->SetPanel({L::kListPanel.x, L::kListPanel.y});
    TapArea(*list, {L::kListPanel.x, L::kListPanel.y});
    GameObject* grid = w.CreateObject("Grid", view->content());
    // Half a cell up is 59. Measured from its top, a row 118 high then spans 59 to -59, centred on
    // the list.
    grid->localPosition = {0, L::kCell / 2, 0};
    auto* table = grid->AddComponent<engine::UIGrid>();
    table->cellWidth = L::kCell;
    table->cellHeight = L::kCell;
    table->columns = 0;
    table->anchorTopLeft = true;
    auto* items = grid->AddComponent<Items>();
    items->table = table;
    items->ScrollView = view;
    for (const ShopEntryDef& e : ShopEntries()) EntryField(*items, e.type) = ShopEntryTemplate(e);

    GameObject* preview = Picture(w, win, "PreviewSlot", "shop/preview_slot.svg", L::kPreview);
    GameObject* slot = w.CreateObject("Slot", preview);
    slot->localPosition = {0, 8, -1};
    auto* slotInfo = slot->AddComponent<SlotInfo>();
    // The single preview slot lists every type the shop sells. It is filled from the same table as
    // the templates, so a new entry is accepted without a change here.
    for (const ShopEntryDef& e : ShopEntries()) slotInfo->ItemTypes.push_back(e.type);
    items->Slts.emplace_back(slotInfo);

    items->DescText = Label(*win, "Desc", L::kDesc, "", L::kDescHeight, kInk, L::kDescWidth);
    Label(*win, "FromLevelCaption", L::kFromLevelCaption, "From level", L::kFromLevelHeight, kInk);
    // Left-aligned, unlike its centred caption, so a level number of one or two digits starts at
    // the same x and grows away from the caption.
    items->AvailableFromLevelText =
        Label(*win, "FromLevel", L::kFromLevel, "", L::kFromLevelHeight, kInk, 0, engine::UILabel::Align::Left);
    items->PriceText = Label(*win, "Price", L::kPrice, "", L::kPriceHeight, kInk);

    GameObject* buy = Picture(w, win, "Buy", "shop/button_buy.svg", L::kBuy);
    TapArea(*buy, "shop/button_buy.svg");
    Label(*buy, "Text", {12, 3, -1}, "Buy", L::kButtonTextHeight, kLightText);
    auto* buyBtn = buy->AddComponent<BuyBtn>();
    GiveEnlargedTrays(*buyBtn);
    buyBtn->items = items;
    buy->AddComponent<HideItem>();
    buy->SetActive(false);  // shown for an open entry that is not bought
    items->BuyBtn = buy->ref();

    auto* shopInformer = win->AddComponent<ShopWinControlInformer>();
    shopInformer->MenuTabloPref = CurrencyBoardTemplate();
    // Known now: the stand hides it before the window's first showing.
    if (GameObject* tablo = w.FindWithTag("Tablo")) shopInformer->GameTablo = tablo->ref();
    informer = shopInformer;
    win->AddComponent<ShopPlacement>();
    return win;
}

// The common frame of both purchase windows. The parent already stands 8 from the camera, so the
// local z of 2.5 - 8 = -5.5 brings the window to 2.5 from it.
GameObject* SmallWindow(World& w, GameObject& anchor, const char* name) {
    GameObject* win = w.CreateObject(name, &anchor);
    win->localPosition = {0, 0, L::kSmallWindowFromCamera - L::kWindowFromCamera};
    Picture(w, win, "Board", "shop/small_window.svg", {0, 0, 0});
    TapArea(*win, "shop/small_window.svg");
    return win;
}

// A wide button with a text on it.
engine::UILabel* TextButton(GameObject& parent, const char* name, Vec3 at, const std::string& text,
                            GameObject** made = nullptr) {
    GameObject* b = Button(parent, name, "shop/button_wide.svg", at);
    if (made) *made = b;
    return Label(*b, "Text", {0, 3, -1}, text, L::kButtonTextHeight, kLightText);
}

// The two amounts start empty. The button objects are fetched through the out parameters because
// each needs a BtnEventNGUI, which the window keeps beside the matching text.
GameObject* BuildChooseCurrency(World& w, GameObject& anchor) {
    GameObject* win = SmallWindow(w, anchor, "WinChooseCurrency");
    auto* choose = win->AddComponent<WinChooseCurrency>();
    choose->Desc = Label(*win, "Desc", L::kSmallTitle, "Pay with", L::kSmallTitleHeight, kInk);
    GameObject* likes = nullptr;
    GameObject* rubies = nullptr;
    choose->LiksText = TextButton(*win, "Likes", L::kPayLikes, "", &likes);
    choose->RubinsText = TextButton(*win, "Rubies", L::kPayRubies, "", &rubies);
    choose->LiksBtn = likes->AddComponent<BtnEventNGUI>();
    choose->RubinsBtn = rubies->AddComponent<BtnEventNGUI>();
    GameObject* close = Button(*win, "Close", "shop/button_back.svg", L::kSmallClose, L::kSmallCloseScale);
    auto* back = close->AddComponent<MainMenuBtnInformer>();
    back->IsNext = false;
    back->NewState = MainMenuState::ShopWin;  // steps back only while this window is the top
    win->AddComponent<WinChooseControlInformer>();
    return win;
}

GameObject* BuildNotEnough(World& w, GameObject& anchor) {
    GameObject* win = SmallWindow(w, anchor, "WinNotEnough");
    win->AddComponent<WinNotEnough>();
    auto* informer = win->AddComponent<WinNotEnoughControlInformer>();
    informer->msg =
        Label(*win, "Message", L::kNotEnoughText, "", L::kSmallTitleHeight, kInk, L::kNotEnoughWidth);
    GameObject* ok = nullptr;
    TextButton(*win, "Ok", L::kNotEnoughOk, "OK", &ok);
    auto* back = ok->AddComponent<MainMenuBtnInformer>();
    back->IsNext = false;
    back->NewState = MainMenuState::ShopWin;
    return win;
}

// Opens the shop window on the stack's first frame (the stack starts itself then).
class OpenShopOnStart : public engine::Behaviour {
public:
    void OnStart() override {
        OpenShopWindow();
        // The object exists only to wait for its first frame. Destroying it keeps the opening a
        // single event.
        world().Destroy(&gameObject());
    }
};

// The right and bottom edges, in screen pixels from the left and the top, of
// the picture of `o` (its mesh); false when it has none.
bool PictureEdges(const engine::Camera& cam, int screenH, const GameObject& o, float& right, float& bottom) {
    // Works from the mesh vertices with position and scale only, so a rotated picture would give
    // wrong edges. A vertex at x = 100 on an object at 20 with scale 0.5 lies at 70. On false,
    // right and bottom are left as the caller set them.
    const auto* filter = o.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return false;
    const Vec3 p = o.position(), sc = o.lossyScale();
    float maxX = -1e30f, minY = 1e30f;
    for (const Vec3& v : filter->mesh->vertices) {
        maxX = std::max(maxX, p.x + v.x * sc.x);
        minY = std::min(minY, p.y + v.y * sc.y);
    }
    right = cam.WorldToScreenPoint({maxX, p.y, p.z}).x;
    // Screen points count y upward from the bottom, while the caller measures from the top, hence
    // the subtraction.
    bottom = static_cast<float>(screenH) - cam.WorldToScreenPoint({p.x, minY, p.z}).y;
    return true;
}

// Stands the won-day screen's shop button beside the day-end buttons, which
// the in-level menu draws in screen pixels at the size it chose: at the same
// size and height, right of the board's frame with a gap (the Next button
// reaches over the frame), or under the board when the screen is too narrow
// for that.
class ShopStarPlacement : public engine::Behaviour {
public:
    void OnStart() override { Place(); }
    void OnLateUpdate() override { Place(); }

private:
    // No screen has a size of -1, so the first call always goes on to lay the button out.
    int laidOutW_ = -1, laidOutH_ = -1, laidOutSide_ = -1;
    void Place() {
        World& w = world();
        const int W = w.screenWidth(), H = w.screenHeight(), side = GameMenu::sizeButtonPause;
        // Unlike ShopPlacement, this recomputes only when the screen or the button size changes.
        // Moving the camera or the board alone does not bring the button along.
        if (W == laidOutW_ && H == laidOutH_ && side == laidOutSide_) return;
        engine::Camera* cam = w.mainCamera();
        GameObject* parent = gameObject().parent();
        if (!cam || !parent) return;
        // Remembered only once the camera and parent are known, so an attempt that failed for lack
        // of them is repeated in the next frame.
        laidOutW_ = W, laidOutH_ = H, laidOutSide_ = side;
        const float s = static_cast<float>(side);
        // The left edge of a centred row three buttons wide. For W = 960 and side = 100 it is 480
        // - 50 - 100 = 330, which makes right 640.
        const float x0 = static_cast<float>((W / 2 - side / 2) - side);
        float right = x0 + 3 * s + 10;  // the Next button's right edge
        float cyTop = static_cast<float>(H / 2) + s / 2;  // from the top, like the menu's rectangles
        float below = cyTop + s / 2;                       // under the row
        if (const GameObject* board = parent->FindChild("Board")) {
            float boardRight = 0, boardBottom = 0;
            if (PictureEdges(*cam, H, *board, boardRight, boardBottom)) {
                right = std::max(right, boardRight);
                below = std::max(below, boardBottom);
            }
        }
        // Continuing with W = 960, H = 540 and no wider board: cx = 640 + 24 + 50 = 714, and the
        // right edge at 764 fits. With W = 400, right is 360 and cx 434, so the edge at 484 does
        // not fit: the button moves to cx = 200 and cyTop = 370 + 24 + 50 = 444.
        float cx = right + L::kWonDayShopGap + s / 2;
        if (cx + s / 2 > static_cast<float>(W)) {
            cx = static_cast<float>(W) / 2;
            cyTop = below + L::kWonDayShopGap + s / 2;
        }
        const Vec3 at = cam->ScreenPointToRayOrigin({cx, static_cast<float>(H) - cyTop});
        // A second point one button width to the right shows how many world units s pixels cover.
        // Dividing that by the picture's width gives the world scale.
        const Vec3 edge = cam->ScreenPointToRayOrigin({cx + s, static_cast<float>(H) - cyTop});
        const float scale = (edge.x - at.x) / PictureSize("ui/button_shop.svg").x;
        const Vec3 ps = parent->lossyScale();
        gameObject().SetPosition({at.x, at.y, parent->position().z + L::kWonDayShop.z});
        // The parent's scale multiplies the local one, so it is divided out: a wanted 0.6 under a
        // parent at 0.5 becomes 1.2. A parent scale of zero counts as 1 to avoid dividing by it.
        gameObject().localScale = {scale / (ps.x != 0 ? ps.x : 1), scale / (ps.y != 0 ? ps.y : 1), 1};
    }
};

// The position passed here matters only for its depth. ShopStarPlacement replaces x and y when it
// first runs, and it looks for a child named "Board" on the same parent.
void AddShopStarButton(GameObject& board) {
    GameObject* b = Button(board, "ShopButton", "ui/button_shop.svg", L::kWonDayShop);
    b->AddComponent<ShopStarBtn>();
    b->AddComponent<ShopStarPlacement>();
}

}  // namespace

// The three numbers at the end of a row are likes, rubies and first level: fries cost 70 likes or
// 7 rubies from level 25. The table is built once and lives until the program ends, which the
// templates rely on for their text pointers. The size 9 is part of the type, so adding a tray also
// means changing it in the header.
const std::array<ShopEntryDef, 9>& ShopEntries() {
    // In list-field order of the shop: sausages, patties, rolls, buns, fish,
    // plates, fries, mushrooms, steaks.
    static const std::array<ShopEntryDef, 9> entries = {{
        {ItemsType::Sausages, "Sausages", "kitchen/tray_sausages_4.svg",
         "Four sausages on the grill at once", 40, 0, 3},
        {ItemsType::Meats, "Patties", "kitchen/tray_patties_4.svg", "Four patties on the grill at once", 50, 0, 8},
        {ItemsType::SausagesButtom, "Rolls", "kitchen/tray_rolls_4.svg", "Four hot dog rolls on the counter", 30, 0,
         2},
        {ItemsType::MeatsButtom, "Buns", "kitchen/tray_buns_4.svg", "Four burger buns on the counter", 40, 0, 7},
        {ItemsType::Fish, "Fish", "kitchen/tray_fish_4.svg", "Four fish on the grill at once", 55, 0, 11},
        {ItemsType::Dishe, "Plates", "kitchen/tray_plates_4.svg", "Four plates for dishes on the counter", 45, 0,
         12},
        {ItemsType::FrenchFries, "Fries", "kitchen/fries_holder_6.svg", "Six portions of fries wait by the fryer", 70,
         7, 25},
        {ItemsType::Mushroom, "Mushrooms", "kitchen/tray_mushrooms_4.svg", "Four mushrooms on the grill at once",
         60, 6, 21},
        {ItemsType::Steak, "Steaks", "kitchen/tray_steak_4.svg", "Four steaks on the grill at once", 80, 8, 41},
    }};
    return entries;
}

// def is captured by value because the lambda runs after this call has returned. The template's
// name joins "Item" and the entry's name, as in "ItemFries".
engine::TemplateRef ShopEntryTemplate(const ShopEntryDef& def) {
    return engine::MakeTemplate(std::string("Item") + def.name, [def](GameObject& root) {
        World& w = root.world();
        GameObject* fon = Picture(w, &root, "Fon", "shop/entry.svg", {0, 0, 0});
        TapArea(root, "shop/entry.svg");
        Picture(w, &root, "Tray", def.art, L::kEntryTray, L::kEntryTrayScale);
        Label(root, "Name", L::kEntryName, def.name, L::kEntryNameHeight, kInk);
        // Both marks stand on the same spot, so only one should be active at a time. An entry
        // starts out locked, and BtnItem gets references to both.
        GameObject* lock = Picture(w, &root, "Lock", "shop/lock.svg", L::kEntryMark);
        GameObject* ready = Picture(w, &root, "Ready", "shop/ready.svg", L::kEntryMark);
        ready->SetActive(false);
        auto* item = root.AddComponent<BtnItem>();
        item->Desc = def.desc;
        item->Liks = def.liks;
        item->Ruby = def.ruby;
        item->type = def.type;
        item->AvailableFromLevel = def.fromLevel;
        item->LockObj = lock->ref();
        item->ReadyObj = ready->ref();
        item->FonSprite = fon->ref();
        item->SlotContentPref = PreviewTemplate(def.art);
        root.AddComponent<BtnEvents>();
    });
}

// Each call makes a new set of windows and states without checking for an earlier one. The opening
// service makes that check before it calls.
void BuildShopWindows(World& w, bool open) {
    BindCurrencyGlyphs();
    BuildTable(w);
    MainMenuController* stack = MainMenuController::Instance.get();
    GameObject* root = w.CreateObject("ShopMenu");
    root->layer = levelflow::kMenuLayer;
    root->AddComponent<ShopEscape>();
    // A stack already in the scene is reused and just gains the shop's states. A new one first
    // gets a Start state without a window, so the shop has something beneath it to return to.
    if (!stack) {
        stack = root->AddComponent<MainMenuController>();
        auto* start = root->AddComponent<StartInformer>();
        stack->states.push_back({{}, MainMenuState::Start, start});
    }
    ShopWinControlInformer* shopInformer = nullptr;
    GameObject* shop = BuildShopWindow(w, *root, shopInformer);
    GameObject* choose = BuildChooseCurrency(w, *root);
    GameObject* notEnough = BuildNotEnough(w, *root);
    OnMenus(*root);
    // The windows are hidden only after they are complete and on the menus' layer. From here on
    // they are shown through their states.
    for (GameObject* win : {shop, choose, notEnough}) win->SetActive(false);
    stack->states.push_back({shop->ref(), MainMenuState::ShopWin, shopInformer});
    stack->states.push_back(
        {choose->ref(), MainMenuState::WinChooseCurrency, choose->GetComponent<WinChooseControlInformer>()});
    stack->states.push_back(
        {notEnough->ref(), MainMenuState::WinNotEnough, notEnough->GetComponent<WinNotEnoughControlInformer>()});
    if (open) {
        // A stack made in this call has not started yet, so the opening is left to a helper object
        // under the same root.
        if (stack->started()) OpenShopWindow();
        else w.CreateObject("OpenShop", root)->AddComponent<OpenShopOnStart>();
    }
}

void InstallShop(GameServices& services) {
    services.InstallBoughtItems = [](GameObject& settings) {
        if (auto* buy = settings.GetComponent<BuyBtn>()) buy->InstallBought();
    };
    services.OpenShopWindow = [] {
        // The world and the stack are looked up at each call. The callback captures nothing, so it
        // stays usable after a change of scene.
        World& w = engine::CurrentWorld();
        MainMenuController* stack = MainMenuController::Instance.get();
        // A missing ShopWin informer means this stack has no shop yet, so the windows are built
        // once and later calls only open them.
        if (!stack || !stack->GetInformer(MainMenuState::ShopWin)) BuildShopWindows(w, true);
        else if (stack->started()) OpenShopWindow();
        // else: the stack was made in this frame and opens the shop on its first frame.
    };
}

void EquipMenuForShop(GameMenu& menu) {
    // Both must be set for the shop button to work.
    menu.ShopZiro = engine::MakeTemplate("ShopZiro", {});
    menu.ShopPrefub = engine::MakeTemplate("ShopPrefub", {});
    // The old template is captured and wrapped, not altered: its own build runs first, so the
    // board is there before the button is added. A menu without this template is left as it is.
    // Equipping the same menu twice would wrap it twice and give the board two buttons.
    if (engine::TemplateRef won = menu.StarsPref) {
        menu.StarsPref = engine::MakeTemplate(won->name, [won](GameObject& root) {
            if (won->build) won->build(root);
            AddShopStarButton(root);
        });
    }
}

}  // namespace scenes
