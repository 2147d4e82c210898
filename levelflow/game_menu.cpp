#include "levelflow/game_menu.h"

#include <string>

#include "core/game_sattings.h"
#include "core/services.h"
#include "engine/log.h"
#include "engine/world.h"
#include "kitchen/change_color_obj.h"
#include "kitchen/on_pause.h"
#include "kitchen/prefabs_food.h"
#include "levelflow/menu_layer.h"
#include "levelflow/watch.h"
#include "presentation/font_my.h"
#include "presentation/screen_layout.h"

namespace {

// Depths in front of the camera: the backdrop dims the level, the start card
// and the day-end screens stand in front of it.
constexpr float kFonFromCamera = 3;
constexpr float kCardFromCamera = 2;
constexpr float kScreenFromCamera = 1.5f;

float CameraZ(const engine::World& w) {
    engine::Camera* cam = w.mainCamera();
    return cam ? cam->gameObject().position().z : 0.0f;
}

void DestroyTagged(engine::World& w, const char* tag) {
    if (engine::GameObject* o = w.FindWithTag(tag)) w.Destroy(o);
}

// Retry and Next: time runs again, and the run's settings object sets the
// next day up; without one the menu stays as it is.
GameSattings* PlayOnWith(engine::World& w) {
    w.SetTimeScale(1);
    engine::GameObject* o = w.FindWithTag("GameSattings");
    return o ? o->GetComponent<GameSattings>() : nullptr;
}

std::string Filled(const char* text, int value) {
    std::string s = text;
    const std::size_t at = s.find("{0}");
    if (at != std::string::npos) s.replace(at, 3, std::to_string(value));
    return s;
}

}  // namespace

std::string_view GameMenu::SceneName(Levels level) {
    switch (level) {
        case Levels::menu: return "menu";
        case Levels::test2d: return "test2d";
        case Levels::StartMenu: return "StartMenu";
        case Levels::none: break;
    }
    return {};
}

void GameMenu::ResetStatics() {
    Instance = nullptr;
    sizeButtonPause = 100;
    sizeButtonGame = 60;
}

void GameMenu::OnStart() {
    sizeButtonGame = (world().screenHeight() / 100) * 20;
    Instance = this;
    world().gui().Join(*this);
}

void GameMenu::OnDestroyed() {
    if (Watch* w = watch_.get()) w->OnStartGame.Remove(watchHandle_);
    if (Instance.get() == this) Instance = nullptr;
}

void GameMenu::OnUpdate() {
    if (!_LockAddEventsWatch) AddEventsWatch();
}

void GameMenu::AddEventsWatch() {
    engine::GameObject* o = world().FindWithTag("Watch");
    Watch* w = o ? o->GetComponent<Watch>() : nullptr;
    if (!w) return;
    watch_ = w;
    watchHandle_ = w->OnStartGame.Add([this] { OnStartGame(); });
    _LockAddEventsWatch = true;
}

void GameMenu::OnStartGame() {
    isShowStartInfo = false;
    if (!isShowLevelMenu) HideFon();  // a pause menu opened over the card keeps its backdrop
    if (engine::GameObject* card = _StartLevelGO.get()) world().Destroy(card);
}

// --- pausing ---

void GameMenu::Pause() { world().Broadcast("OnPauseGame"); }
void GameMenu::Play() { world().Broadcast("OnResumeGame"); }

void GameMenu::PutDownHeldItem() {
    // Whatever the finger holds goes back to where it came from, as if it had
    // been let go over nothing: no drop target and no customer count as entered.
    engine::GameObject* held = world().pressed();
    if (!held) return;
    OnTouchEvents::SetBufferMouseExit(nullptr);
    OnTouchEvents::SetPeopleMouseExit(nullptr);
    for (const auto& b : held->behaviours())
        if (b->started() && b->enabled) b->OnPointerUp();
    OnTouchEvents::CurrentComponetState = StatesContainer::None;
    OnTouchEvents::CurrentComponetDreamState = DreamType::None;
}

void GameMenu::ShowFon() {
    if (!Fon || isShowFon) return;
    engine::GameObject* o = world().Instantiate(Fon, {0, 0, CameraZ(world()) + kFonFromCamera});
    levelflow::PutOnLayer(*o, levelflow::kMenuLayer);
    fonObj = o->ref();
    isShowFon = true;
}

void GameMenu::HideFon() {
    if (!isShowFon) return;
    if (engine::GameObject* o = fonObj.get()) world().Destroy(o);
    isShowFon = false;
}

// --- the start card ---

void GameMenu::StartLevel() {
    isShowStartInfo = true;
    ShowFon();
    if (!StartLevelPref) return;
    if (engine::GameObject* old = _StartLevelGO.get()) world().Destroy(old);
    engine::GameObject* card = world().Instantiate(StartLevelPref, {0, 0, CameraZ(world()) + kCardFromCamera});
    levelflow::PutOnLayer(*card, levelflow::kMenuLayer);
    _StartLevelGO = card->ref();
    auto* texts = card->GetComponent<::StartLevel>();
    if (!texts) {
        engine::Log::Error("BUG!!!!");
        return;
    }
    texts->SetLevel(Filled("Level: {0}", GameSattings::Level()));
    // The goal with the money glyph, as the takings board shows it.
    texts->SetGold(Filled("Gold: {0}$", GameSattings::LevelData().LevelSalesGoal()));
}

// --- menus ---

void GameMenu::Show(MenuType type) {
    if (isShowLevelMenu) {
        engine::Log::Warning("GameMenu: a menu is open already; another one is not opened over it");
        return;
    }
    isShowLevelMenu = true;
    menuTyte = type;
    PutDownHeldItem();
    Pause();
    ShowFon();
    engine::World& w = world();
    // A board stands with its middle line on the screen's middle, where the
    // menu buttons begin.
    auto board = [&w](const engine::TemplateRef& art) {
        float y = 0;
        if (engine::Camera* cam = w.mainCamera())
            y = cam->ScreenPointToRayOrigin({0, static_cast<float>(w.screenHeight() / 2)}).y;
        engine::GameObject* o = w.Instantiate(art, {0, y, CameraZ(w) + kScreenFromCamera});
        levelflow::PutOnLayer(*o, levelflow::kMenuLayer);
        return o;
    };
    if (type == MenuType::GameOverMenu || type == MenuType::NextLevelMenu) {
        DestroyTagged(w, "Tablo");
        DestroyTagged(w, "Watch");
        const engine::TemplateRef& screen = type == MenuType::GameOverMenu ? GameOverMenuPref : StarsPref;
        if (screen) {
            engine::GameObject* o = board(screen);
            if (type == MenuType::NextLevelMenu) StarsObj = o->ref();
        }
    } else {
        // The start card waits under the pause menu (the clock waits too):
        // nothing of it may show through the pause board.
        if (engine::GameObject* card = _StartLevelGO.get()) card->SetActive(false);
        if (PauseBoardPref) {
            engine::GameObject* o = board(PauseBoardPref);
            if (engine::GameObject* fon = fonObj.get()) o->SetParent(fon);
        }
        if (SoundBtnPref) {
            engine::GameObject* sound = w.Instantiate(SoundBtnPref, {0, 0, 0});
            levelflow::PutOnLayer(*sound, levelflow::kMenuLayer);
            if (engine::GameObject* fon = fonObj.get()) sound->SetParent(fon);
        }
    }
}

void GameMenu::TogglePauseMenu() {
    if (_loadLevel != Levels::none || _isShowShop) return;
    if (!isShowLevelMenu) {
        Press(Action::Pause);
    } else if (menuTyte == MenuType::PauseMenu) {
        BtnPlay();
    }
}

void GameMenu::OnAppPause(bool paused) {
    // Leaving the game (focus lost, minimised, sent to the background) pauses
    // the day; the player comes back to the pause menu.
    if (paused && !isShowLevelMenu && !_isShowShop && _loadLevel == Levels::none) Press(Action::Pause);
}

bool GameMenu::OnMessage(std::string_view name) {
    if (name != "OnBack") return false;
    TogglePauseMenu();
    return true;
}

bool GameMenu::Refuse(std::string_view action) const {
    if (_loadLevel == Levels::none) return false;
    engine::Log::Warning(std::string("GameMenu: ") + std::string(action) + " ignored, the next scene is chosen already");
    return true;
}

void GameMenu::BtnPlay() {
    if (!isShowLevelMenu || menuTyte != MenuType::PauseMenu || Refuse("Play")) return;
    world().SetTimeScale(1);
    isShowLevelMenu = false;
    if (!isShowStartInfo) HideFon();
    if (engine::GameObject* card = _StartLevelGO.get()) card->SetActive(true);
    Play();
}

void GameMenu::ShowLoading() {
    engine::GameObject* label = LoadingLabelGO.get();
    engine::Camera* cam = world().mainCamera();
    if (!label || !cam) return;
    const engine::Vec3 p = cam->ScreenPointToRayOrigin(
        {static_cast<float>(world().screenWidth() / 2), static_cast<float>(world().screenHeight() / 2)});
    label->SetPosition({p.x, p.y, cam->gameObject().position().z});
}

void GameMenu::GoToMainMenu() {
    if (Refuse("Menu")) return;
    ShowLoading();
    world().SetTimeScale(1);
    // Back to the level map (not the start menu), where this level's island opens.
    GameSattings::MenuState = MenuState::LevelMenu;
    _loadLevel = Levels::menu;
    if (engine::GameObject* o = StarsObj.get()) world().Destroy(o);
}

void GameMenu::ReTryLevel() {
    if (Refuse("Retry")) return;
    GameSattings* settings = PlayOnWith(world());
    if (!settings) return;
    ShowLoading();
    GameSattings::SetLevel(GameSattings::Level());
    settings->LoadingLevel();
    _loadLevel = Levels::test2d;
    if (engine::GameObject* s = StarsObj.get()) world().Destroy(s);
}

void GameMenu::NextLevel() {
    if (Refuse("Next")) return;
    GameSattings* settings = PlayOnWith(world());
    if (!settings) return;
    const int level = GameSattings::Level();
    ShowLoading();
    if (level >= kLastLevel) {
        // The last level won: the map says every level is done.
        engine::Log::Info("GameMenu: level " + std::to_string(level) + " was the last; back to the map");
        _loadLevel = Levels::menu;
        GameSattings::MenuState = MenuState::LevelMenu;
        if (engine::GameObject* s = StarsObj.get()) world().Destroy(s);
        return;
    }
    if (GameSattings::LevelOrderItems().IsGoLevelMenu) {
        GameSattings::SetLevel(level + 1);
        _loadLevel = Levels::menu;
        GameSattings::MenuState = MenuState::LevelMenu;
    } else {
        GameSattings::SetLevel(level + 1);
        settings->LoadingLevel();
        _loadLevel = Levels::test2d;
    }
    if (engine::GameObject* s = StarsObj.get()) world().Destroy(s);
}

void GameMenu::OnLateUpdate() {
    if (_loadLevel == Levels::none) return;
    const std::string_view name = SceneName(_loadLevel);
    if (!world().HasScene(name)) {
        engine::Log::Error("GameMenu: there is no scene \"" + std::string(name) + "\"; the menu stays open");
        _loadLevel = Levels::none;
        return;
    }
    world().LoadScene(name);
}

// --- the in-level shop ---

void GameMenu::ShowShop() {
    if (!ShopPrefub || !ShopZiro || !Services().OpenShopWindow) return;
    Services().OpenShopWindow();
    SetIsShowShop(true);
}

void GameMenu::SetIsShowShop(bool value) {
    // Opening an open shop would hide the stand twice and bring back only half.
    if (value == _isShowShop) return;
    _isShowShop = value;
    engine::World& w = world();
    if (value) {
        // What the finger holds goes back first, as for the pause menu: a
        // release during the shop is not heard, so it would follow the pointer after it.
        PutDownHeldItem();
        Pause();
        hiddenForShop_.clear();
        auto hide = [this](engine::GameObject* o) {
            if (!o) return;
            hiddenForShop_.push_back(o->ref());
            o->SetActive(false);
        };
        for (const char* tag : {"Watch", "Tablo", "GorchicaParent", "KetchupParent"}) hide(w.FindWithTag(tag));
        for (engine::GameObject* o : w.FindObjectsWithTag(kitchen::kGrilledTag)) {
            if (auto* grill = o->GetComponent<ChangeColorObj>()) grill->Pause = true;
            hide(o);
        }
        for (const char* tag : kitchen::kFoodItemTags)
            for (engine::GameObject* o : w.FindObjectsWithTag(tag)) hide(o);
    } else {
        for (const engine::ObjRef& ref : hiddenForShop_) {
            engine::GameObject* o = ref.get();
            if (!o) continue;
            o->SetActive(true);
            if (auto* grill = o->GetComponent<ChangeColorObj>()) grill->Pause = false;
        }
        hiddenForShop_.clear();
        // After the stand is back: the resume message reaches only active
        // objects, and the clock was hidden with it.
        Play();
    }
    if (engine::Camera* cam = w.mainCamera())
        if (auto* fit = cam->gameObject().GetComponent<CameraSetPosition>()) fit->SetPositionForShop(value);
}

// --- the buttons ---

GameMenu::Buttons GameMenu::ButtonsFor(int width, int height) const {
    Buttons out;
    auto add = [&out](float x, float y, int side, const Style& style, Action action) {
        out.items[out.count++] = {engine::Rect(x, y, static_cast<float>(side), static_cast<float>(side)), style, action};
    };
    if (!isShowLevelMenu) {
        if (_isShowShop || isShowStartInfo) return out;
        const int g = sizeButtonGame;
        add(0, 0, g, PCButtonStyle, Action::Pause);
        // Only a shop that can open gets a button. It stands on the top edge
        // left of the clock: under the clock it would cover the order of the
        // customer at the right end of the counter.
        if (ShopPrefub && ShopZiro && Services().OpenShopWindow)
            add(static_cast<float>(width - 2 * g), 0, g, ButtonBasketStyle, Action::Shop);
        return out;
    }
    if (_loadLevel != Levels::none) return out;
    const int s = sizeButtonPause;
    const int x0 = (width / 2 - s / 2) - s;
    const float y = static_cast<float>(height / 2);
    const float left = static_cast<float>(x0 - 10), middle = static_cast<float>(x0 + s),
                right = static_cast<float>(x0 + 2 * s + 10);
    switch (menuTyte) {
        case MenuType::PauseMenu:
            add(left, y, s, ButtonMenuStyle, Action::Menu);
            add(middle, y, s, ButtonPlayStyle, Action::Play);
            add(right, y, s, ButtonRetryStyle, Action::Retry);
            break;
        case MenuType::GameOverMenu:
            add(left, y, s, ButtonMenuStyle, Action::Menu);
            add(right, y, s, ButtonRetryStyle, Action::Retry);
            break;
        case MenuType::NextLevelMenu:
            add(left, y, s, ButtonMenuStyle, Action::Menu);
            add(middle, y, s, ButtonRetryStyle, Action::Retry);
            add(right, y, s, ButtonNextStyle, Action::Next);
            break;
    }
    return out;
}

void GameMenu::Press(Action action) {
    switch (action) {
        case Action::Pause:
            if (isShowLevelMenu) return;
            world().SetTimeScale(0);
            Show(MenuType::PauseMenu);
            break;
        case Action::Shop: ShowShop(); break;
        case Action::Menu: GoToMainMenu(); break;
        case Action::Play: BtnPlay(); break;
        case Action::Retry: ReTryLevel(); break;
        case Action::Next: NextLevel(); break;
    }
}

void GameMenu::OnGui(engine::Gui& gui) {
    const Buttons buttons = ButtonsFor(gui.screenWidth(), gui.screenHeight());
    for (const Button& b : buttons)
        if (gui.Button(engine::Gui::FromTopLeft(b.rect, gui.screenHeight()), b.style)) Press(b.action);
}

// --- StartLevel ---

void StartLevel::OnCreate() {
    if (!Gold || !Number) return;
    fontMyGold = Gold->GetComponent<FontMy>();
    fontMyNumber = Number->GetComponent<FontMy>();
}

void StartLevel::SetLevel(const std::string& s) {
    if (FontMy* f = fontMyNumber.get()) f->SetNewStr(s);
    else engine::Log::Error("BUG!!");
}

void StartLevel::SetGold(const std::string& s) {
    if (FontMy* f = fontMyGold.get()) f->SetNewStr(s);
    else engine::Log::Error("BUG!!");
}
