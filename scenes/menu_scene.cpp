#include "scenes/menu_scene.h"

#include <algorithm>
#include <string>

#include "core/game_sattings.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "presentation/font_my.h"
#include "presentation/pictures.h"
#include "presentation/small_effects.h"
#include "presentation/text_hooks.h"
#include "progress/parser.h"
#include "scenes/scenes.h"
#include "scenes/stand_layout.h"

namespace scenes {

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {

// The map's grid: ten levels a row, level 1 at the top left.
constexpr int kColumns = 10;
constexpr float kCell = 84;
constexpr float kTileScale = 0.9f;
constexpr Vec3 kFirstTile{-kCell * 4.5f, 150, 20};
constexpr Vec3 kTitle{0, 232, 10};
constexpr int kTitleGlyphHeight = 36;
constexpr int kNumberGlyphHeight = 26;
constexpr float kStarRowY = -15;
constexpr float kStarDX = 17;
constexpr float kStarScale = 0.2f;
constexpr engine::Color kInk{0.29f, 0.16f, 0.09f, 1};
constexpr engine::Color kLight{1.0f, 0.97f, 0.88f, 1};

// Keeps the design's width across the screen, centred, whatever its shape,
// and grows the backdrop until it covers a taller screen.
class FitDesignWidth : public engine::Behaviour {
public:
    engine::ObjRef backdrop;
    void OnLateUpdate() override {
        auto* cam = gameObject().GetComponent<engine::Camera>();
        const World& w = world();
        if (!cam || w.screenWidth() <= 0) return;
        cam->orthographicSize = layout::kDesignWidth / 2 * static_cast<float>(w.screenHeight()) /
                                static_cast<float>(w.screenWidth());
        if (engine::GameObject* b = backdrop.get()) {
            const float s = std::max(layout::kBackdropScale, 2 * cam->orthographicSize / layout::kDesignHeight);
            b->localScale = {s, s, 1};
            b->localPosition = {0, s > layout::kBackdropScale ? 0.0f : layout::kBackdrop.y, layout::kBackdropZ};
        }
    }
    void OnStart() override { OnLateUpdate(); }
};

// A level's button: a release over the same button starts the level.
class LevelButton : public engine::Behaviour {
public:
    int level = 0;
    void OnPointerUp() override {
        World& w = world();
        if (w.HitTest(w.pointerScreen()) != &gameObject()) return;  // let go elsewhere: no choice
        if (!w.HasScene(kGameplay)) {
            engine::Log::Error("Level map: there is no gameplay scene to start level " + std::to_string(level));
            return;
        }
        GameSattings::SetLevel(level);
        w.LoadScene(kGameplay);
    }
};

FontMy* Text(World& world, GameObject* parent, Vec3 at, const std::string& text, int height, engine::Color color) {
    FontMyLabelDef def;
    def.name = "Text";
    def.text = text;
    def.isText = true;
    def.setCenter = true;
    def.columnCount = 32;
    def.position = at;
    def.style.pixelHeight = height;
    def.style.color = color;
    return CreateFontMyLabel(world, def, parent);
}

void LevelTile(World& world, int level, char state, bool next) {
    const int i = level - 1;
    const Vec3 at = kFirstTile + Vec3{static_cast<float>(i % kColumns) * kCell, -static_cast<float>(i / kColumns) * kCell, 0};
    GameObject* tile = Picture(world, nullptr, "Level" + std::to_string(level), "ui/level_tile.svg", at, kTileScale);
    TapArea(*tile, "ui/level_tile.svg");
    tile->AddComponent<LevelButton>()->level = level;
    Text(world, tile, at + Vec3{0, 9, -1}, std::to_string(level), kNumberGlyphHeight, kInk);
    const int stars = state - '0';
    for (int s = 0; s < 3; ++s)
        Picture(world, tile, "Star", s < stars ? "ui/star_lit.svg" : "ui/star_empty.svg",
                {static_cast<float>(s - 1) * kStarDX, kStarRowY, -1}, kStarScale / kTileScale);
    if (next) world.CreateObject("Pulse", tile)->AddComponent<LOOKText>()->Scale = {1.12f, 1.12f};
}

}  // namespace

void BuildMenuScene(World& world) {
    world.BeginBuild();
    GameObject* cam = &MakeMainCamera(world).gameObject();
    cam->AddComponent<FitDesignWidth>()->backdrop =
        Picture(world, nullptr, "Location", "locations/desert.svg", layout::kBackdrop, layout::kBackdropScale)->ref();

    Parser::Load();
    Text(world, nullptr, kTitle, "Choose a level  " + std::to_string(Parser::GetStars()) + "&", kTitleGlyphHeight,
         kLight);
    // The level chosen for the player (the next one after a won day) pulses.
    const int chosen = GameSattings::Level();
    const int count = std::min<int>(static_cast<int>(Parser::infos.size()), 51);
    for (int level = 1; level <= count; ++level) {
        const char state = Parser::infos[static_cast<std::size_t>(level - 1)];
        if (state == 'L') continue;
        LevelTile(world, level, state, level == chosen);
    }
    world.EndBuild();
}

}  // namespace scenes
