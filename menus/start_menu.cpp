/*
 * Runs the start page, its sliding buttons and the switch between that page and the level map. A
 * press passes through GUIBtn, whose OnUp event reaches the StartMenu handlers; NewGame only notes
 * a request in _loadLevel, and OnLateUpdate turns it into MenuController::ChangeState. After the
 * page appears its three main buttons stay locked for kStartGuard, because GUIBtn takes no press
 * while isLoaded is set. On the map, MenuController answers Esc by closing the topmost open thing,
 * or goes back to the start page when nothing is open.
 */
#include "menus/start_menu.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui_button.h"
#include "engine/ui_camera.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "menus/btn_events.h"
#include "menus/main_menu.h"
#include "menus/main_menu_controller.h"
#include "menus/win_base.h"
#include "core/game_sattings.h"
#include "progress/parser.h"

// The UI camera is preferred and the main camera is the fallback; the result can be null, which
// the two helpers below handle.
engine::Camera* MenuScreenCamera(const engine::World& world) {
    if (engine::Camera* ui = engine::UICamera::Find(world)) return ui;
    return world.mainCamera();
}

// An orthographic size is half the visible height, so twice the size spans the screen: size 5 on a
// screen 500 pixels high gives 10 / 500 = 0.02 units per pixel. Without a camera or a height the
// scale is 1.
float MenuUnitsPerPixel(const engine::World& world) {
    engine::Camera* cam = MenuScreenCamera(world);
    if (!cam || world.screenHeight() <= 0) return 1;
    return 2 * cam->orthographicSize / static_cast<float>(world.screenHeight());
}

engine::Vec3 MenuScreenToWorld(const engine::World& world, engine::Vec2 screen, float z) {
    engine::Camera* cam = MenuScreenCamera(world);
    // Without a camera the pixels pass through unchanged, which agrees with the scale of 1 from
    // MenuUnitsPerPixel.
    if (!cam) return {screen.x, screen.y, z};
    engine::Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    p.z = z;
    return p;
}

namespace {

void SetTreeActive(const engine::ObjRef& r, bool active) {
    if (engine::GameObject* o = r.get()) o->SetActive(active);
}

GUIBtn* ButtonIn(const engine::ObjRef& r) {
    engine::GameObject* o = r.get();
    return o ? o->GetComponentInChildren<GUIBtn>() : nullptr;
}

}  // namespace

// --- BtnGoToPosition ---

void BtnGoToPosition::OnUpdate() {
    if (!GoToPos) return;
    currentTime += deltaTime();
    // The share t is taken of the distance still left, not of the whole way, so the button closes
    // in faster and faster. With TimeOte 1 and frames of 0.25, the way covered is 25%, 62.5%,
    // about 91%, then exactly 100%. A TimeOte of zero or less arrives in one frame and avoids the
    // division.
    const float t = std::clamp(TimeOte > 0 ? currentTime / TimeOte : 1.0f, 0.0f, 1.0f);
    engine::GameObject& o = gameObject();
    const engine::Vec3 p = o.position();
    o.SetPosition(p + (ToPosition - p) * t);
    if (t >= 1) GoToPos = false;  // arrived: it stays there, and a still menu costs nothing
}

// --- GUIBtn ---

void GUIBtn::OnPointerDown() {
    // A refused press leaves down_ false, so its release is ignored as well.
    if (isLoaded) return;
    down_ = true;
    if (ClipOnUp)
        if (auto* src = gameObject().GetComponent<engine::AudioSource>()) src->PlayOneShot(ClipOnUp);
    if (EnterMaterial)
        if (engine::GameObject* p = gameObject().parent())
            if (auto* r = p->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(EnterMaterial);
}

void GUIBtn::OnPointerUp() {
    if (!down_) return;  // the press was not taken
    down_ = false;
    // The material is restored before the hit test, so a press dragged off the button regains its
    // normal look even though it raises nothing.
    if (Material)
        if (engine::GameObject* p = gameObject().parent())
            if (auto* r = p->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(Material);
    // A button is pressed only when let go over itself.
    const engine::GameObject* under = world().HitTest(world().pointerScreen());
    // The parent stands for the whole button, so letting go over another piece under the same
    // parent still counts.
    if (!under || !under->IsChildOf(gameObject().parent() ? gameObject().parent() : &gameObject())) return;
    OnUp.Raise();
    OnUpId.Raise(id);
}

// --- StartMenu ---

void StartMenu::Guard(bool locked) {
    // Keeping the state in guarded_ lets OnUpdate count time only while the buttons are locked.
    // isLoaded is what GUIBtn checks on a press.
    guarded_ = locked;
    for (const engine::ObjRef* r : {&TrainingBtnGO, &NewGameBtnGO, &ExitBtnGO})
        if (GUIBtn* b = ButtonIn(*r)) b->isLoaded = locked;
}

void StartMenu::OnStart() {
    // Done once per object: a second pass would run each handler twice per click and halve the
    // sizes again on a small screen, from 200 to 100 to 50.
    if (!subscribed_) {
        subscribed_ = true;
        engine::Ref<StartMenu> self(this);
        auto hook = [&](const engine::ObjRef& r, void (StartMenu::*fn)()) {
            if (GUIBtn* b = ButtonIn(r))
                b->OnUp.Add([self, fn] {
                    if (StartMenu* m = self.get()) (m->*fn)();
                });
        };
        hook(TrainingBtnGO, &StartMenu::Trening);
        hook(NewGameBtnGO, &StartMenu::NewGame);
        hook(ExitBtnGO, &StartMenu::Exit);
        if (world().screenHeight() <= 320) {
            btnWidth /= 2;
            btnHeight /= 2;
        }
    }
    Guard(true);
    timeOut = 0;
}

void StartMenu::ShowAgain() {
    isShow = true;
    // Clearing SetPos makes the next OnUpdate lay the buttons out afresh, so they slide out from
    // the middle again.
    SetPos = false;
    _loadLevel = Levels::none;
    timeOut = 0;
    Guard(true);
    for (const engine::ObjRef* r : {&NewGameBtnGO, &ExitBtnGO, &SoundBtnGO, &TrainingBtnGO}) SetTreeActive(*r, true);
    SetTreeActive(LoadingLabelGO, false);
}

// Works in pixels with y counted down from the top. With a height of 600 and btnHeight 50, the
// block is 4 * 50 + 20 = 220 high, so y is 300 - 110 = 190 and the rows are 60 apart.
void StartMenu::Layout() {
    const int W = world().screenWidth(), H = world().screenHeight();
    deltaY = static_cast<float>(btnHeight + 10);
    x = static_cast<float>(W / 2 - btnWidth / 2);
    y = static_cast<float>(H / 2 - (4 * btnHeight + 20) / 2);
}

void StartMenu::OnUpdate() {
    // The first frame's time counts: the sum is a float of frame times.
    if (guarded_) {
        // Unscaled time lets the lock run out even when the game clock is slowed or stopped.
        timeOut += world().clock().unscaledDeltaTime;
        if (timeOut >= kStartGuard) Guard(false);
    }
    const engine::ObjRef* buttons[3] = {&TrainingBtnGO, &NewGameBtnGO, &ExitBtnGO};
    if (!SetPos) {
        Layout();
        const int W = world().screenWidth(), H = world().screenHeight();
        for (int k = 0; k < 3; ++k) {
            engine::GameObject* b = buttons[k]->get();
            if (!b) continue;
            // The sizes are screen pixels; the widgets' units may be bigger or smaller.
            const float u = MenuUnitsPerPixel(world());
            const engine::Vec2 size{static_cast<float>(btnWidth) * u, static_cast<float>(btnHeight) * u};
            // Picture and collider get the same size, so the area that takes clicks matches what
            // is drawn.
            if (auto* r = b->GetComponent<engine::MeshFilter>()) r->mesh = engine::QuadMesh(size);
            if (auto* c = b->GetComponentInChildren<engine::Collider>()) c->size = size;
            // Each button starts at the middle of the screen and then travels to its own row.
            b->SetPosition(MenuScreenToWorld(world(), {static_cast<float>(W / 2), static_cast<float>(H / 2)}, 0));
            if (auto* go = b->GetComponent<BtnGoToPosition>()) {
                // The target is the button's centre, with y flipped because screen points count up
                // from the bottom. With the numbers at Layout, row 0 has its centre at 190 + 25 =
                // 215 from the top, so its screen y is 600 - 215 = 385.
                const engine::Vec2 target{x + static_cast<float>(btnWidth / 2),
                                          static_cast<float>(H) - (y + static_cast<float>(k) * deltaY +
                                                                   static_cast<float>(btnHeight / 2))};
                go->ToPosition = MenuScreenToWorld(world(), target, 0);
                go->Go();
            }
        }
    }
    // Checked on each update, so isShow has the last word on these three buttons. This is also
    // what hides the training button after NewGame, which leaves it out of its own list.
    for (int k = 0; k < 3; ++k)
        if (engine::GameObject* b = buttons[k]->get(); b && b->activeSelf() != isShow) b->SetActive(isShow);
    SetPos = true;
}

// isShow is cleared only when there is a loading label to show in place of the buttons; without
// one they stay visible while the request waits for OnLateUpdate.
void StartMenu::NewGame() {
    if (engine::GameObject* label = LoadingLabelGO.get()) {
        isShow = false;
        const int W = world().screenWidth(), H = world().screenHeight();
        engine::Vec3 p = MenuScreenToWorld(world(), {static_cast<float>(W / 2), static_cast<float>(H / 2)}, 0);
        label->SetPosition({p.x, p.y, 0});
        label->SetActive(true);
    }
    for (const engine::ObjRef* r : {&NewGameBtnGO, &ExitBtnGO, &SoundBtnGO}) SetTreeActive(*r, isShow);
    _loadLevel = Levels::menu;
}

void StartMenu::OnLateUpdate() {
    if (_loadLevel == Levels::none) return;
    _loadLevel = Levels::none;  // once: the map is shown, the page goes
    engine::GameObject* o = MenuControllerGO.get();
    // The search through the world is used only when no controller object is set. An object
    // without the component gives null, and the request is then dropped.
    auto* mc = o ? o->GetComponent<MenuController>() : world().FindObjectOfType<MenuController>();
    if (mc) mc->ChangeState();
}

// Quits at once if IsEstimate is false or there is no rate window to show. Otherwise it only opens
// that window, and quitting is left to EstimateclosEBtn. Progress is loaded first because
// IsEstimate is read right after.
void StartMenu::Exit() {
    if (!Parser::IsLoad) Parser::Load();
    if (!Parser::IsEstimate || !EstimateWin) {
        Parser::Flush();  // nothing of the run is lost on the way out
        world().RequestQuit();
        return;
    }
    const int W = world().screenWidth(), H = world().screenHeight();
    world().Instantiate(EstimateWin, MenuScreenToWorld(world(), {static_cast<float>(W / 2), static_cast<float>(H / 2)}, -17));
}

// The rate window is found through its close button, whose parent is the window. Esc removes the
// window and stays in the game, while the button itself quits.
bool StartMenu::OnMessage(std::string_view name) {
    if (name != "OnBack") return false;
    auto* quit = world().FindObjectOfType<EstimateclosEBtn>();
    engine::GameObject* window = quit ? quit->gameObject().parent() : nullptr;
    if (!window) return false;
    world().Destroy(window);
    return true;
}

void StartMenu::Trening() {
    // Training is the first level, where the lessons run.
    if (world().IsLoadPending() || !world().HasScene("test2d")) return;
    // The level is chosen before the load is requested, so it is already set when the new scene
    // starts.
    GameSattings::SetLevel(1);
    world().LoadScene("test2d");
}

// --- MenuController ---

void MenuController::OnStart() {
    SetTreeActive(StartMenu, false);
    SetTreeActive(LevelMenu, true);
}

// If this runs before the controller has started, only the map is switched on and the start page
// is left for OnStart to hide.
void MenuController::ChangeState() {
    SetTreeActive(LevelMenu, true);
    // Shown again after Esc: the first frame that hid the start menu is past.
    if (started()) SetTreeActive(StartMenu, false);
}

void MenuController::ShowStartMenu() {
    SetTreeActive(LevelMenu, false);
    // The start menu's pieces stand under the camera's starting place.
    if (engine::Camera* cam = world().mainCamera()) cam->gameObject().localPosition.x = 0;
    SetTreeActive(StartMenu, true);
    // The page is made active before ShowAgain resets it. The leading :: is needed because the
    // member StartMenu hides the class of the same name here.
    if (engine::GameObject* s = StartMenu.get())
        if (auto* page = s->GetComponentInChildren<::StartMenu>()) page->ShowAgain();
}

bool MenuController::OnMessage(std::string_view name) {
    if (name != "OnBack") return false;
    engine::GameObject* map = LevelMenu.get();
    if (!map || !map->activeInHierarchy()) return false;  // the start menu: Esc does nothing
    // One Esc closes one thing, as each step returns once it has acted. With a stack window over
    // an open grid, the first Esc closes the window, the second the grid, and the third leads to
    // the start page.
    if (MainMenuController* stack = MainMenuController::Instance.get(); stack && stack->BackByKey()) return true;
    // A message window (every level done) closes as its button would.
    if (auto* message = world().FindObjectOfType<Window>()) {
        world().Destroy(&message->gameObject());
        return true;
    }
    if (engine::GameObject* mm = world().FindWithTag("MainMenu"))
        if (auto* menu = mm->GetComponent<MainMenu>(); menu && menu->isShowMenu) {
            menu->CloseGrid();
            return true;
        }
    ShowStartMenu();
    return true;
}

// --- the rate window ---

void EstimateBtn::OnCreate() {
    engine::Ref<EstimateBtn> self(this);
    OnUIClick(gameObject(), [self] {
        if (EstimateBtn* b = self.get()) b->OnClick();
    });
}

void EstimateBtn::OnClick() {
    // With the flag cleared and stored, a later Exit quits directly instead of opening this window
    // again. The save is flushed before the page opens, and the game keeps running.
    Parser::IsEstimate = false;
    Parser::SaveLevels();
    Parser::Flush();
    world().OpenURL(RatePageUrl);
}

void EstimateclosEBtn::OnCreate() {
    engine::Ref<EstimateclosEBtn> self(this);
    OnUIClick(gameObject(), [self] {
        if (EstimateclosEBtn* b = self.get()) b->OnClick();
    });
}

void EstimateclosEBtn::OnClick() {
    // Exit skips its own flush when it opens the rate window, so the progress is written here
    // before quitting.
    Parser::Flush();
    world().RequestQuit();
}
