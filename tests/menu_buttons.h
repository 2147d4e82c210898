// Where a player presses the in-level menu's buttons: the middle of a
// button's rectangle in pointer coordinates (origin bottom-left, y up).
#pragma once
#include <optional>

#include "engine/math.h"
#include "engine/world.h"
#include "levelflow/game_menu.h"

inline std::optional<engine::Vec2> MenuButtonPoint(const engine::World& world, GameMenu::Action a) {
    const GameMenu* menu = GameMenu::Instance.get();
    if (!menu) return std::nullopt;
    for (const GameMenu::Button& b : menu->ButtonsFor(world.screenWidth(), world.screenHeight()))
        if (b.action == a)
            return engine::Vec2{b.rect.x + b.rect.width / 2,
                                static_cast<float>(world.screenHeight()) - (b.rect.y + b.rect.height / 2)};
    return std::nullopt;
}
