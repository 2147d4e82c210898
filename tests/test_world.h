// A small world for tests: a 1280 x 720 screen and a main camera at z -100
// showing one world unit per pixel, so screen (640, 360) is world (0, 0).
#pragma once
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "fresh_run.h"

// Every static of the game starts fresh with it (FreshRun).
struct TestWorld : FreshRun {
    engine::World world;
    engine::GameObject* cameraObject = nullptr;
    engine::Camera* camera = nullptr;

    TestWorld() {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        world.SetScreenSize(1280, 720);
        cameraObject = world.CreateObject("Camera");
        cameraObject->localPosition = {0, 0, -100};
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographicSize = 360;
    }

    // Screen point of a world point under the test camera.
    static engine::Vec2 Screen(float worldX, float worldY) { return {worldX + 640, worldY + 360}; }

    engine::GameObject* Box(const std::string& name, engine::Vec3 pos, engine::Vec2 size = {50, 50}) {
        engine::GameObject* o = world.CreateObject(name);
        o->localPosition = pos;
        o->AddComponent<engine::Collider>()->size = size;
        return o;
    }

    void Move(float x, float y) { world.QueuePointer({engine::PointerEvent::Kind::Move, Screen(x, y)}); }
    void Down(float x, float y) { world.QueuePointer({engine::PointerEvent::Kind::Down, Screen(x, y)}); }
    void Up(float x, float y) { world.QueuePointer({engine::PointerEvent::Kind::Up, Screen(x, y)}); }
    void Frame(float dt = 1.0f / 60) { world.Step(dt); }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
};

// Records every step and pointer call it receives, with its object's name.
struct Recorder : engine::Behaviour {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    std::string N() const { return gameObject().name; }
    void OnCreate() override { log->push_back("create " + N()); }
    void OnStart() override { log->push_back("start " + N()); }
    void OnUpdate() override { log->push_back("update " + N()); }
    void OnDestroyed() override { log->push_back("destroy " + N()); }
    void OnPointerDown() override { log->push_back("down " + N()); }
    void OnPointerUp() override { log->push_back("up " + N()); }
    void OnPointerEnter() override { log->push_back("enter " + N()); }
    void OnPointerExit() override { log->push_back("exit " + N()); }
    bool OnMessage(std::string_view m) override {
        log->push_back(std::string(m) + " " + N());
        return true;
    }
};
