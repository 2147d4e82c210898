// Fitting the fixed counter design to any screen: the level camera zooms so a
// reference width fills the screen (or, on a screen wider than the design's
// shape, so the design's height does, the scenery filling the sides) and
// slides so a reference line sits on the bottom edge, then the
// screen-anchored pieces (takings board, clock, sauce bottles, sound switch)
// re-place themselves. The layout is redone whenever
// the screen size changes. Also the small helpers that pin the takings board,
// rescale child positions and keep an object across scene loads.
#pragma once
#include "engine/object.h"
#include "engine/render.h"

class CameraSetPosition : public engine::Behaviour {
public:
    engine::ObjRef X1, X2;      // their distance is the world width that fills the screen
    engine::ObjRef PointYPref;  // its world y goes on the bottom edge; required
    // The design's top line: when set, the view is never lower than from
    // PointYPref up to it, so a wide screen shows the whole design's height
    // (and more than X1..X2 across) instead of cutting the top off.
    engine::ObjRef PointYTop;
    engine::ObjRef PointYMax, PointYMaxBox;
    engine::ObjRef Table;       // the counter that slides down while the shop is open
    float delta = 0;

    // The anchored pieces of other stations are placed through the SetPosition
    // members of Services() (core/services.h).

    // Counter down by `delta` when the shop opens, back up when it closes.
    void SetPositionForShop(bool isShowShop);
    // Zoom, slide and re-place the anchored pieces for the current screen.
    void Layout();

    void OnStart() override;
    void OnUpdate() override;

private:
    int laidOutWidth_ = 0;
    int laidOutHeight_ = 0;
    bool shopShown_ = false;
};

// On the takings board (tag "Tablo"): pinned to the top centre of the screen.
class SetPositionAccaunt : public engine::Behaviour {
public:
    bool SetX = true;
    void SetPosition();
    void OnUpdate() override { SetPosition(); }

private:
    // The main camera, looked up again only when it is gone or no longer main,
    // so the per-frame pin does not scan the scene.
    engine::Ref<engine::Camera> camera_;
};

// On a point things come from or go to beyond a side of the screen (where
// customers walk in, where clouds enter): keeps its x at least `margin`
// outside the visible edge on its side, and never nearer the middle than the
// x it was placed at. Redone when the screen or the zoom changes.
class KeepBesideView : public engine::Behaviour {
public:
    float margin = 100;
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Place();
    float designX_ = 0;
    int width_ = 0, height_ = 0;
    float size_ = 0;
};

// Scales every direct child's position by the child's and its own local scale.
class PixelCorrect : public engine::Behaviour {
public:
    void OnStart() override;
};

// Keeps its object (its whole tree) across scene loads.
class DontDestroy : public engine::Behaviour {
public:
    void OnCreate() override;
};
