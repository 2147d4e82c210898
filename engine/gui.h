// The immediate-mode button pass: once a frame, after the late steps, every
// behaviour that joined the pass gets OnGui(Gui&) and calls Button() with a
// rectangle and a style; Button() draws the button and answers whether it was
// pressed. The buttons are drawn on top of the world, in screen pixels, as one
// last view of the frame's draw list.
//
// Coordinates: like the rest of the engine, rectangles are screen pixels with
// the origin at the bottom-left corner and y up. Menus laid out from the
// top-left (y down) convert with TopLeft(x, y, w, h).
//
// Pressed: a button is pressed when the pointer is released inside the same
// button it went down in (a press dragged off the button and released outside
// is no press). A button is known by its rectangle.
//
// Written rule, the pointer and the colliders: a press that lands on a button
// drawn by the last pass belongs to the GUI. It does not reach the colliders
// under the button, and neither does its release; the objects under it keep
// their enter and leave, which follow the pointer as always. A press that
// starts on a collider stays with that collider, even if it is released over a
// button. A button drawn for the first time this frame cannot be hit before the
// next frame (the press routing runs before the pass that draws it).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render.h"

namespace engine {

class World;

// The look of a button in its three states. A missing hover picture falls back
// to the normal one, a missing pressed picture to the hover one. The name is
// what the draw list shows as the button's object name.
struct ButtonStyle {
    std::string name;
    const Texture* normal = nullptr;
    const Texture* hover = nullptr;
    const Texture* pressed = nullptr;
    Color color = Color::White();

    // A style that draws the material's texture and colour in every state.
    static ButtonStyle FromMaterial(const Material& material, std::string name = {});
};

class Gui {
public:
    // --- for behaviours, inside OnGui ---

    // Draws a button and answers whether it was pressed (see the top of the file).
    bool Button(Rect screen, const ButtonStyle& style);
    // Draws a picture (or a plain colour when `texture` is none) without input.
    void DrawTexture(Rect screen, const Texture* texture, Color color = Color::White(), std::string_view name = {});
    // Drawing and buttons between these are clipped to the rectangle (nested
    // clips intersect); a button's part outside the clip cannot be pressed.
    void BeginClip(Rect screen);
    void EndClip();

    // A rectangle given from the top-left corner (y down), turned into the
    // engine's bottom-left pixels for the current screen.
    Rect TopLeft(float x, float y, float width, float height) const;
    static Rect FromTopLeft(Rect topLeft, int screenHeight);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // --- joining the pass ---

    // From the next pass on, `b`'s OnGui runs every frame while it is enabled
    // and its object active, in the order of joining, until it leaves or its
    // object is destroyed. Joining twice counts once. Safe inside a pass.
    void Join(Behaviour& b);
    void Leave(Behaviour& b);
    bool Joined(const Behaviour& b) const;

    // --- for the World and the draw list ---

    // Whether a screen point lies on a button of the last pass.
    bool OverButton(Vec2 screen) const;
    // Pointer routing: true when the GUI takes the event (see the rule above).
    bool TakePress(Vec2 screen);
    bool TakeRelease(Vec2 screen);
    bool holdingPress() const { return active_; }
    // Runs every joined behaviour's OnGui, drawing into a fresh list.
    void RunPass(World& world);
    // Drops what the last pass drew and any press in progress (a scene load).
    void Forget();

    struct Quad {
        Rect rect;
        const Texture* texture = nullptr;
        Color color;
        bool clipped = false;
        Rect clip;
        std::string name;
    };
    // What the last pass drew, in drawing order (later on top). The entries
    // past quadCount() are spare buffers.
    const std::vector<Quad>& quads() const { return quads_; }
    std::size_t quadCount() const { return quadCount_; }

private:
    struct Hit {
        Rect rect;  // the button's rectangle, its identity
        Rect area;  // the part that can be hit (inside the clip)
    };
    void AddQuad(Rect rect, const Texture* texture, Color color, std::string_view name);
    bool ClipArea(Rect rect, Rect& area) const;

    std::vector<Ref<Behaviour>> joined_;
    bool running_ = false;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    Vec2 pointer_;

    std::vector<Quad> quads_;
    std::size_t quadCount_ = 0;
    std::vector<Rect> clipStack_;
    std::vector<Hit> buttons_;  // the last pass's buttons, in drawing order

    bool active_ = false;  // a press on a button is held
    Rect activeRect_;
    bool clicked_ = false;  // released inside the button it went down in, not yet answered
    Rect clickedRect_;
};

}  // namespace engine
