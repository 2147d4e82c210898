// Small effects that give the screens some life, each on its own object and
// none pause-aware: drifting clouds, a pulsing scale that draws the eye, and
// the shop buttons' picture names.
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

// Steps to the right; past the x of ReTryPosition it jumps back to the x of
// StartPosition.
class Cloud : public engine::Behaviour {
public:
    engine::ObjRef StartPosition, ReTryPosition;
    int Speed = 3;
    float TimeOut = 0.1f;
    float currentTime = 0;

    void OnStart() override { currentTime = 0; }
    void OnUpdate() override;
};

// On a child of the object that pulses: the parent grows by Scale and shrinks
// back every timeTick; once every timeOut the tick skips a frame at normal size.
class LOOKText : public engine::Behaviour {
public:
    float timeTick = 0.3f;
    float timeOut = 1;
    engine::Vec2 Scale{1.5f, 1.5f};
    engine::Vec2 oldScale{0, 0};
    bool isDown = false;
    float currentTime = 0;
    float currentTimeTick = 0;

    void OnUpdate() override;
};

// On a shop button: the names of its two pictures, normal and selected.
class PingBtnNGUI : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> Sprite;
    std::string Sp1 = "ButtonItem";
    std::string Sp2 = "ButtonItemSelected";
    float pingTime = 0.2f;
    bool isSp1 = true;

    void OnStart() override;
};
