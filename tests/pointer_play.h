// What the tests that play the game through the pointer share: a fresh run in
// its own data folder, frames and seconds stepped, taps where an object is
// drawn, and a day won without customers.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>

#include "core/game_sattings.h"
#include "customers/generate_people.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "levelflow/watch.h"
#include "progress/account_controller.h"
#include "fresh_run.h"
#include "temp_data_dir.h"

struct PointerPlay {
    static constexpr float kFrame = 1.0f / 60;
    FreshRun run;
    ScopedDataDir data;
    engine::World world;

    PointerPlay(int width, int height) {
        engine::Log::SetEcho(false);
        world.SetScreenSize(width, height);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // The screen point of an object, through the camera that draws its layer.
    engine::Vec2 ScreenOf(const engine::GameObject& o) const {
        const engine::Camera* cam = world.mainCamera();
        for (const engine::Camera* c : world.Cameras())
            if (c->cullingMask == engine::World::LayerBit(o.layer)) cam = c;
        const engine::Vec3 s = cam->WorldToScreenPoint(o.position());
        return {s.x, s.y};
    }
    void TapAt(engine::Vec2 p) {
        world.QueuePointer({engine::PointerEvent::Kind::Move, p});
        world.QueuePointer({engine::PointerEvent::Kind::Down, p});
        Frames(1);
        world.QueuePointer({engine::PointerEvent::Kind::Up, p});
        Frames(1);
    }
    void Tap(const engine::GameObject& o) { TapAt(ScreenOf(o)); }
    // An object by name, active or not.
    engine::GameObject* Page(const char* name) const {
        for (engine::GameObject* o : world.Objects())
            if (o->name == name && !o->isDestroying()) return o;
        return nullptr;
    }
    // A day with no customers at the counter: `likes` thrown, the goal reached,
    // the time up, then `boardSeconds` for the won-day board to count up.
    void WinTheDay(int likes, float boardSeconds) {
        if (engine::GameObject* o = world.FindWithTag("GeneratePeople")) o->GetComponent<GeneratePeople>()->OnStop();
        Seconds(3.2f);
        AccountController* account = GameSattings::AccountController();
        for (int i = 0; i < likes; ++i) account->AddLike();
        account->AddMony(GameSattings::LevelData().LevelSalesGoal());
        auto* watch = world.FindWithTag("Watch")->GetComponent<Watch>();
        watch->currentTime = static_cast<float>(watch->timeOut_sec);
        Seconds(4.2f);
        Seconds(boardSeconds);
    }
};
