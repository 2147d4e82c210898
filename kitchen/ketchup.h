// The ketchup bottle: its holder stands at the bottom-left corner of the
// screen, and the bottle tips over while the player holds it. The bottle also
// carries a MoveComponent (sauce) and a FindContainer that adds Ketchup.
#pragma once
#include <string_view>

#include "kitchen/on_pause.h"

class Ketchup : public OnPause, public IBaseMouseUp {
public:
    void OnStart() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Also answers the layout's "SetPosition" message.
    bool OnMessage(std::string_view name) override;
    // A level without this sauce removes the bottle: its stand goes with it.
    void OnDestroyed() override;

    // Puts the holder at the corner again; also run after the screen layout.
    void SetPosition();
};

namespace sauce_bottle {
// Moves the bottle's parent to the world x of a screen point on the bottom
// edge (keeping its y and z), then makes the new place the bottle's home.
void PlaceAtCorner(engine::GameObject& bottle, float screenX);
// The bottle's rotation while held: (x, y, 180, w) of the current one, normalised.
void TipOver(engine::GameObject& bottle);
void Upright(engine::GameObject& bottle);
// Removes the holder's "Stand" picture, drawn behind the bottle.
void RemoveStand(engine::GameObject& bottle);
}  // namespace sauce_bottle
