// Plays the real gameplay scene headless through the pointer only: taps and
// drags aimed at scene objects, and waiting in fixed frames.
#pragma once
#include <string>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "fresh_run.h"
#include "menu_buttons.h"
#include "scenes/scenes.h"
#include "temp_data_dir.h"

// The one object a counter slot holds, or none.
inline engine::GameObject* ItemIn(const engine::GameObject* slot) {
    return slot && slot->children().size() == 1 ? slot->children()[0] : nullptr;
}

struct SceneDriver {
    static constexpr float kFrame = 1.0f / 60;
    FreshRun run;
    ScopedDataDir data;
    engine::World world;

    explicit SceneDriver(int level, int width = 1280, int height = 720) {
        engine::Log::SetEcho(false);
        world.SetScreenSize(width, height);
        scenes::RegisterGameScenes(world);
        scenes::StartLevel(world, level);
        Frames(2);  // starts, level set-up, removals
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    engine::Vec2 ScreenOf(engine::Vec3 worldPoint) const {
        engine::Vec3 s = world.mainCamera()->WorldToScreenPoint(worldPoint);
        return {s.x, s.y};
    }
    engine::Vec2 ScreenOf(const engine::GameObject& o) const { return ScreenOf(o.position()); }

    void Pointer(engine::PointerEvent::Kind kind, engine::Vec2 screen) { world.QueuePointer({kind, screen}); }

    // Press and release over an object, one frame each.
    void Tap(const engine::GameObject& o) {
        const engine::Vec2 p = ScreenOf(o);
        Pointer(engine::PointerEvent::Kind::Move, p);
        Pointer(engine::PointerEvent::Kind::Down, p);
        Frames(1);
        Pointer(engine::PointerEvent::Kind::Up, p);
        Frames(1);
    }

    // Press on `from`, move there in steps a frame apart, release over `to`.
    void Drag(const engine::GameObject& from, engine::Vec3 to, int steps = 12) {
        const engine::Vec2 a = ScreenOf(from), b = ScreenOf(to);
        Pointer(engine::PointerEvent::Kind::Move, a);
        Pointer(engine::PointerEvent::Kind::Down, a);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Pointer(engine::PointerEvent::Kind::Move, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            Frames(1);
        }
        Pointer(engine::PointerEvent::Kind::Up, b);
        Frames(1);
    }
    void Drag(const engine::GameObject& from, const engine::GameObject& to, int steps = 12) {
        Drag(from, to.position(), steps);
    }

    // Press and release on the middle of an in-level menu button, as a player
    // would; false when the button is not shown.
    bool PressButton(GameMenu::Action a) {
        Frames(1);  // a button can be hit from the frame after it first shows
        const std::optional<engine::Vec2> p = MenuButtonPoint(world, a);
        if (!p) return false;
        Pointer(engine::PointerEvent::Kind::Move, *p);
        Pointer(engine::PointerEvent::Kind::Down, *p);
        Frames(1);
        Pointer(engine::PointerEvent::Kind::Up, *p);
        Frames(1);
        return true;
    }
};
