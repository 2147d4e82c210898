// The in-level menu (tag "_GameMenu"): the level start card until the clock
// starts the day, the in-play pause and shop buttons, the pause, lost-day and
// won-day menus, pausing the level, the shop transition and the flow between
// levels. A flow decision records a pending scene, loaded after the frame's
// per-frame steps. StartLevel writes the start card's two texts.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/vocabulary.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

class FontMy;
class Watch;

class GameMenu : public engine::Behaviour {
public:
    using Style = engine::ButtonStyle;

    engine::TemplateRef Fon;  // the backdrop laid over the level
    engine::ObjRef fonObj;
    bool isShowFon = false;
    Style ButtonMenuStyle, ButtonRetryStyle, ButtonNextStyle, ButtonPlayStyle;
    Style PCButtonStyle;
    bool isShowLevelMenu = false;
    MenuType menuTyte = MenuType::PauseMenu;
    engine::TemplateRef StarsPref;
    engine::ObjRef StarsObj;
    static inline engine::Ref<GameMenu> Instance;
    engine::TemplateRef GameOverMenuPref;
    static inline int sizeButtonPause = 100;
    static inline int sizeButtonGame = 60;
    engine::TemplateRef SoundBtnPref;
    // The board behind the pause menu's buttons; it goes with the backdrop.
    engine::TemplateRef PauseBoardPref;
    bool isShowStartInfo = false;
    engine::TemplateRef ShopZiro, ShopPrefub;
    engine::ObjRef ShopGO;
    Style ButtonBasketStyle;
    Levels _loadLevel = Levels::none;
    engine::ObjRef LoadingLabelGO;
    engine::TemplateRef StartLevelPref;
    engine::ObjRef _StartLevelGO;
    bool _LockAddEventsWatch = false;

    // The shop window is opened through Services().OpenShopWindow.

    // Puts the statics above back to their start values (see ResetRun()).
    static void ResetStatics();

    void Pause();
    void Play();
    void Show(MenuType type);
    void StartLevel();
    void ShowShop();
    bool isShowShop() const { return _isShowShop; }
    void SetIsShowShop(bool value);
    void ShowFon();
    void HideFon();
    void GoToMainMenu();
    void ReTryLevel();
    void NextLevel();
    void BtnPlay();
    void ShowLoading();
    void AddEventsWatch();
    void OnStartGame();

    // --- the buttons of this GUI event ---
    enum class Action { Pause, Shop, Menu, Play, Retry, Next };
    struct Button {
        engine::Rect rect;  // GUI pixels: origin top-left, y down
        Style style;
        Action action;
    };
    struct Buttons {
        std::array<Button, 3> items{};
        std::size_t count = 0;
        const Button* begin() const { return items.data(); }
        const Button* end() const { return items.data() + count; }
    };
    // The buttons to draw now for a screen of `width` x `height` pixels.
    Buttons ButtonsFor(int width, int height) const;
    // What a pressed button does.
    void Press(Action action);
    // Pauses the day from outside the menu (window focus lost, Esc): opens the
    // pause menu when the day is being played; Esc again closes it.
    void TogglePauseMenu();

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnGui(engine::Gui& gui) override;
    void OnAppPause(bool paused) override;
    // "OnBack" (Escape, a phone's back button) opens and closes the pause menu.
    bool OnMessage(std::string_view name) override;
    void OnDestroyed() override;

    // Scene name of a pending scene value; empty for none.
    static std::string_view SceneName(Levels level);
    // The last level of the game; Next after it goes back to the map.
    static constexpr int kLastLevel = 51;

private:
    bool _isShowShop = false;
    std::uint64_t watchHandle_ = 0;
    engine::Ref<Watch> watch_;
    // The stand objects taken out of view while the shop is open.
    std::vector<engine::ObjRef> hiddenForShop_;
    // A menu action in this frame already decided the next scene.
    bool Refuse(std::string_view action) const;
    void PutDownHeldItem();
};

// On the start card: the level number and the level's sales goal.
class StartLevel : public engine::Behaviour {
public:
    engine::ObjRef Gold, Number;
    engine::Ref<FontMy> fontMyGold, fontMyNumber;

    void OnCreate() override;
    void SetLevel(const std::string& s);
    void SetGold(const std::string& s);
};
