/*
 * Runs the island map: pressing an open island shows its grid of level buttons, and pressing a
 * level button loads that level. LevelMenuBtn hands over by setting isShowMenu and StartLevel on
 * the MainMenu object, whose OnUpdate then builds the grid. StartPaint marks a grid as built, and
 * both ways out, CloseGrid and LoadLevelBtn, clear it with isShowMenu. The remaining classes
 * animate the island in progress and scroll the map with two buttons.
 */
#include "menus/main_menu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_sattings.h"
#include "engine/audio.h"
#include "engine/log.h"
#include "engine/ui_camera.h"
#include "engine/ui_drag.h"
#include "engine/ui_drag_camera.h"
#include "engine/ui_label.h"
#include "engine/world.h"
#include "menus/btn_events.h"
#include "menus/main_menu_controller.h"
#include "menus/start_menu.h"
#include "presentation/small_effects.h"
#include "progress/parser.h"

namespace {

constexpr int kLastLevel = 51;

void PlayOwnSound(engine::GameObject& o) {
    if (auto* src = o.GetComponent<engine::AudioSource>()) src->Play();
}

// An empty material leaves the present look alone, so callers need not check theirs.
void SetLook(engine::GameObject& o, const engine::MaterialRef& m) {
    if (!m) return;
    if (auto* r = o.GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(m);
}

}  // namespace

// --- MainMenu ---

MainMenu::GridLayout MainMenu::Layout(int W, int H) {
    // Sizes are whole pixels and divisions round down. A 1000 by 600 screen gives w = 200 - 50 =
    // 150, gx = 250 / 6 = 41 and gy = 150 / 4 = 37.
    GridLayout g;
    g.w = W / 5 - W / 20;
    g.gx = (W - 5 * g.w) / 6;
    g.gy = (H - 3 * g.w) / 4;
    return g;
}

// Here y counts up from the bottom of the screen. With the 1000 by 600 layout, row 0 column 0 is
// at (116, 488) and row 1 column 0 at (116, 301).
engine::Vec2 MainMenu::GridLayout::Centre(int r, int c, int H) const {
    return {static_cast<float>(gx + w / 2 + c * (w + gx)),
            static_cast<float>(H - (w / 2 + r * w + gy * (r + 1)))};
}

engine::Rect MainMenu::BackRect(int W, int H) {
    const GridLayout g = Layout(W, H);
    int s = W / 5 - W / 20;
    // On a wide, low screen the square would reach into the second row: it
    // stays below the row's lowest edge (which lies 70 units under its target).
    const int rowBottom = static_cast<int>(g.Centre(1, 0, H).y) - 70 - g.w / 2;
    // At 1000 by 600 the row ends at 301 - 70 - 75 = 156, so the side stays 150. At 1200 by 600 it
    // ends at 300 - 70 - 90 = 140, which cuts the side from 180 to 140. std::clamp requires the
    // unreduced side to be at least 40.
    s = std::clamp(rowBottom, 40, s);
    return {0, static_cast<float>(H - s), static_cast<float>(s + 20), static_cast<float>(s)};
}

void MainMenu::OnCreate() {
    // The settings object outlives scene loads, so coming back to the menu must not create a
    // second one.
    if (!world().FindWithTag("GameSattings") && objGS) {
        engine::GameObject* gs = world().Instantiate(objGS, {0, 0, 0});
        world().DontDestroyOnLoad(gs);
    }
}

void MainMenu::OnStart() { world().gui().Join(*this); }

void MainMenu::OnUpdate() {
    if (world().IsLoadPending())
        if (engine::GameObject* label = LoadingLabelGO.get()) {
            const engine::Vec3 p = MenuScreenToWorld(
                world(), {static_cast<float>(world().screenWidth() / 2), static_cast<float>(world().screenHeight() / 2)}, 0);
            label->SetPosition({p.x, p.y, 0});
            label->SetActive(true);
        }
    // Called on each update; Build itself returns at once unless a grid is wanted and not yet
    // made.
    Build();
}

void MainMenu::Build() {
    if (!isShowMenu || StartPaint) return;
    // Checked before StartPaint is set, so a missing template does not mark the grid as built and
    // the next update tries again.
    if (!ButtonItem0Pref || !ButtonItem1Pref || !ButtonItem2Pref || !ButtonItem3Pref || !ButtonItemLockPref) return;
    StartPaint = true;
    engine::World& w = world();
    const int W = w.screenWidth(), H = w.screenHeight();
    const GridLayout g = Layout(W, H);
    const engine::Vec3 centre = MenuScreenToWorld(w, {static_cast<float>(W / 2), static_cast<float>(H / 2)}, -17);
    const float units = MenuUnitsPerPixel(w);
    // The last island has eleven levels: the eleventh sits in the bottom-right
    // corner, across from the back button.
    const bool bonus = StartLevel + 10 == kLastLevel;
    for (int r = 0; r < 2 || (bonus && r == 2); ++r) {
        for (int c = 0; c < 5; ++c) {
            if (r == 2 && c > 0) break;
            // With StartLevel 11, row 1 and column 2 give level 11 + 5 + 2 = 18.
            const int L = StartLevel + 5 * r + c;
            const engine::TemplateRef* tpl = &ButtonItemLockPref;
            bool open = false;
            if (L >= 1 && L < static_cast<int>(Parser::infos.size())) {
                // Level L is read at index L - 1. Levels outside the checked range, and characters
                // other than 0 to 3, keep the lock template and stay closed.
                switch (Parser::infos[static_cast<std::size_t>(L - 1)]) {
                    case '0': tpl = &ButtonItem0Pref; open = true; break;
                    case '1': tpl = &ButtonItem1Pref; open = true; break;
                    case '2': tpl = &ButtonItem2Pref; open = true; break;
                    case '3': tpl = &ButtonItem3Pref; open = true; break;
                    default: break;
                }
            }
            engine::GameObject* b = w.Instantiate(*tpl, centre);
            b->name = "Level" + std::to_string(L);
            // A template 100 units across comes out g.w pixels wide on the screen.
            b->localScale = {static_cast<float>(g.w) * units / 100.0f, static_cast<float>(g.w) * units / 100.0f, 1};
            engine::Vec3 target = MenuScreenToWorld(w, g.Centre(r, c, H), -17);
            // The same drop of 70 pixels is used in BackRect to find the row's lowest edge; the
            // two must change together.
            target.y -= 70 * units;
            if (r == 2) {
                const engine::Rect back = BackRect(W, H);  // GUI pixels, y down
                // Mirrors the back button to the right edge and turns its y upward: at 1000 by 600
                // the rectangle is 170 by 150 with its top at 450, which gives the centre (915,
                // 75).
                target = MenuScreenToWorld(
                    w, {static_cast<float>(W) - back.width / 2, static_cast<float>(H) - back.y - back.height / 2}, -17);
                const float side = std::min(back.height, static_cast<float>(g.w)) * units / 100.0f;
                b->localScale = {side, side, 1};
            }
            if (engine::UILabel* label = b->GetComponentInChildren<engine::UILabel>())
                label->SetText(open ? std::to_string(L) : std::string("Lock"));
            // Only open levels get a handler, so a release on a locked button loads nothing.
            if (open)
                if (GUIBtn* btn = b->GetComponentInChildren<GUIBtn>()) {
                    btn->id = L;
                    engine::Ref<MainMenu> self(this);
                    btn->OnUpId.Add([self](int level) {
                        if (MainMenu* m = self.get()) m->LoadLevelBtn(level);
                    });
                }
            if (open && L == pulseLevel) {
                auto* pulse = w.CreateObject("Pulse", b)->AddComponent<LOOKText>();
                pulse->Scale = {1.1f, 1.1f};
            }
            btnsGUI.push_back(b->ref());
            // Buttons with this component start at the screen's centre and travel to their place;
            // the others are put there directly.
            if (auto* go = b->GetComponent<BtnGoToPosition>()) {
                go->ToPosition = target;
                go->TimeOte = 0.35f;
                go->Go();
            } else {
                b->SetPosition(target);
            }
        }
    }
}

void MainMenu::DeleteBtnsGUI() {
    for (const engine::ObjRef& r : btnsGUI)
        if (engine::GameObject* o = r.get()) world().Destroy(o);
    btnsGUI.clear();
}

void MainMenu::CloseGrid() {
    // Cleared so that the next island pressed gets a new grid.
    StartPaint = false;
    DeleteBtnsGUI();
    isShowMenu = false;
    if (engine::GameObject* m = MainMenuBtns.get()) m->SetActive(true);
}

void MainMenu::OnGui(engine::Gui& gui) {
    if (!isShowMenu || !MainMenuBtnsPref) return;
    if (messageWindow) return;
    // With more than one state on the stack a window lies over the map, and the back button is
    // neither drawn nor tested.
    if (MainMenuController* stack = MainMenuController::Instance.get(); stack && stack->StackCall.size() > 1) return;
    const engine::Rect r = BackRect(gui.screenWidth(), gui.screenHeight());
    if (gui.Button(engine::Gui::FromTopLeft(r, gui.screenHeight()), ButtonBack)) CloseGrid();
}

void MainMenu::LoadLevelBtn(int level) {
    if (world().IsLoadPending()) return;  // a second tap while the level loads
    DeleteBtnsGUI();
    world().LoadScene("test2d");
    GameSattings::SetLevel(level);
    // Clearing both flags keeps OnUpdate from painting the grid again while the scene is still
    // loading.
    isShowMenu = false;
    StartPaint = false;
}

// --- LevelMenuBtn ---

bool LevelMenuBtn::IsValidTouchLayer(engine::Vec2 position) {
    return engine::IsValidTouchLayer(engine::CurrentWorld(), position);
}

void LevelMenuBtn::OnStart() {
    // A firstLock of -1 stands for progress that has not been loaded; it must be read before the
    // lock test and the flag below.
    if (Parser::firstLock == -1) Parser::Load();
    isLock = Parser::IsLockLevel(MinStars);
    if (MaterialLock && isLock) SetLook(gameObject(), MaterialLock);
    else if (Material) SetLook(gameObject(), Material);
    if (engine::GameObject* flag = FlagObj.get()) {
        // Looks at the island's first ten levels: with StartLevel 1 the last is 10, so firstLock
        // 11 completes the island and 10 does not.
        completed_ = !isLock && StartLevel + 9 < Parser::firstLock;
        engine::Vec3 p = flag->position();
        if (completed_) {
            const engine::GameObject* parent = flag->parent();
            p.z = (parent ? parent->position().z : 0) - 1;
        } else {
            engine::Camera* cam = world().mainCamera();
            p.z = (cam ? cam->gameObject().position().z : 0) - 1;
            // An island that is open but not completed is the one that moves and blinks.
            if (!isLock)
                if (auto* anim = gameObject().GetComponent<LevelBtnAnimation>()) {
                    anim->isAnimate = true;
                    anim->TickMaterial = EnterMaterial;
                }
        }
        flag->SetPosition(p);
    }
}

void LevelMenuBtn::OnUpdate() {
    // While isLoaded is set, presses and releases are ignored; it is cleared once the summed time
    // reaches 0.3 seconds.
    if (!isLoaded) return;
    timeOut += deltaTime();
    if (timeOut >= 0.3f) isLoaded = false;
}

void LevelMenuBtn::OnPointerDown() {
    if (!IsValidTouchLayer(world().pointerScreen()) || isBlock || isLoaded) return;
    PlayOwnSound(gameObject());
    if (!isLock) {
        SetLook(gameObject(), EnterMaterial);
        return;
    }
    MainMenuController* stack = MainMenuController::Instance.get();
    if (!stack) return;
    // The message gets the missing stars and the total: with 22 stars and a need of 30 that is 8
    // and 30.
    if (auto* informer = dynamic_cast<UnlockIslandsWinControlInformer*>(stack->GetInformer(MainMenuState::UnlockIslandsWin)))
        informer->Init(MinStars - Parser::GetStars(), MinStars);
    // A second press while the message is open only changes its text: one Back closes it.
    if (stack->CurrentState() != MainMenuState::UnlockIslandsWin)
        stack->ChangeState(MainMenuState::UnlockIslandsWin, true, false);
}

void LevelMenuBtn::OnPointerUp() {
    if (!IsValidTouchLayer(world().pointerScreen()) || isBlock || isLoaded || isLock) return;
    // Restored before the drag test, so an island does not keep its pressed look after the map was
    // dragged.
    SetLook(gameObject(), Material);
    if (engine::DraggedAbove(gameObject())) return;  // the map was dragged, not the island pressed
    engine::GameObject* mm = world().FindWithTag("MainMenu");
    if (!mm) return;
    auto* menu = mm->GetComponent<MainMenu>();
    if (!menu) return;
    menu->isShowMenu = true;
    PlayOwnSound(*mm);
    menu->StartLevel = StartLevel;
    if (engine::GameObject* btns = menu->MainMenuBtns.get()) btns->SetActive(false);
}

// --- LevelBtnAnimation ---

void LevelBtnAnimation::OnStart() {
    // Keeps the look found at the start, for the blink to return to.
    if (auto* r = gameObject().GetComponent<engine::MeshRenderer>()) BufferMaterial = r->sharedMaterial();
}

void LevelBtnAnimation::OnUpdate() {
    if (!isAnimate) return;
    const float dt = deltaTime();
    curTime += dt;
    engine::Vec3 p = gameObject().position();
    // The sine is added to the current height, so the island rises while it is positive and sinks
    // while it is negative. Different Faza values put islands out of step.
    p.y += std::sin(curTime + Faza) / 10;
    gameObject().SetPosition(p);
    currentTickTime += dt;
    if (currentTickTime >= TickTime) {
        currentTickTime = 0;
        auto* r = gameObject().GetComponent<engine::MeshRenderer>();
        // Any look other than TickMaterial switches to TickMaterial, so a material set from
        // elsewhere also joins the blink on the next tick.
        if (r && TickMaterial && BufferMaterial)
            r->SetSharedMaterial(r->sharedMaterial() == TickMaterial ? BufferMaterial : TickMaterial);
    }
}

// --- VSController ---

void VSController::OnStart() {
    engine::Ref<VSController> self(this);
    if (engine::GameObject* n = NextBtn.get())
        if (auto* b = n->GetComponent<BtnEventNGUI>())
            b->MyOnClick = [self] {
                if (VSController* v = self.get()) v->Next();
            };
    if (engine::GameObject* d = DownBtn.get())
        if (auto* b = d->GetComponent<BtnEventNGUI>())
            b->MyOnClick = [self] {
                if (VSController* v = self.get()) v->Down();
            };
}

void VSController::Next() {
    if (engine::GameObject* o = DragCamera.get())
        if (auto* d = o->GetComponent<engine::UIDragCamera>()) d->Drag({-delta, 0});
}

// Despite its name this is a horizontal step, the exact opposite of Next.
void VSController::Down() {
    if (engine::GameObject* o = DragCamera.get())
        if (auto* d = o->GetComponent<engine::UIDragCamera>()) d->Drag({delta, 0});
}
