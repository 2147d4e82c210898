#include "scenes/menu_scene.h"

#include <algorithm>
#include <string>

#include "audio/chack_box_sound.h"
#include "core/game_sattings.h"
#include "engine/assets.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_camera.h"
#include "engine/ui_drag_camera.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "menus/btn_events.h"
#include "menus/main_menu.h"
#include "menus/main_menu_controller.h"
#include "menus/start_menu.h"
#include "menus/win_base.h"
#include "presentation/pictures.h"
#include "presentation/small_effects.h"
#include "presentation/font_my.h"
#include "presentation/text_hooks.h"
#include "progress/energy_number.h"
#include "progress/parser.h"
#include "scenes/menu_layout.h"
#include "scenes/scenes.h"

namespace scenes {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
namespace L = menu_layout;

namespace {

// Half the view of a camera that fits the design screen into the window.
Vec2 FittedHalfView(const World& w) {
    const float W = static_cast<float>(std::max(w.screenWidth(), 1));
    const float H = static_cast<float>(std::max(w.screenHeight(), 1));
    const float half = std::max(L::kDesignHeight / 2, L::kDesignWidth / 2 * H / W);
    return {half * W / H, half};
}

// Places its object when it starts and again whenever the window's size changes.
class PlacedOnResize : public engine::Behaviour {
public:
    void OnStart() override { PlaceNow(); }
    void OnLateUpdate() override {
        if (world().screenWidth() != w_ || world().screenHeight() != h_) PlaceNow();
    }

protected:
    virtual void Place() = 0;

private:
    void PlaceNow() {
        w_ = world().screenWidth();
        h_ = world().screenHeight();
        Place();
    }
    int w_ = -1, h_ = -1;
};

// Keeps a camera fitting the design screen; only works when the window's size changed.
class FitDesign : public PlacedOnResize {
public:
    virtual void Fitted(Vec2 /*halfView*/) {}

private:
    void Place() override {
        if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->orthographicSize = FittedHalfView(world()).y;
        Fitted(FittedHalfView(world()));
    }
};

// The map camera also keeps its slide within the map for the window's width.
class FitMap : public FitDesign {
public:
    engine::Ref<engine::UIDragCamera> drag;
    void Fitted(Vec2 half) override {
        engine::UIDragCamera* d = drag.get();
        if (!d) return;
        const float room = std::max(0.0f, L::kMapWidth / 2 - half.x);
        d->minX = -room;
        d->maxX = room;
        const Vec3 p = gameObject().localPosition;
        d->MoveTo(p.x, p.y);
    }
};

// Places a widget at a point of the UI view given in halves of it ((-1, -1)
// bottom-left, (1, 1) top-right) plus an offset, again when the window's size changes.
class ScreenAnchor : public PlacedOnResize {
public:
    Vec2 anchor{0, 0};
    Vec2 offset{0, 0};

private:
    void Place() override {
        const Vec2 half = FittedHalfView(world());
        Vec3& p = gameObject().localPosition;
        p.x = anchor.x * half.x + offset.x;
        p.y = anchor.y * half.y + offset.y;
    }
};

int uiLayer = L::kUILayer;

void PutOnLayerTree(GameObject& o, int layer) {
    o.layer = layer;
    for (GameObject* c : o.children()) PutOnLayerTree(*c, layer);
}

// Scales a backdrop picture (of `size` units) to cover the whole view.
class CoverView : public PlacedOnResize {
public:
    Vec2 size{1, 1};

private:
    void Place() override {
        const Vec2 half = FittedHalfView(world());
        const float s = std::max(2 * half.x / size.x, 2 * half.y / size.y);
        gameObject().localScale = {s, s, 1};
    }
};

// The start menu's sign fits the room above the button column (which the
// start menu places from the screen's size) and sits in the middle of it.
class FitAboveColumn : public PlacedOnResize {
public:
    Vec2 size{1, 1};

private:
    void Place() override {
        const int h = world().screenHeight();
        const int btnHeight = h <= 320 ? 50 : 100;
        const float columnTop = static_cast<float>(h / 2 - (4 * btnHeight + 20) / 2);  // pixels from the top
        const Vec2 half = FittedHalfView(world());
        const float units = 2 * half.y / static_cast<float>(std::max(h, 1));
        const float room = columnTop * units - 8;
        const float s = std::clamp(room / size.y, 0.3f, 1.0f);
        gameObject().localScale = {s, s, 1};
        gameObject().localPosition = {0, half.y - 4 - s * size.y / 2, gameObject().localPosition.z};
    }
};

// The sound switch stands on the bottom edge of the view: placed again once
// the camera fits the window, and whenever the window's size changes.
class PlaceSoundSwitch : public PlacedOnResize {
private:
    void Place() override {
        if (auto* sw = gameObject().GetComponent<ChackBoxSound>()) sw->SetPosition();
    }
};

// When the map opens, the camera goes to the island the player is on (the
// one of the highest open level).
class MapStartPosition : public engine::Behaviour {
public:
    engine::ObjRef map;
    void OnStart() override {
        const int open = std::max(1, Parser::firstLock);
        const L::Island* isl = &L::kIslands[0];
        for (const L::Island& i : L::kIslands)
            if (open >= i.startLevel && !Parser::IsLockLevel(i.minStars)) isl = &i;
        if (GameObject* m = map.get())
            if (auto* d = m->GetComponent<engine::UIDragCamera>()) d->MoveTo(isl->position.x, 0);
    }
};

// A picture as a quad of its design size (times `scale`), at a local position.
GameObject* Pic(World& world, GameObject* parent, std::string name, std::string_view asset, Vec3 at,
                float scale = 1.0f) {
    GameObject* o = world.CreateObject(std::move(name), parent);
    o->localPosition = at;
    const Vec2 size = PictureSize(asset);
    o->AddComponent<engine::MeshFilter>()->mesh = engine::QuadMesh(size * scale);
    o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial(asset));
    return o;
}

engine::UILabel* Label(World& world, GameObject* parent, std::string_view text, Vec3 at, int height,
                       engine::Color color, float maxWidth = 0) {
    GameObject* o = world.CreateObject("Label", parent);
    o->localPosition = at;
    auto* label = o->AddComponent<engine::UILabel>();
    label->pixelHeight = height;
    label->color = color;
    label->maxWidth = maxWidth;
    label->SetText(text);
    return label;
}

// A wide wooden button of the start menu: the renderer on the root (pressed
// and normal looks swapped by the GUIBtn of its child, which takes the pointer).
GameObject* StartButton(World& world, GameObject* parent, const char* name, const char* caption) {
    GameObject* b = Pic(world, parent, name, "menus/button_wide.svg", {0, 0, 0});
    b->AddComponent<BtnGoToPosition>()->TimeOte = 0.45f;
    GameObject* hit = world.CreateObject("Hit", b);
    hit->AddComponent<engine::Collider>()->size = PictureSize("menus/button_wide.svg");
    auto* btn = hit->AddComponent<GUIBtn>();
    btn->Material = PictureMaterial("menus/button_wide.svg");
    btn->EnterMaterial = PictureMaterial("menus/button_wide_pressed.svg");
    btn->ClipOnUp = engine::MakeClip("click", "sounds/button_click.wav", 0.2f);
    hit->AddComponent<engine::AudioSource>();
    Label(world, b, caption, {0, 2, -1}, L::kButtonTextHeight, L::kInk);
    return b;
}

// A round button of the UI layer with a click (close, arrows).
GameObject* RoundButton(World& world, GameObject* parent, const char* name, const char* asset, Vec3 at) {
    GameObject* b = Pic(world, parent, name, asset, at);
    b->AddComponent<engine::Collider>()->size = PictureSize(asset);
    b->AddComponent<engine::UIButton>();
    return b;
}

// A dark layer over everything behind a window; it also takes every press
// outside the window, so nothing below reacts while the window is open.
GameObject* Dim(World& world, GameObject* parent) {
    GameObject* d = world.CreateObject("Dim", parent);
    d->localPosition = {0, 0, L::kDimZ - L::kWindowZ};
    d->AddComponent<engine::MeshFilter>()->mesh = engine::QuadMesh({8000, 8000});
    d->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::MakeMaterial("dim", nullptr, {0.08f, 0.05f, 0.03f, 0.55f}));
    d->AddComponent<engine::Collider>()->size = {8000, 8000};
    return d;
}

// --- the grid's button templates ---

engine::TemplateRef TileTemplate(const char* name, const char* asset, bool lock) {
    return engine::MakeTemplate(name, [asset, lock](GameObject& root) {
        World& w = root.world();
        root.layer = uiLayer;
        const Vec2 side{L::kTileSide, L::kTileSide};
        root.AddComponent<engine::MeshFilter>()->mesh = engine::QuadMesh(side);
        root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial(asset));
        root.AddComponent<BtnGoToPosition>();
        GameObject* hit = w.CreateObject("Hit", &root);
        hit->AddComponent<engine::Collider>()->size = side;
        if (!lock) {
            auto* btn = hit->AddComponent<GUIBtn>();
            btn->Material = PictureMaterial(asset);
            btn->EnterMaterial = PictureMaterial("menus/level_button_pressed.svg");
            btn->ClipOnUp = engine::MakeClip("click", "sounds/button_click.wav", 0.2f);
            hit->AddComponent<engine::AudioSource>();
        }
        auto* label = w.CreateObject("Number", &root)->AddComponent<engine::UILabel>();
        label->gameObject().localPosition = lock ? Vec3{0, -27, -1} : Vec3{0, 12, -1};
        label->pixelHeight = lock ? 16 : L::kTileNumberHeight;
        label->color = L::kInk;
    });
}

// --- pages ---

GameObject* BuildStartMenuPage(World& world, GameObject* controllerGO) {
    GameObject* page = world.CreateObject("StartMenu");
    page->layer = uiLayer;
    auto* menu = page->AddComponent<::StartMenu>();
    menu->MenuControllerGO = controllerGO->ref();

    // The desert behind, filling any window.
    GameObject* back = Pic(world, page, "StartBackdrop", "locations/desert.svg", {0, 0, L::kMapZ});
    back->AddComponent<CoverView>()->size = PictureSize("locations/desert.svg");

    GameObject* logo = Pic(world, page, "Logo", "menus/logo.svg", {0, 0, 5});
    logo->AddComponent<FitAboveColumn>()->size = PictureSize("menus/logo.svg");
    auto* title = Label(world, logo, "Snack Stand", {0, 6, -1}, 44, L::kCream);
    title->shadow = {0.29f, 0.16f, 0.09f, 1};

    menu->TrainingBtnGO = StartButton(world, page, "Training", "Training")->ref();
    menu->NewGameBtnGO = StartButton(world, page, "NewGame", "New game")->ref();
#ifndef __EMSCRIPTEN__
    // A page cannot close itself: the browser's tab is the way out there.
    menu->ExitBtnGO = StartButton(world, page, "Exit", "Exit")->ref();
#endif

    auto* loading = Label(world, page, "Loading...", {0, 0, -1}, 36, L::kCream);
    loading->shadow = {0.29f, 0.16f, 0.09f, 1};
    loading->gameObject().SetActive(false);
    menu->LoadingLabelGO = loading->gameObject().ref();

    // The sound switch stands on the bottom edge; it places itself under the main camera.
    GameObject* sound = world.CreateObject("SoundSwitch", page);
    const Vec2 side = PictureSize("ui/sound_music_and_sound.svg");
    auto bottomQuad = std::make_shared<engine::Mesh>(*engine::QuadMesh(side));
    for (Vec3& v : bottomQuad->vertices) v.y += side.y / 2 + 6;  // stands on the bottom edge
    sound->AddComponent<engine::MeshFilter>()->mesh = bottomQuad;
    sound->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(PictureMaterial("ui/sound_music_and_sound.svg"));
    sound->AddComponent<engine::Collider>()->center = {0, side.y / 2 + 6};
    sound->GetComponent<engine::Collider>()->size = side;
    auto* sw = sound->AddComponent<ChackBoxSound>();
    sw->ChackStateMusicAndSound = PictureMaterial("ui/sound_music_and_sound.svg");
    sw->ChackStateSound = PictureMaterial("ui/sound_only.svg");
    sw->ChackStateOff = PictureMaterial("ui/sound_off.svg");
    sound->AddComponent<PlaceSoundSwitch>();
    sound->AddComponent<HideItem>();  // stands in front of everything: away while a window is open
    menu->SoundBtnGO = sound->ref();

    // Exit offers rating the game while the player has not rated it yet.
    menu->EstimateWin = engine::MakeTemplate("RateWindow", [](GameObject& root) {
        World& w = root.world();
        root.layer = uiLayer;
        root.AddComponent<WinBase>();  // hides the sound switch while it is open
        Dim(w, &root);
        Pic(w, &root, "Panel", "menus/window.svg", {0, 0, 0});
        Label(w, &root, "Do you like Snack Stand? Rate it, it helps a lot!", {0, 48, -1}, 26, L::kInk, 380);
        GameObject* rate = Pic(w, &root, "Rate", "menus/button_small.svg", {-95, -62, -1});
        rate->AddComponent<engine::Collider>()->size = PictureSize("menus/button_small.svg");
        rate->AddComponent<EstimateBtn>();
        Label(w, rate, "Rate", {0, 2, -1}, 26, L::kInk);
        GameObject* quit = Pic(w, &root, "Quit", "menus/button_small.svg", {95, -62, -1});
        quit->AddComponent<engine::Collider>()->size = PictureSize("menus/button_small.svg");
        quit->AddComponent<EstimateclosEBtn>();
        Label(w, quit, "Exit", {0, 2, -1}, 26, L::kInk);
        GameObject* close = RoundButton(w, &root, "Close", "menus/button_close.svg", {232, 118, -2});
        close->AddComponent<BtnClose>();
    });
    return page;
}

void BuildIsland(World& world, GameObject* parent, const L::Island& isl) {
    GameObject* o = Pic(world, parent, isl.name, isl.picture, isl.position);
    o->AddComponent<engine::Collider>()->size = PictureSize(isl.picture) * 0.85f;
    auto* btn = o->AddComponent<LevelMenuBtn>();
    btn->StartLevel = isl.startLevel;
    btn->MinStars = isl.minStars;
    btn->Material = PictureMaterial(isl.picture);
    btn->EnterMaterial = engine::MakeMaterial(std::string(isl.name) + " pressed", PictureMaterial(isl.picture)->texture,
                                              {1.0f, 0.93f, 0.75f, 1});
    btn->MaterialLock = engine::MakeMaterial(std::string(isl.name) + " locked", PictureMaterial(isl.picture)->texture,
                                             {0.62f, 0.66f, 0.72f, 1});
    o->AddComponent<LevelBtnAnimation>();
    o->AddComponent<engine::AudioSource>()->clip = engine::MakeClip("click", "sounds/button_click.wav", 0.2f);
    GameObject* flag = Pic(world, o, "Flag", "menus/flag.svg", L::kFlag);
    btn->FlagObj = flag->ref();
    auto* name = Label(world, o, isl.name, L::kIslandName, L::kIslandNameHeight, L::kCream);
    name->shadow = {0.1f, 0.2f, 0.3f, 1};
    if (Parser::IsLockLevel(isl.minStars)) {
        Pic(world, o, "Lock", "menus/island_lock.svg", L::kIslandLock);
        auto* need = Label(world, o, std::to_string(isl.minStars) + "@", L::kIslandNeed, 24, L::kCream);
        need->shadow = {0.1f, 0.2f, 0.3f, 1};
    }
}

// The island's level grid opens by itself when the map is entered from a level.
class OpenChosenIsland : public engine::Behaviour {
public:
    engine::Ref<MainMenu> menu;
    engine::ObjRef camera;
    int level = 0;
    void OnStart() override {
        MainMenu* m = menu.get();
        if (!m || level < 1) return;
        const L::Island* isl = &L::kIslands[0];
        for (const L::Island& i : L::kIslands)
            if (level >= i.startLevel) isl = &i;
        if (Parser::IsLockLevel(isl->minStars)) return;  // not open yet: the map alone
        if (GameObject* c = camera.get())
            if (auto* d = m->MainMenuBtns->GetComponent<engine::UIDragCamera>()) d->MoveTo(isl->position.x, c->localPosition.y);
        m->StartLevel = isl->startLevel;
        m->pulseLevel = level;
        m->isShowMenu = true;
        if (GameObject* b = m->MainMenuBtns.get()) b->SetActive(false);
    }
};

GameObject* BuildLevelMenuPage(World& world, engine::Camera& mapCamera) {
    GameObject* page = world.CreateObject("LevelMenu");
    auto* controller = page->AddComponent<MenuController>();
    auto* startAt = page->AddComponent<MapStartPosition>();

    // The map and its own buttons (hidden while a grid is open); a drag on it slides the camera.
    GameObject* map = world.CreateObject("MainMenuBtns", page);
    auto* drag = map->AddComponent<engine::UIDragCamera>();
    drag->camera = mapCamera.gameObject().ref();
    mapCamera.gameObject().GetComponent<FitMap>()->drag = drag;
    startAt->map = map->ref();
    GameObject* sea = Pic(world, map, "Sea", "menus/sea.svg", {0, 0, L::kMapZ});
    sea->AddComponent<engine::Collider>()->size = {L::kMapWidth * 2, 4000};
    for (const L::Island& isl : L::kIslands) BuildIsland(world, map, isl);

    // The title over the map with the star count, and the map's arrows (hidden with the
    // islands while a grid is open: on a wide, low screen the grid's first row reaches the top).
    GameObject* hud = world.CreateObject("MapHud", map);
    hud->layer = uiLayer;
    GameObject* plate = Pic(world, hud, "TitlePlate", "menus/title_plate.svg", {0, 0, 0});
    plate->AddComponent<ScreenAnchor>()->anchor = {0, 1};
    plate->GetComponent<ScreenAnchor>()->offset = {0, -L::kTitleFromTop};
    Label(world, plate, "Choose an island   " + std::to_string(Parser::GetStars()) + "@", {0, 2, -1}, L::kTitleHeight,
          L::kCream);
    // The energy counter: it grows while the map is on screen.
    GameObject* energy = Pic(world, hud, "EnergyBadge", "menus/energy_badge.svg", {0, 0, 0});
    energy->AddComponent<ScreenAnchor>()->anchor = {1, 1};
    energy->GetComponent<ScreenAnchor>()->offset = {-L::kEnergyInset.x, -L::kEnergyInset.y};
    FontMyLabelDef def;
    def.name = "Energy";
    def.text = std::to_string(std::max(0, Parser::Energy));
    def.style.pixelHeight = 24;
    def.style.color = L::kCream;
    def.alignment = AlignmentMy::Center;
    def.position = {0, 0, 0};
    FontMy* count = CreateFontMyLabel(world, def, energy);
    count->gameObject().localPosition = {-20, 1, -1};
    PutOnLayerTree(*energy, uiLayer);
    count->gameObject().AddComponent<EnergyNumber>();

    auto* vs = hud->AddComponent<VSController>();
    vs->DragCamera = map->ref();
    vs->delta = L::kArrowStep;
    GameObject* left = RoundButton(world, hud, "Left", "menus/arrow_left.svg", {0, 0, 0});
    left->AddComponent<BtnEventNGUI>();
    left->AddComponent<ScreenAnchor>()->anchor = {-1, -1};
    left->GetComponent<ScreenAnchor>()->offset = {L::kArrowInset, L::kArrowInset};
    GameObject* right = RoundButton(world, hud, "Right", "menus/arrow_right.svg", {0, 0, 0});
    right->AddComponent<BtnEventNGUI>();
    right->AddComponent<ScreenAnchor>()->anchor = {1, -1};
    right->GetComponent<ScreenAnchor>()->offset = {-L::kArrowInset, L::kArrowInset};
    vs->NextBtn = right->ref();
    vs->DownBtn = left->ref();

    // The grid.
    GameObject* mmo = world.CreateObject("MainMenu", page);
    mmo->tag = "MainMenu";
    auto* mm = mmo->AddComponent<MainMenu>();
    mm->ButtonItem0Pref = TileTemplate("Level0", "menus/level_button_0.svg", false);
    mm->ButtonItem1Pref = TileTemplate("Level1", "menus/level_button_1.svg", false);
    mm->ButtonItem2Pref = TileTemplate("Level2", "menus/level_button_2.svg", false);
    mm->ButtonItem3Pref = TileTemplate("Level3", "menus/level_button_3.svg", false);
    mm->ButtonItemLockPref = TileTemplate("LevelLock", "menus/level_button_lock.svg", true);
    mm->MainMenuBtnsPref = engine::MakeTemplate("MapButtons", [](GameObject&) {});
    mm->MainMenuBtns = map->ref();
    mm->ButtonBack.name = "GridBack";
    mm->ButtonBack.normal = engine::Assets::SvgTexture("menus/button_back.svg");
    mm->ButtonBack.pressed = engine::Assets::SvgTexture("menus/button_back_pressed.svg");
    auto* loading = Label(world, page, "Loading...", {0, 0, -40}, 36, L::kCream);
    loading->shadow = {0.29f, 0.16f, 0.09f, 1};
    loading->gameObject().layer = uiLayer;
    loading->gameObject().SetActive(false);
    mm->LoadingLabelGO = loading->gameObject().ref();
    controller->LevelMenu = page->ref();
    return page;
}

// The window stack of the map: the root and the island-unlock message.
void BuildStack(World& world, GameObject* parent) {
    GameObject* o = world.CreateObject("MenuStack", parent);
    auto* stack = o->AddComponent<MainMenuController>();
    auto* start = o->AddComponent<StartInformer>();
    stack->states.push_back({{}, MainMenuState::Start, start});

    GameObject* win = world.CreateObject("UnlockIslandsWin", parent);
    win->layer = uiLayer;
    win->localPosition = {0, 0, L::kWindowZ};
    Dim(world, win);
    Pic(world, win, "Panel", "menus/window.svg", {0, 0, 0});
    Pic(world, win, "Lock", "menus/island_lock.svg", {0, 62, -1}, 0.8f);
    auto* informer = win->AddComponent<UnlockIslandsWinControlInformer>();
    informer->MessageFont = Label(world, win, "", {0, -14, -1}, 28, L::kInk, 380);
    GameObject* ok = Pic(world, win, "Ok", "menus/button_small.svg", {0, -84, -1});
    ok->AddComponent<engine::Collider>()->size = PictureSize("menus/button_small.svg");
    ok->AddComponent<MainMenuBtnInformer>();  // steps back
    Label(world, ok, "OK", {0, 2, -1}, 26, L::kInk);
    GameObject* close = RoundButton(world, win, "Close", "menus/button_close.svg", {232, 118, -2});
    close->AddComponent<MainMenuBtnInformer>();
    win->SetActive(false);
    stack->states.push_back({win->ref(), MainMenuState::UnlockIslandsWin, informer});
}

// After the last level: a message that every level is done, closed by its button.
GameObject* AllLevelsDone(World& world) {
    GameObject* win = world.CreateObject("AllLevelsDone");
    win->layer = uiLayer;
    win->localPosition = {0, 0, L::kWindowZ};
    Dim(world, win);
    Pic(world, win, "Panel", "menus/window.svg", {0, 0, 0});
    Pic(world, win, "Star", "menus/big_star.svg", {0, 66, -1});
    auto* w = win->AddComponent<Window>();
    w->MessageFont = Label(world, win, "Every level is done!\nAll 51 levels, all five islands.", {0, -12, -1}, 26,
                           L::kInk, 400);
    GameObject* ok = Pic(world, win, "Ok", "menus/button_small.svg", {0, -92, -1});
    ok->AddComponent<engine::Collider>()->size = PictureSize("menus/button_small.svg");
    ok->SetParent(win, false);
    Label(world, ok, "OK", {0, 2, -1}, 26, L::kInk);
    ok->AddComponent<BtnClose>();
    return win;
}

}  // namespace

int UILayer() { return uiLayer; }

void BindCurrencyPictures() {
    engine::UILabel::BindSymbol('#', engine::Assets::SvgTexture("ui/glyph_like.svg"));
    engine::UILabel::BindSymbol('%', engine::Assets::SvgTexture("ui/glyph_ruby.svg"));
    engine::UILabel::BindSymbol('$', engine::Assets::SvgTexture("ui/glyph_money.svg"));
    engine::UILabel::BindSymbol('@', engine::Assets::SvgTexture("ui/glyph_star.svg"));
    engine::UILabel::BindSymbol(U'\u00e6', engine::Assets::SvgTexture("ui/glyph_energy.svg"));
}

engine::Camera& BuildUICamera(engine::Camera& main) {
    World& world = main.world();
    world.SetLayerName(L::kUILayer, "UI");
    const std::uint32_t bit = World::LayerBit(L::kUILayer);
    main.cullingMask &= ~bit;
    main.eventMask &= ~bit;
    GameObject* o = world.CreateObject("UI Camera");
    o->localPosition = {0, 0, L::kCameraZ};
    auto* cam = o->AddComponent<engine::Camera>();
    cam->isMain = false;
    cam->depth = main.depth + 2;
    cam->cullingMask = bit;
    cam->eventMask = bit;
    cam->orthographicSize = L::kDesignHeight / 2;
    cam->nearClip = 0;
    cam->farClip = 1000;
    o->AddComponent<engine::UICamera>();
    o->AddComponent<FitDesign>();
    return *cam;
}

void BuildMenuScene(World& world) {
    world.BeginBuild();
    BindCurrencyPictures();
    Parser::Load();

    engine::Camera& mapCamera = MakeMainCamera(world);
    mapCamera.gameObject().localPosition = {0, 0, L::kCameraZ};
    mapCamera.background = L::kSea;
    mapCamera.nearClip = 0;
    mapCamera.gameObject().AddComponent<FitMap>();
    BuildUICamera(mapCamera);

    GameObject* levelPage = BuildLevelMenuPage(world, mapCamera);
    GameObject* startPage = BuildStartMenuPage(world, levelPage);
    levelPage->GetComponent<MenuController>()->StartMenu = startPage->ref();
    BuildStack(world, nullptr);

    // Entered from a level: the map at once, the chosen level's island open.
    const bool fromLevel = GameSattings::MenuState == MenuState::LevelMenu;
    if (fromLevel) {
        auto* open = levelPage->AddComponent<OpenChosenIsland>();
        open->menu = levelPage->FindChild("MainMenu")->GetComponent<MainMenu>();
        open->camera = mapCamera.gameObject().ref();
        open->level = GameSattings::Level();
        const int last = 51;
        if (GameSattings::Level() == last && static_cast<int>(Parser::infos.size()) >= last) {
            const char s = Parser::infos[static_cast<std::size_t>(last - 1)];
            if (s >= '1' && s <= '3') open->menu->messageWindow = AllLevelsDone(world)->ref();
        }
    } else {
        levelPage->SetActive(false);
    }
    world.EndBuild();
}

}  // namespace scenes
