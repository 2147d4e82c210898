/*
 * Puts the game's process-wide state back to its start values by walking one ordered table of
 * reset functions. Classes with their own reset are entered by address, while plain globals get a
 * small lambda. The loop runs from the first entry to the last, so a new entry's position decides
 * what has already been cleared when it runs.
 */
#include "scenes/run_reset.h"

#include "analytics/face_book_main.h"
#include "audio/audio_controller.h"
#include "core/game_sattings.h"
#include "core/services.h"
#include "customers/generate_people.h"
#include "kitchen/on_pause.h"
#include "engine/ui_label.h"
#include "levelflow/game_menu.h"
#include "menus/main_menu_controller.h"
#include "presentation/glyph_materials.h"
#include "presentation/pictures.h"
#include "presentation/sample_sprite.h"
#include "progress/parser.h"

namespace scenes {

namespace {

struct RunReset {
    const char* what;
    // A plain function pointer: a lambda in the table converts to it only if it captures nothing.
    void (*reset)();
};

// Every process-wide static of the game, by owner. Run in this order.
constexpr RunReset kRunResets[] = {
    {"settings object", &GameSattings::ResetStatics},
    {"pointer registry", &OnTouchEvents::Reset},
    {"customer spawner", &GeneratePeople::ResetStatics},
    {"in-level menu", &GameMenu::ResetStatics},
    {"audio registry", &AudioController::Reset},
    {"progress store", &Parser::ResetForTests},
    {"pixel camera and quads", &ResetPixelScale},
    {"picture materials", &ClearPictureMaterials},
    {"glyph materials", &ClearGlyphMaterials},
    {"analytics reporter", [] { FaceBookMain::Instance = nullptr; }},
    {"services", [] { Services() = {}; }},
    {"window stack", [] { MainMenuController::Instance = nullptr; }},
    {"label symbols", &engine::UILabel::ClearSymbols},
};

}  // namespace

void ResetRun() {
    for (const RunReset& r : kRunResets) r.reset();
}

}  // namespace scenes
