// A sauce bottle on its holder at a bottom corner of the screen: it tips over
// while the player holds it. The bottle also carries a MoveComponent (sauce)
// and a FindContainer that adds its sauce. Ketchup and Gorchica differ only in
// their corner.
#pragma once
#include <string_view>

#include "kitchen/on_pause.h"

class SauceBottle : public OnPause, public IBaseMouseUp {
public:
    void OnStart() override { SetPosition(); }
    void OnPointerDown() override;
    void OnPointerUp() override;
    // Also answers the layout's "SetPosition" message.
    bool OnMessage(std::string_view name) override;
    // A level without this sauce removes the bottle: its stand goes with it.
    void OnDestroyed() override;

    // Moves the holder to the world x of the bottle's corner on the bottom edge
    // of the screen (keeping its y and z) and makes that the bottle's home; also
    // run after the screen layout.
    void SetPosition();

protected:
    // Screen x of the corner.
    virtual float CornerX() const = 0;
};
