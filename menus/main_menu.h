// The level map: one island button per location (LevelMenuBtn) locked behind
// a total star count, and the pop-up grid of an island's ten levels built by
// MainMenu. A locked island opens the island-unlock window of the stack; an
// open one opens its grid; a level button starts the level.
#pragma once
#include <vector>

#include "core/pointer_handlers.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

class GUIBtn;

class MainMenu : public engine::Behaviour {
public:
    engine::TemplateRef objGS;
    engine::TemplateRef ButtonItem0Pref, ButtonItem1Pref, ButtonItem2Pref, ButtonItem3Pref;
    engine::TemplateRef ButtonItemLockPref;
    engine::ButtonStyle ButtonBack;
    bool isShowMenu = false;
    int StartLevel = 0;
    static inline int LengthLevel = 9;
    engine::TemplateRef MainMenuBtnsPref;
    engine::ObjRef MainMenuBtns;
    engine::ObjRef LoadingLabelGO;
    bool StartPaint = false;
    std::vector<engine::ObjRef> btnsGUI;
    // A message window over the map (every level done); while it or a window
    // of the stack is open, the grid's back button is not drawn.
    engine::ObjRef messageWindow;
    // The level that pulses on its grid (the next one after a won day); 0: none.
    int pulseLevel = 0;

    void LoadLevelBtn(int level);
    void DeleteBtnsGUI();
    // The grid's back button (and Esc while the grid is open).
    void CloseGrid();

    // The grid's button side and where button (r, c) goes, in screen pixels.
    struct GridLayout {
        int w = 0, gx = 0, gy = 0;
        engine::Vec2 Centre(int r, int c, int screenHeight) const;
    };
    static GridLayout Layout(int screenWidth, int screenHeight);
    // The back button's rectangle (GUI pixels, y down).
    static engine::Rect BackRect(int screenWidth, int screenHeight);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnGui(engine::Gui& gui) override;

private:
    void Build();
};

class LevelMenuBtn : public engine::Behaviour, public IBaseMouseUp {
public:
    engine::MaterialRef EnterMaterial, Material, MaterialLock;
    int StartLevel = 1;
    engine::ObjRef FlagObj;
    bool isLock = false;
    int MinStars = 0;
    bool isBlock = false;
    bool isLoaded = true;
    float timeOut = 0;
    // Whether the island's ten levels are done (the level after them is open).
    bool completed() const { return completed_; }

    static bool IsValidTouchLayer(engine::Vec2 position);
    void OnStart() override;
    void OnUpdate() override;
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    bool completed_ = false;
};

class LevelBtnAnimation : public engine::Behaviour {
public:
    float curTime = 0;
    float Faza = 0.7853982f;
    bool isAnimate = false;
    engine::MaterialRef TickMaterial;
    float TickTime = 0.5f;
    float currentTickTime = 0;
    engine::MaterialRef BufferMaterial;
    void OnStart() override;
    void OnUpdate() override;
};

class VSController : public engine::Behaviour {
public:
    engine::ObjRef NextBtn, DownBtn;  // objects with a BtnEventNGUI
    engine::ObjRef DragCamera;        // the object with the map's UIDragCamera
    float delta = 50;
    void OnStart() override;
    void Next();
    void Down();
};
