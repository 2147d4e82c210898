// The start menu's page and its helpers: the three buttons (Training, New
// game, Exit) glide from the screen's centre into a column; New game asks the
// scene's MenuController to show the level map; Exit quits (flushing the
// progress first) or offers the rate window. The first 0.3 s after the page
// starts, its buttons ignore the pointer (a tap meant for the previous screen
// must not start anything).
#pragma once
#include <functional>
#include <string>

#include "core/pointer_handlers.h"
#include "core/vocabulary.h"
#include "engine/audio.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

// The camera the menus' screen points are turned into world points with (the
// UI camera when there is one, else the main camera). None without a camera.
engine::Camera* MenuScreenCamera(const engine::World& world);
// World units of the menus' widgets per screen pixel.
float MenuUnitsPerPixel(const engine::World& world);
// The world point of a screen point (pixels, origin bottom-left) at depth z.
engine::Vec3 MenuScreenToWorld(const engine::World& world, engine::Vec2 screen, float z);

// Glides its object to a point: in TimeOte seconds, easing in, then stays.
class BtnGoToPosition : public engine::Behaviour {
public:
    engine::Vec3 ToPosition;
    float currentTime = 0;
    float TimeOte = 2;
    bool GoToPos = false;
    void Go() {
        GoToPos = true;
        currentTime = 0;
    }
    void OnUpdate() override;
};

// A pressable 3D button: its parent's look changes while it is held; a
// release calls OnUp, then OnUpId(id).
class GUIBtn : public engine::Behaviour, public IBaseMouseUp {
public:
    engine::MaterialRef EnterMaterial, Material;
    engine::Event<> OnUp;
    int id = 0;
    engine::Event<int> OnUpId;
    engine::ClipRef ClipOnUp;
    // A press is taken only while this is false (the start menu's guard).
    bool isLoaded = false;
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool down_ = false;
};

class StartMenu : public engine::Behaviour {
public:
    int btnWidth = 350, btnHeight = 100;
    float x = 0, y = 0;
    float deltaY = 0;
    engine::ObjRef TrainingBtnGO, NewGameBtnGO, ExitBtnGO;
    bool isShow = true;
    engine::TemplateRef EstimateWin;
    engine::ObjRef LoadingLabelGO;
    engine::ObjRef SoundBtnGO;
    bool SetPos = false;
    Levels _loadLevel = Levels::none;
    // The scene's MenuController (the level map is shown through it).
    engine::ObjRef MenuControllerGO;
    // Seconds the page has run; the buttons take the pointer from 0.3 s on.
    float timeOut = 0;
    static constexpr float kStartGuard = 0.3f;

    // Training starts the first level, which teaches the game.
    void Trening();
    void NewGame();
    void Exit();
    // Shows the page afresh (Esc on the level map): the buttons glide again.
    void ShowAgain();

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    // Esc: closes the rate window as its close button does; nothing else on this page.
    bool OnMessage(std::string_view name) override;

private:
    void Layout();
    void Guard(bool locked);
    bool subscribed_ = false;
    bool guarded_ = true;
};

// Switches between the start menu and the level map.
class MenuController : public engine::Behaviour {
public:
    engine::ObjRef StartMenu, LevelMenu;
    void OnStart() override;
    void ChangeState();
    // Back to the start menu (Esc on the map).
    void ShowStartMenu();
    // Esc: steps back through the stack's windows, then the level grid, then
    // leaves the map for the start menu.
    bool OnMessage(std::string_view name) override;
};

// The rate window's buttons.
class EstimateBtn : public engine::Behaviour {
public:
    // The game's rating page; opened in the system's browser (a new tab in the browser build).
    static inline std::string RatePageUrl = "https://snackstand.example/rate";
    void OnCreate() override;
    void OnClick();
};

class EstimateclosEBtn : public engine::Behaviour {
public:
    void OnCreate() override;
    void OnClick();
};
